// Sound sources on the null backend, driven by real engine frames on the fixed clock.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

using namespace platform;
using audio_test::AudioTest;
using audio_test::Clip;

namespace {

// One row of the end-of-playback table. The expected frames are length / (pitch * scale) * 60,
// rounded up, where scale is timeScale in Scaled mode and 1 in Unscaled mode. For 0.505 s at pitch
// 2 and time scale 0.25 in Scaled mode that is 1.01 s, or 60.6 frames, so 61.
struct EndCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters that GoogleTest accepts there, such as letters and digits.
  const char* label;
  double length;
  float pitch;
  AudioTimeMode mode;
  float timeScale;
  int frames;  // frames of 1/60 s until isPlaying turns false
};

// WithParamInterface adds GetParam to the existing fixture. TestWithParam would not do, as it
// brings in a second testing::Test base.
class PlaybackEnds : public AudioTest, public testing::WithParamInterface<EndCase> {};

TEST_P(PlaybackEnds, AfterLengthOverPitchInTheConfiguredTime) {
  const EndCase& c = GetParam();
  audio->set_timeMode(c.mode);
  Time::set_timeScale(c.timeScale);
  AudioSource* s = MakeSource();
  s->set_clip(Clip(c.length));
  s->set_pitch(c.pitch);
  s->Play();
  ASSERT_TRUE(s->isPlaying());
  // FramesUntil runs a frame before it tests the condition, so 31 means that the source still
  // played after frame 30. A source that never ends gives -1 and fails the comparison.
  EXPECT_EQ(FramesUntil([&] { return !s->isPlaying(); }), c.frames);
  EXPECT_EQ(s->time(), 0.f);  // rewound at the end
  EXPECT_EQ(audio->playingVoiceCount(), 0u);
}

// 0.505 s keeps every end clear of a frame boundary.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackEnds,
    testing::Values(EndCase{"RealTime", 0.505, 1, AudioTimeMode::Unscaled, 1, 31},
                    EndCase{"RealTimeIgnoresTimeScale", 0.505, 1, AudioTimeMode::Unscaled, 0.25f, 31},
                    EndCase{"RealTimeEvenAtTimeScaleZero", 0.505, 1, AudioTimeMode::Unscaled, 0, 31},
                    EndCase{"DoublePitch", 0.505, 2, AudioTimeMode::Unscaled, 1, 16},
                    EndCase{"HalfPitch", 0.505, 0.5f, AudioTimeMode::Unscaled, 1, 61},
                    EndCase{"ScaledTime", 0.505, 1, AudioTimeMode::Scaled, 0.5f, 61},
                    EndCase{"ScaledTimeAndPitch", 0.505, 2, AudioTimeMode::Scaled, 0.25f, 61}),
    [](const auto& info) { return std::string(info.param.label); });

// Time scale 0 in Scaled mode freezes the position without ending the sound: isPlaying stays true
// while the voice is left out of the mix. Once time runs again, the whole 0.105 s is still to
// come, 6.3 frames, so it ends in the seventh.
TEST_F(AudioTest, ScaledTimeHoldsSoundsWhileTimeStands) {
  audio->set_timeMode(AudioTimeMode::Scaled);
  Time::set_timeScale(0);
  AudioSource* s = MakeSource();
  s->set_clip(Clip(0.105));
  s->Play();
  engine.RunFrames(120);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
  EXPECT_TRUE(audio->BuildSnapshot().voices.empty());  // held, so not mixed
  Time::set_timeScale(1);
  // No frame runs between the new time scale and this snapshot, so BuildSnapshot has to read the
  // scale as it stands now.
  EXPECT_EQ(audio->BuildSnapshot().voices.size(), 1u);
  EXPECT_EQ(FramesUntil([&] { return !s->isPlaying(); }), 7);
}

