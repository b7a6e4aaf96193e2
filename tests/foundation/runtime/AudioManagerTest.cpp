// The audio manager on the null audio backend: the effect pool, volumes from the profile,
// the music cross-fade and what stopping every tween does to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/tween/Tween.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace game {
namespace {

using platform::AudioSource;
using platform::Engine;
using platform::json;

// Runs the audio manager inside a real engine on temporary JSON content, then checks pool sources,
// volumes and fades through its public fields. Start writes clips, templates and one scene, loads
// that scene and hands back the manager; clips from Tone and Entry are the sounds the tests play.
// The preferences must be open before Start, and the engine must be gone before the caches are
// cleared. Time moves just when a test runs frames, so frame counts stand for durations: 62 frames
// outlast the one-second music fade. The last test needs no engine and checks the shipped content
// itself.
json Tone(double seconds, int hz) {
  return {{"duration", seconds}, {"layers", {{{"wave", "sine"}, {"frequency", hz}}}}};
}

// An effect slot is an object with a clip name and its own level; music lists hold bare names
// instead, which is why the walkers further down accept both forms.
json Entry(const std::string& clip, double volume = 1.0) {
  return {{"audioClip", clip}, {"volume", volume}};
}

// Start is called by each test rather than by SetUp, so a test can change language first or run
// Start again after a manual TearDown and SetUp.
class AudioManagerTest : public ::testing::Test {
 protected:
  testsupport::TempDir prefs, res;
  std::unique_ptr<Engine> engine;
  // Start copies this into the DatabaseManager template, so a change counts from the next Start,
  // not for a manager that is already running.
  std::string language = "Farsi";

  void SetUp() override { ASSERT_TRUE(platform::PlayerPrefs::Open(prefs.path())); }
  // The engine goes first, while the preferences are still open for whatever its objects do as
  // they are destroyed. Clearing both caches makes the next Start read its own files instead of
  // results kept under the same resource names.
  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
    platform::AudioClips::ClearCache();
    platform::PlayerPrefs::Close();
  }

  // The files have to be on disk before the engine loads the scene, and the audio system has to be
  // added before that too. The scene holds no objects, so the manager comes from its template
  // under Managers and not from the scene. One frame runs before the instance is returned; callers
  // check it for null where that matters.
  AudioManager* Start() {
    res.Write("scenes.json", R"({"scenes": ["Scenes/A"]})");
    res.Write("Scenes/A.json", R"({"name": "A", "objects": []})");
    res.Write("audio/clips/test.json", json{{"Blip", Tone(0.3, 880)},
                                            {"Click", Tone(0.1, 1200)},
                                            {"Hum", Tone(2.0, 110)},
                                            {"MenuSong", Tone(4.0, 220)},
                                            {"RaceSong", Tone(4.0, 330)},
                                            {"CitySong", Tone(4.0, 262)},
                                            {"CitySongEn", Tone(4.0, 294)}}
                                           .dump());
    res.Write("Managers/DatabaseManager.json",
              json{{"name", "DatabaseManager"},
                   {"components", {{{"type", "DatabaseManager"}, {"settings", {{"language", language}}}}}}}
                  .dump());
    // Braces around a single Entry make a JSON array of one, so click and notif are lists reached
    // as click[0] and notif[0], while spendMoney and PopUp.show are single slots. The 0.8 on Blip
    // differs from the default 1.0 so that the volume test can tell whether an entry's own level
    // was used.
    json sfx = {{"click", {Entry("Click")}},
                {"notif", {Entry("Blip", 0.8)}},
                {"spendMoney", Entry("Blip", 0.8)},
                {"PopUp", {{"show", Entry("Click")}}}};
    // matchMaking is deliberately an empty list and Race has no desert key, which gives the tests
    // two ways of having no track. A changeDuration of 1.0 second is what the frame counts of the
    // fade tests are based on.
    json music = {{"mainMenu", {"MenuSong"}},
                  {"matchMaking", json::array()},
                  {"changeDuration", 1.0},
                  {"Race", {{"city", {"CitySong"}}, {"cityGoogle", {"CitySongEn"}}}}};
    res.Write("Managers/AudioManager.json",
              json{{"name", "AudioManager"},
                   {"components", {{{"type", "AudioManager"}, {"SFX", sfx}, {"Music", music}}}}}
                  .dump());
    engine = std::make_unique<Engine>(res.path());
    engine->AddSystem<platform::AudioSystem>();
    engine->scenes().LoadBuildList();
    engine->scenes().LoadScene(0);
    engine->RunFrames(1);
    return AudioManager::Instance();
  }

