#pragma once
// The enemy helicopter: flies in behind the bike, hovers ahead of it swaying, drops bombs
// in runs between pauses and leaves after its stay, at a tunnel ahead or when the race
// ends. The game manager creates it (InitHelicoopter) and keeps at most one.
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
}

namespace game {

class EnemyHelicoopterController : public platform::Behaviour {
 public:
  enum class State : int { intro = 0, Hover = 1, Bombing = 2, Exit = 3 };

  float AI = 0.5f;
  float distancOfPlayer = 50.f;
  float height = 10.f;
  float speedIntro = 0.2f;
  float speedHover = 1.f;
  platform::Prefab bombTemplates;
  float bombingGapTime = 4.f;
  float bombinDutration = 4.f;
  float bombingRate = 1.5f;
  float existTime = 60.f;
  State state = State::intro;
  platform::Vector3 newPos{0.f, 0.f, 0.f};
  float timerForNewPos = 0.f, timerForBombing = 0.f, timerForBombingRate = 0.f, timerForExit = 0.f;

  // Seconds between two drops: 0.5 at rate 10, 3 at rate 0.
  float bombingRateDelay() const { return (10.f - bombingRate) * 0.25f + 0.5f; }

  // The game manager's set-up of a new helicopter; values of 0 or less keep the template's.
  void Setup(float ai, float stay, float bombingDuration, float rate);
  // Leaves now: the race is over or a tunnel is ahead.
  void ForceExit();
  platform::Vector3 GetNewPos() const;

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("AI", AI);
    v("distancOfPlayer", distancOfPlayer);
    v("height", height);
    v("speedIntro", speedIntro);
    v("speedHover", speedHover);
    v("bombTemplates", bombTemplates);
    v("bombingGapTime", bombingGapTime);
    v("bombinDutration", bombinDutration);
    v("bombingRate", bombingRate);
    v("existTime", existTime);
  }

 private:
  void Exit();
  void Move(float dt);
  void Bombing(float dt);
  void TunnelCheck();
};

}  // namespace game
