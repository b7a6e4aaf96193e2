#include "gameplay/world/Health.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "gameplay/player/PlayerManager.h"

NL_REGISTER_COMPONENT(game::Health, "Health");

namespace game {

float Health::healthRemainPercent() const { return initDefaultHealth > 0.f ? health / initDefaultHealth : 0.f; }
float Health::healthLostPercent() const {
  return initDefaultHealth > 0.f ? (initDefaultHealth - health) / initDefaultHealth : 1.f;
}
float Health::PlayerHitSign() const { return playerhitSign; }
void Health::Damage(float, bool, bool) {}
void Health::Dead() {}
void Health::DestroyObstacle(bool) {}
std::string Health::AmountText(float) { return {}; }
void Health::OnEnable() {}
void Health::Start() {}
void Health::Update() {}
void Health::FirstFrame() {}
bool Health::IsRemoteRider() const { return false; }
bool Health::IsLocalRider() const { return false; }
void Health::SpawnEffect(const platform::Prefab&) {}
void Health::CountDestroyed() {}

}  // namespace game
