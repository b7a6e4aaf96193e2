// A whole time trial on a shipped location with its traffic: the throttle held through the
// input adapter (a scripted Up arrow), a simple lane-keeping steer, until the bike dies in
// traffic; then the end-of-run wait credits the run's coins to the location's total, and
// the bike's summary words name the death.
#include <cmath>

#include "BikeFixture.h"
#include "foundation/data/GameModeData.h"
#include "gameplay/player/BikeRunReport.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace game::testing_bike {
namespace {

class RunToDeathTest : public BikeTest {
 protected:
  void SetUp() override {
    realRoads = true;
    BikeTest::SetUp();
  }

  // Steers towards the middle of the lane the bike is in (lanes 3 wide about the band's
  // centre), as a rider keeping a lane would.
  void KeepLane() {
    const float x = bike->transform()->position().x - manager->sideMoveOffset;
    const float lane = (std::floor(x / 3.f) + 0.5f) * 3.f;
    steering->dirValue = std::clamp((lane - x) * 2.f, -1.f, 1.f);
  }
};

TEST_F(RunToDeathTest, AThrottleHeldTimeTrialEndsInTrafficAndCreditsTheCoins) {
  GameTimeTrialData& record = db->gameTimeTrialData[0];
  const int coinsBefore = record.CoinsAll;
  RoadLocationManager::Instance()->currentLocationIndex = 0;
  manager->gameMode = Manager::GameType::TimeTrial;
  manager->OpenGame();
  auto* script = platform::InputSystem::Current()->AddSource<platform::ScriptedInput>();
  script->KeyDown(platform::Time::frameCount() + 1, platform::KeyCode::UpArrow);

  std::string alive;
  AppendBikeSummary(alive);
  EXPECT_EQ(alive, " died=0 nitro=0 shield=0 heal=0");

  bool died = false;
  int coins = 0;
  float fastest = 0.f;
  for (int frame = 0; frame < 60 * 60 * 5 && !died; ++frame) {
    KeepLane();
    engine->RunFrames(1);
    coins = manager->earnedCoins;
    died = bike->isDead();
    fastest = std::max(fastest, bike->gameSpeed);
    if (frame == 60) {
      EXPECT_TRUE(bike->inputAcceleration);  // the adapter holds the throttle
    }
  }
  // Above half the top speed: only the throttle gets it there.
  EXPECT_GT(fastest, bike->palyerSpeedMaxConst * 0.5f + 1.f);
  ASSERT_TRUE(died) << "no death in five minutes of traffic";
  EXPECT_TRUE(manager->finishedGame);
  EXPECT_TRUE(bike->deathKind == "head-on" || bike->deathKind == "side") << bike->deathKind;
  EXPECT_FALSE(bike->deathCause.empty());

  std::string line;
  AppendBikeSummary(line);
  const std::string powerUps = " nitro=" + std::to_string(bike->nitroStarts) +
                               " shield=" + std::to_string(bike->shieldStarts) +
                               " heal=" + std::to_string(bike->healStarts);
  EXPECT_EQ(line, " died=1 death=" + bike->deathKind + " cause=" + bike->deathCause + powerUps);

  // A dead rider's wait is 1 s of real time; then the location's coin total grows.
  engine->RunFor(1.2);
  EXPECT_EQ(record.CoinsAll, coinsBefore + coins);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(record.keyCoins(), -1), coinsBefore + coins);
  // The run is cleared; the bike still tells how it ended (until the next run's init).
  engine->RunFrames(2);
  std::string afterClear;
  AppendBikeSummary(afterClear);
  EXPECT_EQ(afterClear, line);
}

}  // namespace
}  // namespace game::testing_bike
