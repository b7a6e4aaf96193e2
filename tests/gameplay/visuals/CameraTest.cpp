// The chase camera on the real runtime with the shipped rig: named positions measured
// from the bike, position requests, the speed and nitro zoom (never 179 degrees or more),
// the extra look target's memory, the shake layers and the easing of presets.
#include <cmath>

#include "VisualsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/ParamNames.h"

namespace game::testing_visuals {
namespace {

using Pos = CameraController::cameraPosition;
using platform::GameObject;
using platform::Transform;

// Every case starts from a running time trial with the bike held at speed 0, so speed-driven zoom
// and shake appear only when a test sets them.
class CameraTest : public VisualsTest {
 protected:
  // A fatal assertion only leaves the function it fails in, so a failed base setup would otherwise
  // carry on here and open a run on missing objects. The closing frame gives the camera its first
  // update, in which it measures its offsets.
  void SetUp() override {
    VisualsTest::SetUp();
    if (HasFatalFailure()) return;
    OpenTimeTrial();
    HoldSpeed(0.f);
    engine->RunFrames(1);
  }
  Transform* Point(const std::string& name) const {
    return camera->transform()->parent()->Find("Points/" + name);
  }
  // Layer 0 is the base animation; the tests read 1 for hits, 2 for nitro and 3 for speed.
  float Layer(int i) const { return camera->shakeAnimator->GetLayerWeight(i); }
};

// Compares each axis on its own with an absolute tolerance. The checks are not fatal, so one call
// can report x, y and z together.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CameraTest, NamedPositionsAreMeasuredFromTheBikeAtTheFirstFrame) {
  ASSERT_TRUE(camera->mainCamera);
  ASSERT_TRUE(camera->shakeAnimator);
  EXPECT_EQ(camera->shakeAnimator->layerCount(), 4) << "base, hit, nitro, speed";
  // The offsets are checked against the bike position the camera stored when it measured, not
  // against where the bike is now.
  const Vector3 ref = camera->refrancePlayerPos;
  ExpectNear(camera->closePosOffset, camera->closeCameraPos->position() - ref);
  ExpectNear(camera->longPosOffset, camera->longCameraPos->position() - ref);
  ExpectNear(camera->TopPosOffset, camera->TopCameraPos->position() - ref);
  ExpectNear(camera->introStopPosOffset, camera->introStopCameraPos->position() - ref);
  for (auto* list : {&camera->rampCameraPoints, &camera->checkPointCameras, &camera->slidingCameraPoint,
                     &camera->jumpCameraPos}) {
    // An empty list would let the loop below pass without checking a single point.
    ASSERT_FALSE(list->empty());
    for (auto& p : *list) ExpectNear(p.offset, p.cameraPoint->position() - ref);
  }
  // The hit presets keep their authored offsets.
  ASSERT_FALSE(camera->hitRightCameraPoints.empty());
  ExpectNear(camera->hitRightCameraPoints[0].offset, Vector3(2.4f, 1.6f, -2.6f));
  ASSERT_NE(engine->Find("Camera_LookTarget-middle"), nullptr);
  // The close view sits behind and above the bike, looking ahead.
  EXPECT_LT(camera->closePosOffset.z, -2.f);
  EXPECT_GT(camera->closePosOffset.y, 1.f);
}

struct PositionCase {
  Pos position;
  bool helicopter;
  const char* expected;  // the named point the camera follows
  // Null means that none of the five family flags may be set, as for the close, top and intro stop
  // views.
  bool CameraController::*flag;
};

class CameraPositions : public CameraTest, public ::testing::WithParamInterface<PositionCase> {};

// Runs once per table row, each time on a fresh fixture, so no view or flag is left over from the
// row before.
TEST_P(CameraPositions, EachRequestFollowsItsNamedPoint) {
  const PositionCase c = GetParam();
  manager->helicoopterActivated = c.helicopter;
  // This sets rampCameraState first, so a row such as longCamera fails if the second request adds
  // its own flag without clearing the old one.
  camera->ChangeCamera(Pos::ramp);  // a preset flag to be cleared
  camera->ChangeCamera(c.position);
  EXPECT_EQ(camera->currentState, c.position);
  ASSERT_TRUE(camera->targetpos);
  const std::string name = camera->targetpos->name();
  // rfind from position 0 is a prefix test: a point whose name goes on after "RampPoint" still
  // matches, while "CloseHeliCameraPos" does not pass for "CloseCameraPos".
  EXPECT_EQ(name.rfind(c.expected, 0), 0u) << name;
  // Compares member pointers rather than values: exactly the flag named in the row must be true.
  // With a null flag no pointer matches, so all five must be false.
  for (bool CameraController::*f :
       {&CameraController::longCameraState, &CameraController::rampCameraState,
        &CameraController::jumpingCameraState, &CameraController::slidingCameraState,
        &CameraController::checkpointCameraState})
    EXPECT_EQ(camera->*f, f == c.flag) << "only the requested family is active";
  manager->helicoopterActivated = false;
}

// The helicopter changes the point but not the flag, and both enemy hit views share the ramp flag
// instead of having one of their own.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraPositions,
    ::testing::Values(
        PositionCase{Pos::closeCamera, false, "CloseCameraPos", nullptr},
        PositionCase{Pos::closeCamera, true, "CloseHeliCameraPos", nullptr},
        PositionCase{Pos::longCamera, false, "LongCameraPos", &CameraController::longCameraState},
        PositionCase{Pos::longCamera, true, "LongHeliCameraPos", &CameraController::longCameraState},
        PositionCase{Pos::Top, false, "TopCameraPos", nullptr},
        PositionCase{Pos::startCameraStop, false, "IntroStopCameraPos", nullptr},
        PositionCase{Pos::slidingCamera, false, "SlidePoint", &CameraController::slidingCameraState},
        PositionCase{Pos::checkPoint, false, "CheckPoint", &CameraController::checkpointCameraState},
        PositionCase{Pos::ramp, false, "RampPoint", &CameraController::rampCameraState},
        PositionCase{Pos::jumpingNormal, false, "JumpPoint", &CameraController::jumpingCameraState},
        PositionCase{Pos::HitActionEnemyR, false, "HitRight", &CameraController::rampCameraState},
        PositionCase{Pos::HitActionEnemyL, false, "HitLeft", &CameraController::rampCameraState}),
    testsupport::CaseIndexName());