  static platform::AudioClipPtr Clip(const char* name) { return platform::AudioClips::Load(name); }
  // Counts pool sources alone: the two music sources are separate fields outside ASs, so running
  // music doesn't alter the result.
  static int Playing(AudioManager* m) {
    int n = 0;
    for (auto& s : m->ASs) n += s->isPlaying() ? 1 : 0;
    return n;
  }
};

TEST_F(AudioManagerTest, TheTemplateBuildsOneManagerThatOutlivesSceneLoads) {
  AudioManager* m = Start();
  ASSERT_NE(m, nullptr);
  // The content check names the entries this small template leaves without a clip.
  auto named = [&](const std::string& e) {
    // Slots are named by their path in the template, with an index for lists, as in SFX.click[0];
    // the shipped-content test takes the same paths apart.
    return std::find(m->contentErrors.begin(), m->contentErrors.end(), e) != m->contentErrors.end();
  };
  EXPECT_TRUE(named("SFX.earnMoney"));
  EXPECT_TRUE(named("Multiplayer.Timer.Start"));
  EXPECT_FALSE(named("SFX.spendMoney"));
  EXPECT_FALSE(named("SFX.click[0]"));
  EXPECT_EQ(m->musicAS_1->gameObject()->name, "AS_Music_1");
  EXPECT_EQ(m->musicAS_2->gameObject()->name, "AS_Music_2");
  EXPECT_TRUE(m->musicAS_1->loop());
  // Pool sources are made on demand, so none exists until the first effect plays.
  EXPECT_TRUE(m->ASs.empty());
  // A Single load replaces the open scene, so the manager and its music sources pass just if they
  // don't belong to that scene.
  engine->scenes().LoadScene(0, platform::LoadSceneMode::Single);
  engine->RunFrames(2);
  EXPECT_EQ(AudioManager::Instance(), m);
  EXPECT_NE(m->musicAS_2.get(), nullptr);
}

