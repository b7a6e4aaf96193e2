#pragma once
// Coins and experience: the game's one currency, and the score the experience level comes
// from.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/data/IDBItem.h"

namespace game {

class CurrencyItemClass : public IDBItem {
 public:
  static inline const std::string KEYBase = "Currency_";

  int32_t initValue = 0;  // authored: what a new player starts with

  int32_t Value() const { return value_; }
  void set_Value(int32_t v) { value_ = v; }  // stores nothing

  virtual std::string KEY() const { return KEYBase; }
  // Adds (negative to spend) and saves at once. Nothing is refused here: callers test the
  // balance first. The sum saturates at the 32-bit limits instead of wrapping.
  virtual void AddValue(int32_t value);
  virtual void SetValue(int32_t value) { value_ = value; }  // without saving
  void Init() override {}
  void Save() override;
  // Plain read with `initValue` as the default; a stored value below 0 reads as 0.
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("initValue", initValue);
  }

 private:
  int32_t value_ = 0;
};

class CoinCurrency : public CurrencyItemClass {
 public:
  std::string KEY() const override { return KEYBase + "Coin_Test"; }
};

class ScoreCrrency : public CurrencyItemClass {
 public:
  std::string KEY() const override { return KEYBase + "Score_Test_"; }
};

class CurrencyProfileClass : public IDBItem {
 public:
  CoinCurrency Coin;
  ScoreCrrency Score;
  // Experience thresholds, ascending: entry i is the score to exceed for level i + 2.
  std::vector<int32_t> levelsStep;

  // 1 plus the number of leading steps strictly below the score (a score equal to a step
  // stays on the lower level); 1 with no steps.
  int32_t CurrentXPLevel() const;
  // How far the score has come through the current level's span, in [0, 1]: 0 with no
  // steps, 1 above the last step (there is no next threshold to aim at).
  float currentXPLevelComplete() const;

  void Init() override {}
  void Save() override;
  void Load() override;

  template <class V>
  void Fields(V& v) {
    v("Coin", Coin);
    v("Score", Score);
    v("levelsStep", levelsStep);
  }
};

}  // namespace game
