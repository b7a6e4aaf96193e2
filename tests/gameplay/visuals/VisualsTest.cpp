// The bike visuals on the real runtime: the assembly of the selected motorbike, rider and
// weapon from the catalogue, what the bike and its steering receive, rebuilds, first
// person, mirrors, the shadow; and a check of every shipped model, rider animator and
// engine sound against what the code looks up.
#include <fstream>

#include "VisualsFixture.h"
#include "foundation/utility/FindHelper.h"
#include "gameplay/player/VehicleVisualParts.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "support/ParamNames.h"

namespace game::testing_visuals {
namespace {

using platform::GameObject;
using platform::Transform;

// Builds the bike's visuals from the catalogue and checks the model, rider, hands, weapon, trail
// and shadow, and the parts handed to the bike and its steering. Tests choose items with Equip,
// build through OpenTimeTrial or Init, run frames, and read the parts through the accessors here.
// Init(true) builds for a run and Init(false) for show. Replaced objects are gone only after a
// frame, so rebuild tests hold Ref handles and step before checking them. One test walks the whole
// shipped catalogue against the names the code looks up, and the last ones cover the hair, the
// nitro streak and the headlight cone.
class BikeVisualsTest : public VisualsTest {
 protected:
  // This and the next three read the controller's current references. A rebuild replaces the
  // objects, so call them again afterwards instead of keeping the pointers.
  Transform* Model() const { return visuals->VehicleSetting.rootTr.get(); }
  GameObject* Body() const { return visuals->CharacterMainSetting.character.get(); }
  GameObject* Hands() const { return visuals->CharacterMainSetting.characterHand.get(); }
  GameObject* Weapon() const { return visuals->weaponMainSetting.weaponInstance.get(); }
  // Built models carry the name Motor whatever their template is called, so counting that name
  // under the mount shows whether an old model is still there beside the new one.
  int ModelsUnderVisual() const {
    Transform* parent = visuals->VehicleSetting.parentTr.get();
    int n = 0;
    for (int i = 0; i < parent->childCount(); ++i) n += parent->GetChild(i)->name() == "Motor";
    return n;
  }
  // The colour of the first mesh part of the named bone under `root`.
  static platform::Color PartColour(Transform* root, const std::string& bone) {
    Transform* t = FindHelper::FindChild(root, bone);
    auto* r = t ? t->GetComponent<platform::MeshRenderer>() : nullptr;
    // Black is the answer when the bone, its renderer or its mesh parts are missing, so callers
    // need no null checks.
    if (!r || r->meshDescriptor().parts.empty()) return platform::Color::black();
    return r->meshDescriptor().parts[0].color;
  }
  // Makes a throwaway copy of the rider template, reads one bone's colour and destroys the copy at
  // once, so it never stays in the scene beside the rider under test.
  static platform::Color TemplateColour(const std::string& riderTemplate, const std::string& bone) {
    GameObject* go = platform::Resources::Instantiate(riderTemplate);
    platform::Color c = go ? PartColour(go->transform(), bone) : platform::Color::black();
    if (go) platform::Engine::Current()->DestroyImmediate(go);
    return c;
  }
};

TEST_F(BikeVisualsTest, ARunBuildsTheSelectedBikeRiderAndWeaponAndHandsOverTheirParts) {
  // Selected before the run opens, because opening it builds from the catalogue's current
  // selection.
  Equip(3, 1, -1, 0, 2);  // Hardford in blue, the chain
  OpenTimeTrial();
  engine->RunFrames(3);
  ASSERT_NE(Model(), nullptr);
  EXPECT_EQ(Model()->name(), "Motor");
  EXPECT_EQ(Model()->parent(), visuals->VehicleSetting.parentTr.get());
  EXPECT_EQ(Model()->localScale(), Vector3(1.f));
  EXPECT_EQ(ModelsUnderVisual(), 1);
  auto& s = visuals->VehicleSetting;
  // Fatal, since the lines below follow these references.
  ASSERT_TRUE(s.frontTr && s.bodyTr && s.backWheel && s.fpsCameraTransforms);
  EXPECT_EQ(s.exhaustTransforms.size(), 2u);
  EXPECT_EQ(bike->nitroTransforms.size(), 2u) << "the exhausts go to the bike";
  ASSERT_TRUE(bike->frontLight) << "a headlight under the front part";
  EXPECT_EQ(bike->frontLight->parent(), s.frontTr.get());
  EXPECT_EQ(bike->frontLight->localPosition(), Vector3(0.f, 0.f, 1.f));
  // The headlight is created with the model but starts switched off.
  EXPECT_FALSE(bike->frontLight->gameObject()->activeSelf());
  PlayerControllerSmooth* steer = bike->controllerSmooth.get();
  // The steering must hold the wheel of the model just built, the same transform the visuals
  // found.
  EXPECT_EQ(steer->backWheel.get(), s.backWheel.get());
  ASSERT_TRUE(steer->frontWheel);
  EXPECT_EQ(steer->frontWheel->name(), "WheelFront");
  EXPECT_FALSE(steer->FourWheel);

  ASSERT_NE(Body(), nullptr);
  EXPECT_EQ(Body()->name, "Character");
  EXPECT_EQ(Body()->transform()->parent()->name(), "CharacterRoot");
  EXPECT_NEAR(Body()->transform()->localEulerAngles().z, 90.f, 1e-3f);
  EXPECT_TRUE(Body()->activeSelf());
  ASSERT_NE(Hands(), nullptr);
  EXPECT_EQ(Hands()->name, "Character_Hand");
  // The hands are built along with the body but stay hidden outside first person.
  EXPECT_FALSE(Hands()->activeSelf());
  ASSERT_TRUE(visuals->CharacterMainSetting.characterHead);
  EXPECT_EQ(visuals->CharacterMainSetting.characterHead->name(), "Bip Head");

  ASSERT_NE(Weapon(), nullptr);
  EXPECT_EQ(Weapon()->name, "Weapon_Hand");
  EXPECT_EQ(Weapon()->transform()->parent()->name(), "Bip R Hand");
  auto* trail = visuals->weaponMainSetting.trail.get();
  ASSERT_NE(trail, nullptr);
  // The trail exists from the start but draws nothing while no swing is running.
  EXPECT_FALSE(trail->emitting());
  EXPECT_EQ(trail->transform()->localPosition(), Vector3(0.f, 0.f, 0.7f));
  const platform::Color want = db->weaponProfile.Current()->trailColor;
  // The colour comes from the selected weapon's catalogue entry. Red and blue are compared with a
  // small tolerance.
  const platform::Color got = trail->material()->color();
  EXPECT_NEAR(got.r, want.r, 1e-3f);
  EXPECT_NEAR(got.b, want.b, 1e-3f);

  // The animator of the rider selected in the catalogue drives the model and the bike.
  ASSERT_TRUE(visuals->anim);
  EXPECT_EQ(visuals->anim->gameObject(), Model()->gameObject());
  EXPECT_EQ(visuals->anim->runtimeAnimatorController(), db->CharactersProfile.Current()->vehicleAnimator);
  EXPECT_EQ(bike->animator.get(), visuals->anim.get());
  EXPECT_TRUE(visuals->anim->enabled()) << "enabled again after the model was held out of sight";
  EXPECT_TRUE(visuals->VehicleSetting.parentTr->gameObject()->activeSelf());
  // The bike's head look uses the same bone.
  EXPECT_EQ(bike->head.get(), visuals->CharacterMainSetting.characterHead.get());
}

// Rebuilds with another bike and weapon while the first set is live. The old model must leave the
// mount within Init, its objects must be gone a frame later, and the steering must point at the
// new wheels.
TEST_F(BikeVisualsTest, ARebuildDestroysTheOldModelRiderAndWeapon) {
  OpenTimeTrial();
  engine->RunFrames(2);
  // Ref handles, because raw pointers could not be tested once their objects are destroyed.
  platform::Ref<Transform> oldModel(Model());
  platform::Ref<GameObject> oldBody(Body()), oldHands(Hands()), oldWeapon(Weapon());
  platform::Ref<Transform> oldFront(visuals->VehicleSetting.frontTr.get());
  ASSERT_TRUE(oldModel && oldBody && oldWeapon);
  Equip(15, 0, -1, 0, 5);  // the three-wheeler, the axe
  visuals->Init(true);
  // Checked before any frame runs: a search by name under the mount must not find the old model
  // beside the new one.
  EXPECT_EQ(ModelsUnderVisual(), 1) << "the old model leaves at once";
  engine->RunFrames(1);
  EXPECT_FALSE(oldModel);
  EXPECT_FALSE(oldBody);
  EXPECT_FALSE(oldHands);
  EXPECT_FALSE(oldWeapon);
  // The front part belonged to the old model and goes with it, so a reference kept across a
  // rebuild reads as empty.
  EXPECT_FALSE(oldFront);
  ASSERT_NE(Model(), nullptr);
  EXPECT_NE(Body(), nullptr);
  EXPECT_NE(Weapon(), nullptr);
  EXPECT_TRUE(bike->controllerSmooth->FourWheel) << "three wheels under the body: no lean, double yaw";
  // A reference left on the old wheel would be empty by now.
  EXPECT_EQ(bike->controllerSmooth->backWheel.get(), visuals->VehicleSetting.backWheel.get());
}

TEST_F(BikeVisualsTest, WeaponIndexZeroBuildsNoWeaponAndNoTrail) {
  // The -1 values keep the current bike and rider, so only the weapon selection changes.
  Equip(-1, 0, -1, 0, 0);
  OpenTimeTrial();
  engine->RunFrames(1);
  EXPECT_EQ(Weapon(), nullptr);
  EXPECT_FALSE(visuals->weaponMainSetting.trail);
  EXPECT_EQ(FindHelper::FindChild(Model(), "Weapon_Hand"), nullptr);
}

TEST_F(BikeVisualsTest, AModelWithoutFrontOrExhaustsGetsNoHeadlightOrFlames) {
  // Has a body, two wheels and a rider mount, but no front, exhausts or hands mount. The wheel
  // names differ from the usual ones, yet the two under the body still mean ordinary two-wheel
  // steering.
  resDir.Write("VisTest/BareBike.json", R"({"name": "Bare", "children": [
      {"name": "Body", "children": [{"name": "WheelA"}, {"name": "WheelB"}, {"name": "CharacterRoot"}]}]})");
  visuals->VehicleSetting.template_ = {"VisTest/BareBike"};
  // Drops any headlight from an earlier build, so the check below speaks only for this model.
  bike->frontLight.Reset();
  visuals->Init(true);
  engine->RunFrames(1);
  ASSERT_NE(Model(), nullptr);
  EXPECT_FALSE(visuals->VehicleSetting.frontTr);
  EXPECT_FALSE(bike->frontLight);
  EXPECT_TRUE(visuals->VehicleSetting.exhaustTransforms.empty());
  EXPECT_TRUE(bike->nitroTransforms.empty());
  EXPECT_FALSE(bike->controllerSmooth->FourWheel);
  EXPECT_NE(Body(), nullptr) << "the rider still sits on the mount";
  EXPECT_EQ(Hands(), nullptr) << "no hands mount, no hands";
}

