#pragma once
// Input events by frame number, for tests and the headless runner (--input FILE).
// An event scheduled for frame N is handed over at the start of frame N (the frame whose
// Time::frameCount() is N; the engine's first frame is 1); one found late (its frame already passed when the
// script was added) goes out at the next frame start, with a warning.
//
// File format: a list of events, or {"events": [...]}; each event has "frame" and one or
// more of these, applied in this order:
//   "touch": {"id": 0, "phase": "began"|"moved"|"stationary"|"ended"|"canceled", "x": 100, "y": 200}
//       id is the touch's fingerId; x, y are pixels from the bottom-left corner;
//       "stationary" changes nothing (the finger simply stays).
//   "mouse": {"x": 10, "y": 20}                  pointer moves (x, y optional together)
//   "mouse": {"button": 0, "down": true}         left/right/middle = 0/1/2 (may go with x, y)
//   "scroll": 1  or  "scroll": [0, 1]            wheel notches (+y away from the user)
//   "keyDown": "Space", "keyUp": "Space"         KeyCode names ("Escape", "A", "Alpha1", ...)
//   "acceleration": [0, 0, -1]                   the accelerometer reads this from now on
//   "tilt": 0.3                                  acceleration = (x, 0, -sqrt(1 - x^2))
// A key down and up in the same frame is one press: down this frame, up the next.
// The headless runner's --input FILE: InputSystem::AddSource<ScriptedInput>()->LoadFile(FILE).
// Malformed entries are logged (file and index) and skipped; the rest still play. A number
// past a float's range (1e39 as a tilt or a position) refuses the whole script, naming the
// field: it would reach the game as infinity or NaN. Only regular files are read.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace platform {

class ScriptedInput : public InputSource {
 public:
  // False when the file cannot be read, is not a script or holds a number out of range
  // (logged; nothing is added then); entries that fail otherwise are skipped and reported,
  // the others are kept.
  bool LoadFile(const std::string& path);
  bool LoadJson(const nlohmann::json& script, const std::string& sourceName);

  // Building a script in code.
  ScriptedInput& TouchAt(int frame, int fingerId, TouchPhase phase, Vector2 position);
  ScriptedInput& MouseMove(int frame, Vector2 position);
  ScriptedInput& MouseButton(int frame, int button, bool down);
  ScriptedInput& Scroll(int frame, Vector2 notches);
  ScriptedInput& KeyDown(int frame, KeyCode key);
  ScriptedInput& KeyUp(int frame, KeyCode key);
  ScriptedInput& Acceleration(int frame, Vector3 g);
  ScriptedInput& Tilt(int frame, float x);
  ScriptedInput& Add(int frame, const InputEvent& e);

  void Pump(std::vector<InputEvent>& out, int frame, float unscaledDeltaTime) override;

  size_t pendingCount() const;
  // Frame of the last event still to come; -1 when nothing is pending.
  int lastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }

 private:
  enum class Parsed { Ok, Skipped, Refused };
  static Parsed ParseEvent(const nlohmann::json& e, const std::string& where,
                           std::vector<std::pair<int, InputEvent>>& out);
  std::map<int, std::vector<InputEvent>> events_;
};

}  // namespace platform
