// Building the database: the first start of a new user, the second start, which keys the
// first load creates, and the life of the database object.
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/TextCodec.h"

namespace game::testing_db {
namespace {

using platform::PlayerPrefs;

TEST_F(DbTest, FirstStartIsANewUserAndSecondStartFindsTheProfile) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->contentErrors.empty());
  EXPECT_TRUE(db->newUser);
  EXPECT_EQ(Int("DayOfInstallKey"), platform::DateTime::Now().DayOfYear());
  // Either group may be drawn on the first start, so the test keeps the stored one and later
  // checks that the second start reads the same group instead of drawing again.
  const std::string group = Text("ABtestingKEY_Control_Touch");
  EXPECT_TRUE(group == "Control" || group == "A") << group;
  EXPECT_EQ(db->Profile.ABtest, group);
  EXPECT_EQ(db->Profile.daysInstalled, 0);
  // Nothing is stored yet, so the balance is the initValue of the content.
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), 100);

  db->CurrencyProfile.Coin.AddValue(-30);
  db->Profile.SaveProfile("guest-17");

  // Start() destroys the previous engine and its database, so the old pointer is dead and must be
  // replaced. The store stays open, which is how 100 - 30 = 70 coins come back below.
  db = Start();
  ASSERT_NE(db, nullptr);
  EXPECT_FALSE(db->newUser);
  EXPECT_EQ(db->Profile.ABtest, group);
  EXPECT_EQ(db->Profile.userName, "guest-17");
  EXPECT_TRUE(db->Profile.registered());
  EXPECT_EQ(db->CurrencyProfile.Coin.Value(), 70);
}

TEST_F(DbTest, FirstLoadCreatesTypedKeysOnlyAndRegistersRecordsInOrder) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);

  // Typed reads created their keys with the defaults.
  for (const char* key : {"Profile_Music_Volume", "Profile_SFX_Volume", "Profile_Voice_Volume",
                          "Vehicle_Bike_Red__Bought", "Vehicle_Bike_Blue__Bought", "Vehicle_Fast_Red__Bought",
                          "Vehicle_Bike_TypeIndex", "Vehicle_BikeUpgradeIndex", "Character_Thief_A__Bought",
                          "Character_Thief_C__Bought", "Character_Thief_TypeIndex", "Weapon_Bat_{0}__Bought",
                          "Weapon_Chain_{0}__Bought", "chapter", "level"})
    EXPECT_TRUE(Has(key)) << key;
  // The default written for a missing key comes from the content: the first colour is marked as
  // bought there, the second is not.
  EXPECT_EQ(Text("Vehicle_Bike_Red__Bought"), "True");
  EXPECT_EQ(Text("Vehicle_Bike_Blue__Bought"), "False");
  // The content sets 0.5, and the fallback of -1 would show up if the key had not been written.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Profile_Voice_Volume", -1.f), 0.5f);
  // The other edition's riders are gone before the first load, so they leave no keys.
  EXPECT_FALSE(Has("Character_Swat_A__Bought"));

  // Plain reads and read-if-present wrote nothing.
  for (const char* key :
       {"Currency_Coin_Test", "Currency_Score_Test_", "Vehicle__IndexSelected",
        "Vehicle_Bike_{0}__BoughtadSeen", "Character__IndexSelected", "Weapon__IndexSelected",
        "Settings_AudioMute", "Settings_MusicMute", "Settings_Controller", "VersionNormalUpdate",
        "VersionForceUpdate", "rateUsKEY", "Profile_userName", "level00", "TT_City_DistanceRecord",
        "TT_City_Coins", "Race_City_Record"})
    EXPECT_FALSE(Has(key)) << key;

  // The entries are pointers to the database's own members, compared by address in the order in
  // which they register.
  ASSERT_EQ(db->Items.size(), 8u);
  EXPECT_EQ(db->Items[0], &db->CurrencyProfile);
  EXPECT_EQ(db->Items[1], &db->Profile);
  EXPECT_EQ(db->Items[2], &db->VehiclesProfile);
  EXPECT_EQ(db->Items[3], &db->CharactersProfile);
  EXPECT_EQ(db->Items[4], &db->weaponProfile);
  EXPECT_EQ(db->Items[5], &db->version);
  EXPECT_EQ(db->Items[6], &db->settings);
  EXPECT_EQ(db->Items[7], &db->levelManager);
  // Four locations give four time trials at indexes 0 to 3 and four races at 4 to 7.
  ASSERT_EQ(db->GamesData.size(), 8u);  // time trials, then races; online records are not registered
  EXPECT_EQ(db->GamesData[0], &db->gameTimeTrialData[0]);
  EXPECT_EQ(db->GamesData[4], &db->gameRaceGroupData[0]);
}