// Two switches decide what is seen: FpsMode, and the argument of Init. Only both together show the
// hands and hide the body and weapon.
TEST_F(BikeVisualsTest, FirstPersonShowsTheHandsInGameOnly) {
  OpenTimeTrial();
  Manager::FpsMode = true;
  visuals->Init(true);
  engine->RunFrames(2);
  EXPECT_FALSE(Body()->activeSelf());
  EXPECT_TRUE(Hands()->activeSelf());
  EXPECT_FALSE(Weapon()->activeSelf());
  // During the run the first-person point rides at the rider's head.
  const Vector3 head = visuals->CharacterMainSetting.characterHead->position();
  const Vector3 eye = visuals->VehicleSetting.fpsCameraTransforms->position();
  // The eye point belongs to the bike model and the head to the rider, so they coincide only
  // because the point is moved to the head during the run.
  EXPECT_NEAR(glm::length(head - eye), 0.f, 1e-4f);
  // Switches back to the body directly, without a rebuild and with FpsMode still on.
  visuals->ActivateCharacter(true);
  EXPECT_TRUE(Body()->activeSelf());
  EXPECT_FALSE(Hands()->activeSelf());
  // The garage stage builds for show: the body, never the hands.
  visuals->Init(false);
  engine->RunFrames(1);
  // FpsMode is still true here, so it is the false given to Init that keeps the hands hidden.
  EXPECT_TRUE(Body()->activeSelf());
  EXPECT_FALSE(Hands()->activeSelf());
  // The flag is static and would reach later tests. TearDown resets it too, which covers a test
  // that stops early.
  Manager::FpsMode = false;
}

