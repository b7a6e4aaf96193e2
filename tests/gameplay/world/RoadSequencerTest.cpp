// The road sequencer: sets laid as start, middles, end; tiers by difficulty; check points,
// finish, the online route and the scripted route; the junction redraw in Boss matches.
#include <map>
#include <set>

#include "WorldFixture.h"
#include "foundation/data/MatchBase.h"
#include "gameplay/modes/GameMultiplayerGroup.h"

namespace game::testing_world {
namespace {

// Piece names: "T<tier>S<set>_<kind>" (kinds Start, M0, M1, End), "CP_<kind>", "Finish",
// "Junction".
std::string PiecePath(const std::string& name) {
  return "TestSeq/" + name;
}

// A reference to another template by path, resolved when the location is instantiated; the piece
// has to be written under the same PiecePath or the slot stays unresolved.
json Res(const std::string& name) {
  return json{{"$res", PiecePath(name)}};
}

// The middle list and count are independent: middles is how many different templates there are to
// draw from, count is how many middles a set lays before its end may come. With 2 and 5, M0 and M1
// are drawn repeatedly.
json Set(const std::string& prefix, int middles, int count) {
  json middle = json::array();
  for (int m = 0; m < middles; ++m) middle.push_back(Res(prefix + "_M" + std::to_string(m)));
  return json{{"name", prefix},
              {"start", json::array({Res(prefix + "_Start")})},
              {"middle", middle},
              {"end", json::array({Res(prefix + "_End")})},
              {"countOfMiddleRoad", count}};
}

class SequencerTest : public WorldTest {
 protected:
  // Expected values below are written out for 3 tiers of 2 sets: "T2" is the last tier and
  // flattened set index 5 (2 x 2 + 1) is the last set. Changing either constant means revising the
  // tier and selector tables.
  static constexpr int kTiers = 3;
  static constexpr int kSets = 2;

  // The pieces are written for the whole suite, but a location is written by each test through
  // Build, so a test can alter its JSON first.
  void WriteTemplates() override {
    auto piece = [&](const std::string& name, const char* type, json extra = json::object()) {
      WriteTemplate(PiecePath(name), ZonedPieceJson(name, type, 100, std::move(extra)));
    };
    for (int t = 0; t < kTiers; ++t)
      for (int s = 0; s < kSets; ++s) {
        const std::string p = "T" + std::to_string(t) + "S" + std::to_string(s);
        piece(p + "_Start", "Start");
        piece(p + "_M0", "Middle");
        piece(p + "_M1", "Middle");
        piece(p + "_End", "End");
      }
    piece("CP_Start", "Start");
    piece("CP_M0", "Middle");
    piece("CP_End", "End");
    piece("Finish", "End");
    // A middle piece by type, told apart by its flag. The default location does not refer to it;
    // the Boss test puts it into a set itself.
    piece("Junction", "Middle", {{"fourWayJunction", true}});
  }

  // The count applies to the tier sets alone. The check-point set stays at one middle template and
  // a count of 2, whatever the caller passes.
  json SequencerJson(int countOfMiddle = 5) const {
    json tiers = json::array();
    for (int t = 0; t < kTiers; ++t) {
      json sets = json::array();
      for (int s = 0; s < kSets; ++s)
        sets.push_back(Set("T" + std::to_string(t) + "S" + std::to_string(s), 2, countOfMiddle));
      tiers.push_back({{"name", "Tier" + std::to_string(t)}, {"roadPacks", sets}});
    }
    return json{{"name", "TestLocation"},
                {"components", json::array({{{"type", "RoadPackManager"},
                                             {"roadPackGroups", tiers},
                                             {"checkPointPacks", Set("CP", 1, 2)},
                                             {"endPacks", json::array({Res("Finish")})},
                                             {"menuPacks", Res("T0S0_Start")}}})}};
  }

  // Writes the location over the previous one at the same path and instantiates it at the scene
  // root. A failed instantiation comes back as null, so callers assert on the result before using
  // it.
  RoadPackManager* Build(const json& j) {
    WriteTemplate("TestSeq/Location", j);
    platform::GameObject* go = platform::Resources::Instantiate("TestSeq/Location", nullptr);
    return go ? go->GetComponent<RoadPackManager>() : nullptr;
  }