TEST_F(DbTest, DatabaseSurvivesASingleSceneLoadAndIsRebuiltWhenDestroyed) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  // Changed in memory only. Finding it still set after the scene load proves that the object was
  // kept, which an equal address alone would not, as a rebuilt object could land in the same
  // place.
  db->settings.QuickPlay = true;
  ASSERT_TRUE(engine->scenes().LoadBuildList());
  // Index 0 is the single empty scene that WriteResources() lists. A Single load replaces what the
  // current scene holds, and the database must outlast that.
  ASSERT_TRUE(engine->scenes().LoadScene(0, platform::LoadSceneMode::Single));
  engine->RunFrames(2);
  EXPECT_EQ(DatabaseManager::Instance(), db);
  EXPECT_TRUE(db->newUser);
  EXPECT_TRUE(db->settings.QuickPlay);

  platform::Destroy(db->gameObject());
  // Destroy is deferred, so a frame has to run before the next access; after it db must no longer
  // be used.
  engine->RunFrames(1);
  DatabaseManager* again = DatabaseManager::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->newUser);  // the install day is stored now
}

TEST_F(DbTest, MissingTemplatesBuildNothing) {
  // Made by hand instead of through Start(), which would write the templates first.
  engine = std::make_unique<platform::Engine>(resDir.path());  // an empty resources folder
  platform::LogCapture log;
  EXPECT_EQ(DatabaseManager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Managers/DatabaseManager", platform::LogLevel::Error));
  // The install day is stored while the database starts, so a failed build must leave the player
  // still counted as new.
  EXPECT_FALSE(Has("DayOfInstallKey"));

  // The editing tools' accessor reads its own spelling of the path, which does not exist.
  Start();
  EXPECT_EQ(DatabaseManager::InstanceEditor(), nullptr);
}

TEST(ProfileDays, DaysInstalledByDayOfYear) {
  // An install day later in the year than today means that the year has turned: 365 - 360 + 5 =
  // 10. Otherwise it is the plain difference, 40 - 10 = 30.
  EXPECT_EQ(ProfileClass::DaysInstalled(360, 5), 10);
  EXPECT_EQ(ProfileClass::DaysInstalled(5, 5), 0);
  EXPECT_EQ(ProfileClass::DaysInstalled(10, 40), 30);
}

TEST_F(DbTest, ProfileRecordsAndTheirKeys) {
  DatabaseManager* db = Start();
  ASSERT_NE(db, nullptr);
  // This reference belongs to the first database and dies with the next Start(); from there on the
  // test goes through db->Profile.
  ProfileClass& p = db->Profile;
  p.UpdateProfile("Sara", "0912");
  EXPECT_EQ(Text("Profile_name"), "Sara");
  EXPECT_EQ(Text("Profile_phoneNumber"), "0912");
  EXPECT_TRUE(p.completedProfile());

  // Volumes persist only together with the rate-us flag.
  p.MusicVolume = 0.25f;
  db = Start();
  // Back at the default, because the new volume was only in memory.
  EXPECT_FLOAT_EQ(db->Profile.MusicVolume, 1.f);
  db->Profile.MusicVolume = 0.25f;
  // Saves the volumes along with the flag, so 0.25 survives the next start.
  db->Profile.SetRateUs();
  EXPECT_EQ(Int("rateUsKEY"), 1);
  db = Start();
  EXPECT_FLOAT_EQ(db->Profile.MusicVolume, 0.25f);
  EXPECT_TRUE(db->Profile.rateUs);

  // Only the integer 1 sets the flag.
  PlayerPrefs::SetInt("rateUsKEY", 2);
  db = Start();
  EXPECT_FALSE(db->Profile.rateUs);

  struct Case {
    const char* group;
    const char* analytics;
  };
  for (const Case& c : {Case{"Control", "Control_Swipe"}, Case{"A", "Control_TouchHold"}, Case{"B", ""}}) {
    db->Profile.ABtest = c.group;
    EXPECT_EQ(db->Profile.GetABtestName(), c.analytics);
  }
  db->Profile.ABtest = "Control";
  EXPECT_TRUE(db->Profile.CheckABtest("Control"));
  // Group names are compared with regard to case.
  EXPECT_FALSE(db->Profile.CheckABtest("control"));
}

}  // namespace
}  // namespace game::testing_db
