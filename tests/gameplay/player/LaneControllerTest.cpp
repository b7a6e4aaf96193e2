// The lane-hopping controller (the HUD's controls are tested with the HUD).
#include "BikeFixture.h"
#include "gameplay/player/PlayerControllerLine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"

namespace game::testing_bike {
namespace {

using platform::KeyCode;

// Checks the lane controller alone, on its own object with three lane points at x -3, 0 and 3,
// while a time trial runs around it. One hop comes from a scripted arrow key, the others from
// direct MovePlayer calls, and each is given time to finish before the next.
class LaneControllerTest : public BikeTest {
 protected:
  platform::ScriptedInput* script = nullptr;

  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(150.f);
    script = platform::InputSystem::Current()->AddSource<platform::ScriptedInput>();
  }
  int Next(int after = 1) const { return platform::Time::frameCount() + after; }
};

TEST_F(LaneControllerTest, TheLaneControllerHopsBetweenItsLanePointsWithTheArrows) {
  platform::GameObject* go = platform::GameObject::Create("LaneTester", nullptr);
  std::vector<platform::Ref<platform::Transform>> points;
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* p = platform::GameObject::Create("Lane" + std::to_string(i), nullptr);
    p->transform()->set_position(Vector3(-3.f + 3.f * static_cast<float>(i), 0.f, 0.f));
    points.emplace_back(p->transform());
  }
  auto* line = go->AddComponent<PlayerControllerLine>();
  // The points are handed over before the first frame runs; after that frame the object stands on
  // the middle one.
  line->targetPoint = points;
  line->rotateDuration = 0.5f;
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 0.f);  // starts on lane 1

  script->KeyDown(Next(), KeyCode::LeftArrow);  // not goRight: the next point
  // The hop takes 0.5 s, so 0.6 s sees it finished.
  engine->RunFor(0.6);
  EXPECT_EQ(line->targetID, 2);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 3.f);
  EXPECT_FALSE(line->isMoving);
  for (int i = 0; i < 3; ++i) {  // the third is clamped at the first point
    // Passing true lowers targetID: 2 to 1, 1 to 0, then it stays at 0.
    line->MovePlayer(true);
    engine->RunFor(0.6);
  }
  EXPECT_EQ(line->targetID, 0);
  EXPECT_FLOAT_EQ(go->transform()->position().x, -3.f);
  EXPECT_NEAR(go->transform()->eulerAngles().y, 0.f, 1e-3f);  // upright again
}

}  // namespace
}  // namespace game::testing_bike
