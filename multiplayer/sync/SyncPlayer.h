#pragma once
// Sends the local rider's state to the match 20 times a second while the online race
// runs, and for 3 s of game time after the game's end (the end burst), so the other
// riders see it cross the line (once for every race). Also runs the race clock the riders
// share.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace game {

class GameMultiplayerGroup;

class SyncPlayer : public platform::Behaviour {
 public:
  static inline platform::Ref<SyncPlayer> Instance;

  float delayFrame = 0.05f;  // seconds between two state messages
  float delayIterator = 0.f;
  bool endGamePositionSend = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("delayFrame", delayFrame);
  }

 private:
  void SendState();
  float endBurstStart_ = 0.f;
  bool endBurstDone_ = false;
  platform::Ref<GameMultiplayerGroup> burstRace_;  // the race whose end burst was sent
};

}  // namespace game
