// The road's content check: the shipped locations pass; empty tiers, sets without a start,
// missing finish pieces and out-of-range route indices are reported, and a sequencer with
// such content still lays what it can.
#include "WorldFixture.h"
#include "gameplay/world/RoadContentCheck.h"
#include "platform/core/Random.h"

namespace game::testing_world {
namespace {

class RoadContentTest : public WorldTest {
 protected:
  void WriteTemplates() override {
    WriteTemplate("TestContent/Start", PieceJson("Start", "Start", 100));
    WriteTemplate("TestContent/Middle", PieceJson("Middle", "Middle", 100));
    WriteTemplate("TestContent/End", PieceJson("End", "End", 100));
  }

  static json Res(const char* name) { return json{{"$res", std::string("TestContent/") + name}}; }

  static json GoodSet() {
    return json{{"name", "Set"},
                {"start", json::array({Res("Start")})},
                {"middle", json::array({Res("Middle")})},
                {"end", json::array({Res("End")})}};
  }

  static json Sequencer(json tiers) {
    return json{{"roadPackGroups", std::move(tiers)},
                {"checkPointPacks", GoodSet()},
                {"endPacks", json::array({Res("End")})},
                {"menuPacks", Res("Middle")}};
  }

  std::vector<std::string> Check(const json& fields) {
    RoadPackManager probe;
    platform::FieldContext ctx;
    platform::FieldReader reader(fields, ctx);
    probe.Fields(reader);
    return RoadContentCheck::CheckSequencer(probe, "Test");
  }

