// The match server's least time for a finish never refuses a real rider: on the routes the
// game itself builds from the server's map, the road to the line, ridden at the top speed any
// bike reaches, takes at least that long.
#include <fstream>
#include <string>

#include "SharedRoadFixture.h"
#include "platform/core/JsonText.h"

namespace game::fixture {
namespace {

// A road piece template's length, read from its file.
float PieceLength(const platform::Prefab& piece) {
  std::ifstream in(std::string(NL_RESOURCES_DIR) + "/" + piece.path + ".json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  nlohmann::json j;
  std::string why;
  if (!platform::ParseJsonText(text, j, why)) return 0.f;
  for (const auto& c : j.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "RoadPackController") return c.value("length", 0.f);
  return 0.f;
}

TEST(RouteTimeTest, NoRouteTheGameBuildsIsRiddenSoonerThanTheServerAllows) {
  struct Case {
    int location, difficulty, seed;
  };
  for (const Case& c :
       {Case{0, 10, 11}, Case{1, 10, 22}, Case{2, 10, 33}, Case{3, 10, 44}, Case{0, 60, 55}}) {
    SCOPED_TRACE("location " + std::to_string(c.location) + ", difficulty " + std::to_string(c.difficulty));
    matchserver::MatchServerOptions o;
    o.location = c.location;
    o.difficulty = c.difficulty;
    o.seed = c.seed;
    OnlinePeer peer;
    peer.StartRace(o, 1);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    RoadPackManager* road = RoadPackManager::Instance();
    ASSERT_NE(road, nullptr);
    const auto& route = road->RoadMultiplayerSenario;
    ASSERT_GE(route.size(), 3u);
    // From the end of the first piece (the bike starts on it) to the start of the finish piece.
    float length = 0.f;
    for (size_t i = 1; i + 1 < route.size(); ++i) length += PieceLength(route[i]);
    const matchhost::MatchRules& rules = peer.server->rules();
    const double fastest =
        length / (rules.topSpeed / Manager::conversionFactor * Manager::genralModifySpeedFactor);
    ASSERT_TRUE(peer.server->lastMap());
    EXPECT_GE(fastest, rules.MinFinishSeconds(*peer.server->lastMap())) << "a route of " << length;
  }
}

}  // namespace
}  // namespace game::fixture
