/*
 * Three per-frame or on-demand visual helpers that share no state with one another. The hair code
 * rewrites a bone's z angle after the frame's updates, the cone code records a pose once and can
 * restore it, and the streak code copies a bike's position and scales its emission with speed.
 */
#include "gameplay/player/VehicleVisualParts.h"

#include <algorithm>

#include "gameplay/player/PlayerManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

NL_REGISTER_COMPONENT(game::HairCtrlFemale, "HairCtrlFemale");
NL_REGISTER_COMPONENT(game::LightCone_Motors, "LightCone_Motors");
NL_REGISTER_COMPONENT(game::NitroFXController, "NitroFXController");

namespace game {

using platform::Vector3;

// ---------------------------------------------------------------------------- hair

void HairCtrlFemale::Start() {
  tr.Reset(transform());
  par.Reset(transform()->parent());
}

void HairCtrlFemale::LateUpdate() {
  if (!tr) return;
  const Vector3 e = tr->localEulerAngles();
  float z = e.z;
  // While x is within 60 degrees of level, the angle comes straight from the parent's z. With the
  // default factors, a parent z of 30 gives 360 - (30 - 20) * 0.6 = 354; a parent z of 0 gives
  // 372, which the final clamp cuts to 360.
  if (e.x < 60.f || e.x > 300.f) {
    const float parentZ = par ? par->localEulerAngles().z : 0.f;
    const float b = parentZ < 180.f ? parentZ : 0.f;
    z = 360.f - (b + factOffset) * factMulti;
  } else {
    // The clamped step keeps a frame of 0.25 s or longer from overshooting zero.
    z = z + (0.f - z) * std::clamp(4.f * platform::Time::deltaTime(), 0.f, 1.f);
  }
  tr->set_localEulerAngles(Vector3(e.x, e.y, std::clamp(z, minAngle, maxAngle)));
}

// ---------------------------------------------------------------------------- headlight cone

void LightCone_Motors::Awake() {
  // The pose must be recorded here, before anything moves the cone, because Reset() restores
  // exactly these values.
  platform::Transform* t = transform();
  parent_.Reset(t->parent());
  localPosition_ = t->localPosition();
  localRotation_ = t->localRotation();
  localScale_ = t->localScale();
}

void LightCone_Motors::Start() {
  gameObject()->SetActive(false);
}

void LightCone_Motors::Reset() {
  platform::Transform* t = transform();
  t->SetParent(parent_.get(), false);
  t->set_localPosition(localPosition_);
  t->set_localRotation(localRotation_);
  t->set_localScale(localScale_);
  gameObject()->SetActive(false);
}

// ---------------------------------------------------------------------------- nitro streak

void NitroFXController::Start() {
  tr.Reset(transform());
  if (PlayerManager* local = PlayerManager::Instance()) {
    player.Reset(local->transform());
    yOffset = transform()->position().y - local->transform()->position().y;
  }
  // An assigned Controller replaces the local bike as the target, but yOffset stays as measured
  // against the local bike. Only a streak without a Controller claims the shared instance.
  if (Controller) {
    player.Reset(Controller->transform());
  } else {
    instance.Reset(this);
  }
}

void NitroFXController::Update() {
  if (!player || !tr) return;
  const Vector3 p = player->position();
  // Only x and y follow the bike; z stays the streak's own.
  tr->set_position(Vector3(p.x, p.y + yOffset, tr->position().z));
}

void NitroFXController::SetParticleActive(bool active) {
  if (!nitroParticleSystem) return;
  if (active) {
    // The streak's density follows this device's bike, also on a mirror's copy.
    const PlayerManager* bike = PlayerManager::Instance();
    const float speed = bike ? bike->gameSpeed : 0.f;
    // With the default base of 200, a speed of 60 emits 100 and a speed of 120 emits 200.
    nitroParticleSystem->set_emissionRate(speed / 120.f * BaseParticleOverTime);
    nitroParticleSystem->Play();
  } else {
    nitroParticleSystem->Stop();
  }
}

void NitroFXController::GameOver() {
  if (nitroParticleSystem) nitroParticleSystem->Stop();
}

}  // namespace game
