/*
 * Builds JSON content for a small database, writes it out as template files and starts an engine
 * on them. The free functions each return one catalogue entry, and DefaultContent() joins them
 * into a complete set that a test can alter through the fixture's content member. Start() then
 * writes the files, creates the engine and makes the first access that builds the database. The
 * preference store stays open between starts, so calling Start() twice in a test plays the part of
 * closing and reopening the app.
 */
#pragma once
// A small player database on the real preference store in a temp folder, with its own
// resources folder holding the database template and every template it names. Tests
// change `content` before Start() to shape the catalogues.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/data/DataHooks.h"
#include "foundation/data/DatabaseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace game::testing_db {

using platform::json;

// Price and ownership apply to the first colour only; the second always costs 300 and is not
// owned. The position in upgradesPrice is the upgrade level, here 0 to 3, and each value grows by
// its upgradeFactor per level: at level 2 the speed is 10 + 2 * 2 = 14 and the next upgrade costs
// 300. The key becomes part of the preference keys, as in "Vehicle_Bike_Red__Bought".
inline json Motorbike(const std::string& name, const std::string& key, int order, int neededLevel,
                      int basePrice, bool baseBought) {
  return json{
      {"name", name},
      {"KEY", key},
      {"order", order},
      {"neededLevel", neededLevel},
      {"types",
       json::array(
           {{{"KEY", "Red"}, {"price", basePrice}, {"bought", baseBought}, {"nameInResource", "Bike"}},
            {{"KEY", "Blue"}, {"price", 300}, {"bought", false}, {"nameInResource", "Bike"}}})},
      {"upgradesPrice", {0, 100, 200, 300}},
      {"speed", {{"_base", 10}, {"upgradeFactor", 2}}},
      {"handling", {{"_base", 5}, {"upgradeFactor", 1}}},
      {"oilCapacity", {{"_base", 40}, {"upgradeFactor", 3}}}};
}

// The language decides which edition keeps the rider. Only type A takes the given price and
// ownership; B and C are always for sale.
inline json Rider(const std::string& name, const std::string& key, const char* language, int neededLevel,
                  int basePrice, bool baseBought) {
  return json{
      {"name", name},
      {"KEY", key},
      {"language", language},
      {"neededLevel", neededLevel},
      {"types",
       json::array({{{"KEY", "A"}, {"price", basePrice}, {"bought", baseBought}, {"nameInResource", "Rider"}},
                    {{"KEY", "B"}, {"price", 500}, {"bought", false}, {"nameInResource", "Rider"}},
                    {{"KEY", "C"}, {"price", 900}, {"bought", false}, {"nameInResource", "Rider"}}})}};
}

// The name doubles as the preference key. Every weapon uses the "Bat" template, so
// WriteResources() needs just one weapon file.
inline json Weapon(const std::string& name, int order, int neededLevel, int price, bool bought, bool enemies,
                   int maxLevelEnemy) {
  return json{{"name", name},
              {"KEY", name},
              {"order", order},
              {"neededLevel", neededLevel},
              {"price", price},
              {"bought", bought},
              {"nameInResource", "Bat"},
              {"avaiableForEnemies", enemies},
              {"maxLevel_Enemy", maxLevelEnemy}};
}

// The location is an index into kLocations. It is not checked here, so a test can ask for one that
// does not exist.
inline json Level(int location) {
  return json{{"LocationIndex", location}, {"EnglishTitle", "L"}, {"MatchBase", {{"type", "Race"}}}};
}

// The names are shared by DefaultContent() and WriteResources(), which both put "TT_", "Race_" and
// "MP_" before them; a record finds its template only while the two agree. The order matters too,
// as levels refer to a location by its position.
inline const char* const kLocations[] = {"City", "Desert", "Mountain", "Surfy"};