  static bool Has(const std::vector<std::string>& errors, const std::string& fragment) {
    for (const auto& e : errors)
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RoadContentTest, ShippedLocationsPass) {
  const std::vector<platform::Prefab> locations = RoadLocationManager::Instance()->roadPackes;
  ASSERT_EQ(locations.size(), 4u);
  const std::vector<std::string> errors = RoadContentCheck::CheckLocations(locations);
  for (const auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(RoadContentTest, ShippedLocationsWakeWithoutErrorsAndFillEveryTier) {
  for (int i = 0; i < 4; ++i) {
    platform::LogCapture log;
    RoadLocationManager::Instance()->currentLocationIndex = i;
    RoadLocationManager::Instance()->SelectLocation();
    RoadPackManager* seq = RoadPackManager::Instance();
    ASSERT_NE(seq, nullptr) << i;
    EXPECT_EQ(seq, RoadLocationManager::Instance()->currentLocation.get());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << i;
    EXPECT_EQ(seq->AllList.size(), seq->roadPackGroups.size());
    EXPECT_GE(seq->AllList.size(), 3u);
    EXPECT_NE(seq->SkyMaterial(), nullptr);
    engine->RunFrames(1);  // the previous location's sequencer is removed at the frame's end
  }
}

TEST_F(RoadContentTest, FaultsAreReported) {
  json noStart = GoodSet();
  noStart["start"] = json::array();
  const struct {
    const char* what;
    json fields;
    const char* fragment;
  } cases[] = {
      {"no tier", Sequencer(json::array()), "no difficulty tier"},
      {"empty tier",
       Sequencer(json::array({{{"name", "Easy"}, {"roadPacks", json::array({GoodSet()})}},
                              {{"name", "Hollow"}, {"roadPacks", json::array()}}})),
       "'Hollow': empty tier"},
      {"set without a start",
       Sequencer(json::array({{{"name", "Easy"}, {"roadPacks", json::array({noStart})}}})), "no start piece"},
      {"piece in the wrong slot",
       Sequencer(json::array({{{"name", "Easy"},
                               {"roadPacks", json::array({{{"name", "S"},
                                                           {"start", json::array({Res("End")})},
                                                           {"end", json::array({Res("End")})}}})}}})),
       "is of type End in a Start slot"},
  };
  for (const auto& c : cases) EXPECT_TRUE(Has(Check(c.fields), c.fragment)) << c.what;

  json good =
      Sequencer(json::array({{{"name", "Easy"}, {"roadPacks", json::array({GoodSet(), GoodSet()})}}}));
  EXPECT_TRUE(Check(good).empty());

  json noFinish = good;
  noFinish["endPacks"] = json::array();
  EXPECT_TRUE(Has(Check(noFinish), "no finish piece"));

  // Route entries: indices outside the sets or the arrays, negative ones included.
  const struct {
    int set, type, item;
    bool ok;
  } routes[] = {{0, 0, 0, true},   {1, 1, 1, true},   {2, 0, 0, false},
                {-1, 0, 0, false}, {0, 0, -1, false}, {0, 2, 2, false}};
  for (const auto& r : routes) {
    json j = good;
    j["RoadSenario"] =
        json::array({{{"roadPackIndex", r.set}, {"typeIndex", r.type}, {"itemIndex", r.item}}});
    EXPECT_EQ(Check(j).empty(), r.ok) << r.set << "," << r.type << "," << r.item;
  }
}

TEST_F(RoadContentTest, BadContentIsLoggedAtLoadAndTheUsableSetsStillServe) {
  json noStart = GoodSet();
  noStart["start"] = json::array();
  json seqJson = Sequencer(json::array({{{"name", "Hollow"}, {"roadPacks", json::array()}},
                                        {{"name", "Broken"}, {"roadPacks", json::array({noStart})}},
                                        {{"name", "Easy"}, {"roadPacks", json::array({GoodSet()})}}}));
  seqJson["type"] = "RoadPackManager";
  WriteTemplate("TestContent/Location", json{{"name", "Bad"}, {"components", json::array({seqJson})}});
  platform::LogCapture log;
  platform::GameObject* go = platform::Resources::Instantiate("TestContent/Location", nullptr);
  ASSERT_NE(go, nullptr);
  RoadPackManager* seq = go->GetComponent<RoadPackManager>();
  ASSERT_NE(seq, nullptr);
  EXPECT_TRUE(log.Contains("empty tier", platform::LogLevel::Error));
  EXPECT_TRUE(log.Contains("no start piece", platform::LogLevel::Error));
  ASSERT_EQ(seq->AllList.size(), 1u);  // only the usable tier
  manager->initialDifficulty = 50.f;
  seq->RoadFirstInit();
  EXPECT_EQ(LaidNames(), std::vector<std::string>{"Start"});
  EXPECT_EQ(seq->GetRoadPack(false, true).path, "TestContent/Middle");
}

TEST_F(RoadContentTest, NoUsableTierLaysNothing) {
  json seqJson = Sequencer(json::array());
  seqJson["type"] = "RoadPackManager";
  WriteTemplate("TestContent/Empty", json{{"name", "Empty"}, {"components", json::array({seqJson})}});
  platform::GameObject* go = platform::Resources::Instantiate("TestContent/Empty", nullptr);
  ASSERT_NE(go, nullptr);
  RoadPackManager* seq = go->GetComponent<RoadPackManager>();
  platform::LogCapture log;
  seq->RoadFirstInit();
  EXPECT_TRUE(LaidNames().empty());
  EXPECT_TRUE(log.Contains("no usable tier", platform::LogLevel::Error));
}

TEST_F(RoadContentTest, LocationIndexOutsideTheListFallsBackToTheFirst) {
  RoadLocationManager* selector = RoadLocationManager::Instance();
  for (int bad : {-1, 4, 99}) {
    platform::LogCapture log;
    selector->currentLocationIndex = bad;
    selector->SelectLocation();
    ASSERT_NE(selector->currentLocation, nullptr) << bad;
    EXPECT_EQ(selector->currentLocation->gameObject()->name, "City(Clone)");
    EXPECT_TRUE(log.Contains("location 0 is used", platform::LogLevel::Error));
    engine->RunFrames(1);
  }
}

}  // namespace
}  // namespace game::testing_world
