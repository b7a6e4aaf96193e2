// The components that keep scenery in step with the bent world: offset keepers on their
// update schedule, the sky scroller, billboards and props.
#include <cmath>

#include "EffectsFixture.h"
#include "gameplay/world/BentWorldOffsetController.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/WorldEffects.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace game::testing_effects {
namespace {

using platform::Vector3;

// UpdateKind is called as a plain function of distance and frame number, so the table needs no
// scene. The rows sit on the edges of the bands: at exactly 100 ahead frame 7 still gives a full
// update while frame 8 gives none, and -0.5 gives none where 0 gives a full one.
TEST(OffsetKeeperSchedule, UpdatesThinOutWithDistance) {
  // kind: 0 none, 1 position only, 2 position and turn.
  const struct {
    float z;
    int frame, kind;
  } cases[] = {
      {-0.5f, 1, 0},  {0.f, 2, 2},    {50.f, 7, 2},    {100.f, 7, 2},
      {100.f, 8, 0},  {160.f, 13, 2}, {160.f, 24, 0},  {220.f, 7, 1},
      {220.f, 12, 2}, {220.f, 30, 0}, {220.f, 60, 0},  {260.f, 7, 1},
      {260.f, 12, 2}, {260.f, 30, 1}, {260.f, 228, 2}, {260.f, 19 * 12 * 5, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BentWorldOffsetController::UpdateKind(c.z, c.frame), c.kind)
        << "z " << c.z << " frame " << c.frame;
  // 220 ahead: moved on 5 frames of 6, turned on the sixth unless a multiple of 15.
  int moved = 0, turned = 0;
  // Sixty frames hold ten multiples of 6. Two of them, 30 and 60, are also multiples of 15 and
  // give no update at all, which leaves 8 turns. The other 50 frames move the proxy without
  // turning it.
  for (int f = 1; f <= 60; ++f) {
    const int kind = BentWorldOffsetController::UpdateKind(220.f, f);
    // Each comparison adds 0 or 1, and a frame of kind 0 adds to neither sum, so the totals come
    // to 58 of 60.
    moved += kind == 1;
    turned += kind == 2;
  }
  EXPECT_EQ(moved, 50);
  EXPECT_EQ(turned, 8);
}

class WorldEffectsTest : public EffectsTest {
 protected:
  // A roadside object at z with its proxy child, woken after the bend is set.
  BentWorldOffsetController* Keeper(float z) {
    platform::GameObject* go = platform::GameObject::Create("Lamp");
    go->transform()->set_position(Vector3(6.f, 0.f, z));
    // The child is made before the component is added, so it is already there when the keeper
    // looks for its proxy. The keeper test checks that virtualPosition is this very object.
    platform::GameObject::Create("Proxy", go->transform());
    return go->AddComponent<BentWorldOffsetController>();
  }
};

TEST_F(WorldEffectsTest, AKeeperPutsItsProxyOnTheBentRoadAndTurnsIt) {
  OpenTimeTrial(0, 0.f);  // a run starts straight
  platform::WorldBendController* bend = Bend();
  ASSERT_NE(bend, nullptr);
  // The bend is set after the run is opened because opening resets it, and before the keepers are
  // made. Both values are non-zero and differ in sign, so a mixed-up axis or a lost minus shows in
  // the angles.
  bend->set_verticalBend(0.4f);
  bend->set_horizontalBend(-0.6f);
  BentWorldOffsetController* near = Keeper(40.f);
  BentWorldOffsetController* behind = Keeper(-5.f);
  ASSERT_TRUE(near->virtualPosition);
  EXPECT_EQ(near->virtualPosition->gameObject()->name, "Proxy");
  // Taken before the frame runs, so that the later comparison can be exact: the proxy behind must
  // not shift even slightly.
  const Vector3 behindProxy = behind->virtualPosition->position();
  engine->RunFrames(1);

  const Vector3 at = near->transform()->position();
  // BendPoint serves as the reference for x and y, and the check that bent.y differs from at.y
  // keeps the comparison from passing on a flat road.
  const Vector3 bent = bend->BendPoint(at);
  EXPECT_NEAR(near->virtualPosition->position().x, bent.x, 1e-3f);
  EXPECT_NEAR(near->virtualPosition->position().y, bent.y, 1e-3f);
  EXPECT_NE(bent.y, at.y) << "40 ahead lies past the pivot and bias";
  const float d = platform::math::Distance(at, near->pivotPoint);
  const Vector3 e = near->virtualPosition->eulerAngles();
  // Euler angles read back in 0 to 360, while the formulas below give signed values. A pitch of
  // -1.2 comes back as 358.8 and is turned into -1.2 again here.
  auto wrap = [](float a) { return a > 180.f ? a - 360.f : a; };
  // Pitch grows with the distance to the pivot less biasX, while the yaw below uses the whole
  // distance. With d - biasX at 30, the pitch is 0.4 x 30 / -10 = -1.2 degrees; with d at 40, the
  // yaw is 40 / -10 x -0.6 = 2.4.
  EXPECT_NEAR(wrap(e.x), 0.4f * (d - near->biasX) / -10.f, 1e-2f);
  EXPECT_NEAR(wrap(e.y), d / -10.f * -0.6f, 1e-2f);
  EXPECT_EQ(behind->virtualPosition->position(), behindProxy) << "behind the bike nothing moves";

  // A touched one-shot trigger switches its keeper off; a thrown car loses its keepers.
  BentWorldOffsetController::DisableOn(near->gameObject());
  EXPECT_FALSE(near->enabled());
  // The object is fetched first because `behind` is the keeper about to be destroyed and must not
  // be used afterwards. The frame that follows lets a deferred destroy take effect before the
  // lookup.
  platform::GameObject* thrown = behind->gameObject();
  BentWorldOffsetController::DestroyIn(thrown);
  engine->RunFrames(1);
  EXPECT_EQ(thrown->GetComponent<BentWorldOffsetController>(), nullptr);
}

TEST_F(WorldEffectsTest, TheSkyDriftsWithTurnsAndShiftsWithHills) {
  OpenTimeTrial(0, 0.f);
  platform::Renderer* dome = RoadLocationManager::Instance()->sky.get();
  ASSERT_NE(dome, nullptr);
  auto* sky = dome->gameObject()->GetComponent<Sky_Curve_UVoffset>();
  ASSERT_NE(sky, nullptr);
  ASSERT_NE(sky->mat, nullptr) << "the location selector initialises the scroller";
  EXPECT_TRUE(sky->CurveWorld);
  EXPECT_EQ(sky->mat, dome->material()) << "the dome draws what the scroller writes";

  platform::WorldBendController* bend = Bend();
  bend->set_verticalBend(0.3f);
  bend->set_horizontalBend(0.5f);  // beyond the 0.1 a frame time the drift takes
  const float x0 = sky->OffsetCurve.x;
  engine->RunFrames(60);
  // Sixty frames make one second, so the capped drift is 0.1. Without the cap it would be 0.5.
  EXPECT_NEAR(sky->OffsetCurve.x - x0, 0.1f * 1.f, 1e-3f);
  // The vertical part is copied from the bend as it stands rather than summed over time, hence the
  // exact comparison after 60 frames.
  EXPECT_FLOAT_EQ(sky->OffsetCurve.y, 0.3f);
  const platform::Vector4 scroll = sky->mat->GetVector(platform::WorldBendController::kSkyScrollProperty);
  EXPECT_FLOAT_EQ(scroll.x, sky->OffsetCurve.x);
  EXPECT_FLOAT_EQ(scroll.y, 0.3f);

  // This bend lies inside the cap and points the other way, so it passes through unchanged: -0.05
  // a second for one second.
  bend->set_horizontalBend(-0.05f);
  const float x1 = sky->OffsetCurve.x;
  engine->RunFrames(60);
  EXPECT_NEAR(sky->OffsetCurve.x - x1, -0.05f, 1e-3f);

  // A material without the scroll vector scrolls its main texture instead.
  dome->set_sharedMaterial(std::make_shared<platform::Material>("Unlit/Texture"));
  // init has to run again after the material is swapped, since it decides between the scroll
  // vector and the texture offset and sets CurveWorld to match.
  sky->init();
  EXPECT_FALSE(sky->CurveWorld);
  engine->RunFrames(1);
  EXPECT_EQ(sky->mat->mainTextureOffset(), sky->OffsetCurve);
}

TEST_F(WorldEffectsTest, BillboardsFaceTheCameraUntilTurnedAway) {
  platform::GameObject* go = platform::GameObject::Create("Sign");
  go->transform()->set_position(Vector3(8.f, 0.f, 60.f));
  auto* board = go->AddComponent<Billboard>();
  board->interval = -20;  // authored nonsense: turns every frame rather than never
  platform::GameObject* far = platform::GameObject::Create("FarSign");
  far->transform()->set_position(Vector3(8.f, 0.f, 260.f));
  far->AddComponent<Billboard>();
  engine->RunFrames(2);
  // board->tr is the transform the board turns towards, so this vector runs from the sign to the
  // camera.
  const Vector3 toCam = board->tr->position() - go->transform()->position();
  const Vector3 fwd = go->transform()->forward();
  // Both vectors have unit length, so the product is the cosine of the angle between them; 0.99
  // allows about 8 degrees.
  EXPECT_GT(glm::dot(glm::normalize(toCam), fwd), 0.99f) << "faces the camera";
  EXPECT_EQ(far->transform()->localEulerAngles(), Vector3(0.f)) << "beyond 200 it rests";

  go->transform()->set_localEulerAngles(Vector3(0.f, 90.f, 0.f));
  // With the interval above, a board that still faced the camera would be turned in every frame,
  // so three frames are enough to undo the 90 degrees if the turn away were ignored.
  engine->RunFrames(3);
  EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.f, 1e-3f) << "turned away, it stays";
}

TEST_F(WorldEffectsTest, PropsSwingPulseAndGrowInAsTheyApproach) {
  platform::GameObject* parent = platform::GameObject::Create("PropRoot");
  // The height of 8 keeps the prop clear of the low-ground freeze, which the second half brings on
  // at 4. At 99 ahead the parent's grow-in scale is 1 - 99 / 200 = 0.505.
  parent->transform()->set_position(Vector3(0.f, 8.f, 99.f));
  platform::GameObject* prop = platform::GameObject::Create("Prop", parent->transform());
  auto* anim = prop->AddComponent<Random_Transform>();
  anim->rotate = true;
  anim->MaxYangle = 30;
  anim->MaxXangle = anim->MaxZangle = 0;
  // With the offsets at zero the swing follows sin(t) directly, so the expected yaw can be worked
  // out from the clock alone.
  anim->Xoffset = anim->Yoffset = anim->Zoffset = 0;
  anim->maxDistanceFade = 199;
  anim->skipOnStop = true;
  engine->RunFrames(2);
  // Read after the last frame and before any other, so it is the same time the prop's update used.
  const float t = platform::Time::time();
  EXPECT_NEAR(prop->transform()->localScale().x, 1.f + 0.1f * std::sin(t), 1e-3f);
  EXPECT_NEAR(parent->transform()->localScale().x, 1.f - 99.f / 200.f, 1e-4f);
  const float yaw = prop->transform()->localEulerAngles().y;
  const float expect = std::sin(t) * 30.f;
  EXPECT_NEAR(yaw > 180.f ? yaw - 360.f : yaw, expect, 1e-2f);

  // Low on the ground with skipOnStop, and behind the bike, it freezes.
  parent->transform()->set_position(Vector3(0.f, 4.f, 50.f));
  // Taken after the move but before any frame. A pulse that went on would change the scale within
  // five frames, since it follows the clock.
  const Vector3 frozen = prop->transform()->localScale();
  engine->RunFrames(5);
  EXPECT_EQ(prop->transform()->localScale(), frozen);
}

TEST_F(WorldEffectsTest, TheShippedPiecesCarryLampsSignsAndTurbinesThatWork) {
  OpenTimeTrial(0, 0.f);
  platform::GameObject* city = platform::Resources::Instantiate("Roads/City/Pieces/City_Straight", Root());
  platform::GameObject* desert =
      platform::Resources::Instantiate("Roads/Desert/Pieces/Desert_Straight", Root());
  ASSERT_TRUE(city && desert);
  city->transform()->set_position(Vector3(0.f, 0.f, 60.f));
  desert->transform()->set_position(Vector3(0.f, 0.f, 120.f));

  const auto keepers = city->GetComponentsInChildren<BentWorldOffsetController>(true);
  EXPECT_EQ(keepers.size(), 4u);  // two lamps a side
  // No frame has run yet, so this also shows that the keepers find their proxies while the piece
  // is being instantiated.
  for (BentWorldOffsetController* k : keepers) EXPECT_TRUE(k->virtualPosition) << k->gameObject()->name;
  EXPECT_EQ(city->GetComponentsInChildren<Billboard>(true).size(), 1u);

  const auto rotors = desert->GetComponentsInChildren<Random_Transform>(true);
  ASSERT_EQ(rotors.size(), 1u);
  engine->RunFrames(2);
  const float before = rotors[0]->transform()->localEulerAngles().z;
  engine->RunFrames(30);
  // The raw difference needs no wrapping for this check: a turn from 359 to 5 reads as 354 and
  // still passes.
  EXPECT_GT(std::fabs(rotors[0]->transform()->localEulerAngles().z - before), 1.f) << "the rotor turns";
}

}  // namespace
}  // namespace game::testing_effects
