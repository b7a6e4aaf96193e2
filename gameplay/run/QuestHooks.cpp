#include "gameplay/run/QuestHooks.h"

namespace game {

void QuestHooks::Reset() {
  HUD_DailyQueUpdate = [](const std::string&, const std::string&) {};
  HUD_DailyQuestPrize = [] {};
  Analytics_EventDailyQuest = [](const std::string&) {};
  Analytics_ResourceCoinSource = [](int, const std::string&, const std::string&) {};
}

}  // namespace game
