// The content check: the shipped database passes it and builds cleanly from the real
// resources; broken content is reported fault by fault.
#include <gtest/gtest.h>

#include <set>

#include "DbFixture.h"
#include "foundation/data/ContentFileCheck.h"
#include "foundation/data/DatabaseContentCheck.h"
#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/modes/GameTimeTrial.h"
#include "platform/core/Log.h"

namespace game::testing_db {
namespace {

using platform::PlayerPrefs;

// Runs against the real resources folder given by NL_RESOURCES_DIR, but with an empty preference
// store in a temp folder, so each test sees the shipped content as a new player would. SetUp does
// not build the database: the first DatabaseManager::Instance() call in a test does. The engine is
// held by pointer because one test swaps it for an engine on another folder.
class ShippedContent : public ::testing::Test {
 protected:
  testsupport::TempDir prefsDir;
  std::unique_ptr<platform::Engine> engine;
  void SetUp() override {
    ASSERT_TRUE(PlayerPrefs::Open(prefsDir.path()));
    // The resource cache outlives a single engine, so it is emptied here and in TearDown;
    // otherwise a template loaded from another test's folder could be served under the same path.
    platform::Resources::ClearCache();
    engine = std::make_unique<platform::Engine>(NL_RESOURCES_DIR);
  }
  void TearDown() override {
    // The engine goes first, while the preference store is still open for whatever is destroyed
    // with it.
    engine.reset();
    platform::Resources::ClearCache();
    PlayerPrefs::Close();
  }
};

TEST_F(ShippedContent, BuildsWithoutErrorsAndPassesTheContentCheck) {
  // The capture has to exist before Instance(), because that first access builds the database and
  // logs any error on the way.
  platform::LogCapture log;
  DatabaseManager* db = DatabaseManager::Instance();
  ASSERT_NE(db, nullptr);
  EXPECT_TRUE(db->contentErrors.empty()) << ::testing::PrintToString(db->contentErrors);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
  EXPECT_TRUE(db->newUser);

  // What the game names in its catalogues and analytics.
  EXPECT_EQ(db->VehiclesProfile.Items.size(), 17u);
  // A set drops duplicates, so 17 identifiers from 17 motorbikes means that no two share one.
  std::set<DataHooks::ResourceID> ids;
  for (const auto& bike : db->VehiclesProfile.Items)
    ids.insert(VehiclesClass::ItemClass::GetAnalyticsMotorType(bike.name));
  EXPECT_EQ(ids.size(), 17u);  // every motorbike has its own analytics identifier
  EXPECT_EQ(db->weathers.size(), 21u);
  // Star keys join the chapter index and the level index with no separator. With chapter indexes 0
  // to 9 the first digit is the whole chapter; an index of 11 would make chapter 11, level 0
  // collide with chapter 1, level 10.
  EXPECT_LE(db->levelManager.chapters.size(), 10u);
  EXPECT_GE(db->levelManager.chapters.size(), 3u);

  // A new player starts with a usable item in each catalogue.
  ASSERT_NE(db->VehiclesProfile.Current(), nullptr);
  EXPECT_TRUE(db->VehiclesProfile.Current()->freeOrBoughtItem());
  EXPECT_TRUE(db->CharactersProfile.Current()->freeOrBoughtItem());
  EXPECT_TRUE(db->weaponProfile.Current()->freeOrBoughtItem());

  // Prices rise with the level a motorbike needs, levels with the chapters.
  for (size_t i = 1; i < db->VehiclesProfile.Items.size(); ++i) {
    // Neighbours are compared in catalogue order. Two motorbikes may need the same level, but the
    // price of the first colour and the full speed must rise strictly from one to the next.
    const auto& a = db->VehiclesProfile.Items[i - 1];
    const auto& b = db->VehiclesProfile.Items[i];
    EXPECT_LE(a.neededLevel, b.neededLevel) << b.name;
    EXPECT_LT(a.types[0].price, b.types[0].price) << b.name;
    EXPECT_LT(a.SpeedFull(), b.SpeedFull()) << b.name;
  }
  int lastDifficulty = 0;
  for (const Chapter& c : db->levelManager.chapters) {
    // Only the first level of each chapter is compared, and equal difficulty is accepted, so a
    // chapter may start as hard as the one before it but not easier.
    EXPECT_GE(c.Levels.front().MatchBase.startGameDifficulity, lastDifficulty) << c.Name;
    lastDifficulty = c.Levels.front().MatchBase.startGameDifficulity;
  }
}

// Templates, animator controllers, materials, textures, sound clips and fonts: every name in
// every shipped file resolves, the same files for both editions; a damaged copy is reported
// name by name.
TEST_F(ShippedContent, EveryFileTheContentNamesExists) {
  // Comparing with an empty list, rather than testing for emptiness, makes a failure print every
  // fault found.
  EXPECT_EQ(ContentFileCheck::CheckAll(NL_RESOURCES_DIR), std::vector<std::string>());

  testsupport::TempDir copy;
  // One fault for each kind of reference: a nested template, an animator controller, a texture, a
  // material, a sound clip and a font. The temp folder holds nothing that these names could
  // resolve to.
  copy.Write("Pages/Panel.json", R"({"name": "Panel", "children": [{"$res": "UI/Nothing"}],
    "components": [{"type": "Animator", "runtimeAnimatorController": "UI/Anim/Nothing"},
                   {"type": "Image", "sprite": "UI/Icons/Nothing", "material": "render/Materials/Nothing"},
                   {"type": "AudioSource", "clip": "No_Such_Clip"}, {"type": "Text", "font": "NoSuchFont"},
                   {"type": "Animator", "runtimeAnimatorController": "", "clip": ""}]})");
  // The "clip" of an animation state is not a sound clip. This file adds no entry to the expected
  // list, which shows that the check tells the two uses of the key apart.
  copy.Write("anim/Own.json", R"({"layers": [{"states": [{"name": "Idle", "clip": "Idle_Loop"}]}]})");
  // Released explicitly because assigning the result of make_unique alone would construct the new
  // engine while the old one was still alive.
  engine.reset();
  platform::Resources::ClearCache();
  engine = std::make_unique<platform::Engine>(copy.path());
  // The vectors are compared element by element, so order counts: children before components,
  // components by index, and keys alphabetically within one. That is why the material comes before
  // the sprite although the JSON names the sprite first.
  const std::vector<std::string> expected = {
      R"("Pages/Panel" children[0].$res: the template "UI/Nothing" does not exist)",
      R"("Pages/Panel" components[0].runtimeAnimatorController: the animator controller "UI/Anim/Nothing" does not exist)",
      R"("Pages/Panel" components[1].material: the material "render/Materials/Nothing" does not exist)",
      R"("Pages/Panel" components[1].sprite: the texture "UI/Icons/Nothing" does not exist)",
      R"("Pages/Panel" components[2].clip: the sound clip "No_Such_Clip" does not exist)",
      R"("Pages/Panel" components[3].font: the font "NoSuchFont" does not exist)",
  };
  EXPECT_EQ(ContentFileCheck::CheckAll(copy.path()), expected);
}

TEST_F(ShippedContent, BothEditionsHaveTheirRiders) {
  for (Settings::Language edition : {Settings::Language::Farsi, Settings::Language::English}) {
    // A local object filled straight from the template, not the shared instance, so that each
    // edition starts from the full list of riders.
    DatabaseManager db;
    ASSERT_TRUE(platform::Resources::ReadFields(DatabaseManager::ResourceAddress, "DatabaseManager", db));
    // The edition must be chosen before Init(), which leaves only the riders of that language in
    // Items. The back pointer to the database is set by hand, since this object does not go
    // through the normal start.
    db.settings.language = edition;
    db.CharactersProfile.database = &db;
    db.CharactersProfile.Init();
    EXPECT_EQ(db.CharactersProfile.Items.size(), 3u);
    for (const auto& r : db.CharactersProfile.Items) EXPECT_EQ(r.language, edition) << r.name;
  }
}

TEST_F(ShippedContent, EveryNamedTemplateBuildsCleanly) {
  DatabaseManager* db = DatabaseManager::Instance();
  ASSERT_NE(db, nullptr);
  // Opened after the database is built, so the count at the end covers only the errors logged
  // while templates are instantiated.
  platform::LogCapture log;
  std::vector<platform::GameObject*> built;
  auto build = [&](const platform::Prefab& p) {
    // A fatal assertion inside a lambda returns from the lambda only. The test is marked as
    // failed, but the loops go on and the remaining templates are still tried.
    ASSERT_FALSE(p.empty());
    platform::GameObject* go = platform::Resources::Instantiate(p);
    ASSERT_NE(go, nullptr) << p.path;
    built.push_back(go);
  };
  for (auto& bike : db->VehiclesProfile.Items)
    for (size_t t = 0; t < bike.types.size(); ++t) {
      // Item() gives the template of the selected colour, so the index is stepped through all of
      // them to build each one.
      bike.typeIndex = static_cast<int>(t);
      build(bike.Item());
    }
  for (auto& rider : db->CharactersProfile.Items) {
    build(rider.Item());
    build(rider.ItemHand());
  }
  for (auto& w : db->weaponProfile.Items) build(w.Item());
  // The mode objects are built and dropped again before any frame runs their controllers.
  for (auto& m : db->gameTimeTrialData) {
    platform::GameObject* go = m.InitObject();
    ASSERT_NE(go, nullptr);
    // The controller must point at the record inside the database, not at a copy. The loop takes m
    // by reference, so &m is the address of that record.
    EXPECT_EQ(go->GetComponent<GameTimeTrial>()->gameMode, &m);
    built.push_back(go);
  }
  for (auto& m : db->gameRaceGroupData) {
    platform::GameObject* go = m.InitObject();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<GameRaceGroup>()->gameMode, &m);
    EXPECT_GE(m.GetLevelCount(), 5) << m.name;
    built.push_back(go);
  }
  for (auto& m : db->gameMultiplayerGroupData) {
    platform::GameObject* go = m.InitObject();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<GameMultiplayerGroup>()->gameMode, &m);
    built.push_back(go);
  }
  EXPECT_GT(built.size(), 17u);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
  // Destroyed at once rather than through the deferred Destroy, because this test runs no frame
  // that would carry it out.
  for (platform::GameObject* go : built) engine->DestroyImmediate(go);
}

