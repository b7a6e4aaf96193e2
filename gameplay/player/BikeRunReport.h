#pragma once
// What the bike tells the headless runner's summary line about the run's end.
#include <string>

namespace game {

class PlayerManager;

struct BikeRunReport {
  bool died = false;
  std::string death;  // "head-on", "side" (also "oil", "remote"); empty while alive
  std::string cause;  // name of the object the bike died on; empty for none
  // Power-ups started in the run: nitro pick-ups (stacked ones too), shields, heals.
  int nitro = 0, shield = 0, heal = 0;
};

// The local bike's report (alive, with nothing to say, when there is no bike).
BikeRunReport ReportOf(const PlayerManager* bike);

// Appends " died=0", or " died=1 death=<kind> cause=<name>" (cause "none" without an
// object; blanks in names become '_', so the line stays key=value words), then
// " nitro=<n> shield=<n> heal=<n>".
void AppendBikeSummary(std::string& line);

}  // namespace game