TEST_F(CameraTest, ASlideOrATollKeepsTheCameraAfterClearingTheFlags) {
  camera->ChangeCamera(Pos::slidingCamera);
  Transform* slideView = camera->targetpos.get();
  // While the bike slides, a request still clears the family flags but leaves the target alone.
  // Afterwards neither the long nor the sliding flag is set, and the camera still follows the
  // slide point.
  bike->slidingstate = true;
  camera->ChangeCamera(Pos::longCamera);
  EXPECT_EQ(camera->targetpos.get(), slideView);
  EXPECT_FALSE(camera->longCameraState);
  EXPECT_FALSE(camera->slidingCameraState);
  bike->slidingstate = false;
  // The toll state blocks the change in the same way. The target is still the slide point because
  // the long request before it never replaced it.
  bike->checkPoint = true;
  camera->ChangeCamera(Pos::closeCamera);
  EXPECT_EQ(camera->targetpos.get(), slideView);
  bike->checkPoint = false;
}

TEST_F(CameraTest, FirstPersonSnapsToTheRidersEyeButKeepsTheRampPreset) {
  Transform* fps = visuals->VehicleSetting.fpsCameraTransforms.get();
  ASSERT_NE(fps, nullptr);
  Manager::FpsMode = true;
  // No frame runs before the position check, so the move to the eye has to happen inside
  // ChangeCamera itself and not through the usual easing.
  camera->ChangeCamera(Pos::closeCamera);
  EXPECT_EQ(camera->targetpos.get(), fps);
  ExpectNear(camera->transform()->position(), fps->position());
  EXPECT_EQ(camera->currentOffset, Vector3(0.f));
  camera->ChangeCamera(Pos::ramp);
  ASSERT_TRUE(camera->targetpos);
  EXPECT_EQ(camera->targetpos->name().rfind("RampPoint", 0), 0u);
  // Never online.
  Manager::MultiPlayerMode = true;
  // FpsMode is still true here; multiplayer mode overrides it.
  EXPECT_FALSE(camera->fpsMode());
  // Both modes are static and do not belong to this test's manager, so the test puts them back
  // itself.
  Manager::MultiPlayerMode = false;
  Manager::FpsMode = false;
}

struct ZoomCase {
  float speed;
  bool nitro;
  int nitroCounter;
  float expected;
};

class CameraZoom : public CameraTest, public ::testing::WithParamInterface<ZoomCase> {};

// The zoom eases towards its goal, so each row runs for 8 s before it is compared. The last check
// is separate from the table because two rows expect MaxFieldOfView, and it keeps that constant
// itself under 179.
TEST_P(CameraZoom, SettlesWithSpeedAndNitroBelowTheWidestView) {
  const ZoomCase c = GetParam();
  bike->gameSpeed = c.speed;
  bike->nitroState = c.nitro;
  bike->nitroCounter = c.nitroCounter;
  engine->RunFor(8.0);
  EXPECT_NEAR(camera->fieldOfView(), c.expected, 0.05f);
  EXPECT_LT(camera->fieldOfView(), 179.f);
}

