/*
 * Holds the coin and score balances, stores them under separate keys, and derives the experience
 * level from the score on each call, so Load must run before levels are asked for.
 */
#include "foundation/data/CurrencyProfileClass.h"

#include <algorithm>
#include <limits>

#include "platform/storage/PlayerPrefs.h"

namespace game {

using platform::PlayerPrefs;

void CurrencyItemClass::AddValue(int32_t value) {
  // Added in 64 bits, because a 32-bit overflow would be undefined before the clamp could act.
  const int64_t sum = static_cast<int64_t>(value_) + value;
  value_ = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  Save();
}

void CurrencyItemClass::Save() {
  PlayerPrefs::SetInt(KEY(), value_);
}

void CurrencyItemClass::Load() {
  value_ = PlayerPrefs::GetInt(KEY(), initValue);
  if (value_ < 0) value_ = 0;
}

int32_t CurrencyProfileClass::CurrentXPLevel() const {
  int32_t level = 1;
  const int32_t score = Score.Value();
  // With steps 100 and 300, a score of 100 stays at level 1, 200 gives 2 and 301 gives 3.
  for (size_t i = 0; i < levelsStep.size(); ++i)
    if (levelsStep[i] < score) level = static_cast<int32_t>(i) + 2;
  return level;
}

float CurrencyProfileClass::currentXPLevelComplete() const {
  if (levelsStep.empty()) return 0.f;
  const int32_t level = CurrentXPLevel();
  const double score = Score.Value();
  // Above the last step there is no span left to fill.
  if (static_cast<size_t>(level - 1) >= levelsStep.size()) return 1.f;
  const double top = levelsStep[static_cast<size_t>(level - 1)];
  const double bottom = level >= 2 ? levelsStep[static_cast<size_t>(level - 2)] : 0.0;
  double fraction;
  if (level == 1) {
    fraction = top > 0 ? score / top : 1.0;
  } else {
    const double span = top - bottom;
    // Score 200 between steps 100 and 300 gives 1 - 100/200 = 0.5. A span of zero or less counts
    // as full, which avoids dividing by it.
    fraction = span > 0 ? 1.0 - (top - score) / span : 1.0;
  }
  return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void CurrencyProfileClass::Save() {
  Coin.Save();
  Score.Save();
}

void CurrencyProfileClass::Load() {
  Coin.Load();
  Score.Load();
}

}  // namespace game
