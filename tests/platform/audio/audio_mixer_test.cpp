// Mixer groups and snapshots: transitions over real time, group gains, authored files with
// mistakes, and mixer fields in templates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"

using namespace platform;
using audio_test::AudioTest;
using audio_test::Clip;

namespace {

// What a game component holding a mixer looks like (the bike keeps one).
class MixerHolder : public Component {
 public:
  AudioMixerPtr mixer;
  AudioClipPtr clip;
  std::vector<AudioClipPtr> clips;
  template <class V>
  void Fields(V& v) {
    // The names handed to v are the keys a template writes, so "mixer", "clip" and "clips" must
    // match the JSON in MixerAndClipFieldsReadByName.
    v("mixer", mixer);
    v("clip", clip);
    v("clips", clips);
  }
};
// Templates find the component by this string in their "type" field, not by the C++ class name.
NL_REGISTER_COMPONENT(MixerHolder, "TestMixerHolder");

// Reads the group's current volume, which moves during a transition. The group must exist, because
// the result of FindGroup is dereferenced directly.
float Db(AudioMixer& m, const char* group) {
  return m.FindGroup(group)->volumeDb();
}

TEST_F(AudioTest, MainMixerStartsAtItsStartSnapshot) {
  AudioMixerPtr m = AudioMixers::Load("Main");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->master()->name(), "Master");
  EXPECT_EQ(m->FindGroup("Music")->parent(), m->master());
  ASSERT_TRUE(m->targetSnapshot());
  EXPECT_EQ(m->targetSnapshot()->name(), "Default");
  EXPECT_EQ(Db(*m, "SFX"), 0.f);
  EXPECT_EQ(AudioMixers::Load("Main"), m);  // loaded once
}

// A 0.5 s transition takes 30 frames of 1/60 s. After 15 the volumes are halfway in decibels, not
// in gain: Music going from 0 to -12 reads -6, and SFX going from 0 to -80 reads -40.
TEST_F(AudioTest, SnapshotTransitionReachesItsVolumesInItsRealTime) {
  AudioMixerPtr m = AudioMixers::Load("Main");
  Time::set_timeScale(0);                         // a pause: the fade still runs on real time
  m->FindSnapshot("Paused")->TransitionTo(0.5f);  // Music -12, SFX -80
  EXPECT_TRUE(m->inTransition());
  engine.RunFrames(15);
  EXPECT_NEAR(Db(*m, "Music"), -6.f, 1e-3);
  EXPECT_NEAR(Db(*m, "SFX"), -40.f, 1e-3);
  // Frame 29 is still inside the transition and frame 30 ends it. The volumes are then compared
  // exactly, so the last step has to land on the snapshot's own values, not on a rounded sum.
  engine.RunFrames(14);
  EXPECT_TRUE(m->inTransition());
  engine.RunFrames(1);
  EXPECT_FALSE(m->inTransition());
  EXPECT_EQ(Db(*m, "Music"), -12.f);
  EXPECT_EQ(Db(*m, "SFX"), -80.f);
  // The plain formula 10^(-80/20) would give 0.0001. The test asks for exactly 0, so -80 dB has to
  // be treated as a special case.
  EXPECT_EQ(m->FindGroup("SFX")->EffectiveGain(), 0.f);  // -80 dB is silence
  EXPECT_EQ(Db(*m, "Master"), 0.f);
}

TEST_F(AudioTest, ANewTransitionStartsFromWhereTheMixIs) {
  AudioMixerPtr m = AudioMixers::Load("Main");
  m->FindSnapshot("Paused")->TransitionTo(1.f);
  engine.RunFrames(30);  // halfway: Music -6
  // Default has Music at 0 dB, so this fade runs from -6 to 0 in 15 frames. After 6 of them 40% is
  // done and 60% of the -6 is left, which is -3.6. Starting from the full -12 of Paused would give
  // -7.2.
  m->FindSnapshot("Default")->TransitionTo(0.25f);
  engine.RunFrames(6);  // 0.1 s of 0.25
  EXPECT_NEAR(Db(*m, "Music"), -6.f * 0.6f, 1e-3);
  engine.RunFrames(9);
  EXPECT_EQ(Db(*m, "Music"), 0.f);
  EXPECT_EQ(m->targetSnapshot()->name(), "Default");
  // A zero duration takes effect inside the call, so the volume can be read with no frame in
  // between.
  m->FindSnapshot("SlowMotion")->TransitionTo(0);  // at once
  EXPECT_EQ(Db(*m, "SFX"), -4.f);
}

TEST_F(AudioTest, GroupGainsMultiplyDownTheTree) {
  AudioMixerPtr m = AudioMixers::Load("Main");
  m->FindSnapshot("SlowMotion")->TransitionTo(0);  // Music -6, SFX -4
  // Master adds a factor of 1 here, so the product equals Music's own gain, about 0.501.
  EXPECT_NEAR(m->FindGroup("Music")->EffectiveGain(), std::pow(10.f, -6.f / 20.f), 1e-6);
  // A sound routed through the group follows the fade.
  AudioSource* s = MakeSource();
  s->set_clip(Clip(5.0));
  s->set_outputAudioMixerGroup("Main/Music");
  s->Play();
  // Halfway from -6 to 0 is -3 dB, a gain of about 0.708. The source was started before this fade,
  // so its group gain must be worked out when the snapshot is built and not fixed at Play.
  m->FindSnapshot("Default")->TransitionTo(0.5f);
  engine.RunFrames(15);
  EXPECT_NEAR(audio->BuildSnapshot().voices.at(0).gainLeft, std::pow(10.f, -3.f / 20.f), 1e-4);
}