TEST_F(AudioTest, ALoopNeverEndsAndItsTimeWraps) {
  AudioSource* s = MakeSource();
  s->set_clip(Clip(0.26));
  s->set_loop(true);
  s->Play();
  engine.RunFrames(10 * 60 + 7);  // 10.1167 s: 38 passes and 0.2367 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 10.0 + 7.0 / 60 - 38 * 0.26, 1e-3);
  s->set_loop(false);  // the current pass still finishes
  // 0.26 - 0.2367 leaves about 0.0233 s of the pass, or 1.4 frames, so the sound ends in the
  // second.
  EXPECT_EQ(FramesUntil([&] { return !s->isPlaying(); }), 2);
}

// A paused source reports isPlaying false but keeps its position: 12 frames give 0.2 s, the 60
// paused frames add nothing, and 6 more after UnPause give 0.3 s.
TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseOrPlayResumes) {
  AudioSource* s = MakeSource();
  s->set_clip(Clip(1.0));
  s->Play();
  engine.RunFrames(12);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  engine.RunFrames(60);
  EXPECT_NEAR(s->time(), 0.2, 1e-4);
  EXPECT_TRUE(audio->BuildSnapshot().voices.empty());  // nothing to mix while paused
  s->UnPause();
  engine.RunFrames(6);
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
  s->Pause();
  s->Play();  // resumes rather than restarts
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.3, 1e-4);
  s->Play();  // on a playing source: from the start
  EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
  AudioSource* held = MakeSource("Held");
  AudioSource* menu = MakeSource("Menu");
  for (AudioSource* s : {held, menu}) {
    s->set_clip(Clip(1.0));
    s->Play();
  }
  // Set after Play, so the flag must also act on a voice that is already running.
  menu->set_ignoreListenerPause(true);
  AudioListener::set_pause(true);
  engine.RunFrames(30);
  EXPECT_EQ(held->time(), 0.f);
  EXPECT_TRUE(held->isPlaying());  // held by the listener, not paused itself
  EXPECT_NEAR(menu->time(), 0.5, 1e-4);
  // The held source is left out of the snapshot altogether, not sent with a gain of 0.
  MixSnapshot snap = audio->BuildSnapshot();
  ASSERT_EQ(snap.voices.size(), 1u);
  EXPECT_EQ(snap.voices[0].id, menu->voiceId());
  AudioListener::set_pause(false);
  // The held source goes on from 0, where the pause caught it, so 6 frames bring it to 0.1 s and
  // the 30 paused frames are not made up.
  engine.RunFrames(6);
  EXPECT_NEAR(held->time(), 0.1, 1e-4);
}

TEST_F(AudioTest, TimeSetWhileStoppedIsWherePlayStartsAndSeekingMovesTheVoice) {
  AudioSource* s = MakeSource();
  s->set_clip(Clip(2.0));
  s->set_time(0.75f);
  s->Play();
  EXPECT_FLOAT_EQ(s->time(), 0.75f);
  // 15 frames are 0.25 s, added to the 0.75 s start.
  engine.RunFrames(15);
  EXPECT_NEAR(s->time(), 1.0, 1e-4);
  // Kept to compare with the value after the seek. The voice jumps to 0.5 s without a new Play,
  // and the changed generation is what marks the jump.
  uint32_t gen = s->generation();
  s->set_time(0.5f);  // a seek while playing is a new generation for the mixer
  EXPECT_NE(s->generation(), gen);
  EXPECT_DOUBLE_EQ(audio->BuildSnapshot().voices.at(0).position, 0.5);
  s->set_time(99.f);  // clamped to the clip
  EXPECT_FLOAT_EQ(s->time(), 2.0f);
  // At 2.0 s nothing of the clip is left, so the next frame ends the sound.
  EXPECT_EQ(FramesUntil([&] { return !s->isPlaying(); }), 1);
  s->Stop();
  // Neither the earlier 0.75 nor the clamped 2.0 is remembered: after the end and a Stop, Play
  // starts at 0.
  s->Play();
  EXPECT_EQ(s->time(), 0.f);
}

