// The input adapter standing in for the HUD controls (keys and touches to the bike's
// throttle, brake and steering), and the lane-hopping controller.
#include "BikeFixture.h"
#include "gameplay/player/PlayerControllerLine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"

namespace game::testing_bike {
namespace {

using platform::KeyCode;
using platform::TouchPhase;

// Feeds scripted key and touch events into the running engine and checks what they leave on the
// bike and its steering, then does the same for a lane controller. SetUp opens the time trial
// first and then adds the script as an input source. Each test books events for coming frames,
// runs the engine past them and reads the result. A booked event has no effect until those frames
// have run.
class InputAdapterTest : public BikeTest {
 protected:
  platform::ScriptedInput* script = nullptr;

  void SetUp() override {
    BikeTest::SetUp();
    OpenTimeTrial(150.f);
    script = platform::InputSystem::Current()->AddSource<platform::ScriptedInput>();
  }
  // Counts from the current frame, so an event lands on a frame still to be run: at frame 10,
  // Next() is 11 and Next(2) is 12.
  int Next(int after = 1) const { return platform::Time::frameCount() + after; }
};

TEST_F(InputAdapterTest, KeysHoldTheThrottlePressTheSteeringButtonsAndBrakeNearTopSpeed) {
  script->KeyDown(Next(), KeyCode::UpArrow).KeyDown(Next(), KeyCode::LeftArrow);
  engine->RunFrames(2);
  EXPECT_TRUE(bike->inputAcceleration);
  EXPECT_FLOAT_EQ(steering->dirValue, -1.f);
  // The right key goes down one frame before the left comes up, so both are held for a moment;
  // three frames cover both events.
  script->KeyDown(Next(), KeyCode::RightArrow).KeyUp(Next(2), KeyCode::LeftArrow);
  engine->RunFrames(3);
  EXPECT_FLOAT_EQ(steering->dirValue, 1.f);  // the left release keeps the later right press
  script->KeyUp(Next(), KeyCode::RightArrow);
  engine->RunFrames(2);
  EXPECT_FLOAT_EQ(steering->dirValue, 0.f);

  // The brake waits for 90 % of the top speed, as the HUD's button does.
  bike->gameSpeed = 100.f;
  // At 100 the speed is under 135, which is 90 % of 150. The key is released again here so that
  // the later press is a new one.
  script->KeyDown(Next(), KeyCode::DownArrow).KeyUp(Next(2), KeyCode::DownArrow);
  engine->RunFrames(3);
  EXPECT_FALSE(bike->isBraking);
  // The up arrow has been held since the start of the test, and that throttle carries the speed
  // from 100 past 135.
  engine->RunFor(5.0);
  ASSERT_GE(bike->gameSpeed, 135.f);
  script->KeyDown(Next(), KeyCode::DownArrow).KeyUp(Next(2), KeyCode::DownArrow);
  // One frame only: the release is booked for the frame after, so the brake is read while the key
  // is still down.
  engine->RunFrames(1);
  EXPECT_TRUE(bike->isBraking);

  script->KeyUp(Next(), KeyCode::UpArrow);
  engine->RunFrames(2);
  EXPECT_FALSE(bike->inputAcceleration);
}

TEST_F(InputAdapterTest, AHeldTouchIsThrottleAndItsSidewaysDragSteers) {
  const float w = static_cast<float>(platform::Screen::width());
  const platform::Vector2 start(w * 0.5f, 300.f);
  script->TouchAt(Next(), 0, TouchPhase::Began, start);
  engine->RunFrames(1);
  EXPECT_TRUE(bike->inputAcceleration);
  EXPECT_FLOAT_EQ(steering->dirValue, 0.f);
  // 0.075 of the width gives 0.5, so full lock lies at 0.15 of the width; the 0.4 drag below goes
  // well past it and is held at -1.
  script->TouchAt(Next(), 0, TouchPhase::Moved, start + platform::Vector2(w * 0.075f, 0.f));
  engine->RunFrames(1);
  EXPECT_NEAR(steering->dirValue, 0.5f, 1e-4f);  // half of the full-lock drag
  script->TouchAt(Next(), 0, TouchPhase::Moved, start - platform::Vector2(w * 0.4f, 0.f));
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(steering->dirValue, -1.f);
  script->TouchAt(Next(), 0, TouchPhase::Ended, start);
  engine->RunFrames(2);
  EXPECT_FALSE(bike->inputAcceleration);
  EXPECT_FLOAT_EQ(steering->dirValue, 0.f);
}

TEST_F(InputAdapterTest, TheLaneControllerHopsBetweenItsLanePointsWithTheArrows) {
  platform::GameObject* go = platform::GameObject::Create("LaneTester", nullptr);
  std::vector<platform::Ref<platform::Transform>> points;
  for (int i = 0; i < 3; ++i) {
    platform::GameObject* p = platform::GameObject::Create("Lane" + std::to_string(i), nullptr);
    p->transform()->set_position(Vector3(-3.f + 3.f * static_cast<float>(i), 0.f, 0.f));
    points.emplace_back(p->transform());
  }
  auto* line = go->AddComponent<PlayerControllerLine>();
  line->targetPoint = points;
  line->rotateDuration = 0.5f;
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 0.f);  // starts on lane 1

  script->KeyDown(Next(), KeyCode::LeftArrow);  // not goRight: the next point
  // Longer than the 0.5 s rotateDuration, so the hop has ended when the position and isMoving are
  // read.
  engine->RunFor(0.6);
  EXPECT_EQ(line->targetID, 2);
  EXPECT_FLOAT_EQ(go->transform()->position().x, 3.f);
  EXPECT_FALSE(line->isMoving);
  for (int i = 0; i < 3; ++i) {  // the third is clamped at the first point
    // From point 2 the three calls lead to 1, 0 and 0 again.
    line->MovePlayer(true);
    engine->RunFor(0.6);
  }
  EXPECT_EQ(line->targetID, 0);
  EXPECT_FLOAT_EQ(go->transform()->position().x, -3.f);
  EXPECT_NEAR(go->transform()->eulerAngles().y, 0.f, 1e-3f);  // upright again
}

}  // namespace
}  // namespace game::testing_bike
