/*
 * Connects a bike to the player it belongs to and dresses remote bikes from their profile record.
 * Awake gathers the sibling parts, the owner then fills in UserData, and LoadVehicle turns that
 * record into a visible, parked bike. Parts that need to know whose bike they sit on ask the
 * static lookups, which work from the game object alone.
 */
#include "multiplayer/sync/MultiplayerPlayersController.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/player/VehicleVisualParts.h"
#include "gameplay/player/VehicleVisualSettingController.h"
#include "gameplay/world/Health.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"

NL_REGISTER_COMPONENT(game::MultiplayerPlayersController, "MultiplayerPlayersController");

namespace game {

void MultiplayerPlayersController::Awake() {
  health.Reset(GetComponent<Health>());
  // References that are already set are kept; only empty ones are filled from the bike's own
  // components.
  if (!playerManagerServer) playerManagerServer.Reset(GetComponent<PlayerManager>());
  if (!PlayerControllerSmooth) PlayerControllerSmooth.Reset(GetComponent<game::PlayerControllerSmooth>());
  if (!Vehicle) Vehicle.Reset(GetComponent<VehicleVisualSettingController>());
  if (!NitroFXController)
    NitroFXController.Reset(gameObject()->GetComponentInChildren<game::NitroFXController>(true));
}

MultiplayerPlayersController* MultiplayerPlayersController::Of(const platform::GameObject& go) {
  return go.GetComponent<MultiplayerPlayersController>();
}

// An object without this component counts as the local player's, so bikes outside online play need
// no special setup.
PlayerStatus MultiplayerPlayersController::StatusOf(const platform::GameObject& go) {
  const MultiplayerPlayersController* face = Of(go);
  return face ? face->PStatus : PlayerStatus::Player;
}

// Does nothing on a bike that has no name text.
void MultiplayerPlayersController::NickName(const std::string& name) {
  if (platform::TextMesh* text = textNickname.get()) {
    text->set_text(name);
    text->gameObject()->SetActive(true);
  }
}

// Picks the catalogue entries named by the record and stores private copies with its choices
// applied. An index the catalogue does not know leaves that copy as it was, so MotorItem or
// CharacterItem stays null on a first load.
void MultiplayerPlayersController::BuildCatalogueCopies() {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    platform::Log::Error("Remote rider: no player database; the rider keeps the template's bike");
    return;
  }
  // Copies: the record's colour and upgrade must never reach the player's own entries.
  if (const VehiclesClass::ItemClass* motor = db->VehiclesProfile.GetCustomIndex(UserData.MotorId)) {
    motorItem_ = *motor;
    const int colours = static_cast<int>(motorItem_->types.size());
    // The record comes from another client, so its colour is forced into the list: with 4 colours,
    // 9 becomes 3 and -2 becomes 0. An entry without colours uses 0.
    motorItem_->typeIndex = colours > 0 ? std::clamp(UserData.MotorColorId, 0, colours - 1) : 0;
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs its low
    // bound not to exceed its high one.
    motorItem_->upgradeIndex =
        std::clamp(UserData.MotorUpgradeId, 0, std::max(0, motorItem_->LastUpgradeLevel()));
  }
  if (const CharactersClass::ItemClass* rider = db->CharactersProfile.GetCustomIndex(UserData.CharacterId)) {
    characterItem_ = *rider;
    const int variants = static_cast<int>(characterItem_->types.size());
    characterItem_->set_TypeIndex(variants > 0 ? std::clamp(UserData.CharacterColorId, 0, variants - 1) : 0);
  }
}

void MultiplayerPlayersController::LoadVehicle() {
  // Done first so that MotorItem and CharacterItem already answer when the visuals and the bike
  // are initialised.
  BuildCatalogueCopies();
  gameObject()->SetActive(true);
  if (VehicleVisualSettingController* visuals = Vehicle.get()) {
    visuals->Init(true);
  } else {
    platform::Log::Error("Remote rider '" + UserData.Name + "' has no visuals; it rides unseen");
  }
  // Visuals and bike are handled separately: a rider missing one of them is logged and still gets
  // the other.
  if (PlayerManager* bike = playerManagerServer.get()) {
    bike->init(false);
    bike->Ready = true;
    bike->transform()->set_position(platform::Vector3(0.f, 0.f, -100.f));
  } else {
    platform::Log::Error("Remote rider '" + UserData.Name + "' has no bike");
  }
  if (!nitroEffect.empty()) {
    platform::Engine* engine = platform::Engine::Current();
    // The effect is placed under the scene's "FX" object when there is one, and otherwise has no
    // parent.
    platform::GameObject* fx = engine ? engine->Find("FX") : nullptr;
    if (platform::GameObject* made =
            platform::Resources::Instantiate(nitroEffect, fx ? fx->transform() : nullptr))
      nitroEffectInstance.Reset(made);
  }
}

}  // namespace game
