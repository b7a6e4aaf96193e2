#include "gameplay/run/QuestHooks.h"

namespace game {

void QuestHooks::Reset() {
  HUD_DailyQueUpdate = [](const std::string&, const std::string&) {};
  HUD_DailyQuestPrize = [] {};
}

}  // namespace game
