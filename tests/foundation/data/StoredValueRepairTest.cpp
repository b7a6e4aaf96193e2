// Stored values no game path can produce are repaired when the database loads and logged, so a
// damaged preference file never locks the player out or breaks a rule. Values that depend on
// the content (the campaign record, an upgrade level) are repaired for the run only and stay
// stored as they are until the player earns a new one; the others are written back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DbFixture.h"
#include "platform/core/Log.h"
#include "platform/core/TextCodec.h"

namespace game::testing_db {
namespace {

using platform::PlayerPrefs;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Stored {
  int chapter = 1, level = 1;  // a campaign of chapters of 3 and 2 levels
  int upgrade = 2;             // prices for levels 0..3
  float distance = 12.5f;
  int installDay = 100;
};

// Chapters of 3 and 2 levels; the first motorbike ("Bike") has upgrade levels 0..3 with speed
// 10 + 2 per level; the first time trial is "TT_City".
TEST_F(DbTest, DamagedStoredValuesAreRepairedAtLoad) {
  const int today = platform::DateTime::Now().DayOfYear();
  struct Case {
    const char* name;
    Stored stored;
    std::function<void(DatabaseManager&)> check;
    bool writtenBack = false;  // repaired in the store as well
  };
  auto record = [](int chapter, int level) {
    return [=](DatabaseManager& db) {
      EXPECT_EQ(db.levelManager.GetRecordChapterIndex(), chapter);
      EXPECT_EQ(db.levelManager.GetRecordLevelIndex(), level);
      EXPECT_EQ(db.levelManager.chapterIndex, chapter);  // the current level starts at the record
      EXPECT_EQ(db.levelManager.levelIndex, level);
    };
  };
  auto upgrade = [](int level, float speed, int nextPrice) {
    return [=](DatabaseManager& db) {
      const VehiclesClass::ItemClass* bike = db.VehiclesProfile.GetCustomIndex(0);
      ASSERT_NE(bike, nullptr);
      EXPECT_EQ(bike->upgradeIndex, level);
      EXPECT_FLOAT_EQ(bike->Speed(), speed);
      EXPECT_EQ(bike->NextUpgradePrice(), nextPrice);
    };
  };
  auto distance = [](float value) {
    return [=](DatabaseManager& db) {
      GameTimeTrialData& tt = db.gameTimeTrialData[0];
      EXPECT_EQ(tt.RecordDistance, value);
      EXPECT_EQ(PlayerPrefs::GetFloat("TT_City_DistanceRecord", -1.f), value);
      EXPECT_TRUE(tt.SetRecordDistance(value + 1.f));  // the record can be beaten
    };
  };
  auto installDay = [](int day, int daysInstalled) {
    return [=](DatabaseManager& db) {
      EXPECT_EQ(Int("DayOfInstallKey"), day);
      EXPECT_EQ(db.Profile.daysInstalled, daysInstalled);
    };
  };
  const int installed = ProfileClass::DaysInstalled(100, today);
  const Case cases[] = {
      {"valid values stay",
       {},
       [&](DatabaseManager& db) {
         record(1, 1)(db);
         upgrade(2, 14.f, 300)(db);
         distance(12.5f)(db);
         installDay(100, installed)(db);
       }},
      {"negative chapter", {.chapter = -1, .level = 2}, record(0, 0)},
      {"negative level", {.chapter = 1, .level = -3}, record(1, 0)},
      {"level past its chapter's end",
       {.chapter = 0, .level = 3},
       [&](DatabaseManager& db) {
         record(0, 2)(db);              // the chapter's last level, not a level never reached
         db.levelManager.SetRecord(0);  // the campaign goes on from there, and that is stored
         EXPECT_EQ(db.levelManager.GetRecordChapterIndex(), 1);
         EXPECT_EQ(db.levelManager.GetRecordLevelIndex(), 0);
         EXPECT_EQ(Int("chapter"), 1);
         EXPECT_EQ(Int("level"), 0);
       },
       true},
      {"level far past its chapter's end", {.chapter = 0, .level = 70}, record(0, 2)},
      {"level past the last chapter's end", {.chapter = 1, .level = 5}, record(1, 1)},
      {"chapter past the last", {.chapter = 4, .level = 0}, record(1, 1)},
      {"upgrade past the price table", {.upgrade = 99}, upgrade(3, 16.f, 0)},
      {"negative upgrade", {.upgrade = -5}, upgrade(0, 10.f, 100)},
      {"NaN distance", {.distance = kNaN}, distance(0.f), true},
      {"infinite distance", {.distance = kInf}, distance(0.f), true},
      {"negative infinite distance", {.distance = -kInf}, distance(0.f), true},
      {"install day 0", {.installDay = 0}, installDay(today, 0), true},
      {"install day 367", {.installDay = 367}, installDay(today, 0), true},
      {"negative install day", {.installDay = -40}, installDay(today, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("chapter", c.stored.chapter);
    PlayerPrefs::SetInt("level", c.stored.level);
    PlayerPrefs::SetInt("Vehicle_BikeUpgradeIndex", c.stored.upgrade);
    PlayerPrefs::SetFloat("TT_City_DistanceRecord", c.stored.distance);
    PlayerPrefs::SetInt("DayOfInstallKey", c.stored.installDay);
    platform::LogCapture log;
    DatabaseManager* db = Start();
    ASSERT_NE(db, nullptr);
    // Starting rewrites none of the content-dependent values.
    EXPECT_EQ(Int("chapter"), c.stored.chapter);
    EXPECT_EQ(Int("level"), c.stored.level);
    EXPECT_EQ(Int("Vehicle_BikeUpgradeIndex"), c.stored.upgrade);
    c.check(*db);
    const bool damaged = std::string(c.name) != "valid values stay";
    EXPECT_EQ(log.Contains("repaired", platform::LogLevel::Warning), damaged);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
    if (!damaged) continue;
    // Written back, the next start finds nothing to repair; kept, it repairs it again.
    platform::LogCapture again;
    Start();
    EXPECT_EQ(again.Contains("repaired", platform::LogLevel::Warning), !c.writtenBack);
  }
}

}  // namespace
}  // namespace game::testing_db
