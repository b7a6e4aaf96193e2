/*
 * Plays back input that was loaded from a JSON script or added by calls, keyed by frame number.
 * LoadFile reads and parses the text, LoadJson walks the list, and ParseEvent turns each entry
 * into events. Accepted events go through Add into events_, which the per-kind methods fill too.
 * Pump moves what is due into the frame's batch and erases it, so each event is given once.
 */
#include "platform/input/ScriptedInput.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using nlohmann::json;

// Scripts are small; anything larger is not one (and is not read into memory whole).
constexpr long kMaxScriptBytes = 64L << 20;

// In the non-finite case `out` has already been written, so callers use it only after true.
bool Number(const json& j, const char* key, double& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

// Reads a whole regular file without the stream library (whose read errors surface as
// exceptions); false with `error` set otherwise.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  // The error_code overload reports a failure in ec instead of throwing.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "cannot be read (no such file)";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    error = "is a directory, not a script file";
    return false;
  }
  // Directories were caught above for a clearer message. This also turns away pipes, where opening
  // or reading could block.
  if (!std::filesystem::is_regular_file(status)) {
    error = "is not a regular file";
    return false;
  }
  // The smart pointer closes the file on each return path below, and does not call fclose when the
  // open failed.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    text.append(buf, n);
    // Tested after each chunk, so the text exceeds the limit by at most one buffer before reading
    // stops.
    if (static_cast<long>(text.size()) > kMaxScriptBytes) {
      error = "is larger than 64 MiB; not an input script";
      return false;
    }
  }
  // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
  if (std::ferror(f.get())) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace

bool ScriptedInput::LoadFile(const std::string& path) {
  std::string text, error;
  if (!ReadScriptFile(path, text, error)) {
    LogLine(LogLevel::Error, "input script ", path, ": ", error);
    return false;
  }
  json j;
  std::string why;
  if (!ParseJsonText(text, j, why)) {
    LogLine(LogLevel::Error, "input script ", path, ": not valid JSON (", why, ")");
    return false;
  }
  return LoadJson(j, path);
}

bool ScriptedInput::LoadJson(const json& script, const std::string& sourceName) {
  // The pointer lets a bare list and an object with "events" share the code below without copying
  // the JSON.
  const json* list = &script;
  if (script.is_object()) {
    auto it = script.find("events");
    if (it == script.end()) {
      LogLine(LogLevel::Error, "input script ", sourceName, ": no \"events\" list");
      return false;
    }
    list = &*it;
  }
  if (!list->is_array()) {
    LogLine(LogLevel::Error, "input script ", sourceName, ": events must be a list");
    return false;
  }
  // Everything is parsed before anything is kept, so a refused script adds nothing.
  std::vector<std::pair<int, InputEvent>> parsed;
  // The two counts lead to different results. Of three entries, one with an unknown key is
  // skipped, the other two load and the result is true; one with a scroll of 1e39 makes the whole
  // script fail. The loop runs on after a refusal, so problems in later entries are logged too.
  int bad = 0, refused = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    std::string where = "input script " + sourceName + ": event " + std::to_string(i);
    switch (ParseEvent((*list)[i], where, parsed)) {
      case Parsed::Ok:
        break;
      case Parsed::Skipped:
        ++bad;
        break;
      case Parsed::Refused:
        ++refused;
        break;
    }
  }
  if (refused > 0) {
    // A value past a float's range would reach the game as infinity or NaN: the script is
    // wrong as a whole, not one entry of it.
    LogLine(LogLevel::Error, "input script ", sourceName, ": refused; ", refused,
            " event(s) hold numbers out of range");
    return false;
  }
  // Skipped entries do not fail the load: the result is true even if none were usable.
  if (bad > 0) LogLine(LogLevel::Error, "input script ", sourceName, ": ", bad, " event(s) skipped");
  for (const auto& [frame, ev] : parsed) Add(frame, ev);
  return true;
}