// The remote rider's ids go through the same catalogue that holds the local player's choice. The
// mirror must show the remote look while the local rider, outfit and registered bike stay as they
// were.
TEST_F(BikeVisualsTest, AMirrorShowsTheRemoteRidersLookAndLeavesTheLocalSelection) {
  // Noted before the mirror is built, for comparison afterwards.
  const int localRider = db->CharactersProfile.Index();
  const int localOutfit = db->CharactersProfile.Current()->typeIndex;
  game::MultiPlayerData remote;
  remote.MotorId = 4;
  // The last rider in the catalogue, whatever its size.
  remote.CharacterId = static_cast<int>(db->CharactersProfile.Items.size()) - 1;
  remote.CharacterColorId = 2;
  remote.WeaponId = 6;
  GameObject* go = ::fixture::BuildMirror("Player/Bike", "Mirror1", Vector3(3.f, 0.5f, 5.35f), remote);
  ASSERT_NE(go, nullptr);
  auto* mirror = go->GetComponent<VehicleVisualSettingController>();
  ASSERT_TRUE(mirror && mirror->isMirror());
  go->GetComponent<game::MultiplayerPlayersController>()->LoadVehicle();
  mirror->Init(true);
  engine->RunFrames(1);
  auto* entry = db->CharactersProfile.GetCustomIndex(remote.CharacterId);
  ASSERT_NE(entry, nullptr);
  // Outfit 2 of the remote rider, matching the CharacterColorId set above.
  const std::string outfitTemplate = "Characters/" + entry->types[2].nameInResource;
  ASSERT_TRUE(mirror->CharacterMainSetting.character);
  const platform::Color want = TemplateColour(outfitTemplate, "Bip Spine");
  // The spine's colour tells which outfit was built: it is compared with a fresh copy of the
  // expected template.
  const platform::Color got = PartColour(mirror->CharacterMainSetting.character->transform(), "Bip Spine");
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  EXPECT_TRUE(mirror->CharacterMainSetting.character->activeSelf());
  EXPECT_EQ(db->CharactersProfile.Index(), localRider);
  EXPECT_EQ(db->CharactersProfile.Current()->typeIndex, localOutfit);
  EXPECT_EQ(entry->typeIndex, 0) << "the remote outfit was only borrowed";
  ASSERT_TRUE(mirror->weaponMainSetting.weaponInstance);
  EXPECT_TRUE(mirror->weaponMainSetting.weaponInstance->activeSelf());
  EXPECT_NE(PlayerManager::Instance(), mirror->playerManager.get()) << "only the local bike registers";
}