TEST_F(AudioTest, MissingSnapshotsMixersAndGroupsAreReported) {
  LogCapture cap;
  AudioMixerPtr m = AudioMixers::Load("Main");
  EXPECT_EQ(m->FindSnapshot("Nitro"), nullptr);
  EXPECT_TRUE(cap.Contains("has no snapshot \"Nitro\"", LogLevel::Error));
  EXPECT_EQ(AudioMixers::Load("Nope"), nullptr);
  EXPECT_TRUE(cap.Contains("audio mixer \"Nope\" is not in audio/mixer.json", LogLevel::Error));
  EXPECT_EQ(AudioMixers::FindGroup("Main/Drums"), nullptr);
  EXPECT_TRUE(cap.Contains("has no group \"Drums\"", LogLevel::Error));
  EXPECT_EQ(AudioMixers::FindGroup(""), nullptr);
}

TEST_F(AudioTest, MixerAndClipFieldsReadByName) {
  LogCapture cap;
  json t = json::parse(R"({"name":"Bike","components":[{"type":"TestMixerHolder","mixer":"Main","clip":"Beep",
      "clips":["Chirp","NoiseBurst"]}]})");
  GameObject* go = Resources::Build(t, "bike.json", nullptr, nullptr);
  ASSERT_NE(go, nullptr);
  auto* h = go->GetComponent<MixerHolder>();
  EXPECT_EQ(h->mixer, AudioMixers::Load("Main"));
  ASSERT_TRUE(h->clip);
  EXPECT_EQ(h->clip->name(), "Beep");
  ASSERT_EQ(h->clips.size(), 2u);
  EXPECT_EQ(h->clips[1]->name(), "NoiseBurst");
  // Checked before the bad template is built, because the same capture goes on to collect that
  // one's errors.
  EXPECT_EQ(cap.Count(LogLevel::Error), 0);

  json bad =
      json::parse(R"({"name":"Bike","components":[{"type":"TestMixerHolder","mixer":"Garage","clip":3}]})");
  // A bad field does not stop the build: the object and its component still exist, and the mixer
  // field stays null.
  GameObject* b = Resources::Build(bad, "bike.json", nullptr, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetComponent<MixerHolder>()->mixer, nullptr);
  EXPECT_TRUE(cap.Contains("no usable audio mixer named \"Garage\"", LogLevel::Error));
  EXPECT_TRUE(cap.Contains("expected the name of an audio clip", LogLevel::Error));
}

// A mixer file with mistakes, in a resources folder of its own.
TEST(AudioMixerFile, MistakesAreLoggedAndTheRestStillWorks) {
  // The process id keeps test processes that run at the same time out of each other's folders.
  auto dir = std::filesystem::temp_directory_path() / ("nl_audio_mixer_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "audio");
  // The stream is a temporary, so it is flushed and closed at the semicolon, before the engine
  // below needs the file.
  std::ofstream(dir / "audio" / "mixer.json") << R"({
    "Bike": {
      "groups": [ { "name": "Master", "volumeDb": -3 },
                  { "name": "Engine", "parent": "Nowhere" },
                  { "name": "Horn", "volumeDb": 90 },
                  { "name": "Engine" },
                  { "volumeDb": 0 } ],
      "snapshots": { "Idle": { "Engine": -10, "Brakes": -5 }, "Loud": { "Horn": "max" } },
      "startSnapshot": "Nitro",
      "colour": "red"
    },
    "Empty": { "groups": [] }
  })";
  {
    // The inner block destroys the engine before its resources folder is deleted.
    Engine engine(dir.string());
    AudioSystem::Install(engine, false);
    LogCapture cap;
    AudioMixerPtr m = AudioMixers::Load("Bike");
    ASSERT_TRUE(m);
    EXPECT_TRUE(cap.Contains("parent \"Nowhere\" is not listed before it", LogLevel::Error));
    EXPECT_TRUE(cap.Contains("volume 90 dB is outside", LogLevel::Error));
    EXPECT_TRUE(cap.Contains("group \"Engine\" is listed twice", LogLevel::Error));
    EXPECT_TRUE(cap.Contains("a group needs a \"name\"", LogLevel::Error));
    EXPECT_TRUE(cap.Contains("no group named \"Brakes\"", LogLevel::Error));
    EXPECT_TRUE(cap.Contains("Horn: expected a volume in dB", LogLevel::Error));
    EXPECT_TRUE(cap.Contains("startSnapshot \"Nitro\" is not one of its snapshots", LogLevel::Error));
    EXPECT_TRUE(cap.Contains("unknown field \"colour\"", LogLevel::Error));
    // Five entries are listed. The second "Engine" and the one without a name are dropped, which
    // leaves Master, Engine and Horn.
    ASSERT_EQ(m->groups().size(), 3u);
    // A group whose parent is unknown is kept and hung under the master.
    EXPECT_EQ(m->FindGroup("Engine")->parent(), m->master());
    // The 90 dB in the file is brought down to the upper limit of 20, not replaced by 0.
    EXPECT_EQ(m->FindGroup("Horn")->defaultVolumeDb(), 20.f);
    // The snapshot keeps what it could read; groups it does not name keep their own volume.
    AudioMixerSnapshot* idle = m->FindSnapshot("Idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->VolumeDb("Engine"), -10.f);
    EXPECT_EQ(idle->VolumeDb("Master"), -3.f);
    // "max" cannot be read as a volume, so Horn falls back to its own, already limited, 20 dB.
    EXPECT_EQ(m->FindSnapshot("Loud")->VolumeDb("Horn"), 20.f);
    EXPECT_EQ(AudioMixers::Load("Empty"), nullptr);
    EXPECT_TRUE(cap.Contains("needs a non-empty list of groups", LogLevel::Error));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
