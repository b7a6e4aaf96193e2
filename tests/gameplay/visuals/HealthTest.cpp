// Hit points and destruction on the real runtime: deaths, wrecks, the destruction count
// and combo, effects, hit particles, smoke, the match messages of riders' damage, slow
// motion, and the decisions: one death per object, damage before the first frame.
#include <clocale>
#include <locale>

#include "VisualsFixture.h"
#include "gameplay/player/RampController.h"
#include "gameplay/world/ObstacleProperty.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "support/ParamNames.h"

namespace game::testing_visuals {
namespace {

using platform::GameObject;
using platform::ParticleSystem;

// Places objects with hit points near a bike that is held still, damages them, and reads the
// result from the object, the manager's destruction count, the bike's combo and the HUD bar. Setup
// opens a time trial and then holds the speed at zero, so distances measured from the bike stay as
// placed. Targets hang under the manager's root, where spawned effects are counted too. A frame
// usually runs between making a target and hitting it, so that its first-frame setup is done; one
// test leaves that frame out on purpose.
class HealthTest : public VisualsTest {
 protected:
  void SetUp() override {
    VisualsTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this return the
    // calls below would use null pointers.
    if (HasFatalFailure()) return;
    OpenTimeTrial();
    HoldSpeed(0.f);
    engine->RunFrames(1);
  }
  // Takes x and z from the bike but fixes the height at 0.5. With the bike at z 5, Ahead(8) gives
  // z 13.
  Vector3 Ahead(float dz) const {
    Vector3 p = bike->transform()->position();
    return Vector3(p.x, 0.5f, p.z + dz);
  }
  // Looks at direct children only. rfind with position 0 can match only at the start, so this is a
  // prefix test that accepts the suffix of a spawned copy.
  int CountUnderRoot(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < manager->root->childCount(); ++i)
      if (manager->root->GetChild(i)->name().rfind(name, 0) == 0) ++n;  // "Boom(Clone)"
    return n;
  }
};

struct DestructionCase {
  bool obstacleDestroy;
  float distance;  // ahead of the bike
  // Whether the manager's count rises by one. It depends on the distance alone: yes at 8, no at
  // 20, for a removal and a wreck alike.
  bool counted;
};

class HealthDestruction : public HealthTest, public ::testing::WithParamInterface<DestructionCase> {};

// Two separate outcomes are crossed: the distance decides the manager's count, and obstacleDestroy
// decides between removal with a combo and a wreck that stays.
TEST_P(HealthDestruction, ExplodesOrWrecksAndCountsNearTheBike) {
  const DestructionCase c = GetParam();
  Health* h = Target("Traffic_Sedan_1", Ahead(c.distance), 100.f, c.obstacleDestroy);
  h->obstacleDeadEffect.prefab = {"VisTest/Boom"};
  h->obstacleDestructionEffect.prefab = {"VisTest/Wreck"};
  GameObject* shadow = GameObject::Create("Shadow", h->transform());
  h->shadowRoot.Reset(shadow);
  GameObject* zone = GameObject::Create("DeadZone", h->transform());
  zone->AddComponent<DeadCollider>();
  GameObject* rampZone = GameObject::Create("RampZone", h->transform());
  RampController* ramp = rampZone->AddComponent<RampController>();
  engine->RunFrames(1);
  // The Ref turns false once the object is destroyed, so it can be tested after the hit, when the
  // raw pointers may no longer be used.
  platform::Ref<GameObject> car(h->gameObject());
  const int destroyedBefore = manager->destroyedItem;
  const int comboBefore = bike->timer.counterDestroy;

  // Exactly the full 100, so hit points land on 0 and that must already be a death.
  h->Damage(100.f, false);
  engine->RunFrames(1);

  EXPECT_EQ(manager->destroyedItem - destroyedBefore, c.counted ? 1 : 0);
  if (c.obstacleDestroy) {
    EXPECT_FALSE(car) << "a full destruction removes the object";
    EXPECT_EQ(CountUnderRoot("Boom"), 1);
    EXPECT_EQ(bike->timer.counterDestroy, comboBefore + 1);
    (void)ramp;
  } else {
    // Fatal because the shadow, zone and ramp are children of the car; had it been removed, the
    // lines below would read destroyed objects.
    ASSERT_TRUE(car) << "a wreck stays";
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_FALSE(zone->activeSelf()) << "its lethal zone goes quiet";
    EXPECT_FALSE(ramp->enabled()) << "a wreck launches nobody";
    // Counted by the name inside the template, WreckFX, not by its path VisTest/Wreck.
    EXPECT_EQ(CountUnderRoot("WreckFX"), 1);
    EXPECT_EQ(bike->timer.counterDestroy, comboBefore) << "only a full destruction is a combo";
  }
  // Effects live 2 s.
  engine->RunFor(2.1);
  EXPECT_EQ(CountUnderRoot("Boom") + CountUnderRoot("WreckFX"), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HealthDestruction,
                         ::testing::Values(DestructionCase{true, 8.f, true},
                                           DestructionCase{true, 20.f, false},
                                           DestructionCase{false, 8.f, true},
                                           DestructionCase{false, 20.f, false}),
                         testsupport::CaseIndexName());

// Follows 100 hit points through two hits of 60: 40 is alive, -20 is dead. Whatever comes after
// must leave the count, the hit points and the bar alone.
TEST_F(HealthTest, DeathRunsOnceSoASecondHitOnAWreckCountsNothing) {
  Health* h = Target("Traffic_Taxi_1", Ahead(6.f), 100.f, false);
  engine->RunFrames(1);
  const int before = manager->destroyedItem;
  h->Damage(60.f, false);
  EXPECT_FALSE(h->dead());
  h->Damage(60.f, false);
  EXPECT_TRUE(h->dead());
  EXPECT_TRUE(h->deathHandled());
  EXPECT_EQ(manager->destroyedItem, before + 1);
  // Cleared after the fatal hit, so a bar seen later could only come from a hit on the wreck.
  ASSERT_NE(ClearHealthBar(), nullptr);
  // The bike keeps hitting the wreck and the car's lethal zone keeps touching it.
  h->Damage(60.f, true);
  h->Dead();
  h->Dead();
  EXPECT_EQ(manager->destroyedItem, before + 1);
  // A third hit that still took effect would have left -80.
  EXPECT_FLOAT_EQ(h->health, -20.f);
  EXPECT_FALSE(HealthBarShownFor(h)) << "a wreck shows no health bar";
  EXPECT_FALSE(manager->SlowMotionRunning());
}

TEST_F(HealthTest, ALethalZoneWreckIsTheDeathToo) {
  Health* h = Target("Truck_Box_1", Ahead(6.f), 100.f, false);
  engine->RunFrames(1);
  const int before = manager->destroyedItem;
  h->Dead();  // a car's lethal zone touched another car
  EXPECT_EQ(manager->destroyedItem, before + 1);
  h->Damage(100.f, false);  // and then the bike hits the wreck
  EXPECT_EQ(manager->destroyedItem, before + 1);
  // Dead() takes no hit points, and the later hit is ignored because the death is already handled;
  // otherwise this would be 0.
  EXPECT_FLOAT_EQ(h->health, 100.f);
}

// With no frame between Target and Damage, the full health must be recorded by the hit itself,
// before it subtracts: 100 - 30 leaves 70, a share of 0.7.
TEST_F(HealthTest, DamageBeforeTheFirstFrameTakesFullHealth) {
  Health* h = Target("Traffic_Van_1", Ahead(6.f), 100.f);
  HUDPage::HealthBar* bar = ClearHealthBar();
  ASSERT_NE(bar, nullptr);
  h->Damage(30.f, false);  // in the frame it was made, before its first frame
  ASSERT_TRUE(HealthBarShownFor(h));
  ASSERT_NE(bar->slider.get(), nullptr);
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.7f) << "the bar is the share of the full health";
  EXPECT_FLOAT_EQ(bar->hideTimer, 2.f) << "for 2 s";
  EXPECT_FLOAT_EQ(h->initDefaultHealth, 100.f);
  EXPECT_FLOAT_EQ(h->healthRemainPercent(), 0.7f);
  EXPECT_FLOAT_EQ(h->healthLostPercent(), 0.3f);
  engine->RunFrames(2);
  // Taking the full health again from the current 70 would make the damaged object read as 100%
  // healthy.
  EXPECT_FLOAT_EQ(h->initDefaultHealth, 100.f) << "its first frame keeps the full health";
}

// The amount is cut to a whole number and then multiplied by ten: 2.7 becomes 2 and gives 20,
// while 0.5 becomes 0 and gives nothing.
TEST_F(HealthTest, HitParticlesEmitTenPerWholeHitPoint) {
  Health* h = Target("Obstacle_Barrel_1", Ahead(6.f), 100.f);
  h->damageParticle.prefab = {"VisTest/HitFX"};
  engine->RunFrames(1);
  ParticleSystem* fx = h->damageParticleSystem();
  ASSERT_NE(fx, nullptr);
  EXPECT_FALSE(fx->gameObject()->activeSelf()) << "made inactive at the first frame";
  EXPECT_FLOAT_EQ(fx->transform()->localPosition().y, 1.f);
  // The template's root and its Sparks child each hold a particle system. Each one emits the full
  // number; it is not shared between them.
  ASSERT_EQ(h->damageParticles.size(), 2u);
  h->Damage(2.7f, false);
  EXPECT_TRUE(fx->gameObject()->activeSelf());
  for (auto& ps : h->damageParticles) EXPECT_EQ(ps->particleCount(), 20);
  h->Damage(0.5f, false);  // int(0.5) x 10 = none
  for (auto& ps : h->damageParticles) EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(HealthTest, SmokeThickensAsHitPointsFall) {
  Health* h = Target("Traffic_Sedan_2", Ahead(6.f), 100.f);
  h->smokeParticle.prefab = {"VisTest/Smoke"};
  engine->RunFrames(1);
  ParticleSystem* smoke = h->smoke();
  ASSERT_NE(smoke, nullptr);
  // Target adds a Body child before the Health component, so that is the first child here.
  EXPECT_EQ(smoke->transform()->parent(), h->transform()->GetChild(0)) << "under the object's first child";
  EXPECT_EQ(smoke->transform()->localPosition(), Vector3(0.f, 1.f, -1.f));
  EXPECT_FLOAT_EQ(h->smokeEmission, 30.f) << "the authored rate is remembered";
  EXPECT_FLOAT_EQ(smoke->emissionRate(), 0.f);
  h->Damage(50.f, false);
  // The rate changes on a periodic frame, not inside Damage. Any 27 frames in a row hold one
  // multiple of 27, wherever the count stands.
  engine->RunFrames(27);  // a 27th frame passes
  EXPECT_FLOAT_EQ(smoke->emissionRate(), 20.f);
  h->Damage(25.f, false);
  engine->RunFrames(27);
  EXPECT_FLOAT_EQ(smoke->emissionRate(), 30.f);
}

TEST_F(HealthTest, ARidersDamageTravelsAsInvariantShortestText) {
  Health* h = Target("RiderBike", Ahead(0.f), 100.f);
  h->controller.Reset(bike);  // the local rider's
  engine->RunFrames(1);
  // A comma-decimal locale must not change the text on the wire.
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The new locale owns the facet and deletes it, so the bare new needs no matching delete. The
  // previous global locale is kept for restoring.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  // The C library's locale is separate from the C++ one. If this name is not installed the call
  // changes nothing, and the C++ facet still does its part.
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // where installed
  h->Damage(25.f, false);
  const std::string texts[] = {Health::AmountText(25.f), Health::AmountText(2.7f), Health::AmountText(0.1f)};
  // Both locales belong to the whole process, so they are put back before the checks and before
  // other tests format numbers.
  std::setlocale(LC_ALL, "C");
  std::locale::global(before);
  // What goes on the wire (the multiplayer tests read it at the match server).
  EXPECT_FLOAT_EQ(h->health, 75.f);
  EXPECT_EQ(texts[0], "25");
  // The float nearest 2.7 is about 2.70000005; the shortest text that reads back as the same float
  // is 2.7.
  EXPECT_EQ(texts[1], "2.7");
  EXPECT_EQ(texts[2], "0.1");
  EXPECT_EQ(Health::AmountText(1e-7f), "1e-07");
}

TEST_F(HealthTest, ARemoteRidersHitPointsChangeOnlyFromTheServer) {
  GameObject* mirrorGo = ::fixture::BuildMirror("Player/Bike", "Mirror1", Vector3(3.f, 0.5f, 5.35f));
  ASSERT_NE(mirrorGo, nullptr);
  PlayerManager* mirror = mirrorGo->GetComponent<PlayerManager>();
  ASSERT_TRUE(mirror && mirror->isMirror());
  Health* h = Target("MirrorHealth", Ahead(0.f), 100.f);
  h->controller.Reset(mirror);
  engine->RunFrames(1);
  ASSERT_NE(ClearHealthBar(), nullptr);
  h->Damage(40.f, false);  // the local bike's hit
  EXPECT_FLOAT_EQ(h->health, 100.f);
  EXPECT_TRUE(HealthBarShownFor(h)) << "only the health bar shows it";
  // The third argument marks a hit from the server. Only this one of the two equal hits counts, so
  // 60 remain, not 20.
  h->Damage(40.f, false, true);  // relayed by the server
  EXPECT_FLOAT_EQ(h->health, 60.f);
}

TEST_F(HealthTest, DestructionSlowMotionNeedsTheRightDepthAndADraw) {
  // A slow motion that starts spends the bike's cool-down; each one is ended at once so
  // the next destruction may start its own.
  int slows = 0;
  auto destroyAt = [&](float z) {
    bike->timer.lastSlowTime = -1000.f;  // the bike's cool-down is free each time
    Health* h = Target("Obstacle_Cone", Vector3(0.f, 0.5f, z), 10.f);
    h->Damage(10.f, false);
    if (manager->SlowMotionRunning()) {
      ++slows;
      EXPECT_NE(bike->timer.lastSlowTime, -1000.f);
      manager->StopAllCoroutines();
    }
  };
  // With a one in five chance, 200 misses in a row would be all but impossible, so zero shows that
  // the depth rules it out.
  for (int i = 0; i < 200; ++i) destroyAt(30.f);
  EXPECT_EQ(slows, 0) << "never at z 30";
  for (int i = 0; i < 400; ++i) destroyAt(10.f);
  // One in five; 80 expected, 5 standard deviations either side.
  EXPECT_GT(slows, 40);
  EXPECT_LT(slows, 120);
}

// Passing true skips the depth rule and the draw: the first death at z 40 starts slow motion at
// once, and only the bike's cool-down can refuse it.
TEST_F(HealthTest, ADeathWithSlowMotionAllowedAsksTheBike) {
  bike->timer.lastSlowTime = -1000.f;
  Health* h = Target("Obstacle_Cone", Vector3(0.f, 0.5f, 40.f), 10.f);
  h->Damage(10.f, true);
  ASSERT_TRUE(manager->SlowMotionRunning());
  // Ended here so the last check sees a refused start, not the first slow motion still running.
  manager->StopAllCoroutines();
  const float spent = bike->timer.lastSlowTime;
  EXPECT_NE(spent, -1000.f);
  Health* h2 = Target("Obstacle_Cone", Vector3(0.f, 0.5f, 40.f), 10.f);
  h2->Damage(10.f, true);  // the bike's cool-down holds it back
  EXPECT_FALSE(manager->SlowMotionRunning());
  EXPECT_EQ(bike->timer.lastSlowTime, spent);
}

TEST_F(HealthTest, TemplatesNameTypesAndTakeChildrenOrTemplatesForEffects) {
  json j = json::parse(R"({"name": "Obstacle_Test", "components": [
      {"type": "Health", "healthType": "Obstacle", "health": 40, "destrouAudioFX": "explosionHeavy",
       "obstacleDestroy": false, "damageParticle": {"$ref": "Sparks"},
       "obstacleDeadEffect": {"$res": "VisTest/Boom"}, "obstacleDestructionEffect": {"$ref": "Wrecked"}}],
    "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": false,
                                                     "emissionRate": 0, "maxParticles": 100}]},
                 {"name": "Wrecked", "active": false}]})");
  // Starts before the build, so errors logged while parsing or copying are counted as well.
  platform::LogCapture cap;
  GameObject* go = platform::Resources::Build(j, "test", manager->root.get(), nullptr);
  ASSERT_NE(go, nullptr);
  // A copy keeps every field as it was authored.
  GameObject* copy = platform::Instantiate(go, manager->root.get());
  EXPECT_EQ(cap.Count(platform::LogLevel::Error), 0);
  for (GameObject* g : {go, copy}) {
    Health* h = g->GetComponent<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->type, Health::Type::Obstacle);
    EXPECT_EQ(h->destrouAudioFX, Health::DestroySFX::explosionHeavy);
    EXPECT_EQ(h->obstacleDeadEffect.prefab.path, "VisTest/Boom");
    ASSERT_TRUE(h->damageParticle.child);
    // In the copy the reference must lead to the copy's own child, not back to the original's.
    EXPECT_EQ(h->damageParticle.child->gameObject()->parentObject(), g);
    ASSERT_TRUE(h->obstacleDestructionEffect.child);
    g->transform()->set_position(Ahead(5.f));
  }
  engine->RunFrames(1);
  Health* h = go->GetComponent<Health>();
  h->Damage(3.f, false);
  EXPECT_EQ(h->damageParticle.child->particleCount(), 30);
  // 40 - 3 - 40 = -3, a death. With obstacleDestroy false it plays the destruction effect and
  // spawns no Boom.
  h->Damage(40.f, false);
  EXPECT_TRUE(h->obstacleDestructionEffect.child->activeSelf()) << "a child effect is switched on in place";
  EXPECT_EQ(CountUnderRoot("Boom"), 0);
}

}  // namespace
}  // namespace game::testing_visuals
