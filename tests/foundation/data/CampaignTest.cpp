// The campaign's records and stars, the mode records per location, settings and versions.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "platform/core/Log.h"

namespace game::testing_db {
namespace {

using platform::PlayerPrefs;

// Chapters of 3 and 2 levels.
TEST_F(DbTest, StarsAndTheRecordAdvanceOnlyFromTheRecordLevel) {
  // The store is filled before Start because the campaign loads from it. Chapter 0 has three
  // levels, so (0, 2) is its last one and the next win has to cross into chapter 1.
  PlayerPrefs::SetInt("chapter", 0);
  PlayerPrefs::SetInt("level", 2);
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  LevelManager& lm = db->levelManager;
  EXPECT_EQ(lm.chapterIndex, 0);
  EXPECT_EQ(lm.levelIndex, 2);
  EXPECT_TRUE(lm.CheckChapterJustAcomplish());

  // SetRecord takes a rank counted from 0 and acts on the current level. Rank 0 gives 3 - 0 = 3
  // stars, and as (0, 2) closes its chapter the record rolls over to (1, 0).
  lm.SetRecord(0);  // win (0, 2) first
  EXPECT_EQ(Int("level02"), 3);
  EXPECT_EQ(lm.GetRecordChapterIndex(), 1);
  EXPECT_EQ(lm.GetRecordLevelIndex(), 0);
  EXPECT_EQ(lm.chapterIndex, 1);  // the current level became the record
  EXPECT_EQ(lm.levelIndex, 0);
  EXPECT_EQ(Int("chapter"), 1);
  EXPECT_EQ(Int("level"), 0);
  EXPECT_EQ(lm.GetLevel(0, 2).rank, 3);

  // A replay of an earlier level keeps the better stars and does not move the record.
  lm.chapterIndex = 0;
  lm.levelIndex = 1;
  // These stars go into the store after loading, so the comparison has to use the stored value:
  // rank 1 is worth 2 stars, and writing them blindly would lower the 3.
  PlayerPrefs::SetInt("level01", 3);
  lm.SetRecord(1);
  EXPECT_EQ(Int("level01"), 3);
  EXPECT_EQ(lm.GetRecordChapterIndex(), 1);
  EXPECT_EQ(lm.chapterIndex, 1);

  struct Case {
    int rank;
    int stars;
  };
  // Stars are 3 minus the rank, held between 1 and 3: rank 5 would give -2 and becomes 1, rank -1
  // would give 4 and becomes 3. INT32_MIN has to be limited before the subtraction, as 3 -
  // INT32_MIN overflows an int.
  for (const Case& c : {Case{0, 3}, Case{1, 2}, Case{2, 1}, Case{5, 1}, Case{-1, 3}, Case{INT32_MIN, 3}}) {
    // Better stars survive a worse result, so without this delete the 3 from the first case would
    // hide the later ones. The position is reset as well because SetRecord moves it to the record.
    PlayerPrefs::DeleteKey("level00");
    lm.chapterIndex = 0;
    lm.levelIndex = 0;
    lm.SetRecord(c.rank);
    EXPECT_EQ(Int("level00"), c.stars) << "rank " << c.rank;
  }

  // With the record at (1, 0), an earlier chapter is open whatever the level index, even 5 in a
  // chapter of three levels.
  EXPECT_TRUE(lm.CheckUnLock(0, 5));
  EXPECT_TRUE(lm.CheckUnLock(1, 0));
  EXPECT_FALSE(lm.CheckUnLock(1, 1));

  // The last level of the last chapter: the record stays, and the campaign is done.
  EXPECT_FALSE(lm.AllLevelDone());
  lm.chapterIndex = 1;
  // Winning (1, 0) moves the current level to (1, 1) along with the record, so the second
  // SetRecord below plays the last level. Reaching that level does not finish the campaign;
  // winning it does, even with rank 2 and its single star.
  lm.levelIndex = 0;
  lm.SetRecord(0);
  EXPECT_EQ(lm.GetRecordLevelIndex(), 1);
  EXPECT_FALSE(lm.AllLevelDone());
  lm.SetRecord(2);
  EXPECT_EQ(lm.GetRecordChapterIndex(), 1);
  EXPECT_EQ(lm.GetRecordLevelIndex(), 1);
  EXPECT_TRUE(lm.AllLevelDone());
  db = Start();
  EXPECT_TRUE(db->levelManager.AllLevelDone());
}

TEST_F(DbTest, CampaignLoadClampsTheCurrentLevelAndRepairsTheRecord) {
  PlayerPrefs::SetInt("chapter", 9);
  PlayerPrefs::SetInt("level", 7);
  PlayerPrefs::SetInt("level11", 2);
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  LevelManager& lm = db->levelManager;
  EXPECT_EQ(lm.chapterIndex, 1);
  EXPECT_EQ(lm.levelIndex, 1);
  EXPECT_EQ(lm.GetRecordChapterIndex(), 1);  // past the last chapter: its last level
  EXPECT_EQ(lm.GetRecordLevelIndex(), 1);
  EXPECT_EQ(Int("chapter"), 9);  // repaired for the run only: the stored record stays
  const game::Level l = lm.CurrentLevel();
  EXPECT_EQ(l.rank, 2);
  EXPECT_EQ(l.chapterIndex, 1);
  EXPECT_EQ(l.levelIndex, 1);
  // Chapter -3 becomes 0 first, and level 99 is then limited by that chapter's three levels, which
  // gives 2.
  EXPECT_EQ(lm.GetLevel(-3, 99).levelIndex, 2);  // chapter and level clamped
  EXPECT_EQ(lm.GetAllLevels().size(), 5u);
  EXPECT_FLOAT_EQ(lm.ChapterPercentComplete(), 0.5f);
}

TEST(CampaignContent, AutomaticSpeedAndWeaponRewards) {
  LevelManager lm;
  Chapter c;
  c.MotorSpeedMinMax = {10.f, 20.f};
  c.Levels.resize(5);
  c.weaponRewards = {{0, 1}, {3, 2}};
  lm.chapters = {c};
  lm.levelIndex = 2;
  // The speed rises evenly from minimum to maximum over length - 1 steps: index 2 of 5 levels
  // gives 10 + 10 * 2 / 4 = 15. A single level would make that divisor 0, hence the fallback
  // tested next.
  EXPECT_FLOAT_EQ(lm.GetAutomaticSpeed(), 15.f);
  lm.chapters[0].Levels.resize(1);
  lm.levelIndex = 0;
  EXPECT_FLOAT_EQ(lm.GetAutomaticSpeed(), 0.f);  // falls back to the bike's speed; no database here

  // A reward pairs a level index with a weapon id, and the latest one at or before the asked level
  // counts: level 4 gets weapon 2 from level 3, level 2 still has weapon 1 from level 0.
  EXPECT_EQ(c.CurrentWeaponID(4), 2);
  EXPECT_EQ(c.CurrentWeaponID(2), 1);
  EXPECT_TRUE(c.CheckNewWeaponReward(3));
  EXPECT_FALSE(c.CheckNewWeaponReward(4));
  EXPECT_FALSE(c.CheckNewWeaponReward(0));
  EXPECT_EQ(Chapter{}.CurrentWeaponID(5), -1);

  // An empty chapter: no division, percentage 0.
  lm.chapters[0].Levels.clear();
  EXPECT_EQ(lm.ChapterLength(), 0);
  EXPECT_EQ(lm.ChapterPercentComplete(), 0.f);
  EXPECT_EQ(LevelManager::StarKey(1, 12), "level112");
}

TEST_F(DbTest, AutomaticSpeedFallsBackToTheCurrentMotorbike) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  // Cutting the chapter to one level forces the fallback, this time with a database to ask for the
  // selected motorbike.
  db->levelManager.chapters[1].Levels.resize(1);
  db->levelManager.chapterIndex = 1;
  db->levelManager.levelIndex = 0;
  EXPECT_FLOAT_EQ(db->levelManager.GetAutomaticSpeed(), db->VehiclesProfile.Current()->Speed());
}

TEST_F(DbTest, TimeTrialRecordsAndSharedCoinKeys) {
  PlayerPrefs::SetFloat("TT_City_DistanceRecord", 100.f);
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  GameTimeTrialData& tt = db->gameTimeTrialData[0];
  EXPECT_FLOAT_EQ(tt.RecordDistance, 100.f);
  platform::GameObject* mode = tt.InitObject();
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->GetComponent<GameTimeTrial>(), nullptr);
  EXPECT_EQ(mode->GetComponent<GameTimeTrial>()->gameMode, &tt);
  EXPECT_FALSE(tt.SetRecordDistance(90.f));
  EXPECT_TRUE(tt.SetRecordDistance(120.f));
  // A run reports a new record once: 120 beat 100, so 150 and 180 return false, yet the record
  // keeps rising, as the stored 180 shows.
  EXPECT_FALSE(tt.SetRecordDistance(150.f));
  EXPECT_FALSE(tt.SetRecordDistance(180.f));
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("TT_City_DistanceRecord", 0.f), 180.f);
  tt.InitObject();  // a new run may report a new record again
  EXPECT_TRUE(tt.SetRecordDistance(181.f));

  tt.RecordDistance = 1.2345f;
  // 1.2345 * 1000 = 1234.5 is reported as 1234, not 1235.
  EXPECT_EQ(tt.GetLeaderboardDistance(), 1234);

  // A missing distance reads as 0 even when the template authored one.
  content["gameTimeTrialData"][1]["RecordDistance"] = 55.f;
  content["gameTimeTrialData"][1]["CoinsAll"] = 7;
  // A time trial and a race of the same name share one coins key.
  content["gameRaceGroupData"][2]["name"] = "TT_Mountain";
  db = Start();
  EXPECT_FLOAT_EQ(db->gameTimeTrialData[1].RecordDistance, 0.f);
  // No coins are stored under this name yet, so the authored 7 stands, unlike the authored
  // distance above.
  EXPECT_EQ(db->gameTimeTrialData[1].CoinsAll, 7);
  EXPECT_FALSE(db->contentErrors.empty());  // the shared key is reported
  db->gameTimeTrialData[2].AddCoins(50);
  EXPECT_EQ(Int("TT_Mountain_Coins"), 50);
  // The race entry took its coins from the store at the last load, so it sees the trial's 50 only
  // after a restart. The 50 then counts in both totals, and the trials add the authored 7.
  db = Start();
  EXPECT_EQ(db->gameRaceGroupData[2].CoinsAll, 50);
  EXPECT_EQ(db->GetAllRaceCoins(), 50);
  EXPECT_EQ(db->GetAllTimetrialsCoins(), 57);
}

