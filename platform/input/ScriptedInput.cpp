#include "platform/input/ScriptedInput.h"

#include <fstream>

#include "platform/core/Log.h"

namespace platform {
namespace {

using nlohmann::json;

bool Number(const json& j, const char* key, double& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<double>();
  return std::isfinite(out);
}

}  // namespace

bool ScriptedInput::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    LogLine(LogLevel::Error, "input script ", path, ": cannot be read");
    return false;
  }
  json j = json::parse(in, nullptr, false);
  if (j.is_discarded()) {
    LogLine(LogLevel::Error, "input script ", path, ": not valid JSON");
    return false;
  }
  return LoadJson(j, path);
}

bool ScriptedInput::LoadJson(const json& script, const std::string& sourceName) {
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
  int bad = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    std::string where = "input script " + sourceName + ": event " + std::to_string(i);
    if (!ParseEvent((*list)[i], where)) ++bad;
  }
  if (bad > 0) LogLine(LogLevel::Error, "input script ", sourceName, ": ", bad, " event(s) skipped");
  return true;
}

bool ScriptedInput::ParseEvent(const json& e, const std::string& where) {
  if (!e.is_object()) {
    LogLine(LogLevel::Error, where, ": expected an object");
    return false;
  }
  auto fr = e.find("frame");
  if (fr == e.end() || !fr->is_number_integer() || fr->get<long long>() < 0 ||
      fr->get<long long>() > 1'000'000'000) {
    LogLine(LogLevel::Error, where, ": \"frame\" must be a non-negative whole number");
    return false;
  }
  const int frame = static_cast<int>(fr->get<long long>());
  // Parse everything first so a half-bad entry adds nothing.
  std::vector<InputEvent> parsed;
  int kinds = 0;
  auto fail = [&](const std::string& what) {
    LogLine(LogLevel::Error, where, ": ", what);
    return false;
  };

  if (auto it = e.find("touch"); it != e.end()) {
    ++kinds;
    const json& t = *it;
    if (!t.is_object()) return fail("\"touch\" must be an object");
    double id, x, y;
    if (!Number(t, "id", id) || id < 0 || id > 1000 || id != std::floor(id))
      return fail("touch \"id\" must be a whole number 0 to 1000");
    if (!Number(t, "x", x) || !Number(t, "y", y)) return fail("touch needs numbers \"x\" and \"y\"");
    auto ph = t.find("phase");
    if (ph == t.end() || !ph->is_string()) return fail("touch needs a \"phase\"");
    const std::string p = ph->get<std::string>();
    using K = InputEvent::Kind;
    Vector2 pos(static_cast<float>(x), static_cast<float>(y));
    if (p == "began") {
      parsed.push_back(InputEvent::Touch(K::TouchBegan, static_cast<int>(id), pos));
    } else if (p == "moved") {
      parsed.push_back(InputEvent::Touch(K::TouchMoved, static_cast<int>(id), pos));
    } else if (p == "ended") {
      parsed.push_back(InputEvent::Touch(K::TouchEnded, static_cast<int>(id), pos));
    } else if (p == "canceled") {
      parsed.push_back(InputEvent::Touch(K::TouchCanceled, static_cast<int>(id), pos));
    } else if (p != "stationary") {
      return fail("unknown touch phase \"" + p + "\"");
    }
  }
  if (auto it = e.find("mouse"); it != e.end()) {
    ++kinds;
    const json& m = *it;
    if (!m.is_object()) return fail("\"mouse\" must be an object");
    double x, y;
    bool hasX = Number(m, "x", x), hasY = Number(m, "y", y);
    if (hasX != hasY || (m.contains("x") && !hasX) || (m.contains("y") && !hasY))
      return fail("mouse \"x\" and \"y\" must be numbers, given together");
    if (hasX) parsed.push_back(InputEvent::MouseMove({static_cast<float>(x), static_cast<float>(y)}));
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
    if (s.is_number()) {
      parsed.push_back(InputEvent::Scroll({0.f, s.get<float>()}));
    } else if (s.is_array() && s.size() == 2 && s[0].is_number() && s[1].is_number()) {
      parsed.push_back(InputEvent::Scroll({s[0].get<float>(), s[1].get<float>()}));
    } else {
      return fail("\"scroll\" must be a number or [x, y]");
    }
  }
  for (const char* keyField : {"keyDown", "keyUp"}) {
    auto it = e.find(keyField);
    if (it == e.end()) continue;
    ++kinds;
    if (!it->is_string()) return fail(std::string("\"") + keyField + "\" must be a key name");
    auto k = KeyCodeFromName(it->get<std::string>());
    if (!k || *k == KeyCode::None) return fail("unknown key \"" + it->get<std::string>() + "\"");
    parsed.push_back(InputEvent::Key(*k, std::string_view(keyField) == "keyDown"));
  }
  if (auto it = e.find("acceleration"); it != e.end()) {
    ++kinds;
    const json& a = *it;
    if (!a.is_array() || a.size() != 3 || !a[0].is_number() || !a[1].is_number() || !a[2].is_number())
      return fail("\"acceleration\" must be [x, y, z]");
    parsed.push_back(InputEvent::Acceleration({a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}));
  }
  if (auto it = e.find("tilt"); it != e.end()) {
    ++kinds;
    if (!it->is_number()) return fail("\"tilt\" must be a number");
    parsed.push_back(InputEvent::Acceleration(TiltAcceleration(it->get<float>())));
  }
  if (kinds == 0) return fail("no input in this event");
  for (const auto& ev : parsed) Add(frame, ev);
  return true;
}

ScriptedInput& ScriptedInput::Add(int frame, const InputEvent& e) {
  events_[frame].push_back(e);
  return *this;
}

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
  while (!events_.empty() && events_.begin()->first <= frame) {
    auto& [f, list] = *events_.begin();
    if (f < frame) late += list.size();
    out.insert(out.end(), list.begin(), list.end());
    events_.erase(events_.begin());
  }
  if (late > 0)
    LogLine(LogLevel::Warning, "input script: ", late, " event(s) were due before frame ", frame,
            "; given now");
}

size_t ScriptedInput::pendingCount() const {
  size_t n = 0;
  for (const auto& [f, list] : events_) n += list.size();
  return n;
}

}  // namespace platform
