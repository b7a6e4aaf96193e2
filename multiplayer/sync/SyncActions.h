#pragma once
// Sends the local bike's actions to the match as they happen.
#include "multiplayer/match/MatchRecords.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class SyncActions : public platform::Behaviour {
 public:
  static inline platform::Ref<SyncActions> Instance;

  void Awake() override;
  void OnDestroy() override;

  // e10 with the local player's id and the action, reliable and ordered.
  void SendAction(MultiPlayer::Data::Act act);
};

}  // namespace game
