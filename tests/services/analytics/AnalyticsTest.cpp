// The analytics vocabulary on the real game: a scripted session (the start of a new player,
// a purchase, a race's start and end, a death against a cloned car) gives exactly these
// event ids and values; the rounding rules and the played time across two starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../gameplay/run/RunFixture.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/DeviceClock.h"
#include "support/AnalyticsProbe.h"

namespace game {
namespace {

using platform::sdk::AnalyticsSdk;
using platform::sdk::DeviceClock;
using testsupport::AnalyticsProbe;

TEST(AnalyticsRoundingTest, HalvesGoToTheEvenNeighbour) {
  const std::pair<double, double> table[] = {{2.5, 2},  {3.5, 4},  {13.5, 14}, {14.5, 14}, {23.75, 24},
                                             {0.49, 0}, {0.51, 1}, {-0.5, 0},  {-1.5, -2}, {7.0, 7}};
  for (const auto& [in, out] : table) EXPECT_EQ(AnalyticsManager::RoundHalfToEven(in), out) << in;
}

class AnalyticsTest : public testing_run::RunTest {
 protected:
  std::unique_ptr<AnalyticsProbe> probe;
  AnalyticsManager* analytics = nullptr;

  void SetUp() override {
    DeviceClock::Set({2026, 3, 1, 13, 30, 0});
    RunTest::SetUp();
    if (HasFatalFailure()) return;
    probe = std::make_unique<AnalyticsProbe>(prefsDir.path());
  }
  void TearDown() override {
    RunTest::TearDown();
    probe.reset();
    DeviceClock::UseSystem();
  }
  void ResetStatics() override {
    RunTest::ResetStatics();
    DataHooks::Reset();
  }

  // The manager's object, as the boot scene has it, and its first frames (its start).
  void StartAnalytics() {
    analytics = AnalyticsProbe::Ensure();
    engine->RunFrames(2);
  }

  static std::vector<std::pair<std::string, double>> DesignWithValues() {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& e : AnalyticsSdk::Recorded())
      if (e.kind == "design") out.emplace_back(e.id, e.value.value_or(-1));
    return out;
  }
};

TEST_F(AnalyticsTest, AScriptedSessionReportsTheseEventsInOrder) {
  ASSERT_TRUE(db->newUser);
  db->CurrencyProfile.Score.SetValue(150);  // level 2
  db->Profile.ABtest = "A";
  StartAnalytics();
  // The start of a new player: its starting coins are a source, the time of day a value.
  using DV = std::vector<std::pair<std::string, double>>;
  EXPECT_EQ(DesignWithValues(), (DV{{"NewUser:NewUser", -1}, {"OpenAppDayTime", 14}}));
  EXPECT_EQ(AnalyticsProbe::Resources(),
            std::vector<std::string>{std::to_string(db->CurrencyProfile.Coin.initValue) +
                                     " Source:Coin:Profile:Starter"});
  EXPECT_EQ(AnalyticsSdk::customDimension01(), "Level_2");
  EXPECT_EQ(AnalyticsSdk::customDimension02(), "Control_TouchHold");

  // A purchase goes through the database's hooks that the manager filled.
  AnalyticsProbe::Clear();
  ASSERT_GE(db->VehiclesProfile.Items.size(), 2u);
  auto& motor = db->VehiclesProfile.Items[1];
  ASSERT_FALSE(motor.types.empty());
  motor.Purchase(0);
  EXPECT_EQ(AnalyticsProbe::Design(), std::vector<std::string>{"BuyingMoto:" + motor.name});
  ASSERT_EQ(AnalyticsProbe::Resources().size(), 1u);
  EXPECT_EQ(
      AnalyticsProbe::Resources()[0].rfind(std::to_string(motor.types[0].price) + " Sink:Coin:Motor:", 0), 0u)
      << AnalyticsProbe::Resources()[0];

  // A race from the location's table opens and ends.
  AnalyticsProbe::Clear();
  db->settings.LevelMode = false;
  manager->selectEnvType = 0;
  manager->AnalyticRaceMatchType();
  RoadLocationManager::Instance()->currentLocationIndex = 0;
  manager->gameMode = Manager::GameType::Race;
  manager->OpenGame();
  ASSERT_TRUE(manager->RaceGame);
  const std::string level = std::to_string(manager->RaceGame->currentLevelindex);
  EXPECT_EQ(AnalyticsProbe::Design(), std::vector<std::string>{"PlayingGame:Race:0"});
  EXPECT_EQ(AnalyticsProbe::Progression(), std::vector<std::string>{"Start:Race_City:" + level});
  AnalyticsProbe::Clear();
  manager->RaceGame->myRank = 0;
  manager->RaceGame->GameOver();
  const std::vector<std::string> end = AnalyticsProbe::Progression();
  ASSERT_EQ(end.size(), 1u);
  EXPECT_TRUE(end[0] == "Complete:Race_City:" + level + ":0" || end[0] == "Fail:Race_City:" + level)
      << end[0];

  // A head-on death against a car built from its template: the reason is the template's
  // name cut before its second separator, not the clone's name.
  engine->RunFor(6.0);
  OpenTimeTrial(0, 0.f);
  AnalyticsProbe::Clear();
  resDir.Write("AnalyticsCars/Traffic_Sedan_Red.json",
               R"({"name": "Traffic_Sedan_Red", "children": [{"name": "Body"}]})");
  platform::GameObject* car =
      platform::Resources::Instantiate("AnalyticsCars/Traffic_Sedan_Red", manager->root.get());
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name, "Traffic_Sedan_Red(Clone)");
  bike->FrontDead(car->transform()->GetChild(0)->gameObject());
  const std::vector<std::string> death = AnalyticsProbe::Design();
  ASSERT_GE(death.size(), 2u);
  EXPECT_EQ(death[0], "DeathType:Front");
  EXPECT_EQ(death[1], "DeathReason:Traffic_Sedan");

