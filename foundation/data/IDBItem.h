#pragma once
// The two record interfaces of the player database.
namespace platform {
class GameObject;
}

namespace game {

// A record the database initialises, then loads; it writes its own keys when it changes.
class IDBItem {
 public:
  virtual ~IDBItem() = default;
  virtual void Init() = 0;  // prepare authored content before any load
  virtual void Save() = 0;  // write all of the record's keys
  virtual void Load() = 0;  // read them
};

// A per-location mode record: builds the mode's template object for a run.
class GameModeData {
 public:
  virtual ~GameModeData() = default;
  // Builds the mode object from "Games/" + name and hands this record to its controller;
  // null (logged) when the template is missing.
  virtual platform::GameObject* InitObject() = 0;
  virtual void Save() = 0;
  virtual void Load() = 0;
};

}  // namespace game