// All faults are planted in one database and looked for after a single start, so the check must
// carry on past the first fault. The indexes below refer to the small catalogues of
// DefaultContent().
TEST_F(DbTest, BrokenContentIsReportedFaultByFault) {
  auto& bikes = content["VehiclesProfile"]["Items"];
  bikes[1]["order"] = 1;                        // repeats the first motorbike's order
  bikes[1]["types"] = platform::json::array();  // no colours
  bikes[0]["types"][1]["nameInResource"] = "Missing";
  // The first motorbike was the only one open at level 1; the second needs level 3. Raising the
  // first to level 2 leaves a new player with none.
  bikes[0]["neededLevel"] = 2;  // nothing usable at level 1
  content["CharactersProfile"]["Items"][1]["types"][0]["bought"] = false;
  // Neither owned nor free any more. The database is set to Farsi and its own rider is still
  // usable, so the fault appears only if the check looks at both editions.
  content["CharactersProfile"]["Items"][1]["types"][0]["price"] = 10;  // the English rider
  // Weapon 0, the Bat, already has order 0.
  content["weaponProfile"]["Items"][2]["order"] = 0;
  // Removes the preset of type 4 and leaves 0 to 3 and 5 to 20.
  content["weathers"].erase(4);
  content["gameRaceGroupData"][0]["name"] = "NoSuchRace";
  content["CurrencyProfile"]["levelsStep"] = {100, 50};
  auto& chapters = content["levelManager"]["chapters"];
  // Ten more on top of the two default chapters give indexes 0 to 11, two more than the star keys
  // can tell apart.
  for (int i = 0; i < 10; ++i)
    chapters.push_back({{"Name", "X"}, {"Levels", platform::json::array({Level(0)})}});
  // Chapter 1 grows from 2 to 14 levels, so it has a level 10. "level" + 1 + 10 and "level" + 11 +
  // 0 both spell "level110".
  for (int i = 0; i < 12; ++i)
    chapters[1]["Levels"].push_back(Level(0));  // chapter 1, level 10 meets chapter 11, level 0
  chapters[2]["Levels"].push_back(Level(7));    // no such location

  DatabaseManager* db = Start();
  // Faulty content does not stop the database from being built; the faults are collected in
  // contentErrors.
  ASSERT_NE(db, nullptr);
  std::string all;
  for (const std::string& e : db->contentErrors) all += e + "\n";
  // Each text is searched for as a fragment of the joined report, so further faults that follow
  // from the same damage do not fail the test.
  for (const char* fault :
       {"motorbike 'Motor_Pulsar' repeats the order 1", "motorbike 'Motor_Pulsar' has no colours",
        "\"Vehicles/Missing\", which does not exist", "no motorbike is usable at level 1",
        "no rider of the English edition is usable", "weapon 'Chain' repeats the order 0",
        "no weather preset for weather 4", "GameRaceGroupData 'NoSuchRace'", "levelsStep is not ascending",
        "at most 10 keep the star keys apart", "shares the star key \"level110\"", "plays at location 7"})
    EXPECT_NE(all.find(fault), std::string::npos) << fault << "\nin " << all;
}

}  // namespace
}  // namespace game::testing_db
