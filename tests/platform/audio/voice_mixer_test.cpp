// The device-side mixer: gains and panning, ends and loops, continuity across snapshots,
// restarts on a new generation, and resampling by rate and output frequency.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/VoiceMixer.h"

using namespace platform;

namespace {

// A mono clip whose sample i is (i + 1) / 1000, so the mixed value tells the position.
AudioClipPtr Ramp(int frames, int frequency = 1000) {
  std::vector<float> d(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) d[static_cast<size_t>(i)] = (i + 1) / 1000.f;
  return AudioClip::Create("ramp", 1, frequency, std::move(d));
}

MixVoice Voice(AudioClipPtr clip, uint64_t id = 1) {
  MixVoice v;
  v.id = id;
  v.clip = std::move(clip);
  return v;
}

std::vector<float> Mix(VoiceMixer& m, const MixSnapshot& s, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.f);
  m.Mix(s, out.data(), frames);
  return out;
}

TEST(VoiceMixer, AppliesGainsAndSumsVoices) {
  VoiceMixer m(1000);
  std::vector<float> stereo = {0.5f, -0.25f, 0.5f, -0.25f};
  MixSnapshot s;
  s.voices.push_back(Voice(AudioClip::Create("st", 2, 1000, stereo), 1));
  s.voices.back().gainLeft = 0.5f;
  s.voices.back().gainRight = 1.0f;
  s.voices.back().loop = true;
  s.voices.push_back(Voice(AudioClip::Create("dc", 1, 1000, std::vector<float>(8, 0.1f)), 2));
  s.voices.back().gainLeft = 1.0f;
  s.voices.back().gainRight = 0.0f;
  auto out = Mix(m, s, 2);
  EXPECT_FLOAT_EQ(out[0], 0.25f + 0.1f);
  EXPECT_FLOAT_EQ(out[1], -0.25f);
  EXPECT_FLOAT_EQ(out[2], 0.25f + 0.1f);
  EXPECT_FLOAT_EQ(out[3], -0.25f);
}

TEST(VoiceMixer, StopsAtTheEndOrWrapsWhenLooping) {
  VoiceMixer once(1000), looped(1000);
  MixSnapshot s;
  s.voices.push_back(Voice(Ramp(3)));
  auto a = Mix(once, s, 5);
  EXPECT_FLOAT_EQ(a[4], 0.003f);             // frame 2, the last
  EXPECT_FLOAT_EQ(a[6], 0.f);                // silence after the end
  EXPECT_FLOAT_EQ(Mix(once, s, 2)[0], 0.f);  // and it stays ended in the next buffer

  s.voices[0].loop = true;
  auto b = Mix(looped, s, 5);
  EXPECT_FLOAT_EQ(b[6], 0.001f);  // frame 3 wraps to clip frame 0
  EXPECT_FLOAT_EQ(b[8], 0.002f);
}

TEST(VoiceMixer, KeepsItsCursorAcrossSnapshotsUntilTheGameMovesTheVoice) {
  VoiceMixer m(1000);
  MixSnapshot s;
  s.voices.push_back(Voice(Ramp(100)));
  Mix(m, s, 10);
  // The game's next snapshot reports an older position: the mixer plays on from frame 10.
  s.voices[0].position = 0.002;
  EXPECT_FLOAT_EQ(Mix(m, s, 1)[0], 0.011f);
  // A new generation (a seek) takes the game's position.
  s.voices[0].generation = 1;
  s.voices[0].position = 0.050;
  EXPECT_FLOAT_EQ(Mix(m, s, 1)[0], 0.051f);
  // A voice left out of a snapshot is forgotten; when it comes back it starts where it is told.
  Mix(m, MixSnapshot{}, 1);
  EXPECT_EQ(m.trackedVoices(), 0u);
  s.voices[0].position = 0.020;
  EXPECT_FLOAT_EQ(Mix(m, s, 1)[0], 0.021f);
}

TEST(VoiceMixer, RateAndOutputFrequencyResample) {
  MixSnapshot s;
  s.voices.push_back(Voice(Ramp(100)));
  s.voices[0].rate = 2.0;
  VoiceMixer same(1000);
  auto fast = Mix(same, s, 3);
  EXPECT_FLOAT_EQ(fast[2], 0.003f);  // frame 1 reads clip frame 2
  EXPECT_FLOAT_EQ(fast[4], 0.005f);

  s.voices[0].rate = 1.0;
  VoiceMixer doubled(2000);  // a 2 kHz device plays a 1 kHz clip at half steps, interpolating
  auto slow = Mix(doubled, s, 3);
  EXPECT_FLOAT_EQ(slow[0], 0.001f);
  EXPECT_FLOAT_EQ(slow[2], 0.0015f);
  EXPECT_FLOAT_EQ(slow[4], 0.002f);
}

TEST(VoiceMixer, RampsGainChangesAndClampsTheSum) {
  VoiceMixer m(1000);
  MixSnapshot s;
  s.voices.push_back(Voice(AudioClip::Create("dc", 1, 1000, std::vector<float>(100, 1.f))));
  s.voices[0].loop = true;
  Mix(m, s, 4);
  s.voices[0].gainLeft = s.voices[0].gainRight = 0.f;
  auto out = Mix(m, s, 4);  // from 1 down to 0 over the buffer, no step
  EXPECT_FLOAT_EQ(out[0], 0.75f);
  EXPECT_FLOAT_EQ(out[4], 0.25f);
  EXPECT_FLOAT_EQ(out[6], 0.f);

  s.voices[0].gainLeft = s.voices[0].gainRight = 3.f;
  Mix(m, s, 4);
  auto loud = Mix(m, s, 4);
  EXPECT_FLOAT_EQ(loud[0], 1.f);
}

}  // namespace
