#include "gameplay/player/PlayerManager.h"

#include "gameplay/player/PlayerControllerSmooth.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

NL_REGISTER_COMPONENT(game::PlayerManager, "PlayerManager");

namespace game {

// First commit: the data model for the run's other parts; the behaviour follows.
void PlayerManager::TimerClass::AddComboOverTake(float) {}
void PlayerManager::TimerClass::AddRampJumping(float) {}
void PlayerManager::TimerClass::AddComboNitro(float) {}
void PlayerManager::TimerClass::AddComboDestroy(float) {}
void PlayerManager::TimerClass::UpdateOverTake(float) {}
void PlayerManager::TimerClass::UpdateRampSliding(float) {}
void PlayerManager::TimerClass::UpdateNitro(float) {}
void PlayerManager::TimerClass::UpdateDestroy(float) {}
std::string PlayerManager::TimerClass::msgOverTake() const { return {}; }
std::string PlayerManager::TimerClass::msgRamp() const { return {}; }
std::string PlayerManager::TimerClass::msgDestroy() const { return {}; }
bool PlayerManager::TimerClass::CanDoSlow(float) { return false; }
bool PlayerManager::TimerClass::CanDoSpecial(float) { return false; }

float PlayerManager::speedMaxPercent() const { return 0.f; }
int PlayerManager::playerMinSpeed() const { return static_cast<int>(palyerSpeedMaxConst * 0.5f); }
void PlayerManager::Awake() {}
void PlayerManager::Start() {}
void PlayerManager::Update() {}
void PlayerManager::OnDestroy() {}
void PlayerManager::OnCollisionEnter(const platform::Collision&) {}
void PlayerManager::OnCollisionStay(const platform::Collision&) {}
void PlayerManager::OnTriggerEnter(platform::Collider&) {}
void PlayerManager::OnTriggerExit(platform::Collider&) {}
void PlayerManager::init(bool) {}
void PlayerManager::ResetPlayer() {}
void PlayerManager::SpeedProcces() {}
float PlayerManager::SpeedProccesPredict(float speed) { return speed; }
float PlayerManager::SpeedProccesDistancePeriod(float, float) { return 0.f; }
void PlayerManager::Brake() {}
void PlayerManager::BrakeProcces(float) {}
void PlayerManager::HealthCalculate(float) {}
void PlayerManager::DecreaseSpeed(float) {}
void PlayerManager::SetPlayerPos(float, float) {}
void PlayerManager::SetPlayerSliding(bool) {}
void PlayerManager::SetColliderCenter() {}
void PlayerManager::SetPlayerFrontLight(platform::Transform*) {}
void PlayerManager::SetLightOn(bool, const platform::Color&) {}
void PlayerManager::ShadowInit(platform::Transform*) {}
void PlayerManager::SetVisualParent(platform::Transform*) {}
void PlayerManager::ExhostEffectInit(const std::vector<platform::Transform*>&) {}
void PlayerManager::TurnAnimate(float) {}
int PlayerManager::ComputeCollsionSideHit(const platform::Vector3&) const { return 0; }
void PlayerManager::Damage(platform::GameObject*, int, float) {}
void PlayerManager::PushFromObstacle(const platform::Collision&, float) {}
void PlayerManager::ThroughOutObstacles(platform::Transform*, int) {}
void PlayerManager::FrontDead(platform::GameObject*) {}
void PlayerManager::SideDeath(platform::GameObject*) {}
void PlayerManager::MultiPlayerDead() {}
void PlayerManager::OilDeath() {}
void PlayerManager::GameOver() {}
std::string PlayerManager::DeathReason(platform::GameObject*) { return {}; }
void PlayerManager::HitActionCheck() {}
void PlayerManager::HitActionAnimation(int, bool) {}
void PlayerManager::HitActionDamage(platform::GameObject*, float) {}
platform::Routine PlayerManager::HitActionReset(float) { co_return; }
platform::Routine PlayerManager::LaughAfterHit(bool) { co_return; }
platform::Routine PlayerManager::StartRoutine() { co_return; }
platform::Routine PlayerManager::GhostTimer() { co_return; }
platform::Routine PlayerManager::TriggerExitRoutine(platform::Ref<platform::GameObject>, std::string) { co_return; }
void PlayerManager::AddOverTakeCombo() {}
void PlayerManager::AddRampSlidingCombo() {}
void PlayerManager::AddDestroyCombo() {}
void PlayerManager::AddNitroCombo() {}
bool PlayerManager::CanDoSlow() { return false; }
bool PlayerManager::CanDoSpecialMovement() { return false; }
void PlayerManager::UpdateInput(float) {}
void PlayerManager::UpdateOnAir(float) {}
void PlayerManager::UpdateCollisionWindow(float) {}
void PlayerManager::UpdateCombos() {}
void PlayerManager::RaceEndUpdate(float) {}

}  // namespace game