// Without nitro the view grows from 55 to 90 over speeds 0 to 250 and then stays: 125 gives 55 +
// 35 * 0.5 = 72.5, and 400 still gives 90. One nitro of five adds 110 * 0.32413, about 35.7, for
// roughly 125.7.
INSTANTIATE_TEST_SUITE_P(Table, CameraZoom,
                         ::testing::Values(ZoomCase{0.f, false, 0, 55.f}, ZoomCase{125.f, false, 0, 72.5f},
                                           ZoomCase{250.f, false, 0, 90.f}, ZoomCase{400.f, false, 0, 90.f},
                                           // 90 + 110 would be 200: the camera stops short of 179.
                                           ZoomCase{250.f, true, 5, CameraController::MaxFieldOfView},
                                           ZoomCase{250.f, true, 9, CameraController::MaxFieldOfView},
                                           // (0.2)^0.7 of the extra zoom at one nitro.
                                           ZoomCase{250.f, true, 1, 90.f + 110.f * 0.32413f}),
                         testsupport::CaseIndexName());

// After A then B, the first clear steps back to A and the second leaves none.
TEST_F(CameraTest, TheExtraLookTargetRemembersWhatItReplaced) {
  Transform* a = GameObject::Create("A")->transform();
  Transform* b = GameObject::Create("B")->transform();
  camera->SetExtraLookTarget(a);
  camera->SetExtraLookTarget(b);
  EXPECT_EQ(camera->extraLookTarget.get(), b);
  camera->SetExtraLookTarget(nullptr);
  EXPECT_EQ(camera->extraLookTarget.get(), a);
  camera->SetExtraLookTarget(nullptr);
  EXPECT_EQ(camera->extraLookTarget.get(), nullptr);
  // A first target is its own fallback: only the second clear leaves none.
  camera->SetExtraLookTarget(a);
  camera->SetExtraLookTarget(nullptr);
  EXPECT_EQ(camera->extraLookTarget.get(), a);
  camera->SetExtraLookTarget(nullptr);
  EXPECT_EQ(camera->extraLookTarget.get(), nullptr);
  camera->SetExtraLookTarget(a);
  // Drops the target and its fallback in one call, where clearing with null can take two.
  camera->RestExtraLook();
  EXPECT_FALSE(camera->extraLookTarget);
  EXPECT_FALSE(camera->lasteExtraLookTarget);
}

TEST_F(CameraTest, ANearbyLookTargetTurnsAndWidensButStaysBelowTheWidestView) {
  Transform* rival = GameObject::Create("Rival")->transform();
  // The rival is placed once, 9 to the right and 6 ahead. It stays in range for the 3 s because
  // the bike is held at speed 0.
  rival->set_position(bike->transform()->position() + Vector3(9.f, 0.f, 6.f));
  camera->SetExtraLookTarget(rival);
  engine->RunFor(3.0);
  // At speed 0 the view would otherwise rest at 55, as the first zoom row shows, so the extra
  // width comes from the rival.
  EXPECT_GT(camera->fieldOfView(), camera->minAndMaxZoom.x);
  EXPECT_LT(camera->fieldOfView(), 179.f);
  const Vector3 mid = engine->Find("Camera_LookTarget-middle")->transform()->position();
  EXPECT_GT(mid.x, bike->transform()->position().x) << "the look point leans towards the rival";
  // Behind the bike's nose it is dropped; a lone target is its own fallback, so it takes
  // two frames to be gone.
  rival->set_position(Vector3(0.f, 0.f, 2.f));
  engine->RunFrames(1);
  EXPECT_EQ(camera->extraLookTarget.get(), rival);
  engine->RunFrames(1);
  EXPECT_FALSE(camera->extraLookTarget);
}

// The speed layer follows speed over 250, so 125 gives 0.5. The hit layer is power times that
// share times the seconds left, so it fades as the timer runs down.
TEST_F(CameraTest, HitShakesFollowSpeedAndTimeAndDoNotOverlap) {
  bike->gameSpeed = 125.f;
  engine->RunFrames(1);
  EXPECT_NEAR(Layer(3), 0.5f, 1e-5f) << "the speed shake";
  EXPECT_NEAR(camera->shakeAnimator->speed(), 0.25f, 1e-5f);
  camera->CameraHitShake(2.f, 0.5f);
  engine->RunFrames(1);
  const float t = camera->hitTimer;
  EXPECT_NEAR(t, 0.5f - dt(), 1e-4f);
  EXPECT_NEAR(Layer(1), 2.f * 0.5f * t, 1e-4f);
  camera->CameraHitShake(9.f, 3.f);  // a shake while one runs is ignored
  EXPECT_FLOAT_EQ(camera->hitPower, 2.f);
  // Longer than the 0.5 s shake but shorter than the ignored 3 s one, so a shake still running
  // here would mean the second request had got through. Once it is over, a new shake is accepted.
  engine->RunFor(0.6);
  EXPECT_FALSE(camera->Hit);
  EXPECT_FLOAT_EQ(Layer(1), 0.f);
  camera->CameraHitShake(1.f, 0.2f);
  EXPECT_TRUE(camera->Hit);
}