// One-shots need no clip on the source, yet they count towards isPlaying. Both voices share one
// clip object but keep their own position and volume.
TEST_F(AudioTest, OneShotsOverlapAsSeparateVoices) {
  AudioSource* s = MakeSource();
  AudioClipPtr shot = Clip(0.31);
  s->PlayOneShot(shot, 1.f);
  engine.RunFrames(6);
  s->PlayOneShot(shot, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio->playingVoiceCount(), 2u);
  MixSnapshot snap = audio->BuildSnapshot();
  ASSERT_EQ(snap.voices.size(), 2u);
  EXPECT_NE(snap.voices[0].id, snap.voices[1].id);
  EXPECT_NEAR(snap.voices[0].position, 0.1, 1e-6);
  EXPECT_EQ(snap.voices[1].position, 0.0);
  EXPECT_FLOAT_EQ(snap.voices[1].gainLeft, 0.5f * snap.voices[0].gainLeft);
  // The first ends at 0.31 s, the second 0.1 s later; the clip of the source is untouched.
  EXPECT_EQ(FramesUntil([&] { return s->oneShotCount() == 1; }), 13);
  EXPECT_EQ(FramesUntil([&] { return !s->isPlaying(); }), 6);
  EXPECT_EQ(s->clip(), nullptr);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopEndsAll) {
  AudioSource* s = MakeSource();
  s->set_clip(Clip(1.0));
  s->set_loop(true);
  s->Play();
  s->PlayOneShot(Clip(1.0));
  s->PlayOneShot(Clip(1.0));
  // One voice for the looping clip and one for each of the two shots.
  EXPECT_EQ(audio->playingVoiceCount(), 3u);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio->playingVoiceCount(), 0u);
  LogCapture cap;
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(cap.Contains("PlayOneShot without a clip", LogLevel::Error));
}

TEST_F(AudioTest, PlayClipAtPointMakesA3DObjectThatRemovesItself) {
  AudioSource* s = AudioSource::PlayClipAtPoint(Clip(0.21), Vector3(3, 0, 4), 0.7f);
  ASSERT_NE(s, nullptr);
  // The Ref reads as empty once its object is destroyed, which the wait below relies on. The raw
  // pointer s must not be used after that wait.
  Ref<GameObject> go(s->gameObject());
  EXPECT_EQ(go->name, "One shot audio");
  EXPECT_EQ(engine.Find("One shot audio"), go.get());
  EXPECT_EQ(s->spatialBlend(), 1.f);
  EXPECT_FLOAT_EQ(s->volume(), 0.7f);
  EXPECT_EQ(go->transform()->position(), Vector3(3, 0, 4));
  EXPECT_TRUE(s->isPlaying());
  int frames = FramesUntil([&] { return !go; });
  EXPECT_EQ(frames, 13);  // 0.21 s: ends in frame 13 and goes at that frame's end
  EXPECT_EQ(engine.Find("One shot audio"), nullptr);

  LogCapture cap;
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vector3(0, 0, 0)), nullptr);
  EXPECT_TRUE(cap.Contains("no clip", LogLevel::Error));
}

// The source sits on a child, so this also covers switching the parent: SetActive on the root must
// reach the source below it.
TEST_F(AudioTest, TemplateSourcePlaysOnAwakeStopsWhenOffAndPlaysAgainWhenOn) {
  LogCapture cap;
  json t = json::parse(R"({"name":"Speaker","children":[{"name":"Horn","components":[{"type":"AudioSource",
      "clip":"Beep","loop":true,"volume":0.5,"pitch":1.5,"spatialBlend":1,"minDistance":3,"maxDistance":50,
      "outputAudioMixerGroup":"SFX","ignoreListenerPause":true}]}]})");
  GameObject* root = Resources::Build(t, "test", nullptr, nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);
  auto* s = root->GetComponentInChildren<AudioSource>();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(s->clip());
  EXPECT_EQ(s->clip()->name(), "Beep");
  EXPECT_TRUE(s->loop());
  EXPECT_FLOAT_EQ(s->volume(), 0.5f);
  EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
  EXPECT_EQ(s->minDistance(), 3.f);
  EXPECT_EQ(s->maxDistance(), 50.f);
  EXPECT_TRUE(s->ignoreListenerPause());
  ASSERT_NE(s->outputGroup(), nullptr);
  EXPECT_EQ(s->outputGroup()->name(), "SFX");
  EXPECT_TRUE(s->isPlaying());  // playOnAwake defaults to on

  engine.RunFrames(3);
  root->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  // Switched off, the source also leaves the system's list, so it is no longer found among the
  // sources there.
  EXPECT_EQ(audio->sources().size(), 0u);
  root->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // Switching on starts the clip afresh; the three frames played before are not resumed.
  EXPECT_EQ(s->time(), 0.f);
  // Here the component alone is switched off while its object stays active, and that is enough to
  // stop the sound.
  s->set_enabled(false);
  EXPECT_FALSE(s->isPlaying());
  LogCapture cap2;
  s->Play();  // a switched-off source does not play
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(cap2.Contains("switched off", LogLevel::Warning));
}