// Content that passes the content check: two motorbikes, three riders (two Persian), three
// weapons, a campaign of chapters of 3 and 2 levels, every weather, four locations.
inline json DefaultContent() {
  json weathers = json::array();
  // One preset for each type from 0 to 20, since the content check reports a weather without a
  // preset.
  for (int i = 0; i < 21; ++i) weathers.push_back({{"name", "W" + std::to_string(i)}, {"type", i}});
  json tt = json::array(), race = json::array(), mp = json::array();
  for (const char* loc : kLocations) {
    tt.push_back({{"name", std::string("TT_") + loc}});
    race.push_back({{"name", std::string("Race_") + loc}});
    mp.push_back({{"name", std::string("MP_") + loc}});
  }
  // Several rules are met only just, so changing one entry can break them: one motorbike and one
  // weapon are owned at level 1, each edition has one such rider, orders do not repeat within a
  // catalogue and levelsStep ascends.
  return json{
      {"type", "DatabaseManager"},
      {"CurrencyProfile",
       {{"Coin", {{"initValue", 100}}}, {"Score", {{"initValue", 0}}}, {"levelsStep", {100, 300, 600}}}},
      {"Profile", {{"ABtest", "Control"}, {"VoiceVolume", 0.5}}},
      {"VehiclesProfile",
       {{"startMotorIndex", 0},
        {"Items", json::array({Motorbike("Motor_Vespa", "Bike", 1, 1, 0, true),
                               Motorbike("Motor_Pulsar", "Fast", 2, 3, 1000, false)})}}},
      {"CharactersProfile",
       {{"startCharacterIndex", 0},
        {"Items", json::array({Rider("Character_Thief", "Thief", "Farsi", 1, 0, true),
                               Rider("Character_SWAT", "Swat", "English", 1, 0, true),
                               Rider("Character_Boy", "Boy", "Farsi", 2, 800, false)})}}},
      {"weaponProfile",
       {{"Items",
         json::array({Weapon("Bat", 0, 1, 0, true, true, 10), Weapon("Axe", 1, 2, 700, false, true, 25),
                      Weapon("Chain", 2, 10, 0, false, false, 0)})}}},
      {"weathers", weathers},
      {"settings", {{"language", "Farsi"}}},
      {"gameTimeTrialData", tt},
      {"gameRaceGroupData", race},
      {"gameMultiplayerGroupData", mp},
      {"levelManager",
       {{"chapters", json::array({{{"Name", "A"}, {"Levels", {Level(0), Level(1), Level(2)}}},
                                  {{"Name", "B"}, {"Levels", {Level(3), Level(0)}}}})}}},
  };
}

// GoogleTest creates a new fixture object for each test, so the folders, the store and the content
// are never shared between tests, only between the starts within one.
class DbTest : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  testsupport::TempDir resDir;
  std::unique_ptr<platform::Engine> engine;
  json content = DefaultContent();

  void SetUp() override {
    ASSERT_TRUE(platform::PlayerPrefs::Open(prefsDir.path()));
    // The hooks are global state, so they are reset before and after each test to keep one test's
    // hooks out of the next.
    DataHooks::Reset();
  }
  void TearDown() override {
    // The engine is destroyed while the store and the hooks are still in place, and only then are
    // those closed and reset.
    engine.reset();
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    DataHooks::Reset();
  }

  void WriteResources() {
    resDir.Write("scenes.json", R"({"scenes": ["Scenes/Empty"]})");
    resDir.Write("Scenes/Empty.json", R"({"name": "Empty", "objects": []})");
    resDir.Write("Managers/DatabaseManager.json",
                 json{{"name", "DatabaseManager"}, {"components", json::array({content})}}.dump());
    // Templates without components are enough here, because the catalogues only need them to exist
    // and to build.
    for (const char* t : {"Vehicles/Bike", "Characters/Rider", "Weapons/Bat", "Rivals/Boss"})
      resDir.Write(std::string(t) + ".json", json{{"name", "T"}, {"components", json::array()}}.dump());
    json weather = {{"weatherBase", "Normal"}};
    for (const char* loc : kLocations) {
      // The component is taken by value, so the weather is added to a copy.
      auto mode = [&](const std::string& name, json comp) {
        comp["weather"] = weather;
        resDir.Write("Games/" + name + ".json",
                     json{{"name", name}, {"components", json::array({comp})}}.dump());
      };
      mode(std::string("TT_") + loc, {{"type", "GameTimeTrial"}});
      // The boss match refers to the "Rivals/Boss" template, which is why that file is written
      // along with the vehicles, riders and weapons above.
      mode(std::string("Race_") + loc,
           {{"type", "GameRaceGroup"},
            {"matchBase",
             json::array({{{"type", "Race"}}, {{"type", "Boss"}, {"boss", {{"$res", "Rivals/Boss"}}}}})}});
      mode(std::string("MP_") + loc, {{"type", "GameMultiplayerGroup"}});
    }
  }

  // A start of the app: a fresh engine on the same store, and the database built from the
  // template by its first access.
  DatabaseManager* Start() {
    // The order matters. The old engine is released first, which invalidates every pointer taken
    // from the earlier database; the cache is emptied so that the rewritten template is read
    // again; the files must be in place before Instance() looks for them. Changes made to content
    // after one start therefore take effect at the next.
    engine.reset();
    platform::Resources::ClearCache();
    WriteResources();
    engine = std::make_unique<platform::Engine>(resDir.path());
    return DatabaseManager::Instance();
  }

  static bool Has(const std::string& key) { return platform::PlayerPrefs::HasKey(key); }
  // The fallbacks here and in Int() are values that the tests do not store, so a missing key fails
  // a comparison instead of passing for a real value. These are plain reads and do not create the
  // key they ask for.
  static std::string Text(const std::string& key) { return platform::PlayerPrefs::GetString(key, "<none>"); }
  static int Int(const std::string& key) { return platform::PlayerPrefs::GetInt(key, -12345); }
};

}  // namespace game::testing_db
