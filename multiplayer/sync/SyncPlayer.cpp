/*
 * Reports the local bike's state to the match at a steady cadence during an online race and for a
 * short burst after it ends. Update runs the shared race clock and the send timer, and SendState
 * reads the bike and the run at the moment of sending.
 */
#include "multiplayer/sync/SyncPlayer.h"

#include "gameplay/modes/GameMultiplayerGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/match/MatchController.h"
#include "multiplayer/match/MatchEvents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

NL_REGISTER_COMPONENT(game::SyncPlayer, "SyncPlayer");

namespace game {

void SyncPlayer::Awake() {
  Instance.Reset(this);
  delayIterator = delayFrame;  // the first state goes out at once
}

void SyncPlayer::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void SyncPlayer::Update() {
  Manager* manager = Manager::Instance();
  // The race clock stands still too until the run has started and the online game is ready.
  if (!manager || !manager->gameStart || !Manager::MultiPlayerMode || !Manager::MultiPlayerGameReady) return;
  if (!manager->player) return;
  const float dt = platform::Time::deltaTime();
  GameMultiplayerGroup* race = GameMultiplayerGroup::Instance.get();
  if (!race || !race->GameEnd) {
    UDPServerController::MultiplayerGameTime += dt;
    delayIterator += dt;
    if (delayIterator >= delayFrame) {
      SendState();
      // Restarts from 0, so time beyond delayFrame is not carried over and a slow frame causes one
      // send, not several.
      delayIterator = 0.f;
    }
    return;
  }
  // Once per race: the Multiplayer scene, and this component with it, stays for the app's life.
  if (!endGamePositionSend || burstRace_.get() != race) {
    endGamePositionSend = true;
    endBurstDone_ = false;
    // Remembering the race lets the next one start its own burst although the flag is still set.
    burstRace_.Reset(race);
    endBurstStart_ = platform::Time::time();
  }
  if (endBurstDone_) return;
  // The end burst: the same cadence for 3 s of game time, the race clock frozen.
  if (platform::Time::time() - endBurstStart_ > 3.f) {
    endBurstDone_ = true;
    return;
  }
  delayIterator += dt;
  if (delayIterator >= delayFrame) {
    SendState();
    delayIterator = 0.f;
  }
}

void SyncPlayer::SendState() {
  Manager* manager = Manager::Instance();
  PlayerManager* bike = manager ? manager->player.get() : nullptr;
  if (!bike) return;
  MultiPlayerGameState state;
  state.Id = UDPServerController::PlayerId;
  // The world root moves towards negative z as the bike advances, so z = -250 is sent as a
  // distance of 250.
  state.Distance = manager->root ? -manager->root->position().z : 0.f;
  state.XPosition = bike->transform()->position().x;
  state.GameSpeed = manager->getRealSpeed();
  state.Time = UDPServerController::MultiplayerGameTime;
  UDPServerController::SendReliable(MultiPlayer::EventsKey::UpdatePosition, ToJson(state));
}

}  // namespace game
