// The garage camera on the real runtime: gliding to a plain viewpoint and stopping there
// (angles compared across the 360-degree wrap), and the orbit state's drag, pitch and zoom
// limits fed by scripted pointer input.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/tween/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "ui/garage/CameraGarageController.h"

namespace game {
namespace {

namespace math = platform::math;
using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

// Drives a CameraGarageController through a real engine, with frame-stamped pointer events as its
// input. The fixture builds a small stage and three camera states, and each test selects a state
// by index, runs frames, then reads the controller's fields and the resulting transforms. Checks
// made straight after a selection, before any frame runs, cover what selecting resets at once;
// checks after running frames cover the easing.
class GarageCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<platform::Engine>();
    systems = platform::AddStandardSystems(*engine);
    script = systems.input->AddSource<platform::ScriptedInput>();
    engine->scenes().CreateScene("Garage");

    plain = GameObject::Create("Plain")->transform();
    plain->set_position(Vector3(0.f, 2.f, -6.f));
    center = GameObject::Create("Centre")->transform();
    center->set_position(Vector3(0.f, 1.f, 0.f));
    spinner = GameObject::Create("Stand")->transform();

    GameObject* go = GameObject::Create("GarageCamera");
    // About 3.74 units from the plain viewpoint (offsets 3, 1 and -2), far outside the 0.2 checked
    // on arrival, so the glide has real distance to cover.
    go->transform()->set_position(Vector3(3.f, 3.f, -8.f));
    // Approach yaw 0 from below: the camera reads 350..359.99 all the way in.
    go->transform()->set_eulerAngles(Vector3(-8.f, -10.f, 0.f));
    cam = go->AddComponent<CameraGarageController>();
    CameraGarageController::StateDataClass a, b, c;
    a.name = "Select";
    a.camPoint.Reset(plain);
    b.name = "Orbit";
    b.camPoint.Reset(center);
    b.orbitMode = true;
    b.OrbitData.defaultDistance = 12.f;
    // Copying b keeps the same centre and default distance of 12, so the stand is the only working
    // difference between the two orbit states.
    c = b;
    c.name = "OrbitStand";
    c.OrbitData.orbitRoot.Reset(spinner);
    // Tests select by position in this list: 0 is plain, 1 orbits, 2 orbits with the stand. It is
    // filled before the first frame runs.
    cam->States = {a, b, c};
    engine->RunFrames(1);
  }
  void TearDown() override { engine.reset(); }

  std::unique_ptr<platform::Engine> engine;
  platform::StandardSystems systems;
  platform::ScriptedInput* script = nullptr;
  Transform *plain = nullptr, *center = nullptr, *spinner = nullptr;
  CameraGarageController* cam = nullptr;
};

TEST_F(GarageCameraTest, PlainStateArrivesAcrossTheWrapAndThenStaysPut) {
  cam->SelectIndex(0);
  ASSERT_FALSE(cam->camArriveTarget);
  // Without the wrap the camera's 359.9 degrees never come within 0.2 of the viewpoint's 0.
  ASSERT_TRUE(engine->RunUntil([&] { return cam->camArriveTarget; }, 600));
  EXPECT_LT(math::Distance(cam->transform()->position(), plain->position()), 0.2f);
  EXPECT_NEAR(cam->transform()->eulerAngles().z, 0.f, 1e-3f) << "no roll";

  const Vector3 stopped = cam->transform()->position();
  plain->set_position(Vector3(5.f, 5.f, 5.f));
  engine->RunFrames(30);
  EXPECT_EQ(cam->transform()->position(), stopped) << "an arrived camera does not follow its viewpoint";

  // A new selection restarts the glide.
  cam->SelectIndex(0);
  // Reselecting the current index still clears the arrival flag, and does so before another frame
  // runs.
  EXPECT_FALSE(cam->camArriveTarget);
  engine->RunFrames(5);
  EXPECT_NE(cam->transform()->position(), stopped);
}

TEST_F(GarageCameraTest, AnIndexOutsideTheStatesKeepsTheStateButResetsIt) {
  cam->SelectIndex(1);
  cam->orbitVelocity = Vector2(30.f, 4.f);
  // Three states make 2 the last valid index, so 3 is the first one past the end.
  cam->SelectIndex(3);
  EXPECT_EQ(cam->IndexNow(), 1);
  EXPECT_EQ(cam->orbitVelocity, Vector2(0.f, 0.f));
  EXPECT_FLOAT_EQ(cam->distanceNow, 12.f);
  cam->SelectIndex(-1);
  EXPECT_EQ(cam->IndexNow(), 1);
}