  // Strips the folder, so "TestSeq/T0S0_M1" becomes "T0S0_M1". An empty prefab gives an empty
  // string, which is how the selector test recognises "no piece".
  static std::string Name(const platform::Prefab& p) {
    const auto slash = p.path.find_last_of('/');
    return slash == std::string::npos ? p.path : p.path.substr(slash + 1);
  }
  // "T1S0_End" gives "End". A name without an underscore comes back whole, because npos + 1 wraps
  // to 0: "Finish" stays "Finish" and an empty name stays empty.
  static std::string Kind(const std::string& name) { return name.substr(name.find('_') + 1); }
};

TEST_F(SequencerTest, SetIsStartMiddlesEndAndFirstInitUsesTheEasiestTier) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  EXPECT_TRUE(seq->contentErrors.empty());
  EXPECT_EQ(RoadPackManager::Instance(), seq);
  manager->initialDifficulty = 25.f;  // tier 2, but the first piece is always tier 0's
  MuRandom::Init(7);
  seq->RoadFirstInit();
  ASSERT_EQ(LaidNames().size(), 1u);
  EXPECT_EQ(LaidNames()[0].substr(0, 2), "T0");
  EXPECT_EQ(Kind(LaidNames()[0]), "Start");
  // Spawn puts it right after the road's end: its centre at half its length.
  EXPECT_FLOAT_EQ(manager->listOfRoadpack[0]->transform()->localPosition().z, 50.f);

  int middles = 0;
  std::string kind;
  // The bound of 100 keeps the loop finite if no end piece ever comes. An empty name is harmless
  // here: kind[0] is then the terminating null and is not counted.
  do {
    kind = Kind(Name(seq->GetRoadPack(false, true)));
    if (kind[0] == 'M') ++middles;
  } while (kind != "End" && middles < 100);
  EXPECT_EQ(kind, "End");
  EXPECT_GE(middles, 5);
  // Handing out the end closes the set, which is what lets the next call choose a new set and read
  // the difficulty again.
  EXPECT_EQ(seq->currentRoadPack, nullptr);
  // The next set comes from the tier of the current difficulty.
  EXPECT_EQ(Name(seq->GetRoadPack(false, true)).substr(0, 2), "T2");
  // The tier index is stored here, not the raw difficulty: 25 / 10 gives 2.
  EXPECT_FLOAT_EQ(seq->currentDifficaulty, 2.f);
}

TEST_F(SequencerTest, MiddleChanceHalvesAfterTheSetsCount) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  // Over many sets: at least 5 middles always; a 6th with chance 0.5, then a 7th with 0.25
  // (so 1 set in 8 has 7 or more).
  std::map<int, int> atLeast;
  // The sample size fits the tolerances: with 2000 sets the standard error is about 0.011 at 0.5
  // and 0.007 at 0.125, so 0.05 and 0.03 leave roughly four deviations. Fewer sets would need
  // wider bounds.
  const int sets = 2000;
  MuRandom::Init(11);
  for (int i = 0; i < sets; ++i) {
    // Laying is switched off by the second argument, so thousands of pieces can be drawn without
    // building road.
    seq->GetRoadPack(false, false);  // start
    int middles = 0;
    while (Kind(Name(seq->GetRoadPack(false, false))) != "End") ++middles;
    // Cumulative count: a set with 6 middles adds one to entries 0 to 6, so atLeast[6] is the
    // number of sets that had 6 or more. The 7th needs both draws to succeed, 0.5 x 0.25 = 0.125.
    for (int k = 0; k <= middles; ++k) ++atLeast[k];
  }
  EXPECT_EQ(atLeast[5], sets);
  EXPECT_NEAR(atLeast[6] / static_cast<double>(sets), 0.5, 0.05);
  EXPECT_NEAR(atLeast[7] / static_cast<double>(sets), 0.125, 0.03);
}

TEST_F(SequencerTest, TierFollowsDifficultyClampedToTheTiers) {
  RoadPackManager* seq = Build(SequencerJson(1));
  ASSERT_NE(seq, nullptr);
  // The tier is the difficulty divided by 10, cut to a whole number and held within 0 to 2: 9.9
  // gives 0, 10 gives 1, 500 would give 50 and is held at 2, and -40 is held at 0.
  const struct {
    float difficulty;
    const char* tier;
  } cases[] = {{0.f, "T0"}, {9.9f, "T0"}, {10.f, "T1"}, {29.f, "T2"}, {500.f, "T2"}, {-40.f, "T0"}};
  for (const auto& c : cases) {
    // The previous case took a start and left its set open. Without dropping that set, the next
    // call would continue it with a middle of the old tier, since the tier is read when a set is
    // chosen.
    seq->GameOver();
    manager->initialDifficulty = c.difficulty;
    EXPECT_EQ(Name(seq->GetRoadPack(false, false)).substr(0, 2), c.tier) << c.difficulty;
  }
}

