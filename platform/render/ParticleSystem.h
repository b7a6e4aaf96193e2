#pragma once
// Particles simulated on the CPU in scaled time (after LateUpdate of the frame), drawn as
// camera-facing quads. Each system draws from its own generator, seeded from `randomSeed`
// (0: from the object's name), so a run with the same inputs looks the same.
//
// Emission: `emissionRate` particles per second while playing, plus `bursts` at their
// times in each cycle of `duration` seconds (cycles repeat with `loop`), after
// `startDelay`. Particles leave the emitter shape (a cone along the object's forward with
// `shapeAngle` and `shapeRadius`, or a sphere of `shapeRadius`) at `startSpeed`, with
// `startSize`, `startColor` and `startLifetime`. In Local space they move with the object;
// in World space they stay where they were emitted.
//
// Play starts a stopped system from the beginning. Stop ends emission; the particles alive
// live out their lifetime (StopAndClear removes them too). A non-looping system stops by
// itself once its duration has passed and its last particle died. Emit(n) emits at once,
// playing or not.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

namespace platform {

enum class ParticleSystemSimulationSpace { Local, World };
template <>
struct EnumNames<ParticleSystemSimulationSpace> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"Local", "World"};
    return n;
  }
};
enum class ParticleShape { Cone, Sphere };
template <>
struct EnumNames<ParticleShape> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"Cone", "Sphere"};
    return n;
  }
};

// What one emitter may hold and emit: far above any effect of the game, far below what would
// stall a frame.
inline constexpr int kMaxParticles = 100000;
inline constexpr float kMaxEmissionRate = 10000.f;  // particles per second

struct ParticleBurst {
  float time = 0;
  int count = 10;
  template <class V>
  void Fields(V& v) {
    v("time", time, 0.f, 3600.f);
    v("count", count, 0, kMaxParticles);
  }
};

class ParticleSystem : public Renderer {
 public:
  struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float size;
    Color color;
    float age;
    float lifetime;
  };

  // --- settings ---
  float duration() const { return duration_; }
  void set_duration(float v);
  bool loop() const { return loop_; }
  void set_loop(bool v) { loop_ = v; }
  float startDelay() const { return startDelay_; }
  void set_startDelay(float v);
  float startLifetime() const { return startLifetime_; }
  void set_startLifetime(float v);
  float startSpeed() const { return startSpeed_; }
  void set_startSpeed(float v);
  float startSize() const { return startSize_; }
  void set_startSize(float v);
  const Color& startColor() const { return startColor_; }
  void set_startColor(const Color& c) { startColor_ = c; }
  float emissionRate() const { return emissionRate_; }
  void set_emissionRate(float v);
  const std::vector<ParticleBurst>& bursts() const { return bursts_; }
  void set_bursts(std::vector<ParticleBurst> b);
  ParticleSystemSimulationSpace simulationSpace() const { return space_; }
  void set_simulationSpace(ParticleSystemSimulationSpace s);
  bool playOnAwake() const { return playOnAwake_; }
  void set_playOnAwake(bool v) { playOnAwake_ = v; }
  int maxParticles() const { return maxParticles_; }
  void set_maxParticles(int n);
  ParticleShape shape() const { return shape_; }
  void set_shape(ParticleShape s) { shape_ = s; }
  float shapeAngle() const { return shapeAngle_; }
  void set_shapeAngle(float degrees);
  float shapeRadius() const { return shapeRadius_; }
  void set_shapeRadius(float r);

  // --- control ---
  void Play();
  void Stop();
  void StopAndClear();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  bool isEmitting() const;
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }  // seconds into the current cycle (after the delay)
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the simulation; the engine calls it every frame with the scaled delta.
  void Simulate(float dt);

  Box3 bounds() override;
  void Collect(RenderCollector& out) override;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    v("duration", duration_, 0.f, 3600.f);
    v("loop", loop_);
    v("startDelay", startDelay_, 0.f, 3600.f);
    v("startLifetime", startLifetime_, 0.f, 3600.f);
    v("startSpeed", startSpeed_);
    v("startSize", startSize_, 0.f, 1000.f);
    v("startColor", startColor_);
    v("emissionRate", emissionRate_, 0.f, kMaxEmissionRate);
    v("bursts", bursts_);
    v("simulationSpace", space_);
    v("playOnAwake", playOnAwake_);
    v("maxParticles", maxParticles_, 0, kMaxParticles);
    v("shape", shape_);
    v("shapeAngle", shapeAngle_);
    v("shapeRadius", shapeRadius_, 0.f, 1000.f);
    v("randomSeed", randomSeed_);
    if constexpr (V::reading) Sanitize();
  }

 protected:
  void OnActivated() override;
  void OnDeactivated() override;
  void LateUpdate() override;
  const std::shared_ptr<Material>& FallbackMaterial() const override;

 private:
  void Sanitize();
  void EmitOne();
  void SeedIfNeeded();
  Matrix4x4 SpaceToWorld() const;

  float duration_ = 5.f;
  bool loop_ = true;
  float startDelay_ = 0;
  float startLifetime_ = 5.f;
  float startSpeed_ = 5.f;
  float startSize_ = 1.f;
  Color startColor_ = Color::white();
  float emissionRate_ = 10.f;
  std::vector<ParticleBurst> bursts_;
  ParticleSystemSimulationSpace space_ = ParticleSystemSimulationSpace::Local;
  bool playOnAwake_ = true;
  int maxParticles_ = 1000;
  ParticleShape shape_ = ParticleShape::Cone;
  float shapeAngle_ = 25.f;
  float shapeRadius_ = 1.f;
  int randomSeed_ = 0;

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool seeded_ = false;
  float delayLeft_ = 0;
  float time_ = 0;
  float emitAccumulator_ = 0;
  std::vector<bool> burstDone_;
  Rng rng_;
  std::shared_ptr<Mesh> quads_;
};

}  // namespace platform