TEST_F(CameraTest, NitroShakeAndGameOverLayers) {
  bike->gameSpeed = 250.f;
  camera->NitroShake();
  // The weight is the shake's power, 1 here, times 0.5 plus the share of 20 units by which real
  // speed exceeds the maximum. It runs from 0.5 at or below the maximum to 1.5; 10 units over
  // gives 1.0.
  EXPECT_NEAR(
      Layer(2),
      1.f *
          (std::clamp((manager->getRealSpeed() - manager->getRealPlayerMaxSpeed()) / 20.f, 0.f, 1.f) + 0.5f),
      1e-4f);
  // A remote rider's nitro neither shakes this player's camera nor ends its shake.
  const float own = Layer(2);
  platform::GameObject* go = fixture::BuildMirror("Player/Bike", "Mirror", Vector3(3.f, 0.5f, 5.35f));
  PlayerManager* mirror = go ? go->GetComponent<PlayerManager>() : nullptr;
  ASSERT_NE(mirror, nullptr);
  mirror->init(false);
  // Emptying the layer first means that any shake started by the mirror's nitro would show up as a
  // weight above 0.
  camera->CameraNitroShakeFinish();
  mirror->NitroProcces(0, 0);
  EXPECT_FLOAT_EQ(Layer(2), 0.f);
  camera->NitroShake();
  // Lets the mirror's nitro run out within the next two frames while this player's shake is on, so
  // a shared finish would wipe the layer.
  mirror->nitroTimer = 0.01f;
  engine->RunFrames(2);
  EXPECT_FALSE(mirror->nitroState);
  EXPECT_FLOAT_EQ(Layer(2), own);
  camera->CameraNitroShakeFinish();
  EXPECT_FLOAT_EQ(Layer(2), 0.f);
  // At 5 s this shake outlasts the 1 s wait below, so the hit layer can reach 0 only through
  // GameOver and not because its timer ran out.
  camera->CameraHitShake(1.f, 5.f);
  engine->RunFrames(1);
  camera->GameOver();
  EXPECT_FALSE(camera->allowUpdate);
  engine->RunFor(1.0);
  EXPECT_FLOAT_EQ(Layer(1), 0.f);
  EXPECT_FLOAT_EQ(Layer(3), 0.1f) << "the speed layer rests at 0.1 until the next run";
  // init lets the camera update again, and one frame takes the speed layer from its rest of 0.1
  // back to 250 / 250 = 1.
  camera->init();
  EXPECT_TRUE(camera->allowUpdate);
  engine->RunFrames(1);
  EXPECT_NEAR(Layer(3), 1.f, 1e-5f);
}

TEST_F(CameraTest, EasingFactorsOfOneOrMoreReachTheTargetInOneFrame) {
  camera->ChangeCamera(Pos::slidingCamera);
  const Vector3 slide = camera->slidingPosOffset;
  bike->slidingstate = true;  // the slide begins (slidingLerpSpeed 7)
  engine->RunFrames(1);
  ExpectNear(camera->currentOffset, slide);
  // lerpSpeed 1: the camera sits at the bike plus the offset.
  ExpectNear(camera->transform()->position(), bike->transform()->position() + camera->currentOffset);
  // Must come before the jump request: while the bike slides, ChangeCamera keeps the old target.
  bike->slidingstate = false;
  camera->ChangeCamera(Pos::jumpingNormal);  // 7 x 0.25 >= 1
  engine->RunFrames(1);
  ExpectNear(camera->currentOffset, camera->jumpPointOffset);
  // The close view eases in (lerpSpeedPos below 1).
  camera->ChangeCamera(Pos::closeCamera);
  engine->RunFrames(1);
  // Measured after one frame, so a value above 0 shows that the close view did not snap. The later
  // check is relative to it: 3 s must remove 99% of whatever distance was left.
  const float remaining = glm::length(camera->currentOffset - camera->closePosOffset);
  EXPECT_GT(remaining, 0.f);
  engine->RunFor(3.0);
  EXPECT_LT(glm::length(camera->currentOffset - camera->closePosOffset), remaining * 0.01f);
}

// A hidden camera stops being the main one at once, without a frame, and showing it brings back
// the same camera object.
TEST_F(CameraTest, ShowsAndHidesTheCameraObject) {
  camera->CameraActive(false);
  EXPECT_EQ(platform::Camera::main(), nullptr);
  camera->CameraActive(true);
  EXPECT_EQ(platform::Camera::main(), camera->mainCamera.get());
}

}  // namespace
}  // namespace game::testing_visuals
