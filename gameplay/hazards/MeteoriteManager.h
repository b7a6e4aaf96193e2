#pragma once
// Meteor showers on the road ahead. Impact places, kinds and gaps come from tables filled
// from the shared seeded generator when the manager starts, so riders of an online race
// who share the seed see the same meteors at the same shared game time.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace game {

class MeteoriteManager : public platform::Behaviour {
 public:
  static constexpr int count = 300;
  // The shared read position of the tables.
  static inline int32_t counter = 0;

  std::vector<platform::Prefab> meteroid;
  float areaWidth = 40.f;
  platform::Vector2 areaDistance{50.f, 450.f};
  platform::Vector2 spwanTime{3.f, 6.f};
  bool spawn = true;
  float timer = 0.f;
  platform::Ref<platform::Transform> newMeteroid;
  platform::Vector3 lastMetorPos1{0.f, 0.f, 0.f}, lastMetorPos2{0.f, 0.f, 0.f};
  int32_t coutnerMet = 0;
  std::array<float, count> randomAreaDistance{}, randomAreaWidth{}, randomTime{};
  std::array<int32_t, count> randomMeteroid{};

  // Fills the tables from the shared generator and starts reading them from the top.
  void CashRandomNumber();
  float GetRandomAreaWidth();
  float GetRandomAreaDistance();
  float GetRandomTime();
  int32_t GetRandomMeteroid();
  // A candidate impact is kept clear of the last two unless it is well to the side.
  bool Accepts(const platform::Vector3& candidate) const;

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("meteroid", meteroid);
    v("areaWidth", areaWidth);
    v("areaDistance", areaDistance);
    v("spwanTime", spwanTime);
    v("spawn", spawn);
  }

 private:
  static float DifficultyFactor();
};

}  // namespace game