// The shadow is one object that moves from model to model. It hangs under the current body, so it
// has to be taken off before that model is destroyed.
TEST_F(BikeVisualsTest, TheShadowRidesOnTheBodyAndOutlivesARebuild) {
  OpenTimeTrial();
  engine->RunFrames(1);
  ASSERT_TRUE(visuals->shadowObject);
  platform::Ref<GameObject> shadow(visuals->shadowObject.get());
  EXPECT_TRUE(shadow->activeSelf());
  EXPECT_EQ(shadow->transform()->parent(), visuals->VehicleSetting.bodyTr.get());
  Equip(1, 2);
  visuals->Init(true);
  engine->RunFrames(1);
  // As a child of the old body it would have been destroyed with it.
  ASSERT_TRUE(shadow) << "parked before the old model went";
  EXPECT_EQ(shadow->transform()->parent(), visuals->VehicleSetting.bodyTr.get());
  // Passing true includes inactive objects, so a second shadow that was merely hidden would be
  // counted too.
  EXPECT_EQ(bike->gameObject()->GetComponentsInChildren<platform::Projector>(true).size(), 1u)
      << "one shadow";
  visuals->DestroyAll();
  engine->RunFrames(1);
  ASSERT_TRUE(shadow);
  EXPECT_FALSE(shadow->activeSelf());
  // With no model left, the shadow waits, switched off, under the visuals' own object until a body
  // exists again.
  EXPECT_EQ(shadow->transform()->parent(), visuals->transform());
  EXPECT_FALSE(visuals->VehicleSetting.rootTr);
}