  // What reached the SDK after it started is in the data folder's event file too.
  std::ifstream in(prefsDir.path() + "/analytics.jsonl");
  std::vector<std::string> ids;
  for (std::string line; std::getline(in, line);) ids.push_back(nlohmann::json::parse(line)["id"]);
  ASSERT_GE(ids.size(), 4u);
  EXPECT_EQ(ids[0], "NewUser:NewUser");
  EXPECT_EQ(ids.back(), AnalyticsSdk::Recorded().back().id);
}

TEST_F(AnalyticsTest, ReasonsComeFromTemplateNamesThroughClonesOfClones) {
  resDir.Write("AnalyticsCars/Truck_Box_Long.json", R"({"name": "Truck_Box_Long"})");
  platform::GameObject* truck = platform::Resources::Instantiate("AnalyticsCars/Truck_Box_Long");
  ASSERT_NE(truck, nullptr);
  platform::GameObject* copy = platform::Instantiate(truck);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Truck_Box_Long(Clone)(Clone)");
  EXPECT_EQ(copy->templateName, "Truck_Box_Long");
  EXPECT_EQ(PlayerManager::DeathReason(copy), "Truck_Box");
  // A renamed object reports the name it was given, as before.
  platform::GameObject* plain = platform::GameObject::Create("Road_Works_Sign");
  EXPECT_EQ(PlayerManager::DeathReason(plain), "Road_Works");
}

// Every shipped car, truck and obstacle reports its kind (its file's name, e.g.
// "Traffic_Sedan") through the copies the road makes of it; a reason never comes out empty
// nor from the road piece around it.
TEST_F(AnalyticsTest, TheShippedTrafficReportsItsKindAsTheDeathReason) {
  namespace fs = std::filesystem;
  std::vector<std::string> kinds;
  for (const char* dir : {"Traffic", "Traffic/Obstacles"})
    for (const auto& entry : fs::directory_iterator(fs::path(NL_RESOURCES_DIR) / dir))
      if (entry.path().extension() == ".json")
        kinds.push_back(std::string(dir) + "/" + entry.path().stem().string());
  ASSERT_GE(kinds.size(), 10u);
  for (const std::string& path : kinds) {
    platform::GameObject* shipped = platform::Resources::Instantiate(path, manager->root.get());
    ASSERT_NE(shipped, nullptr) << path;
    platform::GameObject* copy = platform::Instantiate(shipped, manager->root.get());
    ASSERT_NE(copy, nullptr) << path;
    EXPECT_EQ(PlayerManager::DeathReason(copy), path.substr(path.rfind('/') + 1)) << path;
  }

  // A head-on death against a real cloned car sends that reason.
  StartAnalytics();
  OpenTimeTrial(0, 0.f);
  AnalyticsProbe::Clear();
  platform::GameObject* sedan =
      platform::Resources::Instantiate("Traffic/Traffic_Sedan", manager->root.get());
  ASSERT_NE(sedan, nullptr);
  platform::GameObject* car = platform::Instantiate(sedan, manager->root.get());
  ASSERT_NE(car, nullptr);
  bike->FrontDead(car);
  const std::vector<std::string> death = AnalyticsProbe::Design();
  ASSERT_GE(death.size(), 2u);
  EXPECT_EQ(death[0], "DeathType:Front");
  EXPECT_EQ(death[1], "DeathReason:Traffic_Sedan");
}

