#include "gameplay/player/PlayerControllerSmooth.h"

#include "gameplay/player/PlayerManager.h"
#include "platform/core/ComponentRegistry.h"

NL_REGISTER_COMPONENT(game::PlayerControllerSmooth, "PlayerControllerSmooth");

namespace game {

// First commit: the interface for the run's other parts; the behaviour follows.
void PlayerControllerSmooth::Awake() {}
void PlayerControllerSmooth::Start() {}
void PlayerControllerSmooth::Update() {}
void PlayerControllerSmooth::OnDestroy() {}
void PlayerControllerSmooth::LeftMove(bool) {}
void PlayerControllerSmooth::RightMove(bool) {}
void PlayerControllerSmooth::Init() {}
void PlayerControllerSmooth::Movement(float) {}
void PlayerControllerSmooth::PlayBrakeParticle(bool, float, float) {}
void PlayerControllerSmooth::StopBrakeParticle(bool) {}
void PlayerControllerSmooth::SetBackWheel(platform::Transform*) {}
float PlayerControllerSmooth::sideMoveLimited() const { return 0.f; }
float PlayerControllerSmooth::sideMoveOffset() const { return 0.f; }
float PlayerControllerSmooth::zRotation() const { return 0.f; }
PlayerManager* PlayerControllerSmooth::bike() const { return bike_.get(); }
bool PlayerControllerSmooth::isMirror() const { return false; }

}  // namespace game
