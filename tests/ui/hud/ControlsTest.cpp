// The HUD's control schemes turning touches, drags, keys and tilt into the bike's throttle
// (inputAcceleration) and steering (dirValue).
#include "HudFixture.h"

namespace game::testing_hud {
namespace {

using platform::KeyCode;

// The base SetUp runs first, then a time trial is opened, so the tests start with a HUD and a bike
// to steer.
class ControlsTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    OpenTimeTrial();
  }
};

TEST_F(ControlsTest, EachSchemeShowsItsOwnControls) {
  ASSERT_TRUE(hud->defaultController && hud->simpleController);
  // Types 0 and 1 each show one set of controls, 2 (tilt) shows none, and the unknown 7 has to
  // hide both as well. Running them in a row on one HUD also checks that a switch puts away the
  // previous scheme's controls.
  const struct {
    int type;
    bool buttons, drag;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {7, false, false}};
  for (const auto& c : cases) {
    hud->SetController(c.type);
    EXPECT_EQ(hud->defaultController->activeSelf(), c.buttons) << c.type;
    EXPECT_EQ(hud->simpleController->activeSelf(), c.drag) << c.type;
  }
}

// Steering is the finger's horizontal distance from the anchor divided by L(), held to -1..1. With
// the anchor at 0, 0.5 L gives 0.5. At 1.5 L the value stops at 1 and the anchor is pulled along
// to 0.5 L, so returning to 0.5 L gives 0, and -0.5 L, a whole L to its left, gives -1.
TEST_F(ControlsTest, SimpleSchemeAFingerHoldsTheThrottleAndItsDragSteersWithAMovingAnchor) {
  hud->SetController(1);
  engine->RunFrames(1);
  const Vector2 start = Centre("SimpleController/DragArea");
  Pointer().PointerDown(start);
  EXPECT_TRUE(bike->inputAcceleration);
  EXPECT_TRUE(hud->simpleCtrlEntered);
  ASSERT_TRUE(hud->simpleCtrlRect);
  EXPECT_TRUE(hud->simpleCtrlRect->gameObject()->activeSelf()) << "the drag control shows under the finger";

  Pointer().PointerMove(start + Vector2(L() * 0.5f, 0.f));
  EXPECT_NEAR(steering->dirValue, 0.5f, 1e-3f);
  // Past the full lock the anchor follows the finger...
  Pointer().PointerMove(start + Vector2(L() * 1.5f, 0.f));
  EXPECT_FLOAT_EQ(steering->dirValue, 1.f);
  // ...so coming back by one lock steers straight at once.
  Pointer().PointerMove(start + Vector2(L() * 0.5f, 0.f));
  EXPECT_NEAR(steering->dirValue, 0.f, 1e-3f);
  Pointer().PointerMove(start + Vector2(-L() * 0.5f, 30.f));  // the height plays no part
  EXPECT_NEAR(steering->dirValue, -1.f, 1e-3f);

  // Lifted at the starting point rather than where the finger was last. The release ends throttle
  // and steering whatever its position.
  Pointer().PointerUp(start);
  EXPECT_FALSE(bike->inputAcceleration);
  EXPECT_FLOAT_EQ(steering->dirValue, 0.f);
  EXPECT_FALSE(hud->simpleCtrlRect->gameObject()->activeSelf());
}

TEST_F(ControlsTest, TwoQuickTapsStartAWheelieWithoutACharge) {
  hud->SetController(1);
  // A large negative amount empties the charges, which stop at 0. The wheelie below can then come
  // from the double tap alone.
  hud->SpecialMovementBtnAdd(-10000000);
  const Vector2 at = Centre("SimpleController/DragArea");
  auto tap = [&] {
    Pointer().PointerDown(at);
    Pointer().PointerUp(at);
  };
  // Sets the bike to its top speed, so that speed is no obstacle to the wheelie.
  bike->gameSpeed = bike->playerMaxSpeed = 150.f;
  engine->RunFor(2.0);  // a full bucket
  tap();
  engine->RunFor(0.5);
  tap();
  EXPECT_FALSE(bike->SpecialMovementState) << "taps 0.5 s apart are no double tap";
  // Long enough that the second tap above cannot pair with the next one. The time limit for a pair
  // lies somewhere between the 0.2 s and 0.5 s tried here.
  engine->RunFor(2.0);
  tap();
  engine->RunFor(0.2);
  tap();
  EXPECT_TRUE(bike->SpecialMovementState) << "taps 0.2 s apart start a wheelie";
  EXPECT_EQ(hud->specialMoveCount, 0) << "the double tap needs no charge";
  EXPECT_FLOAT_EQ(hud->doubleClickTimer, 1.f) << "the next tap starts from rest";
}

TEST_F(ControlsTest, ButtonSchemeAFingerOnAnArrowSteersFullyToItsSide) {
  hud->SetController(0);
  engine->RunFrames(1);
  const Vector2 left = Centre("DefaultController/LeftArrow");
  const Vector2 right = Centre("DefaultController/RightArrow");
  Pointer().PointerDown(left);
  EXPECT_FLOAT_EQ(steering->dirValue, -1.f);
  Pointer().PointerUp(left);
  EXPECT_FLOAT_EQ(steering->dirValue, 0.f);
  // The right arrow is pressed with pointer 1, so steering is not tied to the first finger. The
  // release has to carry the same id.
  Pointer().PointerDown(right, 1);
  EXPECT_FLOAT_EQ(steering->dirValue, 1.f);
  Pointer().PointerUp(right, 1);
  EXPECT_FLOAT_EQ(steering->dirValue, 0.f);
}

