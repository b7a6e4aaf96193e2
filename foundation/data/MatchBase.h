#pragma once
// The match record of a race: a campaign level carries one, and each location's race
// template holds a table of them for quick races. The race controller reads it.
#include <algorithm>
#include <array>
#include <span>

#include "platform/core/Fields.h"

namespace game {

enum class matchType { Race = 0, Boss = 1, Bonuss = 2, Collect = 3, Tutorial = 4 };

struct MatchBase {
  // Rivals of one race: each is a rider with its own physics and AI.
  static constexpr int kMaxEnemyCount = 10;
  matchType type = matchType::Race;
  int matchReward = 0;  // coins; 0 or less: the reward follows the level index
  int startGameDifficulity = 10;
  float bendMaxPercent = 0.f;
  float bendXMaxPercent = 0.f;
  int enemySpeed = 100;
  int enemyPower = 0;
  int rankWin = 3;
  int enemyCount = 0;
  float enemiesDistancePercent = 0.3f;
  float racePathLenght = 0.f;
  platform::Prefab boss;  // the boss rider's template (Boss matches)
  int bossPower = 0;
  int levelTime = 0;
  int CollectItemTarget = 0;
  int CollectItemMax = 0;
  platform::Prefab CollectItemTemplate;
  int BonusItemCount = 20;
  float heliEntranceTime = 40.f;
  int heliInsceneDuration = 20;
  int heliGapTimeBetween = 30;
  int heliBombingTime = 5;
  float heliBombingRate = 1.5f;
  bool CustomSetting = false;
  bool NoRamp = false;
  bool NoSegment = false;
  bool NoPowerup = false;
  bool NoTruck = false;
  int SeqmentGap = 6;
  int trafficDensity = 1;
  int rankDoneFactor = 1;

  // The reward in coins: the level index's formula when matchReward is 0 or less, else
  // matchReward shared out by rankDoneFactor (0 when that is 0).
  int MatchReward(int levelIndex) const {
    if (matchReward <= 0) return levelIndex * 150 + 500;
    return rankDoneFactor == 0 ? 0 : matchReward / rankDoneFactor;
  }
  static int MatchPrice(int index) { return std::max(50, std::min(index * 50, 1000)); }
  void SetDoneRank(int value) { rankDoneFactor = value; }

  // Counts, lengths, times and rates carry the range a playable race needs.
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("matchReward", matchReward);
    v("startGameDifficulity", startGameDifficulity, 0, 1000);
    v("bendMaxPercent", bendMaxPercent, 0.f, 100.f);
    v("bendXMaxPercent", bendXMaxPercent, 0.f, 100.f);
    v("enemySpeed", enemySpeed, 0, 1000);
    v("enemyPower", enemyPower);
    v("rankWin", rankWin, 0, kMaxEnemyCount + 1);
    v("enemyCount", enemyCount, 0, kMaxEnemyCount);
    v("enemiesDistancePercent", enemiesDistancePercent, 0.f, 1.f);
    v("racePathLenght", racePathLenght, 0.f, 100.f);
    v("boss", boss);
    v("bossPower", bossPower);
    v("levelTime", levelTime, 0, 3600);
    v("CollectItemTarget", CollectItemTarget, 0, 1000);
    v("CollectItemMax", CollectItemMax, 0, 1000);
    v("CollectItemTemplate", CollectItemTemplate);
    v("BonusItemCount", BonusItemCount, 0, 1000);
    v("heliEntranceTime", heliEntranceTime, 0.f, 3600.f);
    v("heliInsceneDuration", heliInsceneDuration, 0, 3600);
    v("heliGapTimeBetween", heliGapTimeBetween, 0, 3600);
    v("heliBombingTime", heliBombingTime, 0, 3600);
    v("heliBombingRate", heliBombingRate, 0.1f, 60.f);
    v("CustomSetting", CustomSetting);
    v("NoRamp", NoRamp);
    v("NoSegment", NoSegment);
    v("NoPowerup", NoPowerup);
    v("NoTruck", NoTruck);
    v("SeqmentGap", SeqmentGap, 0, 100);
    v("trafficDensity", trafficDensity, 0, 10);
    v("rankDoneFactor", rankDoneFactor);
  }
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::matchType> {
  static std::span<const char* const> names() {
    static constexpr std::array<const char*, 5> n{"Race", "Boss", "Bonuss", "Collect", "Tutorial"};
    return n;
  }
};
}  // namespace platform