TEST_F(AudioTest, BadTemplateFieldsAreReportedAndKeepDefaults) {
  LogCapture cap;
  json t = json::parse(R"({"name":"Speaker","components":[{"type":"AudioSource","clip":"NoSuchClip",
      "volume":"loud","outputAudioMixerGroup":"NoGroup"}]})");
  GameObject* go = Resources::Build(t, "speaker.json", nullptr, nullptr);
  ASSERT_NE(go, nullptr);
  auto* s = go->GetComponent<AudioSource>();
  EXPECT_EQ(s->clip(), nullptr);
  // "loud" is not a number, so the volume keeps its default of 1 and the component is still built.
  EXPECT_FLOAT_EQ(s->volume(), 1.f);
  EXPECT_TRUE(cap.Contains("no audio clip named \"NoSuchClip\"", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("speaker.json", LogLevel::Error));
  EXPECT_EQ(s->outputGroup(), nullptr);
  EXPECT_TRUE(cap.Contains("has no group \"NoGroup\"", LogLevel::Error));
}

TEST_F(AudioTest, ACloneKeepsTheSourceSettingsAndClip) {
  AudioSource* s = MakeSource("Horn");
  // This clip is made in code and not named in any template, so the clone has to take over the
  // pointer itself, as the comparison with made checks.
  AudioClipPtr made = Clip(0.5, "MadeByCode");
  s->set_clip(made);
  s->set_loop(true);
  s->set_pitch(0.8f);
  s->set_outputAudioMixerGroup("Music");
  GameObject* copy = Instantiate(s->gameObject());
  ASSERT_NE(copy, nullptr);
  auto* c = copy->GetComponent<AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->clip(), made);
  EXPECT_TRUE(c->loop());
  EXPECT_FLOAT_EQ(c->pitch(), 0.8f);
  EXPECT_EQ(c->outputAudioMixerGroup(), "Music");
  // The original was never told to play. The copy starts by itself because it already has its clip
  // when it awakes.
  EXPECT_TRUE(c->isPlaying());  // playOnAwake
}

TEST_F(AudioTest, AnotherClipStopsTheCurrentOne) {
  AudioSource* s = MakeSource();
  // Both clips have the same name, length and samples, so set_clip has to compare the clip objects
  // to tell b from a.
  AudioClipPtr a = Clip(1.0), b = Clip(1.0);
  s->set_clip(a);
  s->Play();
  engine.RunFrames(6);
  s->set_clip(a);  // the same clip changes nothing
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.1, 1e-4);
  s->set_clip(b);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
}

// Gains the mixer would get, for sources around a listener at the origin facing +Z.
class Attenuation : public AudioTest {
 protected:
  void SetUp() override {
    auto* ears = GameObject::Create("Ears");
    listener = ears->AddComponent<AudioListener>();
  }
  // Plays a new source at p and returns its voice as the mixer would get it. The snapshot is taken
  // before a frame runs, so the gains belong to the exact position and settings given here.
  MixVoice VoiceAt(const Vector3& p, float blend = 1.f, float minD = 2.f, float maxD = 20.f) {
    AudioSource* s = MakeSource();
    s->transform()->set_position(p);
    s->set_clip(Clip(1.0));
    s->set_spatialBlend(blend);
    s->set_minDistance(minD);
    s->set_maxDistance(maxD);
    s->Play();
    MixSnapshot snap = audio->BuildSnapshot();
    for (auto& v : snap.voices)
      if (v.id == s->voiceId()) {
        // The source is destroyed and a frame run so that the next call starts without it. The
        // voice outlives this because it belongs to the local snapshot and is returned by value.
        Destroy(s->gameObject());
        engine.Frame();
        return v;
      }
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded here and an empty voice returned.
    ADD_FAILURE() << "no voice";
    return {};
  }
  AudioListener* listener = nullptr;
};