// One entry may hold several kinds of input. They are emitted in the order tested here (touch,
// mouse, scroll, keys, acceleration, tilt), whatever their order in the JSON. `out` is touched
// only once all of them have passed.
ScriptedInput::Parsed ScriptedInput::ParseEvent(const json& e, const std::string& where,
                                                std::vector<std::pair<int, InputEvent>>& out) {
  if (!e.is_object()) {
    LogLine(LogLevel::Error, where, ": expected an object");
    return Parsed::Skipped;
  }
  auto fr = e.find("frame");
  // A frame written as 5.0 is rejected, because JSON numbers with a fraction part are not integers
  // here. The upper bound keeps the cast to int below in range.
  if (fr == e.end() || !fr->is_number_integer() || fr->get<long long>() < 0 ||
      fr->get<long long>() > 1'000'000'000) {
    LogLine(LogLevel::Error, where, ": \"frame\" must be a non-negative whole number");
    return Parsed::Skipped;
  }
  const int frame = static_cast<int>(fr->get<long long>());
  // Parse everything first so a half-bad entry adds nothing.
  std::vector<InputEvent> parsed;
  int kinds = 0;
  bool outOfRange = false;
  // Picks the result from outOfRange, so each check can return fail(...) without knowing why a
  // number was turned down, and a range error is not logged twice.
  auto fail = [&](const std::string& what) {
    if (outOfRange) return Parsed::Refused;  // the value was named already
    LogLine(LogLevel::Error, where, ": ", what);
    return Parsed::Skipped;
  };
  // A number the game reads as a float; one past the float range is named and refuses the
  // script (false, with `outOfRange` set), any other non-number is false.
  auto toFloat = [&](const json& v, const std::string& field, float& f) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Has to come before the cast: converting a double beyond the float range is undefined.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
      LogLine(LogLevel::Error, where, ": ", field, " ", v.dump(), " is out of range for a float");
      outOfRange = true;
      return false;
    }
    f = static_cast<float>(d);
    return true;
  };
  auto floatField = [&](const json& obj, const char* key, const std::string& field, float& f) {
    auto it = obj.find(key);
    return it != obj.end() && toFloat(*it, field, f);
  };

  if (auto it = e.find("touch"); it != e.end()) {
    ++kinds;
    const json& t = *it;
    if (!t.is_object()) return fail("\"touch\" must be an object");
    double id;
    float x = 0.f, y = 0.f;
    // The id is read as a double, so 2.0 is accepted and 2.5 fails the floor test. If Number
    // fails, the later tests do not read id.
    if (!Number(t, "id", id) || id < 0 || id > 1000 || id != std::floor(id))
      return fail("touch \"id\" must be a whole number 0 to 1000");
    // Both fields are read before either is tested, so an entry with two out-of-range values has
    // both named.
    const bool hasX = floatField(t, "x", "touch \"x\"", x);
    const bool hasY = floatField(t, "y", "touch \"y\"", y);
    if (!hasX || !hasY) return fail("touch needs numbers \"x\" and \"y\"");
    auto ph = t.find("phase");
    if (ph == t.end() || !ph->is_string()) return fail("touch needs a \"phase\"");
    const std::string p = ph->get<std::string>();
    using K = InputEvent::Kind;
    Vector2 pos(x, y);
    if (p == "began") {
      parsed.push_back(InputEvent::Touch(K::TouchBegan, static_cast<int>(id), pos));
    } else if (p == "moved") {
      parsed.push_back(InputEvent::Touch(K::TouchMoved, static_cast<int>(id), pos));
    } else if (p == "ended") {
      parsed.push_back(InputEvent::Touch(K::TouchEnded, static_cast<int>(id), pos));
    } else if (p == "canceled") {
      // "stationary" is valid but adds no event, since FrameStart already makes a resting touch
      // Stationary. It still counts as a kind, so the entry is accepted.
      parsed.push_back(InputEvent::Touch(K::TouchCanceled, static_cast<int>(id), pos));
    } else if (p != "stationary") {
      return fail("unknown touch phase \"" + p + "\"");
    }
  }
  if (auto it = e.find("mouse"); it != e.end()) {
    ++kinds;
    const json& m = *it;
    if (!m.is_object()) return fail("\"mouse\" must be an object");
    float x = 0.f, y = 0.f;
    const bool hasX = floatField(m, "x", "mouse \"x\"", x);
    const bool hasY = floatField(m, "y", "mouse \"y\"", y);
    // The first test catches one coordinate without the other. The contains tests catch the case
    // where both are present but neither is a number, which would otherwise look like no position
    // at all.
    if (hasX != hasY || (m.contains("x") && !hasX) || (m.contains("y") && !hasY))
      return fail("mouse \"x\" and \"y\" must be numbers, given together");
    // The move is added before the button, so a click in the same entry happens at the new
    // position.
    if (hasX) parsed.push_back(InputEvent::MouseMove({x, y}));
    if (m.contains("button")) {
      double b;
      if (!Number(m, "button", b) || b < 0 || b >= kMouseButtonCount || b != std::floor(b))
        return fail("mouse \"button\" must be 0, 1 or 2");
      auto d = m.find("down");
      if (d == m.end() || !d->is_boolean()) return fail("mouse button needs \"down\": true or false");
      parsed.push_back(InputEvent::MouseButton(static_cast<int>(b), d->get<bool>()));
    } else if (!hasX) {
      return fail("mouse event needs x, y or a button");
    }
  }
  if (auto it = e.find("scroll"); it != e.end()) {
    ++kinds;
    const json& s = *it;
    float x = 0.f, y = 0.f;
    if (s.is_number()) {
      // A single number is a vertical scroll; x stays 0.
      if (!toFloat(s, "\"scroll\"", y)) return fail("\"scroll\" must be a number or [x, y]");
    } else if (s.is_array() && s.size() == 2) {
      const bool okX = toFloat(s[0], "\"scroll\"[0]", x);
      const bool okY = toFloat(s[1], "\"scroll\"[1]", y);
      if (!okX || !okY) return fail("\"scroll\" must be a number or [x, y]");
    } else {
      return fail("\"scroll\" must be a number or [x, y]");
    }
    parsed.push_back(InputEvent::Scroll({x, y}));
  }
  // An entry may press and release the same key. InputSystem then applies the press in this frame
  // and the release in the next.
  for (const char* keyField : {"keyDown", "keyUp"}) {
    auto it = e.find(keyField);
    if (it == e.end()) continue;
    ++kinds;
    if (!it->is_string()) return fail(std::string("\"") + keyField + "\" must be a key name");
    auto k = KeyCodeFromName(it->get<std::string>());
    // "None" has a place in the name table but is not a key, so it is refused here along with
    // unknown names.
    if (!k || *k == KeyCode::None) return fail("unknown key \"" + it->get<std::string>() + "\"");
    parsed.push_back(InputEvent::Key(*k, std::string_view(keyField) == "keyDown"));
  }
  if (auto it = e.find("acceleration"); it != e.end()) {
    ++kinds;
    const json& a = *it;
    Vector3 g;
    bool ok = a.is_array() && a.size() == 3;
    // toFloat stands to the left of ok so that it runs for each component even after one has
    // failed, naming each value that is out of range.
    for (int i = 0; a.is_array() && a.size() == 3 && i < 3; ++i)
      ok = toFloat(a[static_cast<size_t>(i)], "\"acceleration\"[" + std::to_string(i) + "]", g[i]) && ok;
    if (!ok) return fail("\"acceleration\" must be [x, y, z]");
    parsed.push_back(InputEvent::Acceleration(g));
  }
  if (auto it = e.find("tilt"); it != e.end()) {
    ++kinds;
    float x = 0.f;
    if (!toFloat(*it, "\"tilt\"", x)) return fail("\"tilt\" must be a number");
    // A tilt of 0.6 becomes (0.6, 0, -0.8). It is emitted after "acceleration", so if an entry has
    // both, the tilt is what remains.
    parsed.push_back(InputEvent::Acceleration(TiltAcceleration(x)));
  }
  if (kinds == 0) return fail("no input in this event");
  for (const auto& ev : parsed) out.emplace_back(frame, ev);
  return Parsed::Ok;
}

