/*
 * Hands out names by drawing from a working pool copied from one of two authored lists. Start
 * fills the pool, GetAName takes one entry out per call and has InitName rebuild it when it runs
 * low. The language setting is read afresh at each rebuild, so a change of language shows only
 * from then on.
 */
#include "gameplay/run/NameClass.h"

#include <algorithm>

#include "foundation/data/DatabaseManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

NL_REGISTER_COMPONENT(game::NameClass, "NameClass");

namespace game {

using platform::LogLevel;
using platform::LogLine;

void NameClass::Start() {
  InitName();
}

void NameClass::InitName() {
  allName.clear();
  DatabaseManager* db = DatabaseManager::Instance();
  // Without a database the language counts as 0; a value other than 0 or 1 leaves the pool empty,
  // which GetAName answers with the fallback.
  const int language = db ? static_cast<int>(db->settings.language) : 0;
  if (language == 1 && enemiesEnglishName.size() < enemiesName.size())
    LogLine(LogLevel::Error, "NameClass: ", enemiesName.size(), " Persian names but only ",
            enemiesEnglishName.size(), " English ones; the rest are left out");
  for (size_t i = 0; i < enemiesName.size(); ++i) {
    if (language == 0) {
      allName.push_back(enemiesName[i]);
    } else if (language == 1 && i < enemiesEnglishName.size()) {
      allName.push_back(enemiesEnglishName[i]);
    }
  }
}

std::string NameClass::GetAName() {
  // Asked before the first frame, or nothing authored for the language.
  if (allName.empty()) InitName();
  if (allName.empty()) {
    if (!loggedEmpty_)
      LogLine(LogLevel::Error, "NameClass: no rider names; rivals are called ", fallbackName);
    loggedEmpty_ = true;
    return fallbackName;
  }
  const int at = platform::UnseededRandom::Range(0, static_cast<int>(allName.size()));
  const std::string name = allName[static_cast<size_t>(at)];
  // Only the first entry equal to the drawn text goes, so a name authored twice keeps its other
  // copy.
  allName.erase(std::find(allName.begin(), allName.end(), name));
  // With five authored names, three draws leave two; the pool is then rebuilt with all five, so
  // the name just returned can come up again at once.
  if (allName.size() <= 2) InitName();
  return name;
}

}  // namespace game