// Every shipped colour, outfit and weapon has the parts the code looks up, and the rider
// animators answer every parameter the bike sets.
TEST_F(BikeVisualsTest, ShippedContentHasEveryNamedPart) {
  // Counts errors over the whole walk, including those logged by a load that still returns an
  // object.
  platform::LogCapture cap;
  // The part names are read from the live settings, so renaming one there changes what is checked
  // here.
  auto& s = visuals->VehicleSetting;
  for (const auto& item : db->VehiclesProfile.Items) {
    ASSERT_FALSE(item.types.empty()) << item.name;
    for (const auto& t : item.types) {
      GameObject* m = platform::Resources::Instantiate(VehiclesClass::Folder + t.nameInResource);
      ASSERT_NE(m, nullptr) << t.nameInResource;
      Transform* r = m->transform();
      // Searched on every colour of every bike, since each colour is a template of its own and
      // could lack a part by itself.
      for (const std::string& part :
           {s.frontName, s.BodyName, s.wheelBackname, s.wheelFrontname, s.fpsCameraPoint, s.nameExhaust,
            visuals->CharacterMainSetting.rootName, visuals->CharacterMainSetting.handRootName})
        EXPECT_NE(FindHelper::FindChild(r, part), nullptr) << t.nameInResource << " lacks " << part;
      Transform* body = FindHelper::FindChild(r, s.BodyName);
      int wheels = 0;
      // Each comparison adds 0 or 1, and the null test on body skips the loop when the part is
      // missing.
      for (int i = 0; body && i < body->childCount(); ++i)
        wheels += body->GetChild(i)->name().find("Wheel") != std::string::npos;
      // The number of wheels under the body chooses the steering, so an extra or missing one would
      // change how the bike handles.
      EXPECT_EQ(wheels, item.name == "Motor_3Wheel_rod" ? 3 : 2) << t.nameInResource;
      EXPECT_NE(m->GetComponentInChildren<platform::MeshRenderer>(), nullptr);
      // Destroyed at once so that the copies do not pile up while the catalogue is walked.
      platform::Engine::Current()->DestroyImmediate(m);
    }
    EXPECT_NE(platform::AudioClips::Load(item.normalAccAudioClip), nullptr) << item.name;
    EXPECT_NE(platform::AudioClips::Load(item.maxAccAudioClip), nullptr) << item.name;
  }
  for (const auto& item : db->CharactersProfile.Items) {
    auto controller = platform::AnimatorController::Load(item.vehicleAnimator);
    ASSERT_NE(controller, nullptr) << item.name;
    EXPECT_EQ(controller->errorCount(), 0) << item.vehicleAnimator;
    // Each name must be declared by each rider's controller. FindParameter gives a negative index
    // for an unknown one, and names must match exactly.
    for (const char* p : {"Special_Movement",
                          "Idle",
                          "IdleFast",
                          "IdleRand",
                          "TurnLeft",
                          "TurnRight",
                          "Nitro_A",
                          "Nitro_B",
                          "Shield",
                          "Brake",
                          "FastBrake",
                          "Damage",
                          "Shake",
                          "Event",
                          "Simple_jump",
                          "Special_Jump",
                          "Special_Jump_Index",
                          "CheckPoint",
                          "CheckPoint_Index",
                          "EndStop",
                          "EndChapter",
                          "EndPoint_Index",
                          "Success",
                          "Dead_Front",
                          "Dead_Side",
                          "IsDead",
                          "Broken",
                          "SlideLeft",
                          "SlideRight",
                          "Sliding",
                          "Hit",
                          "HitIndex",
                          "HitLeftSide",
                          "INGAMEVICTORY",
                          "INGAMEVICTORYID",
                          "GarageIdle",
                          "Continue"})
      EXPECT_GE(controller->FindParameter(p), 0) << item.vehicleAnimator << " lacks " << p;
    for (const auto& t : item.types) {
      for (const std::string& path : {t.nameInResource, t.nameHandInResource}) {
        GameObject* m = platform::Resources::Instantiate(CharactersClass::Folder + path);
        ASSERT_NE(m, nullptr) << path;
        platform::Engine::Current()->DestroyImmediate(m);
      }
      // Only the full body needs these bones: the head carries the first-person view and the
      // bike's head look, and the right hand holds the weapon. The hands model is only checked for
      // loading.
      GameObject* m = platform::Resources::Instantiate(CharactersClass::Folder + t.nameInResource);
      EXPECT_NE(FindHelper::FindChild(m->transform(), "Bip Head"), nullptr) << t.nameInResource;
      EXPECT_NE(FindHelper::FindChild(m->transform(), "Bip R Hand"), nullptr) << t.nameInResource;
      platform::Engine::Current()->DestroyImmediate(m);
    }
  }
  for (const auto& w : db->weaponProfile.Items) {
    GameObject* m = platform::Resources::Instantiate(w.Item());
    ASSERT_NE(m, nullptr) << w.name;
    EXPECT_NE(m->GetComponentInChildren<platform::MeshRenderer>(), nullptr) << w.name;
    platform::Engine::Current()->DestroyImmediate(m);
  }
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 0);
}

