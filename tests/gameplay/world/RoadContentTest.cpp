// The road's content check: the shipped locations pass; empty tiers, sets without a start,
// missing finish pieces and out-of-range route indices are reported, and a sequencer with
// such content still lays what it can.
#include <set>
#include <tuple>

#include "WorldFixture.h"
#include "gameplay/world/RoadContentCheck.h"
#include "platform/core/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace game::testing_world {
namespace {

// Builds small road pieces and sequencers as JSON templates and compares what the content check
// reports about them with expected message fragments. Faults are looked for by two paths: fields
// read into a sequencer that never wakes and handed straight to the checker, or a template
// instantiated under a log capture so that the messages come from the waking component. Shipped
// locations are mostly read into unwoken probes too, and are selected for real where the live
// sequencer or its sky matters. Tests that select locations share the one selector, and run a
// frame between selections.
class RoadContentTest : public WorldTest {
 protected:
  void WriteTemplates() override {
    WriteTemplate("TestContent/Start", ZonedPieceJson("Start", "Start", 100));
    WriteTemplate("TestContent/Middle", ZonedPieceJson("Middle", "Middle", 100));
    WriteTemplate("TestContent/End", ZonedPieceJson("End", "End", 100));
    // Middle pieces whose width zones are missing or wrong, and a wide one.
    auto zoned = [](const char* name, json zone, json extra = json::object()) {
      // The piece as built here has no width zone of its own, so the child added below is the only
      // one the check can find.
      json piece = PieceJson(name, "Middle", 100, std::move(extra));
      // The order matters: the collider must stay second, because the optional centre is written
      // to comps[1].
      json comps =
          json::array({{{"type", "TriggerController"}, {"roadWidthChange", true}, {"reUsable", true}},
                       {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", zone["size"]}}});
      if (zone.contains("center")) comps[1]["center"] = zone["center"];
      // The position goes on the child object, so the zone's box spans position plus centre, plus
      // and minus half the size. A piece of length 100 runs from z -50 to 50, with its entry at
      // -50.
      piece["children"] =
          json::array({{{"name", "Zone"}, {"position", zone["position"]}, {"components", comps}}});
      return piece;
    };
    WriteTemplate("TestContent/NoZone", PieceJson("NoZone", "Middle", 100));
    // Spans z -10 to 10, the middle of the piece, so the bike would ride 40 m before meeting it.
    WriteTemplate("TestContent/ZoneMidway",
                  zoned("ZoneMidway", {{"position", {0, 2, 0}}, {"size", {40, 8, 20}}}));
    // Starts at the entry (z -50 to -30) but spans only x -4 to 4, while the 12 m road runs from
    // -6 to 6.
    WriteTemplate("TestContent/ZoneNarrow",
                  zoned("ZoneNarrow", {{"position", {0, 2, -40}}, {"size", {8, 8, 20}}}));
    // Its box spans y 7 to 11, above a road at height 0; the other zones here span y -2 to 6.
    WriteTemplate("TestContent/ZoneAloft",
                  zoned("ZoneAloft", {{"position", {0, 9, -40}}, {"size", {40, 4, 20}}}));
    // Position -50 plus centre 10 gives the same z -50 to -30 as the zones above, so the shifted
    // box is the one thing that sets this piece apart.
    WriteTemplate(
        "TestContent/ZoneShifted",
        zoned("ZoneShifted", {{"position", {0, 2, -50}}, {"size", {40, 8, 20}}, {"center", {0, 0, 10}}}));
    // Spans x -7 to 7: enough for a 12 m road (-6 to 6), too little for a bike coming off the 18 m
    // one (-9 to 9).
    WriteTemplate("TestContent/ZoneNotAcrossWide",
                  zoned("ZoneNotAcrossWide", {{"position", {0, 2, -40}}, {"size", {14, 8, 20}}}));
    WriteTemplate("TestContent/Wide", ZonedPieceJson("Wide", "Middle", 100, {{"width", 18}}));
  }

  static json Res(const char* name) { return json{{"$res", std::string("TestContent/") + name}}; }

  static json GoodSet() {
    return json{{"name", "Set"},
                {"start", json::array({Res("Start")})},
                {"middle", json::array({Res("Middle")})},
                {"end", json::array({Res("End")})}};
  }

  // Fills everything except the tiers with sound content, so an error found by a test comes from
  // the tiers it passed in or a field it changed afterwards. There is no "type" key; tests that
  // instantiate the result as a component must add it.
  static json Sequencer(json tiers) {
    return json{{"roadPackGroups", std::move(tiers)},
                {"checkPointPacks", GoodSet()},
                {"endPacks", json::array({Res("End")})},
                {"menuPacks", Res("Middle")}};
  }

  // The probe is a plain local that belongs to no game object, so only its fields are filled and
  // nothing is laid or logged by waking.
  std::vector<std::string> Check(const json& fields) {
    RoadPackManager probe;
    platform::FieldContext ctx;
    platform::FieldReader reader(fields, ctx);
    probe.Fields(reader);
    return RoadContentCheck::CheckSequencer(probe, "Test");
  }

  // Every set of a sequencer that has not woken: its tiers' and its check-point set.
  static std::vector<const RoadPackManager::RoadPackClass*> AllSets(const RoadPackManager& s) {
    // The pointers lead into the sequencer passed in, so it must outlive the list and its tiers
    // must not be changed meanwhile.
    std::vector<const RoadPackManager::RoadPackClass*> sets;
    for (const auto& tier : s.roadPackGroups)
      for (const auto& set : tier.roadPacks) sets.push_back(&set);
    sets.push_back(&s.checkPointPacks);
    return sets;
  }

  // Matches a substring, so a test need not repeat the whole message. An empty error list gives
  // false.
  static bool Has(const std::vector<std::string>& errors, const std::string& fragment) {
    for (const auto& e : errors)
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RoadContentTest, ShippedLocationsPass) {
  const std::vector<platform::Prefab> locations = RoadLocationManager::Instance()->roadPackes;
  // Without this count, an empty list could pass the loop below with nothing checked.
  ASSERT_EQ(locations.size(), 4u);
  const std::vector<std::string> errors = RoadContentCheck::CheckLocations(locations);
  for (const auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(RoadContentTest, ShippedLocationsWakeWithoutErrorsAndFillEveryTier) {
  for (int i = 0; i < 4; ++i) {
    // A fresh capture on each pass, opened before the selection, keeps one location's errors out
    // of the next one's count.
    platform::LogCapture log;
    RoadLocationManager::Instance()->currentLocationIndex = i;
    RoadLocationManager::Instance()->SelectLocation();
    RoadPackManager* seq = RoadPackManager::Instance();
    ASSERT_NE(seq, nullptr) << i;
    EXPECT_EQ(seq, RoadLocationManager::Instance()->currentLocation.get());
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << i;
    // Unusable tiers are left out of AllList, so equal sizes mean that every tier of the location
    // was kept.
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

  // Two sets in the tier give the route cases below more than one valid set index, 0 and 1.
  json good =
      Sequencer(json::array({{{"name", "Easy"}, {"roadPacks", json::array({GoodSet(), GoodSet()})}}}));
  // This baseline must be clean: the cases below change one field of it and would prove nothing if
  // it already had errors.
  EXPECT_TRUE(Check(good).empty());

  json noFinish = good;
  noFinish["endPacks"] = json::array();
  EXPECT_TRUE(Has(Check(noFinish), "no finish piece"));

  // Route entries: indices outside the sets or the arrays, negative ones included.
  const struct {
    // With two sets, index 2 is the first one past the end. The negative set and the negative item
    // have their own rows, so each bound is tried apart from the other.
    int set, type, item;
    bool ok;
  } routes[] = {{0, 0, 0, true},   {1, 1, 1, true},   {2, 0, 0, false},
                {-1, 0, 0, false}, {0, 0, -1, false}, {0, 2, 2, false}};
  for (const auto& r : routes) {
    // Each route goes into a new copy of the clean sequencer, so an error can only come from that
    // single entry.
    json j = good;
    j["RoadSenario"] =
        json::array({{{"roadPackIndex", r.set}, {"typeIndex", r.type}, {"itemIndex", r.item}}});
    EXPECT_EQ(Check(j).empty(), r.ok) << r.set << "," << r.type << "," << r.item;
  }
}

TEST_F(RoadContentTest, PiecesWithoutAWidthZoneAtTheirEntryAreRefused) {
  // Replaces only the middle pieces of a good set; the start and end pieces keep proper zones, so
  // a zone fault points at the names given here.
  auto withMiddles = [](std::vector<const char*> middles) {
    json set = GoodSet();
    set["middle"] = json::array();
    for (const char* m : middles) set["middle"].push_back(Res(m));
    return Sequencer(json::array({{{"name", "Easy"}, {"roadPacks", json::array({set})}}}));
  };
  const struct {
    std::vector<const char*> middles;
    const char* fragment;  // null: no fault
  } cases[] = {
      {{"Middle"}, nullptr},
      {{"Middle", "Wide"}, nullptr},  // the shipped zone reaches across every road
      {{"NoZone"}, "\"TestContent/NoZone\": no road-width zone at its entry"},
      {{"ZoneMidway"}, "\"TestContent/ZoneMidway\": no road-width zone at its entry"},
      {{"ZoneNarrow"},
       "\"TestContent/ZoneNarrow\": its road-width zone spans x -4.00..4.00, less than its road"},
      {{"ZoneAloft"}, "\"TestContent/ZoneAloft\": its road-width zone does not reach the road surface"},
      {{"ZoneShifted"}, "\"TestContent/ZoneShifted\": its road-width zone's box is shifted along the road"},
      {{"ZoneNotAcrossWide"}, nullptr},  // wide enough while every road is 12 m
      {{"ZoneNotAcrossWide", "Wide"}, "a bike coming from a wider piece would miss it"},
  };
  for (const auto& c : cases) {
    // The verdict on a piece can depend on its neighbours: ZoneNotAcrossWide passes alone and is
    // refused once Wide is in the same set.
    const std::vector<std::string> errors = Check(withMiddles(c.middles));
    // The label takes any second piece to be Wide, which holds for the table above.
    const std::string what = std::string(c.middles.front()) + (c.middles.size() > 1 ? " + Wide" : "");
    if (!c.fragment) {
      // Listing each unexpected message shows what was wrongly refused, where a bare emptiness
      // check would not.
      for (const auto& e : errors) ADD_FAILURE() << what << ": " << e;
    } else {
      EXPECT_TRUE(Has(errors, c.fragment)) << what;
    }
  }

  // The sequencer logs it when it wakes.
  json seqJson = withMiddles({"NoZone"});
  // Names the component to build; Check needs no such key because it reads the fields directly.
  seqJson["type"] = "RoadPackManager";
  WriteTemplate("TestContent/Unzoned", json{{"name", "Unzoned"}, {"components", json::array({seqJson})}});
  // Must be open before the instantiation, since the sequencer logs while it wakes inside that
  // call.
  platform::LogCapture log;
  ASSERT_NE(platform::Resources::Instantiate("TestContent/Unzoned", nullptr), nullptr);
  EXPECT_TRUE(
      log.Contains("Road content: \"TestContent/NoZone\": no road-width zone", platform::LogLevel::Error));
}

TEST_F(RoadContentTest, EveryShippedPieceSetsTheSideLimitsToItsOwnRoad) {
  for (const platform::Prefab& location : RoadLocationManager::Instance()->roadPackes) {
    RoadPackManager probe;
    // Reading the fields without instantiating leaves the selector's current location alone.
    platform::Resources::ReadFields(location.path, "RoadPackManager", probe);
    // Collects finish pieces, the menu piece and the pieces of every set. A piece used in several
    // places is simply checked again.
    std::vector<platform::Prefab> pieces = probe.endPacks;
    pieces.push_back(probe.menuPacks);
    for (auto* set : AllSets(probe))
      for (const auto* list : {&set->start, &set->middle, &set->end})
        pieces.insert(pieces.end(), list->begin(), list->end());
    for (const platform::Prefab& p : pieces) {
      const RoadPackTemplateInfo& info = RoadTemplateCache::RoadPack(p);
      const auto zones = RoadContentCheck::WidthZones(p);
      // Has to stop the test on a mismatch, because zones[0] is read next.
      ASSERT_EQ(zones.size(), 1u) << p.path;
      // The zone must begin exactly at the entry edge: for a length of 100, at z -50.
      EXPECT_NEAR(zones[0].min.z, -info.length * 0.5f, 1e-3f) << p.path;
      // The road's edges are the offset plus and minus half the width. A 12 m road with offset 0
      // needs a zone reaching at least from x -6 to 6; touching the edge is enough.
      EXPECT_LE(zones[0].min.x, info.offset - info.width * 0.5f) << p.path;
      EXPECT_GE(zones[0].max.x, info.offset + info.width * 0.5f) << p.path;
    }
  }
}

// The four locations play differently: their pieces, widths, lane counts, traffic and
// obstacles are their own.
TEST_F(RoadContentTest, EachLocationHasItsOwnRoad) {
  // Sets drop order and repeats, so two roads differ only if one has something the other lacks.
  struct Road {
    std::set<std::tuple<float, float, float, bool>> pieces;  // length, width, offset, junction
    std::set<int> lanes;
    std::set<std::string> templates;
    std::set<std::string> sets;  // set names with their middle pieces, in order
  };
  std::vector<Road> roads;
  for (const platform::Prefab& location : RoadLocationManager::Instance()->roadPackes) {
    RoadPackManager probe;
    platform::Resources::ReadFields(location.path, "RoadPackManager", probe);
    Road road;
    for (auto* set : AllSets(probe)) {
      // The key is the set's name followed by the width of each start, middle and end piece in
      // turn, for example "S 12.000000 18.000000". Equal names with different widths therefore
      // count as different sets.
      std::string order = set->name;
      for (const auto* list : {&set->start, &set->middle, &set->end}) {
        for (const platform::Prefab& p : *list) {
          // A new object for each piece, so no value carries over from the one before.
          RoadPackController piece;
          platform::Resources::ReadFields(p.path, "RoadPackController", piece);
          road.pieces.insert({piece.length, piece.width, piece.offset, piece.fourWayJunction});
          road.lanes.insert(piece.coloumn());
          for (const platform::Prefab& t : piece.obstacleTemplates) road.templates.insert(t.path);
          order += " " + std::to_string(piece.width);
        }
      }
      road.sets.insert(order);
    }
    EXPECT_GE(road.lanes.size(), 2u) << location.path << ": one lane count only";
    roads.push_back(std::move(road));
  }
  // Also guards the fixed location indices used further down.
  ASSERT_EQ(roads.size(), 4u);
  for (size_t a = 0; a < roads.size(); ++a) {
    // Starting at a + 1 compares each pair once, six pairs for four roads. The sets are compared
    // whole, so locations may share some pieces or traffic as long as they are not identical.
    for (size_t b = a + 1; b < roads.size(); ++b) {
      EXPECT_NE(roads[a].pieces, roads[b].pieces) << a << " and " << b << " lay the same pieces";
      EXPECT_NE(roads[a].templates, roads[b].templates) << a << " and " << b << " have the same traffic";
      EXPECT_NE(roads[a].sets, roads[b].sets) << a << " and " << b << " lay the same sets";
    }
  }
  auto has = [&](size_t loc, const std::string& templ) { return roads[loc].templates.count(templ) > 0; };
  // City: road works and junctions; desert: ramps and trucks; mountain: rockfall.
  EXPECT_TRUE(has(0, "Traffic/Obstacles/Obstacle_RoadWorks"));
  EXPECT_TRUE(has(1, "Traffic/Obstacles/Obstacle_Ramp"));
  EXPECT_TRUE(has(1, "Traffic/Truck_Tanker"));
  EXPECT_TRUE(has(2, "Traffic/Obstacles/Obstacle_Rock"));
  EXPECT_FALSE(has(2, "Traffic/Obstacles/Obstacle_RoadWorks"));
  // Every location has its ramps, stunt ramps and slide bars to ride.
  for (size_t loc = 0; loc < roads.size(); ++loc) {
    EXPECT_TRUE(has(loc, "Traffic/Obstacles/Obstacle_Ramp")) << loc;
    EXPECT_TRUE(has(loc, "Traffic/Obstacles/Obstacle_StuntRamp")) << loc;
    EXPECT_TRUE(has(loc, "Traffic/Obstacles/Obstacle_SlideBar")) << loc;
  }
}

// Each location puts its own sky on the game scene's sky dome.
TEST_F(RoadContentTest, EachLocationShowsItsOwnSky) {
  RoadLocationManager* selector = RoadLocationManager::Instance();
  ASSERT_NE(selector->sky.get(), nullptr) << "the game scene's sky dome";
  std::set<std::string> skies;
  for (int i = 0; i < 4; ++i) {
    selector->currentLocationIndex = i;
    selector->SelectLocation();
    ASSERT_NE(selector->currentLocation, nullptr) << i;
    auto sky = selector->currentLocation->SkyMaterial();
    ASSERT_NE(sky, nullptr) << i;
    // The run's weather tints the dome, which gives it its own copy of the location's sky.
    auto shown = selector->skyMaterial();
    ASSERT_NE(shown, nullptr) << i;
    // Accepts either the location's own material or a copy recognised by name: a sky "X" may show
    // as "X (Instance)".
    EXPECT_TRUE(shown == sky || shown->name == sky->name + " (Instance)") << i << ": " << shown->name;
    EXPECT_TRUE(shown->shader().skyDome) << i;
    // Stores the location's own sky name, not the shown copy's, so the suffix cannot affect the
    // count. Four entries at the end mean that no two locations share a name.
    skies.insert(sky->name);
    engine->RunFrames(1);
  }
  EXPECT_EQ(skies.size(), 4u);
}

TEST_F(RoadContentTest, BadContentIsLoggedAtLoadAndTheUsableSetsStillServe) {
  json noStart = GoodSet();
  noStart["start"] = json::array();
  // The two unusable tiers come first, so the good one must be kept even though it is third in the
  // content.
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
  // Stops the test if the filter kept the wrong number, before the road is laid from this list.
  ASSERT_EQ(seq->AllList.size(), 1u);  // only the usable tier
  manager->initialDifficulty = 50.f;
  seq->RoadFirstInit();
  // The good set's start piece, and nothing more, is laid by the first initialisation; the next
  // request then yields its only middle piece.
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
  // Opened after the instantiation, so messages from waking are not captured and the error
  // expected below must come from RoadFirstInit itself.
  platform::LogCapture log;
  seq->RoadFirstInit();
  EXPECT_TRUE(LaidNames().empty());
  EXPECT_TRUE(log.Contains("no usable tier", platform::LogLevel::Error));
}

TEST_F(RoadContentTest, LocationIndexOutsideTheListFallsBackToTheFirst) {
  RoadLocationManager* selector = RoadLocationManager::Instance();
  // Covers a negative index, the first one past the four locations, and one far beyond.
  for (int bad : {-1, 4, 99}) {
    // Made anew for each index, so an earlier fallback message cannot satisfy a later check.
    platform::LogCapture log;
    selector->currentLocationIndex = bad;
    selector->SelectLocation();
    ASSERT_NE(selector->currentLocation, nullptr) << bad;
    // The first location is the city; the suffix shows that it is an instantiated copy of the
    // template.
    EXPECT_EQ(selector->currentLocation->gameObject()->name, "City(Clone)");
    EXPECT_TRUE(log.Contains("location 0 is used", platform::LogLevel::Error));
    engine->RunFrames(1);
  }
}

}  // namespace
}  // namespace game::testing_world
