#pragma once
// Checks the authored content of the database as it comes from the template, before any
// record is initialised: what the game relies on and cannot repair at run time.
#include <string>
#include <vector>

namespace game {

class DatabaseManager;

class DatabaseContentCheck {
 public:
  // The locations a mode record exists for (city, desert, mountain, surfy).
  static constexpr int kLocationCount = 4;
  // Chapter indices above one digit would let star keys collide ("level" + 1 + 12 and
  // "level" + 11 + 2).
  static constexpr int kMaxChapters = 10;

  // Every fault found, each also logged as an error; empty when the content is sound.
  // Checks non-empty catalogues and variant lists, distinct orders and keys, an item a new
  // player can use in each catalogue (riders: in each edition), distinct star keys, the
  // campaign's references into the catalogues and locations, a preset for every weather,
  // that every template the content names exists (with its mode controller), and that every
  // file the database and the mode templates name is there (ContentFileCheck).
  // Sound clip names are left to the audio tables.
  static std::vector<std::string> Run(const DatabaseManager& db);
};

}  // namespace game