TEST_F(AudioManagerTest, ThePoolGrowsToWhatPlaysAtOnceAndNeverShrinks) {
  AudioManager* m = Start();
  // All ten start within the same frame, so no source is idle yet and each call has to add one,
  // named by its position from AS_0 to AS_9.
  for (int i = 0; i < 10; ++i) m->SFX.PopUp.show.PlayOneShot();
  ASSERT_EQ(m->ASs.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(m->ASs[i]->gameObject()->name, "AS_" + std::to_string(i));
  EXPECT_EQ(Playing(m), 10);
  // Click lasts 0.1 seconds, so after half a second all ten sources are idle but still in the
  // pool, and the three sounds that follow need no new one.
  engine->RunFor(0.5);
  EXPECT_EQ(Playing(m), 0);
  for (int i = 0; i < 3; ++i) m->SFX.PopUp.show.PlayOneShot();
  EXPECT_EQ(m->ASs.size(), 10u);
  EXPECT_EQ(m->ASs[0]->isPlaying(), true);  // idle sources are lent first-come
}

TEST_F(AudioManagerTest, AnEntryNeverOverlapsItselfButOneShotsDo) {
  AudioManager* m = Start();
  AudioClipPlayer& entry = m->SFX.spendMoney;
  entry.Play();
  AudioSource* first = entry.childAS.get();
  // Six frames are about 0.1 seconds, well inside the 0.3 seconds of Blip: the first playing has
  // moved on but hasn't ended by itself, so it is the second Play that stops it.
  engine->RunFrames(6);
  ASSERT_GT(first->time(), 0.f);
  entry.Play();  // the first playing stops; the entry starts again from its start
  AudioSource* second = entry.childAS.get();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_EQ(second->time(), 0.f);
  EXPECT_EQ(Playing(m), 1);
  // One-shots take sources of their own and leave childAS alone, so the count goes from 1 to 3
  // while the entry still points at the source of its last Play.
  entry.PlayOneShot();
  entry.PlayOneShot();
  EXPECT_EQ(Playing(m), 3);
  EXPECT_EQ(entry.childAS.get(), second);
}

TEST_F(AudioManagerTest, LevelsAreTheEffectsVolumeTimesTheGivenLevel) {
  AudioManager* m = Start();
  m->set_VolumeSFX(0.5f);
  EXPECT_EQ(DatabaseManager::Instance()->Profile.SFXVolume, 0.5f);
  // PlayOneShot ignores the entry's own 0.8 and uses its argument, 1 by default: 0.5 * 1 = 0.5,
  // then 0.5 * 0.5 = 0.25. Play does use the entry's level: 0.5 * 0.8 = 0.4.
  m->SFX.spendMoney.PlayOneShot();
  EXPECT_FLOAT_EQ(m->ASs.back()->volume(), 0.5f);
  m->SFX.spendMoney.PlayOneShot(0.5f);
  EXPECT_FLOAT_EQ(m->ASs.back()->volume(), 0.25f);
  m->SFX.spendMoney.Play();
  EXPECT_FLOAT_EQ(m->SFX.spendMoney.childAS->volume(), 0.4f);
  // The level is limited to 1 before the multiplication: 0.5 * 1 = 0.5. Limiting the product
  // instead would turn 0.5 * 3 into 1.
  m->Play(Clip("Blip"), 3.f);
  EXPECT_FLOAT_EQ(m->ASs.back()->volume(), 0.5f);

  // A loop at its own level takes the plain effects volume when the volume changes.
  m->SFX.notif[0].PlayLoop();
  AudioSource* loop = m->SFX.notif[0].childAS.get();
  EXPECT_FLOAT_EQ(loop->volume(), 0.4f);
  // Keeping the entry's level would have given 0.6 * 0.8 = 0.48 here.
  m->set_VolumeSFX(0.6f);
  EXPECT_FLOAT_EQ(loop->volume(), 0.6f);
  // Stopping also takes the clip off the source, so an idle pool source doesn't hold on to the
  // sound it last played.
  m->SFX.notif[0].Stop();
  EXPECT_FALSE(loop->isPlaying());
  EXPECT_EQ(loop->clip(), nullptr);
}

TEST_F(AudioManagerTest, LoopsStopByNameOrAllTogetherAndThreeDSoundsFollowTheirParent) {
  AudioManager* m = Start();
  m->ChangeMusic(Clip("MenuSong"));
  // The two loops land on AS_0 and AS_1. The last argument of PlayLoop has no effect on how a loop
  // is found: StopLoop compares with the name of the source's object, so an empty name stops
  // neither and AS_1 stops just the second.
  AudioSource* a = m->PlayLoop(Clip("Hum"), 1.f, nullptr, "ignored");
  AudioSource* b = m->PlayLoop(Clip("Hum"), 1.f, nullptr, "");
  m->StopLoop("");
  m->StopLoop("AS_1");
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  // With true the music source keeps running through the stop; StopAllSound(false) below then
  // silences it as well.
  m->StopAllLoop(true);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(m->musicAS_2->isPlaying());
  m->StopAllSound(false);
  EXPECT_FALSE(m->musicAS_2->isPlaying());

  platform::GameObject* car = platform::GameObject::Create("Car");
  // Passing a parent makes the sound fully spatial and hangs its source under that object, so
  // destroying the car reaches the source too.
  AudioSource* horn = m->Play(Clip("Blip"), 1.f, car->transform());
  EXPECT_EQ(horn->spatialBlend(), 1.f);
  EXPECT_EQ(horn->transform()->parent(), car->transform());
  platform::Destroy(car);
  engine->RunFrames(1);
  EXPECT_EQ(m->ASs.size(), 2u);  // the pool keeps two sources
  // Three overlapping sounds raise the pool from 2 to 3, which shows that both places were free to
  // lend again after the car was gone.
  m->Play(Clip("Blip"), 1.f);
  m->Play(Clip("Blip"), 1.f);
  m->Play(Clip("Blip"), 1.f);
  EXPECT_EQ(m->ASs.size(), 3u);
}

TEST_F(AudioManagerTest, MusicCrossFadesBetweenItsTwoSources) {
  AudioManager* m = Start();
  AudioSource* one = m->musicAS_1.get();
  AudioSource* two = m->musicAS_2.get();
  // The first track of a fresh manager goes to source 2, the next to source 1, and so on in turn;
  // the later tests rely on this when they name the incoming source.
  m->ChangeMusic(m->Music.MainMenu());
  EXPECT_TRUE(two->isPlaying());
  EXPECT_EQ(two->clip()->name(), "MenuSong");
  EXPECT_TRUE(m->musicFade_1.valid() && m->musicFade_2.valid());
  engine->RunFrames(30);
  EXPECT_GT(two->volume(), 0.f);
  EXPECT_LT(two->volume(), 1.f);
  // 30 + 32 = 62 frames is just over the one-second fade. Both handles must be invalid by then,
  // since a valid one means that a fade is still running.
  engine->RunFrames(32);
  EXPECT_EQ(two->volume(), 1.f);
  EXPECT_FALSE(m->musicFade_1.valid() || m->musicFade_2.valid());

  m->ChangeMusic(Clip("RaceSong"));
  EXPECT_EQ(one->clip()->name(), "RaceSong");
  EXPECT_TRUE(one->isPlaying());
  // When the fade-out ends, the old source is stopped and loses its clip, not merely turned down
  // to zero.
  engine->RunFrames(62);
  EXPECT_EQ(one->volume(), 1.f);
  EXPECT_FALSE(two->isPlaying());
  EXPECT_EQ(two->clip(), nullptr);

  m->ChangeMusic(m->Music.MatchMaking());  // an empty list gives no clip: nothing happens
  EXPECT_TRUE(one->isPlaying());
  EXPECT_FALSE(m->musicFade_1.valid());
}

TEST_F(AudioManagerTest, AVolumeChangeDuringACrossFadeWaitsForTheFadeInAndPausesHoldIt) {
  AudioManager* m = Start();
  AudioSource* two = m->musicAS_2.get();
  m->ChangeMusic(Clip("MenuSong"));
  engine->RunFrames(20);
  // volumeMusicNow takes the new value at once, while the source goes on towards the level its
  // fade started with.
  m->set_VolumeMusic(0.3f);
  EXPECT_FLOAT_EQ(m->volumeMusicNow, 0.3f);
  const float before = two->volume();
  // The fades run on scaled time: thirty frames at scale zero leave the volume exactly where it
  // was.
  platform::Time::set_timeScale(0.f);
  engine->RunFrames(30);
  EXPECT_EQ(two->volume(), before);
  platform::Time::set_timeScale(1.f);
  engine->RunFrames(20);
  EXPECT_GT(two->volume(), before);  // still rising towards the old level
  // 20 + 20 + 30 = 70 frames have run unpaused by now, so the one-second fade-in is over and the
  // waiting 0.3 has been applied.
  engine->RunFrames(30);
  EXPECT_FLOAT_EQ(two->volume(), 0.3f);
}

TEST_F(AudioManagerTest, StoppingEveryTweenMidFadeLeavesOneTrackAtTheMusicVolume) {
  AudioManager* m = Start();
  AudioSource* one = m->musicAS_1.get();
  AudioSource* two = m->musicAS_2.get();
  m->ChangeMusic(Clip("MenuSong"));
  engine->RunFrames(62);
  m->ChangeMusic(Clip("RaceSong"));  // source 1 comes in, source 2 goes out
  engine->RunFrames(20);
  // Both fades are cut off after 20 of about 60 frames, so their own endings don't run. Within the
  // next frame the manager has to settle it: the incoming source jumps to the music volume and the
  // outgoing one stops.
  Tween::StopAllTween();  // the end of a run
  engine->RunFrames(1);
  EXPECT_TRUE(one->isPlaying());
  EXPECT_FALSE(two->isPlaying());
  EXPECT_EQ(one->volume(), m->volumeMusicNow);
  EXPECT_FALSE(m->musicFade_1.valid() || m->musicFade_2.valid());

  // With no cross-fade left the change starts at once, as a new fade on source 1, the one now
  // playing.
  m->set_VolumeMusic(0.4f);
  EXPECT_TRUE(m->musicFade_1.valid());
  engine->RunFrames(62);
  EXPECT_FLOAT_EQ(one->volume(), 0.4f);

  // Straight after the stop, before any frame, a volume change applies as well.
  m->ChangeMusic(Clip("MenuSong"));
  engine->RunFrames(10);
  // No frame runs between the stop and the volume change, so the change itself meets the dead
  // fades; source 2 must still be taken as the current track and end at 0.8.
  Tween::StopAllTween();
  m->set_VolumeMusic(0.8f);
  engine->RunFrames(62);
  EXPECT_FLOAT_EQ(two->volume(), 0.8f);
  EXPECT_FALSE(one->isPlaying());
}

TEST_F(AudioManagerTest, LocationMusicFollowsTheEdition) {
  for (const char* edition : {"Farsi", "English"}) {
    SCOPED_TRACE(edition);
    language = edition;
    AudioManager* m = Start();
    const bool english = std::string(edition) == "English";
    EXPECT_EQ(AudioManager::EnglishEdition(), english);
    ASSERT_NE(m->Music.Race.City(), nullptr);
    EXPECT_EQ(m->Music.Race.City()->name(), english ? "CitySongEn" : "CitySong");
    EXPECT_EQ(m->Music.Race.Desert(), nullptr);
    // A second Start needs the old engine, caches and preferences gone. SetUp also runs after the
    // last pass, so that the fixture's own TearDown finds open preferences to close.
    TearDown();
    SetUp();
  }
}

TEST_F(AudioManagerTest, RegisteredScenePlayersFollowTheEffectsVolumeUntilTheyAreGone) {
  AudioManager* m = Start();
  auto* src = platform::GameObject::Create("Jukebox")->AddComponent<AudioSource>();
  src->set_clip(Clip("Hum"));
  auto player = std::make_unique<AudioSourcePlayer>();
  player->audioSource = src;
  player->volume = 0.5f;
  // This player sits outside the pool, yet the manager's volume change reaches it: its level 0.5
  // times the effects volume 0.5 gives 0.25.
  player->Play();
  EXPECT_TRUE(src->isPlaying());
  m->set_VolumeSFX(0.5f);
  EXPECT_FLOAT_EQ(src->volume(), 0.25f);
  // The player is destroyed while the manager lives on, so the next volume change has to work
  // without it and leave the list empty.
  player.reset();
  m->set_VolumeSFX(1.f);
  EXPECT_TRUE(m->IndependentPlayers.empty());
}

// Every clip the shipped template names is described among the game's sound descriptors
// and renders cleanly; both editions have music for every table.
TEST(GameAudioContentTest, EveryClipOfTheShippedTemplateIsDescribedAndRenders) {
  namespace fs = std::filesystem;
  const fs::path res = NL_RESOURCES_DIR;
  json tables = json::object();
  for (const auto& f : fs::directory_iterator(res / "audio" / "game")) {
    if (f.path().extension() != ".json") continue;
    std::ifstream in(f.path());
    // With exceptions off, bad JSON gives a discarded value, which isn't an object, so the
    // assertion below reports the file by its path.
    json t = json::parse(in, nullptr, false);
    ASSERT_TRUE(t.is_object()) << f.path();
    for (auto it = t.begin(); it != t.end(); ++it) {
      EXPECT_FALSE(tables.contains(it.key())) << it.key() << " is described twice";
      tables[it.key()] = it.value();
    }
  }
  std::ifstream in(res / "Managers" / "AudioManager.json");
  const json manager = json::parse(in, nullptr, false);
  ASSERT_TRUE(manager.is_object());
  const json& comp = manager["components"][0];
  ASSERT_EQ(comp["type"], "AudioManager");

  std::set<std::string> named;
  size_t references = 0;
  // Collects clip names from audioClip keys and from strings inside arrays; other strings, such as
  // the component type, are passed over. A list of clips A and B plus a music list with A gives
  // three references but two names.
  std::function<void(const json&)> walk = [&](const json& j) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "audioClip") {
          named.insert(it.value().get<std::string>());
          ++references;
        } else {
          walk(it.value());
        }
      }
    } else if (j.is_array()) {
      for (const json& e : j) {
        if (e.is_string()) {
          named.insert(e.get<std::string>());
          ++references;
        } else {
          walk(e);
        }
      }
    }
  };
  walk(comp);
  EXPECT_GT(named.size(), 90u);
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(tables.contains(name));
    // A fresh capture for each clip ties a warning or error to the clip named in the trace.
    platform::LogCapture log;
    platform::AudioClipPtr clip = platform::AudioClip::Synthesize(tables[name], name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length(), 0.f);
    EXPECT_EQ(log.Count(platform::LogLevel::Error) + log.Count(platform::LogLevel::Warning), 0);
  }

  // Every clip slot the tables declare is authored: read with the names blanked out, the
  // manager reports each slot as empty, and each must hold a name in the template.
  std::function<void(json&)> blank = [&](json& j) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "audioClip") {
          it.value() = nullptr;
        } else {
          blank(it.value());
        }
      }
    } else if (j.is_array()) {
      for (json& e : j) {
        if (e.is_string()) {
          e = nullptr;
        } else {
          blank(e);
        }
      }
    }
  };
  json shape = comp;
  blank(shape);
  AudioManager slots;
  platform::FieldContext ctx;
  ctx.file = "Managers/AudioManager";
  platform::FieldReader reader(shape, ctx);
  slots.Fields(reader);
  EXPECT_EQ(ctx.errors, 0);
  const std::vector<std::string> declared = slots.MissingClips();
  // References counts repeated names as well, because each use of a clip fills a slot of its own.
  // A name the manager doesn't read makes the two numbers differ.
  EXPECT_EQ(declared.size(), references);
  for (const std::string& path : declared) {
    // "SFX.PopUp.show", "SFX.click[0]", "Music.Race.city[0]"
    const json* at = &comp;
    std::string rest = path;
    // SFX.click[0] is first cut into SFX and click[0]; the second part has no dot, so it is the
    // last one. Its key is click and its index 0. A key or index that isn't there sets the pointer
    // to null and ends the loop.
    while (!rest.empty() && at) {
      size_t cut = rest.find('.');
      std::string part = rest.substr(0, cut);
      rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
      size_t bracket = part.find('[');
      std::string key = part.substr(0, bracket);
      at = at->contains(key) ? &(*at)[key] : nullptr;
      if (at && bracket != std::string::npos) {
        // The text passed on is "0]"; stoul reads the digits and stops at the bracket.
        size_t i = std::stoul(part.substr(bracket + 1));
        at = at->is_array() && i < at->size() ? &(*at)[i] : nullptr;
      }
    }
    ASSERT_NE(at, nullptr) << path << " is not authored";
    const json& name = at->is_object() ? (*at)["audioClip"] : *at;
    EXPECT_TRUE(name.is_string() && named.count(name.get<std::string>())) << path;
  }

  const json& music = comp["Music"];
  // Each of the two modes needs eight lists: four locations under a plain key for one edition and
  // under a Google key for the English one.
  for (const char* mode : {"Race", "TimeTrial"})
    for (const char* loc : {"city", "desert", "mountain", "surfy", "cityGoogle", "desertGoogle",
                            "mountainGoogle", "surfyGoogle"})
      EXPECT_FALSE(music[mode][loc].empty()) << mode << "." << loc;
  EXPECT_FALSE(music["mainMenu"].empty());
  EXPECT_FALSE(music["matchMaking"].empty());
}

}  // namespace
}  // namespace game