TEST_F(DbTest, RaceAndOnlineModeRecords) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  GameRaceGroupData& race = db->gameRaceGroupData[1];
  EXPECT_EQ(race.GetLevelCount(), 2);
  platform::GameObject* go = race.InitObject();
  ASSERT_NE(go, nullptr);
  GameRaceGroup* controller = go->GetComponent<GameRaceGroup>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->gameMode, &race);
  ASSERT_EQ(controller->matchBase.size(), 2u);
  EXPECT_EQ(controller->matchBase[1].type, matchType::Boss);
  EXPECT_EQ(controller->matchBase[0].rankWin, 3);  // a constructor default

  race.SetRecord(3);
  race.SetRecord(1);  // never backwards
  EXPECT_EQ(race.GetRecord(), 3);
  EXPECT_EQ(Int("Race_Desert_Record"), 3);
  race.AddCoins(40);
  db = Start();
  EXPECT_EQ(db->gameRaceGroupData[1].record, 3);
  EXPECT_EQ(db->gameRaceGroupData[1].CoinsAll, 40);

  GameMultiplayerData& mp = db->gameMultiplayerGroupData[0];
  platform::GameObject* online = mp.InitObject();
  ASSERT_NE(online, nullptr);
  EXPECT_EQ(online->GetComponent<GameMultiplayerGroup>()->gameMode, &mp);

  platform::LogCapture log;
  GameRaceGroupData missing;
  missing.name = "Nowhere";
  EXPECT_EQ(missing.InitObject(), nullptr);
  EXPECT_EQ(missing.GetLevelCount(), 0);
  EXPECT_TRUE(log.Contains("Games/Nowhere", platform::LogLevel::Error));
}

