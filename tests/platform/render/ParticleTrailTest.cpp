// Particle systems and trails, simulated on the engine's fixed clock.
#include "RenderFixture.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace rendertest {

// Builds particle systems from JSON and a trail from a component, advances the engine by frames or
// seconds, and checks how many particles or points exist and where. Systems come from a helper
// that wraps the component's JSON in an object and hands back its particle system, or null when
// the build fails. Many expected counts are rate times elapsed time, with a tolerance because time
// moves in whole frames.
class ParticleTest : public NullRenderTest {
 protected:
  ParticleSystem* Make(const std::string& json) {
    auto j = json::parse(R"({"name": "FX", "components": [)" + json + "]}");
    GameObject* go = Resources::Build(j, "test", nullptr, nullptr);
    return go ? go->GetComponent<ParticleSystem>() : nullptr;
  }
};

TEST_F(ParticleTest, RateBurstsAndDelayEmitOnTheClock) {
  // A lifetime of 100 s outlasts the test, so no particle dies and the count equals all that were
  // emitted.
  ParticleSystem* p = Make(R"({"type": "ParticleSystem", "emissionRate": 30, "startLifetime": 100,
      "startDelay": 0.5, "duration": 2, "loop": true, "bursts": [{"time": 1, "count": 7}]})");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isPlaying()) << "plays on awake";
  engine->RunFor(0.5);
  EXPECT_EQ(p->particleCount(), 0) << "nothing before the delay";
  engine->RunFor(0.5);
  EXPECT_NEAR(p->particleCount(), 15, 1);
  // Running 0.6 s instead of 0.5 puts the check at 1.1 s after the delay, clear of the burst at 1
  // s: 30 * 1.1 = 33, plus 7.
  engine->RunFor(0.6);
  EXPECT_NEAR(p->particleCount(), 15 + 18 + 7, 1) << "the burst fired at 1 s into the cycle";
  engine->RunFor(2.0);
  // Now 3.1 s after the delay. The 2 s cycle has wrapped, so the second burst fell at 3 s: 93 by
  // rate plus two bursts of 7 make 107.
  EXPECT_NEAR(p->particleCount(), 40 + 60 + 7, 2) << "the next cycle fires the burst again";
}

TEST_F(ParticleTest, NonLoopingSystemStopsOnceItsLastParticleDies) {
  ParticleSystem* p = Make(R"({"type": "ParticleSystem", "emissionRate": 0, "startLifetime": 0.5,
      "duration": 1, "loop": false, "bursts": [{"time": 0, "count": 5}]})");
  ASSERT_NE(p, nullptr);
  engine->RunFrames(1);
  EXPECT_EQ(p->particleCount(), 5);
  // Past the 0.5 s lifetime but short of the 1 s duration: running out of particles does not stop
  // a system by itself.
  engine->RunFor(0.6);
  EXPECT_EQ(p->particleCount(), 0);
  EXPECT_TRUE(p->isPlaying()) << "its duration has not passed yet";
  engine->RunFor(0.5);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->isStopped());
  p->Play();
  engine->RunFrames(1);
  EXPECT_EQ(p->particleCount(), 5) << "Play starts it over, burst included";
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutClearAndEmitWork) {
  ParticleSystem* p = Make(R"({"type": "ParticleSystem", "emissionRate": 100, "startLifetime": 1})");
  engine->RunFor(0.5);
  int n = p->particleCount();
  // About 50 are expected from 100 a second over 0.5 s, and none has reached its 1 s lifetime yet.
  EXPECT_GT(n, 40);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  engine->RunFor(0.2);
  EXPECT_GT(p->particleCount(), 0);
  EXPECT_LE(p->particleCount(), n) << "no new particles after Stop";
  // This makes 1.2 s since Stop, longer than the lifetime, so even the youngest particle is gone.
  engine->RunFor(1.0);
  EXPECT_EQ(p->particleCount(), 0);
  p->Emit(3);
  EXPECT_EQ(p->particleCount(), 3) << "Emit works on a stopped system";
  p->Clear();
  EXPECT_EQ(p->particleCount(), 0);
  p->set_maxParticles(10);
  p->Emit(50);
  // Emit is capped by the maximum: of the 50 asked for, 10 are kept and the rest dropped.
  EXPECT_EQ(p->particleCount(), 10);
  p->GetComponent<ParticleSystem>()->gameObject()->SetActive(false);
  EXPECT_EQ(p->particleCount(), 0) << "an inactive system holds no particles";
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
  // With zero speed and zero radius a particle is born exactly at the emitter and stays there, so
  // any offset comes from moving the emitter.
  ParticleSystem* local = Make(R"({"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0,
      "startLifetime": 10, "shapeRadius": 0, "simulationSpace": "Local"})");
  ParticleSystem* world = Make(R"({"type": "ParticleSystem", "playOnAwake": false, "startSpeed": 0,
      "startLifetime": 10, "shapeRadius": 0, "simulationSpace": "World"})");
  // Emitted before the move: the local particle is carried along to x = 5, the world one stays at
  // 0.
  local->Emit(1);
  world->Emit(1);
  local->transform()->set_position({5, 0, 0});
  world->transform()->set_position({5, 0, 0});
  MakeCamera({0, 0, -20});
  engine->RunFrames(1);
  auto boundsX = [](ParticleSystem* p) { return p->bounds().center().x; };
  EXPECT_NEAR(boundsX(local), 5.f, 1e-4f);
  EXPECT_NEAR(boundsX(world), 0.f, 1e-4f);
  EXPECT_EQ(null->records().size(), 2u);
  for (auto& r : null->records()) EXPECT_EQ(r.kind, DrawKind::Particles);
}

