// Campaign levels ridden through the headless runner on the shipped content under a seed, with
// a throttle-and-steer script: a death's continue offer is taken with the offer's own button,
// as a player takes it, and the level then ends by its match's rules. A Boss match is won only
// by a kill inside its time, a bonus round pays no race reward (and its intro promises none),
// and the boss's applause sounds once, at its fall, never when a run is cleared.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "support/SeededLaunch.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/StatisticsPage.h"

namespace game {
namespace {

struct Ride {
  bool offered = false;    // a continue offer opened
  bool continued = false;  // and its button was taken
  int offeredReward = -1;  // the reward the offer held
  std::map<std::string, std::string> summary;
  matchType type = matchType::Race;
  bool prizeShown = false;  // the intro's reward line
  std::string prizeText;
  int applauseInRace = 0;   // applause heard before the results page
  int applauseAtClear = 0;  // heard on the frames the run was cleared
  bool bossDead = false;
  std::string at(const char* key) const {
    auto it = summary.find(key);
    return it == summary.end() ? "" : it->second;
  }
};

std::string PathOf(platform::GameObject* go) {
  std::string path;
  for (platform::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
  return path;
}

// New applause voices this frame (each Play starts a voice of its own).
int NewApplause(std::set<std::pair<const void*, uint64_t>>& heard) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio || !audio->SFX.Statistic.applause.audioClip) return 0;
  int n = 0;
  for (platform::AudioSource* s : platform::FindObjectsOfType<platform::AudioSource>(true))
    if (s->isPlaying() && s->clip() == audio->SFX.Statistic.applause.audioClip)
      n += heard.insert({s, s->voiceId()}).second ? 1 : 0;
  return n;
}

struct Plan {
  std::string level;  // campaign "C.L"
  int seed = 1;
  int steerEvery = 0;  // a steer left, then right, every this many frames (0: none)
  bool takeContinue = true;
  // Called every frame of the race (the bike and the race exist).
  std::function<void(PlayerManager&, GameRaceGroup&)> each;
};

// Campaign level `plan.level` from a new player's first start under its seed, ridden by the
// runner with the throttle held and the plan's steering.
Ride RideLevel(const Plan& plan) {
  Ride ride;
  testsupport::SeededLaunch launch(plan.seed);
  {
    platform::Engine engine(NL_RESOURCES_DIR);
    platform::StandardSystems sys = platform::AddStandardSystems(engine);
    constexpr int kMaxFrames = 60 * 240;
    if (plan.steerEvery > 0) {
      auto* script = sys.input->AddSource<platform::ScriptedInput>();
      for (int f = 200, i = 0; f < kMaxFrames; f += plan.steerEvery, ++i) {
        const platform::KeyCode key = i % 2 ? platform::KeyCode::RightArrow : platform::KeyCode::LeftArrow;
        script->KeyDown(f, key).KeyUp(f + 24, key);
      }
    }
    EXPECT_TRUE(engine.scenes().LoadBuildList());
    EXPECT_TRUE(engine.scenes().LoadScene(0));
    HeadlessRunOptions options;
    options.mode = "race";
    options.level = plan.level;
    EXPECT_TRUE(StartHeadlessRun(options));
    std::set<std::pair<const void*, uint64_t>> heard;
    bool cleared = false;
    int clearFrames = 0;
    for (int frame = 0; frame < kMaxFrames && !HeadlessRunOver(); ++frame) {
      Manager* manager = Manager::Instance();
      GameRaceGroup* race = manager ? manager->RaceGame.get() : nullptr;
      HUDPage* hud = HUDPage::Cached();
      if (race && hud && hud->raceInfo.Prize) {
        ride.type = race->currentMatch.type;
        platform::Transform* line = hud->raceInfo.Prize->transform()->parent();
        ride.prizeShown = line && line->gameObject()->activeSelf();
        ride.prizeText = hud->raceInfo.Prize->text();
      }
      if (race) {
        EnemyController* boss =
            race->raceCurrentEnemies.empty() ? nullptr : race->raceCurrentEnemies.front().get();
        ride.bossDead = race->currentMatch.type == matchType::Boss && boss && boss->dead();
        if (PlayerManager* bike = manager->player.get(); bike && plan.each) plan.each(*bike, *race);
      }
      if (hud && hud->continuePannel.isShowing && !ride.offered) {
        ride.offered = true;
        ride.offeredReward = hud->continuePannel.currentReward;
        if (plan.takeContinue && hud->continuePannel.btn) {
          engine.Frame();  // the offer's layout
          ride.continued = platform::UITest::Click(PathOf(hud->continuePannel.btn->gameObject()));
        }
      }
      engine.Frame();
      const int fresh = NewApplause(heard);
      const StatisticsPage* page = StatisticsPage::Cached();
      if (!cleared && page && page->show) cleared = true;
      if (!cleared) ride.applauseInRace += fresh;
      if (cleared && clearFrames < 2) {
        ride.applauseAtClear += fresh;
        ++clearFrames;
      }
    }
    std::string line;
    AppendRunSummary(line);
    std::istringstream words(line);
    for (std::string w; words >> w;)
      if (auto eq = w.find('='); eq != std::string::npos) ride.summary[w.substr(0, eq)] = w.substr(eq + 1);
  }
  return ride;
}

// One ride per match type in which the bike dies and the offer's button is taken: the level
// then ends by its match's rules. The boss stays untouched, so the Boss match is lost however
// long the offer kept the run's clock still; the bonus round pays no race reward and its intro
// promises none.
struct ContinueCase {
  const char* level;
  int seed, steerEvery;
  matchType type;
  const char *rank, *reward, *win;
};

class RaceContinueTest : public ::testing::TestWithParam<ContinueCase> {};

TEST_P(RaceContinueTest, AContinueIsTakenAndTheLevelEndsByItsMatchsRules) {
  const ContinueCase& c = GetParam();
  Plan plan;
  plan.level = c.level;
  plan.seed = c.seed;
  plan.steerEvery = c.steerEvery;
  const Ride r = RideLevel(plan);
  EXPECT_EQ(r.type, c.type);
  ASSERT_TRUE(r.offered && r.continued) << "the ride has no death to continue from";
  EXPECT_EQ(r.at("rank"), c.rank);
  EXPECT_EQ(r.at("reward"), c.reward);
  EXPECT_EQ(r.at("win"), c.win);
  // The intro promises a reward exactly where the match pays one.
  EXPECT_EQ(r.prizeShown, c.type != matchType::Bonuss) << r.prizeText;
  if (c.type == matchType::Boss) {
    EXPECT_FALSE(r.bossDead);
    EXPECT_EQ(r.applauseInRace + r.applauseAtClear, 0) << "no applause for a boss that never fell";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, RaceContinueTest,
                         ::testing::Values(ContinueCase{"0.0", 1, 70, matchType::Tutorial, "0", "400", "1"},
                                           ContinueCase{"0.1", 9, 60, matchType::Race, "0", "500", "1"},
                                           ContinueCase{"0.2", 1, 70, matchType::Collect, "3", "0", "0"},
                                           ContinueCase{"0.4", 2, 0, matchType::Bonuss, "0", "0", "1"},
                                           ContinueCase{"0.7", 3, 70, matchType::Boss, "3", "0", "0"}),
                         [](const auto& info) { return std::string("Level") + (info.param.level[2]); });

// A bike that crossed the line last and then died is paid as the last place it took (the
// offer used to hold the first place's reward once the race had stopped). The death is the
// bike's own sideways death, as a bomb deals it.
TEST(RaceLineDeathTest, ADeathAfterCrossingTheLineLastPaysLastPlace) {
  Plan plan;
  plan.level = "0.1";
  plan.seed = 4;  // this ride crosses the line behind every rival
  plan.takeContinue = false;
  bool crossed = false;
  plan.each = [&](PlayerManager& bike, GameRaceGroup& race) {
    if (!race.start && !crossed) {
      crossed = true;
      EXPECT_EQ(race.myRank, race.enemyCount) << "last over the line";
      if (!bike.isDead()) bike.SideDeath(nullptr);
    }
  };
  const Ride r = RideLevel(plan);
  ASSERT_TRUE(crossed);
  ASSERT_TRUE(r.offered);
  EXPECT_EQ(r.offeredReward, 0) << "last place pays nothing";
  EXPECT_EQ(r.at("reward"), "0");
}

}  // namespace
}  // namespace game
