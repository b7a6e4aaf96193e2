/*
 * Advances a set of particles on the CPU and turns the living ones into a single mesh of
 * camera-facing quads. Play rewinds the cycle, then LateUpdate passes the frame's delta to
 * Simulate, which ages and moves particles, drops the expired ones and emits new ones through Emit
 * and EmitOne. Collect later reads the same particle list and rebuilds the mesh for the collecting
 * camera. Positions are stored in the simulation space, so drawing and bounds both go through
 * SpaceToWorld. The burst flags run parallel to the burst list and must keep its length, because
 * Simulate indexes both with one counter.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/TextureAssets.h"

namespace platform {

NL_REGISTER_COMPONENT(platform::ParticleSystem, "ParticleSystem");

namespace {
constexpr float kPi = 3.14159265358979f;
// Infinity and NaN become 0, not a large value, so a bad setting cannot spread into positions or
// timers.
float NonNegative(float v) {
  return std::isfinite(v) ? std::max(0.f, v) : 0.f;
}
}  // namespace

// Built on the first call and then shared by the systems that fall back to it, so a change to this
// material shows in all of them.
const std::shared_ptr<Material>& ParticleSystem::FallbackMaterial() const {
  static const std::shared_ptr<Material> m = [] {
    auto p = std::make_shared<Material>("Particles/Alpha");
    p->name = "Default-Particle";
    p->set_mainTexture(TextureAssets::SoftDisc());
    return p;
  }();
  return m;
}

// The floor of 0.05 keeps Simulate finite: with a zero duration a looping system would take steps
// of 0 and never use up its time.
void ParticleSystem::set_duration(float v) {
  duration_ = std::max(0.05f, NonNegative(v));
}
void ParticleSystem::set_startDelay(float v) {
  startDelay_ = NonNegative(v);
}
void ParticleSystem::set_startLifetime(float v) {
  startLifetime_ = NonNegative(v);
}
// Negative speeds are kept; they send particles backwards along their start direction.
void ParticleSystem::set_startSpeed(float v) {
  startSpeed_ = std::isfinite(v) ? v : 0.f;
}
void ParticleSystem::set_startSize(float v) {
  startSize_ = NonNegative(v);
}
void ParticleSystem::set_emissionRate(float v) {
  emissionRate_ = NonNegative(v);
}
// Lowering the limit removes no living particles; EmitOne just refuses new ones until enough have
// died.
void ParticleSystem::set_maxParticles(int n) {
  maxParticles_ = std::clamp(n, 0, 100000);
}
// The finite check comes before the clamp, so an infinite angle gives 0, not 90.
void ParticleSystem::set_shapeAngle(float d) {
  shapeAngle_ = std::clamp(std::isfinite(d) ? d : 0.f, 0.f, 90.f);
}
void ParticleSystem::set_shapeRadius(float r) {
  shapeRadius_ = NonNegative(r);
}

// Bursts earlier than the current cycle time are marked as done, so replacing the list in
// mid-cycle does not fire them late. At time 2, a burst at 1 waits for the next cycle and one at 3
// still fires in this one.
void ParticleSystem::set_bursts(std::vector<ParticleBurst> b) {
  bursts_ = std::move(b);
  for (auto& x : bursts_) {
    x.time = NonNegative(x.time);
    x.count = std::max(0, x.count);
  }
  burstDone_.assign(bursts_.size(), false);
  for (size_t i = 0; i < bursts_.size(); ++i) burstDone_[i] = bursts_[i].time < time_;
}

// The old matrix must be taken before space_ changes and the new one after it, since SpaceToWorld
// depends on space_. Velocities use w = 0, which leaves out the translation.
void ParticleSystem::set_simulationSpace(ParticleSystemSimulationSpace s) {
  if (s == space_) return;
  // Keep the particles where they are on screen.
  Matrix4x4 toWorld = SpaceToWorld();
  space_ = s;
  Matrix4x4 fromWorld = glm::inverse(SpaceToWorld());
  Matrix4x4 m = fromWorld * toWorld;
  for (auto& p : particles_) {
    p.position = Vector3(m * Vector4(p.position, 1.f));
    p.velocity = Vector3(m * Vector4(p.velocity, 0.f));
  }
}

// Fields writes the members directly, so after reading each value goes through its setter again.
// set_bursts takes its argument by value and thus works on a copy of bursts_; it also resizes the
// flags to match.
void ParticleSystem::Sanitize() {
  set_duration(duration_);
  set_startDelay(startDelay_);
  set_startLifetime(startLifetime_);
  set_startSpeed(startSpeed_);
  set_startSize(startSize_);
  set_emissionRate(emissionRate_);
  set_maxParticles(maxParticles_);
  set_shapeAngle(shapeAngle_);
  set_shapeRadius(shapeRadius_);
  set_bursts(bursts_);
}

// Seeds once per system: a later Play continues the random sequence, and changing the seed or name
// after the first use has no effect. The mask keeps the name's hash non-negative.
void ParticleSystem::SeedIfNeeded() {
  if (seeded_) return;
  seeded_ = true;
  int seed = randomSeed_;
  if (seed == 0) seed = static_cast<int>(std::hash<std::string>{}(name()) & 0x7fffffff);
  rng_.InitState(seed);
}

void ParticleSystem::OnActivated() {
  Renderer::OnActivated();
  if (playOnAwake_) Play();
}

// playing_ must be cleared here, because Play returns early on a playing system and the next
// activation would not restart it.
void ParticleSystem::OnDeactivated() {
  playing_ = false;
  particles_.clear();
  Renderer::OnDeactivated();
}

void ParticleSystem::LateUpdate() {
  Simulate(Time::deltaTime());
}

// Living particles are kept; only the cycle, delay, emission remainder and burst flags start over.
void ParticleSystem::Play() {
  if (playing_) return;
  SeedIfNeeded();
  playing_ = true;
  time_ = 0;
  delayLeft_ = startDelay_;
  emitAccumulator_ = 0;
  burstDone_.assign(bursts_.size(), false);
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::StopAndClear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

bool ParticleSystem::isEmitting() const {
  return playing_ && delayLeft_ <= 0 && (loop_ || time_ < duration_);
}

Matrix4x4 ParticleSystem::SpaceToWorld() const {
  if (space_ == ParticleSystemSimulationSpace::World || !transform()) return Matrix4x4(1.f);
  return transform()->localToWorldMatrix();
}

// At the limit the particle is dropped, not postponed, and no random numbers are drawn.
void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles_) return;
  Particle p;
  float phi = rng_.Range(0.f, 2 * kPi);
  Vector3 pos, dir;
  if (shape_ == ParticleShape::Sphere) {
    float z = rng_.Range(-1.f, 1.f);
    float r = std::sqrt(std::max(0.f, 1 - z * z));
    dir = {r * std::cos(phi), r * std::sin(phi), z};
    // The cube root spreads starts evenly through the volume: a draw of 0.125 lands at half the
    // radius. Without it they would crowd at the centre.
    pos = dir * (shapeRadius_ * std::cbrt(rng_.value()));
  } else {
    // Uniform over the cone's cap; the start point sits on the base disc in the same
    // direction, so the spray widens outwards like the original emitter.
    float cosMax = std::cos(shapeAngle_ * math::kDeg2Rad);
    float ct = 1 - rng_.value() * (1 - cosMax);
    float st = std::sqrt(std::max(0.f, 1 - ct * ct));
    dir = {st * std::cos(phi), st * std::sin(phi), ct};
    float rr = shapeRadius_ * std::sqrt(rng_.value());
    pos = {rr * std::cos(phi), rr * std::sin(phi), 0};
  }
  p.velocity = dir * startSpeed_;
  p.position = pos;
  // World particles are converted once, at birth, so later movement of the object leaves them
  // alone.
  if (space_ == ParticleSystemSimulationSpace::World && transform()) {
    p.position = transform()->TransformPoint(pos);
    p.velocity = transform()->TransformDirection(p.velocity);
  }
  p.size = startSize_;
  p.color = startColor_;
  p.age = 0;
  p.lifetime = startLifetime_;
  if (p.lifetime <= 0) return;
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
  SeedIfNeeded();
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt < 0) return;
  // Existing particles move before emission, so new ones start this step at age 0 and unmoved.
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  float run = dt;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Time left over from the delay goes into the cycle: with 0.1 s of delay left and a step of
    // 0.25, emission runs for 0.15.
    run = -delayLeft_;
    delayLeft_ = 0;
  }
  // Each pass covers at most the rest of one cycle, so a long step can cross several. The second
  // condition lets a zero step right after Play fire bursts at time 0.
  while (run > 0 || (run == 0 && time_ == 0)) {
    float cycleLeft = duration_ - time_;
    float step = std::min(run, cycleLeft);
    float end = time_ + step;
    if (loop_ || time_ < duration_) {
      for (size_t i = 0; i < bursts_.size(); ++i)
        if (!burstDone_[i] && bursts_[i].time <= end && bursts_[i].time < duration_) {
          burstDone_[i] = true;
          Emit(bursts_[i].count);
        }
      // The fraction is carried over: at rate 10 and steps of 0.25 the first adds 2.5 and emits 2,
      // the next reaches 3.0 and emits 3.
      emitAccumulator_ += emissionRate_ * step;
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    time_ = end;
    run -= step;
    if (time_ >= duration_) {
      if (!loop_) {
        time_ = duration_;
        break;
      }
      time_ = 0;
      burstDone_.assign(bursts_.size(), false);
      if (run <= 0) break;
    } else if (run <= 0) {
      break;
    }
  }
  // A finished system counts as playing until its last particle is gone.
  if (!loop_ && time_ >= duration_ && particles_.empty()) playing_ = false;
}

Box3 ParticleSystem::bounds() {
  Box3 b;
  Matrix4x4 m = SpaceToWorld();
  for (auto& p : particles_) {
    Vector3 w(m * Vector4(p.position, 1.f));
    // Size is in world units, as in Collect; the object's scale does not enlarge a particle.
    float h = p.size * 0.5f;
    b.Encapsulate(w - Vector3(h));
    b.Encapsulate(w + Vector3(h));
  }
  return b;
}

void ParticleSystem::Collect(RenderCollector& out) {
  if (particles_.empty()) return;
  if (!quads_) {
    quads_ = std::make_shared<Mesh>("Particles");
    quads_->dynamic = true;
  }
  Mesh& q = *quads_;
  q.Clear();
  Matrix4x4 m = SpaceToWorld();
  const auto& mat = DrawMaterial();
  // A particle is a soft puff: an authored material without a picture of its own would
  // draw every particle as a hard square.
  if (!mat->GetTexture("_MainTex")) mat->set_mainTexture(TextureAssets::SoftDisc());
  Vector3 right = out.cameraRight(), up = out.cameraUp(), cam = out.cameraPosition();
  Vector3 fwd = out.frame().forward;
  struct Item {
    Vector3 world;
    const Particle* p;
    float depth;
  };
  // Holds pointers into particles_, which must not change until the quads are written. Depth is
  // measured along the view direction, not as straight distance.
  std::vector<Item> order;
  order.reserve(particles_.size());
  for (auto& p : particles_) {
    Vector3 w(m * Vector4(p.position, 1.f));
    order.push_back({w, &p, glm::dot(w - cam, fwd)});
  }
  // Back to front, so blended particles cover the ones behind them.
  if (mat->shader().blend == BlendMode::Alpha)
    std::sort(order.begin(), order.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  Box3 b;
  for (auto& it : order) {
    float h = it.p->size * 0.5f;
    Vector3 r = right * h, u = up * h;
    uint32_t base = static_cast<uint32_t>(q.vertices.size());
    Vector3 corners[4] = {it.world - r - u, it.world + r - u, it.world + r + u, it.world - r + u};
    Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      q.vertices.push_back(corners[k]);
      q.normals.push_back(-fwd);
      q.uv.push_back(uvs[k]);
      q.colors.push_back(it.p->color);
    }
    // Indices are offset by the vertices already written: the second quad has base 4 and adds 4,
    // 6, 5 and 4, 7, 6.
    q.triangles.insert(q.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    b.Encapsulate(it.world - Vector3(h));
    b.Encapsulate(it.world + Vector3(h));
  }
  q.RecalculateBounds();
  q.MarkChanged();
  // The vertices are already in world space, so no model matrix is set.
  DrawItem item;
  item.mesh = quads_;
  item.material = mat;
  item.object = gameObject();
  item.kind = DrawKind::Particles;
  item.layer = gameObject()->layer;
  item.worldPosition = transform() ? transform()->position() : Vector3(0);
  out.Add(std::move(item), b);
}

}  // namespace platform
