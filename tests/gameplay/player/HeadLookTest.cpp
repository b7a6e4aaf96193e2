// The rider's head look in races: towards the race controller's nearest rival, fading in
// and out, and only while a race runs on the road.
#include <gtest/gtest.h>

#include "BikeFixture.h"
#include "gameplay/modes/GameRaceGroup.h"

namespace game::testing_bike {
namespace {

class HeadLookTest : public BikeTest {
 protected:
  platform::Transform* rival = nullptr;
  GameRaceGroup* race = nullptr;  // the race controller whose nearest rival the rider watches

  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(151.f);
    engine->RunFrames(2);
    ASSERT_NE(bike->head, nullptr) << "the rider's bone \"Bip Head\"";
    ASSERT_NE(bike->headVirtualTarget, nullptr);
    rival = platform::GameObject::Create("Rival")->transform();
    rival->set_position(bike->transform()->position() + Vector3(-4.f, 0.5f, 2.f));
    race = fixture::RunningRace();
    manager->RaceGame.Reset(race);
    manager->gameStart = true;
  }
};

TEST_F(HeadLookTest, TheHeadTurnsToTheNearestRivalAndFadesInHalfASecondAndOutInAQuarter) {
  race->ClosestEnemy.Reset(rival);
  engine->RunFrames(1);
  EXPECT_EQ(bike->headLookTarget.get(), rival);
  EXPECT_NEAR(bike->headLookTimer, 2.f * dt(), 1e-5f);
  engine->RunFor(0.5);
  EXPECT_FLOAT_EQ(bike->headLookTimer, 1.f);
  // Fully turned: the head takes the look helper's rotation.
  EXPECT_GT(std::abs(glm::dot(bike->head->rotation(), bike->headVirtualTarget->rotation())), 0.999f);
  const platform::Quaternion looking = bike->head->rotation();
  EXPECT_GT(std::abs(glm::dot(bike->lastLookRotation, looking)), 0.9999f);

  // The rival drops back out of reach: the look fades in a quarter second.
  race->ClosestEnemy.Reset();
  engine->RunFor(0.1);
  EXPECT_NEAR(bike->headLookTimer, 1.f - 4.f * 0.1f, 4.f * dt() + 1e-4f);
  EXPECT_EQ(bike->headLookTarget.get(), nullptr);
  engine->RunFor(0.2);
  EXPECT_LE(bike->headLookTimer, 0.f);
}

TEST_F(HeadLookTest, NoLookOutsideARaceBeforeTheStartInTheFastIntroOrOnARamp) {
  race->ClosestEnemy.Reset(rival);
  const struct {
    const char* name;
    bool race, started, intro, ramp;
  } cases[] = {{"no race", false, true, false, false},
               {"not started", true, false, false, false},
               {"fast intro", true, true, true, false},
               {"on a ramp", true, true, false, true}};
  for (const auto& c : cases) {
    manager->RaceGame.Reset(c.race ? race : nullptr);
    manager->gameStart = c.started;
    bike->rampState = c.ramp;
    bike->headLookTimer = 0.f;
    bike->headLookTarget.Reset();
    // The fast intro holds the whole bike, so its flag is set only around the call.
    manager->isfastplayingIntro = c.intro;
    bike->LateUpdate();
    manager->isfastplayingIntro = false;
    EXPECT_FLOAT_EQ(bike->headLookTimer, 0.f) << c.name;
    EXPECT_EQ(bike->headLookTarget.get(), nullptr) << c.name;
  }
  manager->RaceGame.Reset(race);
  manager->gameStart = true;
  bike->rampState = false;
  bike->LateUpdate();
  EXPECT_EQ(bike->headLookTarget.get(), rival);
  EXPECT_GT(bike->headLookTimer, 0.f);
}

}  // namespace
}  // namespace game::testing_bike