TEST_F(ParticleTest, SameSeedGivesTheSameParticles) {
  auto make = [&] {
    return Make(R"({"type": "ParticleSystem", "emissionRate": 50, "startSpeed": 3, "shapeAngle": 40,
        "randomSeed": 42})");
  };
  ParticleSystem* a = make();
  ParticleSystem* b = make();
  engine->RunFor(0.5);
  ASSERT_EQ(a->particleCount(), b->particleCount());
  // Without this, two empty systems would pass the comparison below.
  ASSERT_GT(a->particleCount(), 0);
  for (int i = 0; i < a->particleCount(); ++i)
    EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
  // They leave along the emitter's forward, inside the cone.
  for (auto& q : a->particles()) {
    float cosAngle = glm::dot(glm::normalize(q.velocity), Vector3(0, 0, 1));
    // Cosine falls as the angle grows, so being within 40 degrees means a cosine of at least about
    // 0.766; the small slack absorbs rounding.
    EXPECT_GE(cosAngle, std::cos(40.f * math::kDeg2Rad) - 1e-4f);
  }
}

TEST_F(ParticleTest, TrailKeepsPointsForItsTimeAndStopsWhenNotEmitting) {
  GameObject* go = GameObject::Create("Blade");
  auto* t = go->AddComponent<TrailRenderer>();
  t->set_time(0.5f);
  t->set_startWidth(0.2f);
  for (int i = 0; i < 30; ++i) {
    // The object moves before each frame so that the trail has a new position to record.
    go->transform()->set_position({0, 0, i * 0.5f});
    engine->RunFrames(1);
  }
  // 0.5 s at 60 frames a second, a point a frame.
  EXPECT_NEAR(t->positionCount(), 31, 2);
  EXPECT_GT(t->points().front().position.z, 14.5f - 16.f);
  // Looks along -X from the side, level with the middle of a trail that runs from z = 0 to 14.5.
  MakeCamera({10, 0, 7}, {0, -90, 0});
  engine->RunFrames(1);
  auto rec = null->RecordsOf("Blade");
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0].kind, DrawKind::Trail);
  t->set_emitting(false);
  // One second is twice the trail's time, enough for the newest point to expire too.
  engine->RunFor(1.0);
  EXPECT_EQ(t->positionCount(), 0) << "old points fall away and no new ones come";
  t->set_emitting(true);
  engine->RunFrames(3);
  // Three frames ran but the object did not move, so points depend on movement and not on the
  // frame count.
  EXPECT_EQ(t->positionCount(), 1) << "a still object adds one point";
  t->Clear();
  EXPECT_EQ(t->positionCount(), 0);
}

}  // namespace rendertest