// Runs the same key sequence in the button, drag and tilt schemes. All keys are up again at the
// end of each pass, so the next scheme starts from rest.
TEST_F(ControlsTest, KeysWorkTheSameControlsInEveryScheme) {
  for (int scheme : {0, 1, 2}) {
    SCOPED_TRACE(scheme);
    hud->SetController(scheme);
    script->KeyDown(Next(), KeyCode::UpArrow).KeyDown(Next(), KeyCode::LeftArrow);
    engine->RunFrames(2);
    EXPECT_TRUE(bike->inputAcceleration);
    EXPECT_FLOAT_EQ(steering->dirValue, -1.f);
    // Right goes down while left is still held, and left is released after it. The later press
    // wins, and the left release must not reset the steering to 0.
    script->KeyDown(Next(), KeyCode::RightArrow).KeyUp(Next(2), KeyCode::LeftArrow);
    engine->RunFrames(3);
    EXPECT_FLOAT_EQ(steering->dirValue, 1.f) << "the left release keeps the later right press";
    script->KeyUp(Next(), KeyCode::RightArrow).KeyUp(Next(), KeyCode::UpArrow);
    engine->RunFrames(2);
    EXPECT_FLOAT_EQ(steering->dirValue, 0.f);
    EXPECT_FALSE(bike->inputAcceleration);
  }
}

// With a top speed of 150 the limit is 135. At 100 the key does nothing and the brake button
// stays; at 140 the bike brakes and the button is used up.
TEST_F(ControlsTest, DownIsTheSpecialBrakeFromNinetyPercentOfTopSpeed) {
  hud->EnableSpecialBrakeBtn(true);
  bike->playerMaxSpeed = 150.f;
  bike->gameSpeed = 100.f;
  script->KeyDown(Next(), KeyCode::DownArrow).KeyUp(Next(2), KeyCode::DownArrow);
  engine->RunFrames(3);
  EXPECT_FALSE(bike->isBraking);
  EXPECT_TRUE(hud->specialBrake->gameObject()->activeSelf());
  bike->gameSpeed = 140.f;
  script->KeyDown(Next(), KeyCode::DownArrow).KeyUp(Next(2), KeyCode::DownArrow);
  engine->RunFrames(1);
  EXPECT_TRUE(bike->isBraking);
  EXPECT_FALSE(hud->specialBrake->gameObject()->activeSelf()) << "the brake button goes once used";
}

TEST_F(ControlsTest, TiltSchemeTheBikeSteersByTheTiltWithTheThrottleAlwaysOn) {
  hud->SetController(2);
  manager->GyroController = true;
  // The product is 7.2, far beyond full lock, so the value is cut to 1.
  script->Tilt(Next(), 0.3f);  // 0.3 x 0.3 x 80: full right
  engine->RunFor(1.0);
  EXPECT_TRUE(bike->inputAcceleration);
  EXPECT_NEAR(steering->dirValue, 1.f, 1e-3f);
  script->Tilt(Next(), 0.f);
  // The steering gets a second to return to the centre, and the tolerance is ten times wider than
  // for full lock, where the value is cut off at 1.
  engine->RunFor(1.0);
  EXPECT_NEAR(steering->dirValue, 0.f, 1e-2f);
  // Switched back at the end, so the manager does not keep reading the tilt. The checks above are
  // EXPECTs, which do not leave the test early, so this line is reached even when one fails.
  manager->GyroController = false;
}

// The finger is never lifted: Show itself has to clear throttle, steering and the entered mark, or
// a held drag would carry over into the newly shown HUD.
TEST_F(ControlsTest, ShowingTheHudReleasesTheControls) {
  hud->SetController(1);
  const Vector2 at = Centre("SimpleController/DragArea");
  Pointer().PointerDown(at);
  Pointer().PointerMove(at + Vector2(L(), 0.f));
  ASSERT_FLOAT_EQ(steering->dirValue, 1.f);
  hud->Show();
  EXPECT_FALSE(bike->inputAcceleration);
  EXPECT_FLOAT_EQ(steering->dirValue, 0.f);
  EXPECT_FALSE(hud->simpleCtrlEntered);
}

// Covers the bounds of the charge count: 5 or more minus a huge amount gives 0, not a negative
// number, so adding 1 gives exactly 1. The button can be pressed only while the count is above 0.
TEST_F(ControlsTest, WheelieChargesStartAtOneEachRun) {
  hud->SpecialMovementBtnAdd(5);
  hud->SpecialMovementBtnAdd(-10000000);
  EXPECT_EQ(hud->specialMoveCount, 0);
  EXPECT_FALSE(hud->specialMovement->interactable());
  hud->SpecialMovementBtnAdd(1);
  EXPECT_EQ(hud->specialMoveCount, 1);
  EXPECT_TRUE(hud->specialMovement->interactable());
  EXPECT_EQ(hud->specialMoveCountTXT->text(), "1");
  // The button uses the charge.
  bike->gameSpeed = bike->playerMaxSpeed = 150.f;
  // Unlike the double tap, the button pays with a charge: the count goes from 1 to 0 and the
  // button is disabled again.
  hud->SpecialMoveMent();
  EXPECT_TRUE(bike->SpecialMovementState);
  EXPECT_EQ(hud->specialMoveCount, 0);
  EXPECT_FALSE(hud->specialMovement->interactable());
}

}  // namespace
}  // namespace game::testing_hud
