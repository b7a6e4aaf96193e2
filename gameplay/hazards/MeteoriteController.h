#pragma once
// One meteor: the object stays at its impact point on the road (and scrolls with it), its
// flying part starts high up and falls onto it with a trail and a looping sound, bursts on
// the road, shakes the camera when near, wrecks cars close by, and is gone once well behind
// the bike.
#include <vector>

#include "gameplay/world/Health.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace game {

class MeteoriteController : public platform::Behaviour {
 public:
  // The flying meteor with its trail: an authored child, or a template built at the start.
  ChildOrTemplate<platform::GameObject> mainTrail;
  platform::Prefab explosionFX;
  float initDistance = 10.f;
  float speedFactor = 1.f;
  platform::Vector3 angleVector{0.1f, 1.f, 0.f};
  platform::Ref<platform::Transform> tr;    // the flying part
  platform::Ref<platform::Transform> root;  // the first child
  platform::Ref<platform::ParticleSystem> trailParticle;
  bool grounded = false;
  bool exploded = false;
  std::vector<platform::AudioClipPtr> trailSFX;
  std::vector<platform::AudioClipPtr> explosionlSFX;
  float partiStartlife = 0.f, lifeTime = 0.f;
  platform::Ref<platform::AudioSource> audio;

  float speed() const;

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    mainTrail.Visit(v, "mainTrail");
    v("explosionFX", explosionFX);
    v("initDistance", initDistance);
    v("speedFactor", speedFactor);
    v("angleVector", angleVector);
    v("trailSFX", trailSFX);
    v("explosionlSFX", explosionlSFX);
  }

 private:
  void Impact();
  bool impactPending_ = false;
};

}  // namespace game