TEST_F(AnalyticsTest, TheDayTimeTheShopFiguresAndTheLevelDimensionFollowTheirRules) {
  StartAnalytics();
  const struct {
    int hour, minute;
    double value;
  } times[] = {{13, 30, 14}, {14, 30, 14}, {23, 45, 24}, {0, 10, 0}};
  for (const auto& t : times) {
    AnalyticsProbe::Clear();
    DeviceClock::Set({2026, 3, 1, t.hour, t.minute, 0});
    analytics->EventOpenAppDayTime();
    ASSERT_EQ(AnalyticsSdk::Recorded().size(), 1u);
    EXPECT_EQ(AnalyticsSdk::Recorded()[0].value, t.value) << t.hour << ":" << t.minute;
  }

  AnalyticsProbe::Clear();
  db->CurrencyProfile.Coin.SetValue(1499);
  analytics->EventOpenShop("NeedCoinToBuy");
  const auto& shop = AnalyticsSdk::Recorded();
  ASSERT_EQ(shop.size(), 3u);
  EXPECT_EQ(shop[0].id, "ShopPage_DirectionLink:NeedCoinToBuy");
  EXPECT_EQ(shop[1].id, "ShopPage_PlayedTime");
  EXPECT_EQ(shop[1].value, 0);  // seconds of play, in steps of 5 minutes
  EXPECT_EQ(shop[2].id, "ShopPage_ResourceCoin");
  EXPECT_EQ(shop[2].value, 1250);

  db->CurrencyProfile.Score.SetValue(31000);  // level 25
  ASSERT_EQ(db->CurrencyProfile.CurrentXPLevel(), 25);
  analytics->NewDimension01();
  EXPECT_EQ(AnalyticsSdk::customDimension01(), "Level_20");
}

TEST_F(AnalyticsTest, PlayedTimeIsReportedInStepsOfFiveMinutesAndCountsAgainFromZero) {
  StartAnalytics();
  const std::pair<float, int> table[] = {{750.f, 10}, {1050.f, 20}, {149.f, 0}, {450.f, 10}};
  for (const auto& [seconds, minutes] : table) {
    AnalyticsProbe::Clear();
    analytics->SetPlayedTime(seconds);
    ASSERT_EQ(AnalyticsSdk::Recorded().size(), 1u);
    EXPECT_EQ(AnalyticsSdk::Recorded()[0].id, "Played_Time_New");
    EXPECT_EQ(AnalyticsSdk::Recorded()[0].value, minutes) << seconds;
    EXPECT_EQ(platform::PlayerPrefs::GetFloat(AnalyticsManager::LastPlayedTimeKey, -1.f), 0.f);
  }
  // Losing focus keeps the game time played so far.
  engine->RunFor(3.0);
  engine->SendApplicationFocus(false);
  EXPECT_NEAR(platform::PlayerPrefs::GetFloat(AnalyticsManager::LastPlayedTimeKey, -1.f),
              platform::Time::time(), 1e-3);
}

TEST_F(AnalyticsTest, TheLastRunsPlayedTimeIsReportedAtTheNextStartOnlyAbove250Seconds) {
  for (const auto& [stored, reported] : {std::pair<float, int>{200.f, -1}, std::pair<float, int>{300.f, 5}}) {
    SCOPED_TRACE(stored);
    platform::PlayerPrefs::SetFloat(AnalyticsManager::LastPlayedTimeKey, stored);
    AnalyticsProbe::Clear();
    if (analytics) platform::Engine::Current()->DestroyImmediate(analytics->gameObject());
    StartAnalytics();
    std::vector<double> played;
    for (const auto& e : AnalyticsSdk::Recorded())
      if (e.id == "Played_Time_New") played.push_back(*e.value);
    EXPECT_EQ(played, reported < 0 ? std::vector<double>{} : std::vector<double>{5});
    EXPECT_EQ(platform::PlayerPrefs::GetFloat(AnalyticsManager::LastPlayedTimeKey, -1.f),
              reported < 0 ? stored : 0.f);
  }
}

}  // namespace
}  // namespace game