TEST_F(Attenuation, FallsWithDistanceBetweenMinAndMax) {
  struct Row {
    float z, expected;
  };
  // The gain is minD / distance, with the distance held between 2 and 20. At z=4 that is 2/4 = 0.5
  // and at z=10 it is 0.2. Beyond 20 the gain stays at 2/20 = 0.1 and does not fall to silence.
  for (Row r : {Row{1, 1.f}, Row{2, 1.f}, Row{4, 0.5f}, Row{10, 0.2f}, Row{20, 0.1f}, Row{400, 0.1f}}) {
    MixVoice v = VoiceAt(Vector3(0, 0, r.z));
    EXPECT_NEAR(v.gainLeft, r.expected, 1e-5) << "z=" << r.z;
    EXPECT_NEAR(v.gainRight, r.expected, 1e-5) << "z=" << r.z;  // straight ahead: centred
  }
  // A 2D source ignores distance; a half-3D one is half attenuated.
  EXPECT_NEAR(VoiceAt(Vector3(0, 0, 10), 0.f).gainLeft, 1.f, 1e-5);
  // At distance 4 the 3D gain is 0.5, and half of the way from 1 to 0.5 is 0.75.
  EXPECT_NEAR(VoiceAt(Vector3(0, 0, 4), 0.5f).gainLeft, 0.75f, 1e-5);
}

TEST_F(Attenuation, PansByTheListenersRightAxis) {
  // The minimum distance is 5, the same as the source's distance, so nothing is lost to distance
  // and the gains show the pan alone. The far ear still gets 0.4.
  MixVoice right = VoiceAt(Vector3(5, 0, 0), 1.f, 5.f);
  EXPECT_NEAR(right.gainRight, 1.f, 1e-5);
  EXPECT_NEAR(right.gainLeft, 0.4f, 1e-5);
  // Half a turn about Y points the listener's right axis along -X, so a source at +X changes sides
  // without moving.
  listener->transform()->set_rotation(math::Euler(0, 180, 0));  // turned round: now on the left
  MixVoice turned = VoiceAt(Vector3(5, 0, 0), 1.f, 5.f);
  EXPECT_NEAR(turned.gainLeft, 1.f, 1e-5);
  EXPECT_NEAR(turned.gainRight, 0.4f, 1e-5);
}

TEST_F(Attenuation, VolumeMuteListenerVolumeAndMixerGroupMultiply) {
  AudioSource* s = MakeSource();
  s->set_clip(Clip(1.0));
  s->set_volume(0.5f);
  s->set_outputAudioMixerGroup("SFX");
  s->Play();
  AudioListener::set_volume(0.8f);
  AudioMixers::Load("Main")->FindSnapshot("SlowMotion")->TransitionTo(0);  // SFX -4 dB
  // The factors give 0.5 * 0.8 * 0.631, about 0.252. The group was named just "SFX", yet it
  // follows the snapshot of "Main".
  EXPECT_NEAR(audio->BuildSnapshot().voices.at(0).gainLeft, 0.5f * 0.8f * std::pow(10.f, -4.f / 20.f), 1e-5);
  s->set_mute(true);
  // A muted voice stays in the snapshot with a gain of 0, unlike a paused one, which is left out;
  // at(0) depends on that.
  EXPECT_EQ(audio->BuildSnapshot().voices.at(0).gainLeft, 0.f);
  engine.RunFrames(6);
  EXPECT_NEAR(s->time(), 0.1, 1e-4);  // a muted source plays on silently
}

}  // namespace