TEST_F(DbTest, SettingsAndVersions) {
  PlayerPrefs::SetInt("Settings_AudioMute", 5);
  PlayerPrefs::SetInt("Settings_Controller", 2);
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->settings.AudioMute);  // any non-zero value
  EXPECT_FALSE(db->settings.MusicMute);
  EXPECT_EQ(db->settings.controller, Settings::Controller::Gyro);
  EXPECT_FALSE(db->settings.QuickPlay);
  db->settings.MusicMute = true;
  db->settings.Save();
  EXPECT_EQ(Int("Settings_MusicMute"), 1);
  // Loading reduced the stored 5 to a bool, so saving writes back 1.
  EXPECT_EQ(Int("Settings_AudioMute"), 1);

  PlayerPrefs::SetInt("Settings_Controller", 9);
  platform::LogCapture log;
  db = Start();
  EXPECT_EQ(db->settings.controller, Settings::Controller::Simple);
  EXPECT_TRUE(log.Contains("control scheme", platform::LogLevel::Error));

  Version& v = db->version;
  v.SetVersion(1.5f, 1.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VersionNormalUpdate", 0.f), 1.5f);
  // The text is cut to major.minor before comparing, so 1.2.3 counts as 1.2 and meets a required
  // 1.2 but not 1.5.
  EXPECT_TRUE(v.CheckVersion("1.2.3", 1.2f));
  EXPECT_FALSE(v.CheckVersion("1.2.3", 1.5f));
  EXPECT_TRUE(v.CheckVersion("garbage", 99.f));  // logged; never locks the player out
  db->settings.language = Settings::Language::English;
  // The English edition passes even though 1.0 is below the required 5.
  EXPECT_TRUE(v.CheckVersion("1.0", 5.f));
  EXPECT_TRUE(v.CheckNormalUpdate());

  struct Case {
    const char* text;
    bool ok;
    float value;
  };
  // Parsing skips leading spaces, reads one decimal number and ignores what follows it, so a
  // second dot or a suffix ends the value. Text that does not start with a number fails and leaves
  // 0.
  for (const Case& c : {Case{"1.2.3", true, 1.2f}, Case{"2", true, 2.f}, Case{" 0.15-beta", true, 0.15f},
                        Case{"10.", true, 10.f}, Case{"v1.2", false, 0.f}, Case{"", false, 0.f}}) {
    float out = 0.f;
    EXPECT_EQ(Version::ParseVersion(c.text, out), c.ok) << c.text;
    EXPECT_FLOAT_EQ(out, c.value) << c.text;
  }
}

}  // namespace
}  // namespace game::testing_db

namespace game::testing_db {
namespace {

TEST(WeatherPresets, ConstructorDefaults) {
  const WeatherDataClass w;
  EXPECT_EQ(w.SkyboxColor, platform::Color::white());  // an untinted sky
  EXPECT_EQ(w.ambientColor, Color32(191, 209, 247));
  EXPECT_EQ(w.fogColor, Color32(121, 155, 189));
  EXPECT_EQ(w.fogRange, platform::Vector2(0.f, 500.f));
  EXPECT_EQ(w.directionalAngle, platform::Vector3(112.f, -45.f, 0.f));
  EXPECT_FLOAT_EQ(w.directionalIntensity, 1.f);
}

}  // namespace
}  // namespace game::testing_db
