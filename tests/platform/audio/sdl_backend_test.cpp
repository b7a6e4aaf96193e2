// Mixing through the SDL backend on SDL's "dummy" audio driver (the test main selects it):
// the device thread mixes what the game plays and falls silent when it stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "AudioFixture.h"
#include "platform/audio/SdlAudioBackend.h"

using namespace platform;

namespace {

float PeakOf(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::abs(x));
  return p;
}

// Runs engine frames until the device has mixed a buffer after the latest one, then
// returns that buffer. The dummy driver pulls buffers on its own thread at its own pace, so
// this waits (up to a few seconds) for it; nothing here measures time.
std::vector<float> NextMixedBuffer(Engine& engine, SdlAudioBackend& sdl) {
  engine.Frame();  // hands the device the voices of this frame
  uint64_t seen = sdl.mixedBufferCount();
  for (int i = 0; i < 500 && sdl.mixedBufferCount() < seen + 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(sdl.mixedBufferCount(), seen + 2) << "the audio device stopped pulling buffers";
  return sdl.LastMixedBuffer();
}

TEST(SdlAudio, MixesAPlayingClipOnTheDeviceThreadAndGoesSilentOnStop) {
  ASSERT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  AudioClips::ClearCache();
  Engine engine(NL_RESOURCES_DIR);
  LogCapture cap;
  AudioSystem* audio = AudioSystem::Install(engine, true);
  ASSERT_STREQ(audio->backendName(), "sdl") << (cap.lines().empty() ? "" : cap.lines().back().text);
  EXPECT_TRUE(cap.Contains("SDL output on the \"dummy\" driver", LogLevel::Info));
  auto& sdl = static_cast<SdlAudioBackend&>(audio->backend());

  EXPECT_EQ(PeakOf(NextMixedBuffer(engine, sdl)), 0.f);  // nothing plays yet

  auto* go = GameObject::Create("Speaker");
  auto* s = go->AddComponent<AudioSource>();
  s->set_clip(AudioClips::Load("Tone440"));  // peak -6 dB
  s->set_loop(true);
  s->Play();
  std::vector<float> playing = NextMixedBuffer(engine, sdl);
  EXPECT_NEAR(PeakOf(playing), 0.5f, 0.02f);
  // A centred 2D sound: both channels carry the same tone.
  for (size_t i = 0; i + 1 < playing.size(); i += 2) ASSERT_FLOAT_EQ(playing[i], playing[i + 1]);

  s->set_volume(0.5f);
  NextMixedBuffer(engine, sdl);  // the gain ramps over one buffer
  EXPECT_NEAR(PeakOf(NextMixedBuffer(engine, sdl)), 0.25f, 0.02f);

  s->Stop();
  EXPECT_EQ(PeakOf(NextMixedBuffer(engine, sdl)), 0.f);
}

TEST(SdlAudio, WithoutADeviceTheNullBackendIsChosenAndSaysSo) {
  LogCapture cap;
  std::unique_ptr<AudioSystem> none = AudioSystem::Create(false);
  EXPECT_STREQ(none->backendName(), "null");
  EXPECT_TRUE(cap.Contains("audio: null backend", LogLevel::Info));

  // A driver that cannot open falls back to the null backend with the reason logged.
  const std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::unique_ptr<AudioSystem> fallback = AudioSystem::Create(true);
  setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_STREQ(fallback->backendName(), "null");
  EXPECT_TRUE(cap.Contains("using the null backend", LogLevel::Warning));
}

}  // namespace
