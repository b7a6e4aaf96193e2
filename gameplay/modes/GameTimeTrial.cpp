/*
 * Paces a solo run: each frame it advances a helicopter timer, and every 15th frame it compares
 * the run manager's difficulty with a toll counter. Spawning is left to Manager, while tolls are
 * only flagged on RoadPackManager. Start and Init both set the counter to 2 and place the player.
 */
#include "gameplay/modes/GameTimeTrial.h"

#include <algorithm>

#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

NL_REGISTER_COMPONENT(game::GameTimeTrial, "GameTimeTrial");

namespace game {

using platform::Time;
using platform::UnseededRandom;

void GameTimeTrial::Awake() {
  instance.Reset(this);
}

void GameTimeTrial::OnDestroy() {
  // A newer instance may have taken the slot, so only the current holder empties it.
  if (instance.get() == this) instance.Reset();
}

void GameTimeTrial::Start() {
  // The run manager's Init has already run: the time-trial opener calls it directly.
  baseGameDifficulityToCreatToll = 2;
  SetPoses();
  // The field is first the upper bound, then holds the drawn wait.
  randomTimeHelicoopter = UnseededRandom::Range(0.f, randomTimeHelicoopter);
}

void GameTimeTrial::Update() {
  HelicopterCheck();
  TollCheck();
}

void GameTimeTrial::HelicopterCheck() {
  timerForHelicoopter += Time::deltaTime();
  if (!(timerForHelicoopter > baseTimeForHelicoopter + randomTimeHelicoopter)) return;
  // Redrawn before the attempt, so a refused spawn changes the wait too.
  randomTimeHelicoopter = UnseededRandom::Range(0.f, 2.f * randomTimeHelicoopter);
  Manager* m = Manager::instance.get();
  // After 3 successful spawns this gives 0.3 and a second argument of 160; only the former stops
  // growing, at ten.
  const float ai = std::clamp(helicoopeterAiCounter / 10.f, 0.f, 1.f);
  if (m && m->InitHelicoopter(ai, helicoopeterAiCounter * 40.f + 40.f, 0.f, 0.f)) {
    helicoopeterAiCounter += 1.f;
  } else {
    timerForHelicoopter -= 3.f;
  }
}

// With the counter at 2, difficulty 25 gives 2.5 > 2 and orders a toll; the next needs more than
// 30.
void GameTimeTrial::TollCheck() {
  if (Time::frameCount() % 15 != 0) return;
  Manager* m = Manager::instance.get();
  if (!m) return;
  // One toll per check, so each tenth passed orders one toll.
  if (m->gameDifficulty() / 10.f > static_cast<float>(baseGameDifficulityToCreatToll)) CreatCheckPoint();
}

void GameTimeTrial::CreatCheckPoint() {
  if (RoadPackManager* road = RoadPackManager::Instance()) road->checkPoint = true;
  baseGameDifficulityToCreatToll += 1;
}

void GameTimeTrial::SetPoses() {
  const int x = UnseededRandom::Range(-5, 5);
  if (PlayerManager* p = PlayerManager::Instance()) p->SetPlayerPos(static_cast<float>(x), 5.f);
}

void GameTimeTrial::Init() {
  baseGameDifficulityToCreatToll = 2;
  SetPoses();
}

void GameTimeTrial::ResetGame() {
  Init();
}

}  // namespace game
