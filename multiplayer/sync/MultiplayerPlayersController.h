#pragma once
// The network face of one rider's bike, on the local bike (PStatus Player) and on every
// remote rider built from the rider template (PStatus Network). It keeps the rider's
// profile record, tells the bike's parts whose bike they are, and dresses a remote rider
// from its record (LoadVehicle). A remote rider rides its own copies of the catalogue
// entries it names, so the local player's stored colours and upgrades are never touched.
#include <cstdint>
#include <optional>
#include <string>

#include "foundation/data/CharactersClass.h"
#include "foundation/data/VehiclesClass.h"
#include "gameplay/player/PlayerStatus.h"
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace platform {
class TextMesh;
class GameObject;
}  // namespace platform

namespace game {

class PlayerManager;
class PlayerControllerSmooth;
class VehicleVisualSettingController;
class NitroFXController;
class Health;

class MultiplayerPlayersController : public platform::Behaviour {
 public:
  int64_t Id = 0;
  MultiPlayerData UserData;
  PlayerStatus PStatus = PlayerStatus::Player;
  platform::Ref<PlayerManager> playerManagerServer;
  platform::Ref<game::PlayerControllerSmooth> PlayerControllerSmooth;
  platform::Ref<VehicleVisualSettingController> Vehicle;
  platform::Ref<game::NitroFXController> NitroFXController;
  platform::Prefab nitroEffect;  // template; its instance once dressed
  platform::Ref<platform::GameObject> nitroEffectInstance;
  bool IsBot = false;
  platform::Ref<Health> health;
  platform::Ref<platform::TextMesh> textNickname;
  float Delay = 0.f;
  uint32_t ReferenceDelayFrame = 0;

  void Awake() override;

  // The name above the rider, made visible.
  void NickName(const std::string& name);
  // Dresses the rider from UserData and parks it at (0, 0, -100), ready to ride.
  void LoadVehicle();

  // The catalogue entries this rider rides: copies of the local catalogue's entries at the
  // record's indices (clamped), carrying the record's colour, upgrade and rider variant.
  // Null before LoadVehicle (or without a catalogue).
  const VehiclesClass::ItemClass* MotorItem() const { return motorItem_ ? &*motorItem_ : nullptr; }
  const CharactersClass::ItemClass* CharacterItem() const {
    return characterItem_ ? &*characterItem_ : nullptr;
  }

  // The network face of an object (null for objects without one).
  static MultiplayerPlayersController* Of(const platform::GameObject& go);
  // Whose bike the object is: the local player's unless its face says Network.
  static PlayerStatus StatusOf(const platform::GameObject& go);

  template <class V>
  void Fields(V& v) {
    v("PStatus", PStatus);
    v("nitroEffect", nitroEffect);
    v("textNickname", textNickname);
  }

 private:
  void BuildCatalogueCopies();

  std::optional<VehiclesClass::ItemClass> motorItem_;
  std::optional<CharactersClass::ItemClass> characterItem_;
};

}  // namespace game
