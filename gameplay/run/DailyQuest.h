#pragma once
// Today's daily quest: one task a day, picked from the authored table by the days since
// install, counted only in time trials and paid once (coins, or a free bike, rider or
// weapon). Progress and the paid mark are kept per install day in the preference store, so
// they survive restarts within the day. The run manager holds it as `Manager::Quest`.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace game {

class Quest {
 public:
  enum class QuesTypes : int {
    StuntJump = 0,
    DestroyCar = 1,
    DestroyTruck = 2,
    KillEnemy = 3,
    OverTake = 4,
    DestroyAmbulance = 5
  };
  enum class PrizeTypes : int { Coin = 0, Motor = 1, Character = 2, Weapon = 3 };

  struct QuestStruct {
    QuesTypes quesType = QuesTypes::StuntJump;
    int32_t quesCount = 1;  // the target
    std::string TitlePersian, TitleEnglish, DescPersian, DescEnglish;
    PrizeTypes prizeType = PrizeTypes::Coin;
    int32_t prizeCount = 0;  // coins of a coin prize

    // The edition's text: English in the English edition, else Persian.
    std::string GetTitle() const;
    std::string GetDesc() const;
    // What the quest pays, as the player reads it.
    std::string GetPrizeText() const;
    // Pays the prize into the player database.
    void GetPrize() const;

    template <class V>
    void Fields(V& v) {
      v("quesType", quesType);
      v("quesCount", quesCount);
      v("TitlePersian", TitlePersian);
      v("TitleEnglish", TitleEnglish);
      v("DescPersian", DescPersian);
      v("DescEnglish", DescEnglish);
      v("prizeType", prizeType);
      v("prizeCount", prizeCount);
    }
  };

  static inline const std::string questDoneKEY = "questDoneKEY";
  static inline const std::string questCountKEY = "questCountKEY";

  bool done = false;
  int32_t currentQuestCount = 0;
  std::vector<QuestStruct> questStructs;  // authored, at least one entry

  // Loads today's paid mark and progress (and checks the table).
  void CheckLastSessionDoone();
  // Today's entry; null (logged) when the table is empty.
  const QuestStruct* GetDailyQuest() const;
  // One event of a type in the run: counts toward today's quest in a time trial and pays
  // when the target is reached.
  void CheckQuestDone(QuesTypes type);
  // The HUD's quest banner, while the quest is still open in a time trial.
  void UpdateHud();
  void TakePrize();

  // The name of a quest type ("StuntJump"), "" outside the list.
  static const char* TypeName(QuesTypes type);

  template <class V>
  void Fields(V& v) {
    v("questStructs", questStructs);
  }

 private:
  static int32_t Day();
  static bool InTimeTrial();
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::Quest::QuesTypes> {
  static std::span<const char* const> names();
};
template <>
struct EnumNames<game::Quest::PrizeTypes> {
  static std::span<const char* const> names();
};
}  // namespace platform
