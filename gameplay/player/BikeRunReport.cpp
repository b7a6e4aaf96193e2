/*
 * Turns the bike's death and power-up counters into key=value words for the run's summary line.
 */
#include "gameplay/player/BikeRunReport.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "gameplay/player/PlayerManager.h"

namespace game {

// The power-up counts are copied before the isDead() test, so a living bike reports them too; kind
// and cause are filled only for a dead one.
BikeRunReport ReportOf(const PlayerManager* bike) {
  BikeRunReport r;
  if (!bike) return r;
  r.nitro = bike->nitroStarts;
  r.shield = bike->shieldStarts;
  r.heal = bike->healStarts;
  if (!bike->isDead()) return r;
  r.died = true;
  r.death = bike->deathKind;
  r.cause = bike->deathCause;
  return r;
}

namespace {
// Turns "Oil Truck" into "Oil_Truck". An '=' is replaced as well, since it would split the pair.
std::string Word(std::string s, const char* fallback) {
  if (s.empty()) return fallback;
  std::replace_if(
      s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) || c == '='; }, '_');
  return s;
}
}  // namespace

void AppendBikeSummary(std::string& line) {
  const BikeRunReport r = ReportOf(PlayerManager::Instance());
  if (!r.died) {
    line += " died=0";
  } else {
    line += " died=1 death=" + Word(r.death, "unknown") + " cause=" + Word(r.cause, "none");
  }
  line += " nitro=" + std::to_string(r.nitro) + " shield=" + std::to_string(r.shield) +
          " heal=" + std::to_string(r.heal);
}

}  // namespace game