TEST_F(SequencerTest, CheckPointClosesTheOpenSetAndLaysItsOwnSet) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  MuRandom::Init(3);
  seq->RoadFirstInit();
  seq->GetRoadPack(false, true);  // a middle: the set is open
  ASSERT_NE(seq->currentRoadPack, nullptr);
  const size_t before = LaidNames().size();
  seq->checkPoint = true;
  // One call lays the open set's end and the check-point start.
  EXPECT_EQ(Name(seq->GetRoadPack(false, true)), "CP_Start");
  std::vector<std::string> laid = LaidNames();
  ASSERT_EQ(laid.size(), before + 2);
  EXPECT_EQ(Kind(laid[before]), "End");
  EXPECT_EQ(laid[before + 1], "CP_Start");
  // Its middles (countOfMiddleRoad 2), then its end; the order is then cleared.
  EXPECT_EQ(Name(seq->GetRoadPack(false, true)), "CP_M0");
  EXPECT_EQ(Name(seq->GetRoadPack(false, true)), "CP_M0");
  // The order stays set while the check-point set is being laid and is cleared together with
  // checkPointControll when its end is handed out. Ordinary sets then resume with a start.
  EXPECT_TRUE(seq->checkPoint);
  EXPECT_EQ(Name(seq->GetRoadPack(false, true)), "CP_End");
  EXPECT_FALSE(seq->checkPoint);
  EXPECT_EQ(seq->checkPointControll, nullptr);
  EXPECT_EQ(Kind(Name(seq->GetRoadPack(false, true))), "Start");
}

TEST_F(SequencerTest, FinishFollowsTheOpenSetsEndAndRepeats) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  MuRandom::Init(5);
  seq->RoadFirstInit();
  seq->endGame = true;
  // The set has had its start and none of its 5 middles, yet the finish order cuts it short: the
  // count does not hold back an ordered end.
  EXPECT_EQ(Kind(Name(seq->GetRoadPack(false, true))), "End");  // no more middles
  // Drawing a finish does not clear endGame, so the road goes on with finish pieces until a new
  // run starts.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Name(seq->GetRoadPack(false, true)), "Finish");
  seq->RoadFirstInit();  // a new run clears the order
  EXPECT_FALSE(seq->endGame);
}

TEST_F(SequencerTest, OnlineRouteHasCountPlusTwoEntriesAndRepeatsItsFinish) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  // The mode is exposed both as a Manager flag and as a hook; the test sets the two to agree.
  Manager::MultiPlayerMode = true;
  GameHooks::multiPlayerMode = [] { return true; };
  manager->initialDifficulty = 0.f;
  MuRandom::Init(1234);
  seq->SetRandomSenario();
  ASSERT_EQ(seq->RoadMultiplayerSenario.size(), 23u);
  EXPECT_EQ(Name(seq->RoadMultiplayerSenario[0]), "T0S0_Start");
  EXPECT_EQ(Name(seq->RoadMultiplayerSenario[22]), "Finish");
  EXPECT_EQ(Kind(Name(seq->RoadMultiplayerSenario[21])), "End");
  ASSERT_EQ(LaidNames(), std::vector<std::string>{"T0S0_Start"});
  // SetRandomSenario has already laid entry 0, so 22 calls bring the road to entry 22, the finish.
  // The two further calls run past the route and repeat it, making 23 + 2 = 25 pieces.
  for (int i = 1; i < 23; ++i) seq->GetRoadPack(false, true);
  EXPECT_EQ(LaidNames().back(), "Finish");
  seq->GetRoadPack(false, true);
  seq->GetRoadPack(false, true);
  std::vector<std::string> laid = LaidNames();
  ASSERT_EQ(laid.size(), 25u);
  EXPECT_EQ(laid[23], "Finish");
  EXPECT_EQ(laid[24], "Finish");

  // Another peer with the same seed computes the same route.
  std::vector<platform::Prefab> route = seq->RoadMultiplayerSenario;
  RoadPackManager* peer = Build(SequencerJson(5));
  // Seeding comes after Build and directly before the route is drawn, as in the first run. Any
  // extra MuRandom draw in between would shift the sequence and the two routes would differ.
  MuRandom::Init(1234);
  manager->listOfRoadpack.clear();
  peer->SetRandomSenario();
  EXPECT_EQ(peer->RoadMultiplayerSenario, route);
}

