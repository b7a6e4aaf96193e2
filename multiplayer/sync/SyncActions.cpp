/*
 * Passes the local player's actions on to the match connection. SendAction stamps each with the
 * local player id, and it goes out at once, without waiting for a frame update.
 */
#include "multiplayer/sync/SyncActions.h"

#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "platform/core/ComponentRegistry.h"

NL_REGISTER_COMPONENT(game::SyncActions, "SyncActions");

namespace game {

void SyncActions::Awake() {
  Instance.Reset(this);
}

void SyncActions::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void SyncActions::SendAction(MultiPlayer::Data::Act act) {
  MultiPlayer::Data::MultiPlayerAction action;
  action.Id = UDPServerController::PlayerId;
  action.Action = act;
  UDPServerController::SendReliable(MultiPlayer::EventsKey::Action, ToJson(action));
}

}  // namespace game
