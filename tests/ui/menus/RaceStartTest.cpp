// A campaign race started from the level map waits for its intro: while the intro panel
// covers the road and until the start count-down says "Start", the bike stands at speed 0
// and nothing on the road moves or can reach it; then the race runs.
#include <algorithm>
#include <vector>

#include "gameplay/rivals/EnemyController.h"
#include "gameplay/world/ObstacleProperty.h"
#include "platform/ui/Text.h"
#include "tests/ui/menus/MenuFixture.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/ProgressMap.h"

namespace game::menutest {
namespace {

using platform::Vector3;

class RaceStartTest : public MenuFixture {
 protected:
  struct Mover {
    platform::Ref<platform::Transform> at;
    Vector3 first;
    int frames = 0;
  };
  // Everything that moves on the road (the world root, the traffic, the rivals), each where
  // it stands once placed (a car laid with a new road piece takes its lane offset in its
  // first frame).
  std::vector<Mover> movers;
  // False when one of them is no longer where it was first seen.
  bool NothingMoved() {
    std::vector<platform::Transform*> now{manager->root.get()};
    for (ObstacleProperty* car : platform::FindObjectsOfType<ObstacleProperty>())
      now.push_back(car->transform());
    if (GameRaceGroup* race = GameRaceGroup::Instance.get())
      for (auto& rival : race->raceCurrentEnemies)
        if (rival) now.push_back(rival->transform());
    bool still = true;
    for (platform::Transform* t : now) {
      auto it = std::find_if(movers.begin(), movers.end(), [t](const Mover& m) { return m.at.get() == t; });
      if (it == movers.end()) {
        movers.push_back({platform::Ref<platform::Transform>(t), t->position()});
      } else if (++it->frames == 1) {
        it->first = t->position();
      } else if (t->position() != it->first) {
        ADD_FAILURE() << t->gameObject()->name << " moved from " << it->first.x << "," << it->first.y << ","
                      << it->first.z << " to " << t->position().x << "," << t->position().y << ","
                      << t->position().z;
        still = false;
      }
    }
    return still;
  }
  static bool SaysStart(HUDPage* hud) {
    platform::Text* counter = hud->multiplayer.textCounter.get();
    return counter && counter->gameObject()->activeInHierarchy() && counter->text() == "Start";
  }
};

TEST_F(RaceStartTest, TheFirstCampaignRaceWaitsForItsIntroAndStartsAtTheCountDown) {
  ASSERT_TRUE(db->newUser) << "a new player's first race: its intro comes after 8 s";
  Settle();
  ASSERT_TRUE(Click(menu->playLevelBtn));
  Settle();
  ProgressMap* map = ProgressMap::Cached();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(Click(map->buttonPlay));
  engine->RunFrames(1);
  ASSERT_TRUE(manager->RaceGame) << "the campaign race opened";
  HUDPage* hud = HUDPage::Cached();
  ASSERT_NE(hud, nullptr);
  PlayerManager* bike = manager->player.get();
  ASSERT_NE(bike, nullptr);

  ASSERT_TRUE(NothingMoved());
  const float health = bike->playerHealth;
  const double opened = platform::Time::realtimeSinceStartup();
  double introShown = -1, introGone = -1;
  int frames = 0;
  for (; frames < 60 * 20 && !SaysStart(hud); ++frames) {
    engine->RunFrames(1);
    const double now = platform::Time::realtimeSinceStartup() - opened;
    const bool intro = hud->raceInfo.root->activeInHierarchy();
    if (intro && introShown < 0) introShown = now;
    if (!intro && introShown >= 0 && introGone < 0) introGone = now;
    ASSERT_EQ(bike->gameSpeed, 0.f) << "at " << now << " s";
    ASSERT_TRUE(NothingMoved()) << "at " << now << " s";
    ASSERT_EQ(bike->playerHealth, health);
  }
  ASSERT_TRUE(SaysStart(hud)) << "no start count-down";
  // The intro keeps its timing: 8 s for a new player's first race, then 4 s on screen.
  EXPECT_NEAR(introShown, 8.0, 0.1);
  EXPECT_NEAR(introGone - introShown, 4.0, 0.1);
  EXPECT_FALSE(hud->raceInfo.root->activeInHierarchy());

  // From "Start" on the race runs.
  engine->RunFor(2.0);
  EXPECT_GT(bike->gameSpeed, 0.f);
  EXPECT_GT(manager->distance, 0.f);
  EXPECT_NE(manager->root->position(), movers.front().first);
}

}  // namespace
}  // namespace game::menutest