// Events of one frame keep the order in which they were added. Returning *this lets calls be
// chained.
ScriptedInput& ScriptedInput::Add(int frame, const InputEvent& e) {
  events_[frame].push_back(e);
  return *this;
}

// Stationary adds nothing, because a touch without events already reads that way. The return after
// the switch covers values outside the enum.
ScriptedInput& ScriptedInput::TouchAt(int frame, int fingerId, TouchPhase phase, Vector2 position) {
  using K = InputEvent::Kind;
  switch (phase) {
    case TouchPhase::Began:
      return Add(frame, InputEvent::Touch(K::TouchBegan, fingerId, position));
    case TouchPhase::Moved:
      return Add(frame, InputEvent::Touch(K::TouchMoved, fingerId, position));
    case TouchPhase::Ended:
      return Add(frame, InputEvent::Touch(K::TouchEnded, fingerId, position));
    case TouchPhase::Canceled:
      return Add(frame, InputEvent::Touch(K::TouchCanceled, fingerId, position));
    case TouchPhase::Stationary:
      return *this;
  }
  return *this;
}

ScriptedInput& ScriptedInput::MouseMove(int frame, Vector2 position) {
  return Add(frame, InputEvent::MouseMove(position));
}
ScriptedInput& ScriptedInput::MouseButton(int frame, int button, bool down) {
  return Add(frame, InputEvent::MouseButton(button, down));
}
ScriptedInput& ScriptedInput::Scroll(int frame, Vector2 notches) {
  return Add(frame, InputEvent::Scroll(notches));
}
ScriptedInput& ScriptedInput::KeyDown(int frame, KeyCode key) {
  return Add(frame, InputEvent::Key(key, true));
}
ScriptedInput& ScriptedInput::KeyUp(int frame, KeyCode key) {
  return Add(frame, InputEvent::Key(key, false));
}
ScriptedInput& ScriptedInput::Acceleration(int frame, Vector3 g) {
  return Add(frame, InputEvent::Acceleration(g));
}
ScriptedInput& ScriptedInput::Tilt(int frame, float x) {
  return Add(frame, InputEvent::Acceleration(TiltAcceleration(x)));
}

void ScriptedInput::Pump(std::vector<InputEvent>& out, int frame, float /*unscaledDeltaTime*/) {
  size_t late = 0;
  // Relies on events_ being sorted by frame. With events at frames 3 and 5 and a first call for
  // frame 5, both are given, those of frame 3 first, and only those count as late.
  while (!events_.empty() && events_.begin()->first <= frame) {
    auto& [f, list] = *events_.begin();
    if (f < frame) late += list.size();
    out.insert(out.end(), list.begin(), list.end());
    // Erased last, because f and list refer into this entry.
    events_.erase(events_.begin());
  }
  if (late > 0)
    LogLine(LogLevel::Warning, "input script: ", late, " event(s) were due before frame ", frame,
            "; given now");
}

// Counts events rather than frames: two at frame 3 and one at frame 5 give 3.
size_t ScriptedInput::pendingCount() const {
  size_t n = 0;
  for (const auto& [f, list] : events_) n += list.size();
  return n;
}

}  // namespace platform