TEST_F(GarageCameraTest, DragIsClampedSidewaysAndPitchStaysWithinItsLimits) {
  cam->SelectIndex(1);
  // Scripted events are stamped with a frame number, so they must be queued for frames still to
  // come. Pressing in f and moving in f + 1 gives the drag a starting point.
  const int f = platform::Time::frameCount() + 1;
  script->MouseMove(f, Vector2(100, 100)).MouseButton(f, 0, true);
  // 30 px sideways in one frame reads 3 units: only 0.75 x 5 = 3.75 degrees count.
  script->MouseMove(f + 1, Vector2(130, 100));
  engine->RunFrames(2);
  EXPECT_NEAR(cam->orbitVelocity.x, 3.75f, 1e-4f);

  // A long vertical drag cannot tip the view past 5 degrees either way.
  for (int i = 0; i < 20; ++i) script->MouseMove(f + 2 + i, Vector2(130, 100 - 40 * (i + 1)));
  // Covers f + 2 to f + 21, the whole drag: y falls from 100 to -700 in steps of 40.
  engine->RunFrames(20);
  EXPECT_FLOAT_EQ(cam->orbitVelocity.y, 5.f);
  engine->RunFrames(200);
  EXPECT_LE(cam->posNow.y, 5.f + 1e-4f);
  // The 200 frames above end near f + 221, so f + 300 is still ahead when these moves are queued.
  for (int i = 0; i < 20; ++i) script->MouseMove(f + 300 + i, Vector2(130, 100 + 40 * i));
  engine->RunUntil([&] { return platform::Time::frameCount() > f + 320; }, 400);
  EXPECT_FLOAT_EQ(cam->orbitVelocity.y, -5.f);

  // Released, the pointer turns nothing.
  script->MouseButton(f + 330, 0, false).MouseMove(f + 331, Vector2(400, 400));
  engine->RunUntil([&] { return platform::Time::frameCount() > f + 332; }, 400);
  EXPECT_NEAR(cam->orbitVelocity.x, 3.75f, 1e-4f);
}

TEST_F(GarageCameraTest, ZoomIsClampedToTheRangeOnTheFollowingFrame) {
  cam->SelectIndex(1);
  // Starts on the near limit, so a single notch crosses it: 10 - 0.8 = 9.2 for one frame, then
  // back to 10.
  cam->distanceTarget = 10.f;
  const int f = platform::Time::frameCount() + 1;
  script->Scroll(f, Vector2(0, 1));  // one notch towards the player: closer
  engine->RunFrames(1);
  EXPECT_NEAR(cam->distanceTarget, 10.f - 0.1f * 8.f, 1e-4f) << "the wheel comes after the clamp";
  engine->RunFrames(1);
  EXPECT_FLOAT_EQ(cam->distanceTarget, 10.f);
  engine->RunFrames(300);
  EXPECT_NEAR(cam->distanceNow, 10.f, 0.05f);
  EXPECT_NEAR(math::Distance(cam->transform()->position(), center->position()), 10.f, 0.1f);
}

TEST_F(GarageCameraTest, OrbitWithAStandSpinsTheStandAndSendsItBackWhenLeft) {
  cam->SelectIndex(2);
  cam->orbitVelocity = Vector2(40.f, 0.f);
  engine->RunFrames(120);
  EXPECT_GT(cam->accOrbitValue, 20.f);
  EXPECT_FLOAT_EQ(cam->posNow.x, 0.f) << "the camera's own yaw stays";
  EXPECT_GT(math::Angle(spinner->localRotation(), math::Identity()), 20.f);

  // Leaving the orbit zeroes the accumulated angle at once, while the stand itself needs frames to
  // turn back.
  cam->SelectIndex(0);
  EXPECT_FLOAT_EQ(cam->accOrbitValue, 0.f);
  engine->RunFrames(240);
  EXPECT_LT(math::Angle(spinner->localRotation(), math::Identity()), 0.5f);
}

}  // namespace
}  // namespace game