// The swings the bike starts reach states tagged "Hit" for every weapon animation index
// and side, and every death and the continue work on the assembled rider.
TEST_F(BikeVisualsTest, TheRiderAnimatorPlaysTheStatesTheBikeReads) {
  OpenTimeTrial();
  // Switches the bike's own component off as well, so the parameters set below are not mixed with
  // its updates.
  HoldSpeed(0.f);
  engine->RunFrames(3);
  platform::Animator* a = visuals->anim.get();
  ASSERT_NE(a, nullptr);
  // Three indices on two sides make six swings, each finished before the next begins.
  for (int index = 0; index < 3; ++index)
    for (bool left : {false, true}) {
      // Side and index are set before the trigger, so that they hold their new values when the
      // transition picks a state.
      a->SetBool("HitLeftSide", left);
      a->SetInteger("HitIndex", index);
      a->SetTrigger("Hit");
      engine->RunFor(0.1);  // past the blend into the swing
      auto info = a->GetCurrentAnimatorStateInfo(0);
      EXPECT_TRUE(info.IsTag("Hit")) << info.name;
      // Index 1 on the left gives Hit_1_L, on the right Hit_1_R.
      EXPECT_EQ(info.name, "Hit_" + std::to_string(index) + (left ? "_L" : "_R"));
      EXPECT_FALSE(a->GetCurrentAnimatorClipInfo(0).empty()) << "a swing plays a clip (the trail reads it)";
      engine->RunFor(1.2);
      EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsTag("Hit")) << "the swing ends";
    }
  // The swing moves the weapon arm of the rider on this bike.
  Transform* arm = FindHelper::FindChild(Model(), "Bip R UpperArm");
  ASSERT_NE(arm, nullptr);
  // Taken after the last swing has ended, as the pose to measure from.
  const platform::Quaternion rest = arm->localRotation();
  // The index and side keep their last values from the loop, 2 and left.
  a->SetTrigger("Hit");
  engine->RunFor(0.25);
  // Ten degrees is more than an idle sway should reach, so the swing must really turn this arm,
  // not just change state.
  EXPECT_GT(platform::math::Angle(rest, arm->localRotation()), 10.f);
  engine->RunFor(1.5);
  a->SetBool("Dead_Front", true);
  a->SetBool("IsDead", true);
  engine->RunFor(0.2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Dead"));
  // Both death flags are cleared before Continue, so that nothing sends the rider back into the
  // death state.
  a->SetBool("Dead_Front", false);
  a->SetBool("IsDead", false);
  a->SetTrigger("Continue");
  engine->RunFor(0.5);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Idle"));
}

}  // namespace
}  // namespace game::testing_visuals