TEST_F(SequencerTest, OnlineRouteArrivesEveryPointTwoSecondsOfRealTime) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  Manager::MultiPlayerMode = true;
  Manager::MultiPlayerGameReady = true;
  GameHooks::multiPlayerMode = [] { return true; };
  GameMultiplayerGroup* online = platform::GameObject::Create("Online")->AddComponent<GameMultiplayerGroup>();
  manager->gameMode = Manager::GameType::Multiplayer;
  MuRandom::Init(5);
  seq->SetRandomSenario();
  ASSERT_EQ(LaidNames().size(), 1u);
  // The route must exist before the routine starts, since the routine lays its remaining entries.
  // Entry 0 is already on the road, which is why the count begins at 1.
  platform::RoutineHandle route = seq->StartCoroutine(seq->IeMultiplayerGenerateRoadPack());
  platform::Time::set_timeScale(0.f);  // real time: a paused game still gets its road
  // The checks bracket the 1.2 s interval: nothing new at 1.1 s, the second piece by 1.3 s and the
  // third by 2.5 s, its due time being 2.4 s.
  engine->RunFor(1.1);
  EXPECT_EQ(LaidNames().size(), 1u);
  engine->RunFor(0.2);
  EXPECT_EQ(LaidNames().size(), 2u);
  engine->RunFor(1.2);
  EXPECT_EQ(LaidNames().size(), 3u);
  online->GameEnd = true;  // the race's end stops the route
  engine->RunFor(2.5);
  // One more piece may still arrive after the end is flagged. An unstopped route would have laid
  // two more in these 2.5 s, giving 5.
  EXPECT_LE(LaidNames().size(), 4u);
  EXPECT_TRUE(route.done());
  // The time scale is global state, so it is put back for whatever runs next.
  platform::Time::set_timeScale(1.f);
}

TEST_F(SequencerTest, ScriptedRouteWithAndWithoutLoop) {
  json j = SequencerJson(5);
  auto& comp = j["components"][0];
  // Set 0 is T0S0, set 1 T0S1 (flattened in tier order).
  comp["RoadSenario"] = json::array({{{"roadPackIndex", 0}, {"typeIndex", 0}, {"itemIndex", 0}},
                                     {{"roadPackIndex", 1}, {"typeIndex", 1}, {"itemIndex", 1}},
                                     {{"roadPackIndex", 1}, {"typeIndex", 2}, {"itemIndex", 0}}});
  comp["roadSenarioUse"] = true;
  // Looping goes back to entry 1, not entry 0, so the opening start piece appears once: seven
  // calls visit entries 0, 1, 2, 1, 2, 1, 2.
  comp["roadSenarioLoop"] = true;
  RoadPackManager* seq = Build(j);
  ASSERT_NE(seq, nullptr);
  std::vector<std::string> got;
  for (int i = 0; i < 7; ++i) got.push_back(Name(seq->GetRoadPack(false, false)));
  EXPECT_EQ(got, (std::vector<std::string>{"T0S0_Start", "T0S1_M1", "T0S1_End", "T0S1_M1", "T0S1_End",
                                           "T0S1_M1", "T0S1_End"}));

  seq->roadSenarioLoop = false;
  // The seven looped calls moved the counter on, so it is rewound to replay the script from entry
  // 0. Those calls laid nothing, which is why the laid list below starts with this second pass.
  seq->senarioCounter = 0;
  got.clear();
  for (int i = 0; i < 5; ++i) got.push_back(Name(seq->GetRoadPack(false, true)));
  // After the last entry: the entry again and a finish piece, every call.
  EXPECT_EQ(got, (std::vector<std::string>{"T0S0_Start", "T0S1_M1", "Finish", "Finish", "Finish"}));
  EXPECT_TRUE(seq->endGame);
  const std::vector<std::string> laid = LaidNames();
  ASSERT_GE(laid.size(), 4u);
  // The third call lays two pieces but returns the last one, so the scripted end shows up in the
  // laid list and not in the returned names.
  EXPECT_EQ(laid[2], "T0S1_End");
  EXPECT_EQ(laid[3], "Finish");
}

