#include "gameplay/player/VehicleVisualParts.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/ParticleSystem.h"
#include "gameplay/player/PlayerManager.h"

NL_REGISTER_COMPONENT(game::HairCtrlFemale, "HairCtrlFemale");
NL_REGISTER_COMPONENT(game::LightCone_Motors, "LightCone_Motors");
NL_REGISTER_COMPONENT(game::NitroFXController, "NitroFXController");

namespace game {

void HairCtrlFemale::Start() {}
void HairCtrlFemale::LateUpdate() {}
void LightCone_Motors::Awake() {}
void LightCone_Motors::Start() {}
void LightCone_Motors::Reset() {}
void NitroFXController::Start() {}
void NitroFXController::Update() {}
void NitroFXController::SetParticleActive(bool) {}
void NitroFXController::GameOver() {}
PlayerManager* NitroFXController::followed() const { return nullptr; }

}  // namespace game
