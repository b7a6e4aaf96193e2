#include "gameplay/player/VehicleVisualSettingController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/render/TrailRenderer.h"
#include "gameplay/player/PlayerManager.h"

NL_REGISTER_COMPONENT(game::VehicleVisualSettingController, "VehicleVisualSettingController");

namespace game {

using VV = VehicleVisualSettingController;
void VV::CharacterSettingClass::Init(const platform::Prefab&, const platform::Prefab&, platform::Transform*, bool) {}
void VV::CharacterSettingClass::Destroy() {}
void VV::WeaponSettingClass::Init(const platform::Prefab&, platform::GameObject*, bool, int, const platform::Color&) {}
void VV::WeaponSettingClass::ChangeParentLink(platform::Transform*) {}
void VV::WeaponSettingClass::Destroy() {}
void VV::Awake() {}
void VV::LateUpdate() {}
void VV::OnDestroy() {}
void VV::Init(bool) {}
void VV::ActivateCharacter(bool) {}
void VV::ActivateWeapon(bool) {}
void VV::ActivateShadow(bool) {}
void VV::StageActivate(bool) {}
void VV::DestroyAll() {}
void VV::OffsetWeapon() {}
void VV::SetActiveChMain(bool) {}
void VV::SetActiveChSecond(bool) {}
void VV::GetinCharacterSecond(platform::GameObject*) {}
void VV::GetoutCharacterSecond() {}
void VV::ResetChildTransform() {}
void VV::SetMaskObjectMBlur() {}
bool VV::isMirror() const { return false; }
PlayerControllerSmooth* VV::steering() const { return nullptr; }
void VV::BuildMotor() {}
void VV::BuildRider() {}
void VV::BuildWeapon() {}
platform::Routine VV::AnimatorRoutine() { co_return; }
bool VV::QuickPlayCampaign() const { return false; }

}  // namespace game