TEST_F(SequencerTest, SelectorResolvesOrRejectsItsIndices) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  using Sel = RoadPackManager::RoadPackSelector;
  // Set indices outside 0 to 5 give no piece, while a type index outside 0 to 2 falls back to the
  // start list. Item 2 is one past the two middles and gives either of them, but on the one-item
  // start list it gives none, as does a negative item.
  const struct {
    Sel sel;
    const char* expected;  // "" none, "*" any middle of set 1
  } cases[] = {
      {{0, 0, 0}, "T0S0_Start"},  {{1, 2, 0}, "T0S1_End"}, {{5, 1, 1}, "T2S1_M1"},
      {{0, 7, 0}, "T0S0_Start"},  {{1, 1, 2}, "*"},        {{6, 0, 0}, ""},
      {{-1, 0, 0}, ""},           {{0, 0, -1}, ""},        {{0, 0, 2}, ""},
      {{0, -3, 0}, "T0S0_Start"},
  };
  for (const auto& c : cases) {
    // Get takes no sequencer, so the location has to be built beforehand for the indices to
    // resolve against its sets.
    const std::string got = Name(c.sel.Get());
    if (std::string(c.expected) == "*") {
      EXPECT_TRUE(got == "T0S1_M0" || got == "T0S1_M1") << got;
    } else {
      EXPECT_EQ(got, c.expected) << c.sel.roadPackIndex << "," << c.sel.typeIndex << "," << c.sel.itemIndex;
    }
  }
}

TEST_F(SequencerTest, BossMatchAvoidsJunctionsAndGivesUpOnContentWithOnlyJunctions) {
  MatchBase& boss = fixture::RunningRace()->currentMatch;
  boss.type = matchType::Boss;
  // A count of 50 keeps the set in its guaranteed middles for the 41 middles drawn below, so no
  // end piece can interrupt the comparison.
  json j = SequencerJson(50);
  auto& set = j["components"][0]["roadPackGroups"][0]["roadPacks"][0];
  set["middle"] = json::array({Res("Junction"), Res("T0S0_M0")});
  RoadPackManager* seq = Build(j);
  ASSERT_NE(seq, nullptr);
  seq->lastRoadindex = 1;  // the tier's first set comes first
  MuRandom::Init(99);
  ASSERT_EQ(Name(seq->GetRoadPack(true, false)), "T0S0_Start");
  // Half of the middle list is the junction, so 40 draws without one can hardly be chance: they
  // show that junctions are redrawn.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Name(seq->GetRoadPack(false, false)), "T0S0_M0");

  // Only junctions: the redraw stops after its bound and lays the last one drawn.
  seq->roadPackGroups[0].roadPacks[0].middle = {platform::Prefab{PiecePath("Junction")}};
  EXPECT_EQ(Name(seq->GetRoadPack(false, false)), "Junction");
}

TEST_F(SequencerTest, MissingPiecesLayNothing) {
  json j = SequencerJson(5);
  auto& tier0 = j["components"][0]["roadPackGroups"][0]["roadPacks"];
  // Both sets of the tier are changed because the first piece may come from either. Whichever end
  // slot is drawn, the null or the unwritten template, there is nothing to lay.
  for (auto& set : tier0) set["end"] = json::array({json(nullptr), Res("Nowhere")});
  // Capturing has to begin before Build, because the content check logs while the location is
  // being built.
  platform::LogCapture log;
  RoadPackManager* seq = Build(j);
  ASSERT_NE(seq, nullptr);
  EXPECT_TRUE(log.Contains("Nowhere", platform::LogLevel::Error));  // the content check names it
  seq->RoadFirstInit();
  const size_t laid = LaidNames().size();
  seq->endGame = true;  // close the set: its end is an empty slot or a missing template
  seq->GetRoadPack(false, true);
  EXPECT_EQ(LaidNames().size(), laid);
  // The set is closed although its end could not be laid, so later calls are not stuck on the same
  // broken end.
  EXPECT_EQ(seq->currentRoadPack, nullptr);
}

TEST_F(SequencerTest, MenuPieceUnderItsOwnRoot) {
  RoadPackManager* seq = Build(SequencerJson(5));
  ASSERT_NE(seq, nullptr);
  platform::GameObject* holder = platform::GameObject::Create("Holder");
  // The menu piece is wrapped in a root object under the given holder, and the root is what is
  // returned. The piece itself is its single child.
  platform::GameObject* menu = seq->RoadMainMenuInit(holder->transform());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->name, "MenuRoadPack_Root");
  EXPECT_EQ(menu->transform()->parent(), holder->transform());
  ASSERT_EQ(menu->transform()->childCount(), 1);
  EXPECT_NE(menu->transform()->GetChild(0)->GetComponent<RoadPackController>(), nullptr);
}

}  // namespace
}  // namespace game::testing_world