namespace game::testing_visuals {
namespace {

// One row of the table: the two input angles and the roll expected after one frame, in degrees.
struct HairCase {
  float boneX;    // the hair bone's own pitch
  float parentZ;  // the head's roll
  float expectedZ;
};

// Uses the bike fixture only for its running engine; head and hair are two bare objects.
class HairSwing : public BikeVisualsTest, public ::testing::WithParamInterface<HairCase> {};

TEST_P(HairSwing, FollowsTheHeadsRollWithinItsRange) {
  const HairCase c = GetParam();
  GameObject* head = GameObject::Create("Head");
  GameObject* hair = GameObject::Create("Hair", head->transform());
  hair->AddComponent<HairCtrlFemale>();
  head->transform()->set_localEulerAngles(Vector3(0.f, 0.f, c.parentZ));
  hair->transform()->set_localEulerAngles(Vector3(c.boneX, 0.f, 0.f));
  engine->RunFrames(1);
  float z = hair->transform()->localEulerAngles().z;
  // The same angle may come back as -12 or as 348; this brings it into 0 to 360.
  if (z < 0.f) z += 360.f;
  // 360 and 0 are the same rotation, so an expected 360 can be read back as about 0. A full turn
  // is added for that row only.
  if (c.expectedZ >= 359.99f && z < 1.f) z += 360.f;
  EXPECT_NEAR(z, c.expectedZ, 0.05f);
}

// The result is kept between 310 and 360. A roll of 0 gives 360 + 12 = 372, cut to 360; a roll of
// 150 gives 360 - 78 = 282, raised to 310.
INSTANTIATE_TEST_SUITE_P(Table, HairSwing,
                         ::testing::Values(HairCase{0.f, 0.f, 360.f},    // 360 - (0 - 20) x 0.6, held at 360
                                           HairCase{0.f, 40.f, 348.f},   // 360 - (40 - 20) x 0.6
                                           HairCase{0.f, 200.f, 360.f},  // a roll past 180 counts as none
                                           HairCase{0.f, 150.f, 310.f},  // 282, held at 310
                                           HairCase{75.f, 40.f, 310.f}),
                         testsupport::CaseIndexName());  // pitched away: eased to 0, held at 310

TEST_F(BikeVisualsTest, TheNitroStreakFollowsTheBikeAndEmitsWithItsSpeed) {
  OpenTimeTrial();
  // A fixed speed makes the emission rate below predictable.
  HoldSpeed(180.f);
  json j = json::parse(R"({"name": "NitroFX", "position": [0, 1.5, 3], "components": [
      {"type": "NitroFXController", "nitroParticleSystem": {"$ref": ""}},
      {"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 0}]})");
  GameObject* go = platform::Resources::Build(j, "test", nullptr, nullptr);
  ASSERT_NE(go, nullptr);
  engine->RunFrames(1);
  auto* fx = go->GetComponent<NitroFXController>();
  EXPECT_EQ(NitroFXController::instance.get(), fx);
  EXPECT_NEAR(fx->yOffset, 1.0f, 1e-4f);
  // Moves the bike after the streak's first frame, so the match below shows that it follows and
  // was not just created there.
  bike->SetPlayerPos(2.f, 5.35f);
  engine->RunFrames(1);
  const Vector3 at = bike->transform()->position();
  EXPECT_NEAR(go->transform()->position().x, at.x, 1e-4f);
  EXPECT_NEAR(go->transform()->position().y, at.y + fx->yOffset, 1e-4f);
  EXPECT_NEAR(go->transform()->position().z, 3.f, 1e-4f) << "its own depth";
  fx->SetParticleActive(true);
  // 180 / 120 x 200 = 300 particles a second, set when the streak is switched on.
  EXPECT_FLOAT_EQ(fx->nitroParticleSystem->emissionRate(), 180.f / 120.f * 200.f);
  EXPECT_TRUE(fx->nitroParticleSystem->isPlaying());
  fx->GameOver();
  EXPECT_FALSE(fx->nitroParticleSystem->isPlaying());
}

// The first frame records the cone's parent and local position and hides it. Reset must bring both
// back after the cone was detached and moved.
TEST_F(BikeVisualsTest, TheHeadlightConeKeepsItsPose) {
  GameObject* front = GameObject::Create("Front");
  GameObject* cone = GameObject::Create("Cone", front->transform());
  cone->transform()->set_localPosition(Vector3(0.f, 0.2f, 1.f));
  cone->AddComponent<LightCone_Motors>();
  engine->RunFrames(1);
  EXPECT_FALSE(cone->activeSelf()) << "hidden at the start";
  // True keeps the world position while detaching; the next line then moves the cone, so parent
  // and position are both wrong before Reset.
  cone->transform()->SetParent(nullptr, true);
  cone->transform()->set_localPosition(Vector3(5.f));
  // The cone is still inactive here, so Reset has to work on an object that receives no frames.
  cone->GetComponent<LightCone_Motors>()->Reset();
  EXPECT_EQ(cone->transform()->parent(), front->transform());
  EXPECT_EQ(cone->transform()->localPosition(), Vector3(0.f, 0.2f, 1.f));
}

}  // namespace
}  // namespace game::testing_visuals
