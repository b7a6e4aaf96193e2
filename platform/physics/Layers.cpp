/*
 * Builds the table of layer names and collision bits from a JSON file and answers name and mask
 * lookups from it. Parse starts from the built-in table and overwrites what it can read, so bad
 * input still yields a full table. Get picks the file by resources folder and caches the result;
 * the LayerMask lookups go through Get, so the first one may read from disk.
 */
#include "platform/physics/Layers.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

int FindLayer(const PhysicsLayers::Table& t, std::string_view name) {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (t.names[i] == name) return i;
  return -1;
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

PhysicsLayers::Table PhysicsLayers::Builtin() {
  Table t;
  t.names[0] = "Default";
  t.names[1] = "TransparentFX";
  t.names[2] = "Ignore Raycast";
  t.names[4] = "Water";
  t.names[5] = "UI";
  t.collide.fill(0xFFFFFFFFu);
  return t;
}

PhysicsLayers::Table PhysicsLayers::Parse(std::string_view text, const std::string& source) {
  Table t = Builtin();
  nlohmann::json j;
  std::string why;
  if (!ParseJsonText(text, j, why) || !j.is_object()) {
    LogLine(LogLevel::Error, "physics layers ", source, ": not a JSON object; using the built-in layers");
    return t;
  }
  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_array() || it->size() > static_cast<size_t>(kLayerCount)) {
      LogLine(LogLevel::Error, "physics layers ", source, ": \"layers\" must be a list of at most ",
              kLayerCount, " names; using the built-in names");
    } else {
      // Names are collected in a copy, so one bad entry leaves all the built-in names in place.
      // The copy starts blank: duplicates are judged within the file alone, and layers past the
      // end of a short list end up unnamed.
      Table named = t;
      named.names = {};
      bool ok = true;
      for (size_t i = 0; i < it->size(); ++i) {
        const auto& n = (*it)[i];
        if (!n.is_string()) {
          LogLine(LogLevel::Error, "physics layers ", source, ": layer ", i, " is not a name");
          ok = false;
          break;
        }
        std::string name = n.get<std::string>();
        if (!name.empty() && FindLayer(named, name) >= 0) {
          LogLine(LogLevel::Error, "physics layers ", source, ": layer name \"", name, "\" used twice");
          ok = false;
          break;
        }
        named.names[i] = std::move(name);
      }
      if (ok) {
        t.names = named.names;
      } else {
        LogLine(LogLevel::Error, "physics layers ", source, ": using the built-in names");
      }
    }
  }
  // Comes after the names because pairs are looked up in whichever names t now holds. A bad pair
  // is skipped and the others still apply.
  if (auto it = j.find("ignoreCollisions"); it != j.end()) {
    if (!it->is_array()) {
      LogLine(LogLevel::Error, "physics layers ", source,
              ": \"ignoreCollisions\" must be a list of name pairs");
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const auto& p = (*it)[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string()) {
          LogLine(LogLevel::Error, "physics layers ", source, ": ignoreCollisions[", i,
                  "] is not a pair of layer names");
          continue;
        }
        int a = FindLayer(t, p[0].get<std::string>());
        int b = FindLayer(t, p[1].get<std::string>());
        if (a < 0 || b < 0) {
          LogLine(LogLevel::Error, "physics layers ", source, ": ignoreCollisions[", i,
                  "] names an unknown layer \"", a < 0 ? p[0].get<std::string>() : p[1].get<std::string>(),
                  "\"");
          continue;
        }
        // Both rows change to keep the matrix symmetric: for layers 0 and 4, bit 4 of collide[0]
        // and bit 0 of collide[4] are cleared.
        t.collide[a] &= ~(1u << b);
        t.collide[b] &= ~(1u << a);
      }
    }
  }
  return t;
}

const PhysicsLayers::Table& PhysicsLayers::Get() {
  // One table per resources folder, so tests with their own folders see their own file.
  static std::map<std::string, Table> cache;
  Engine* e = Engine::Current();
  std::string dir = (e && !e->resourcesDir().empty()) ? e->resourcesDir() : std::string(NL_RESOURCES_DIR);
  auto it = cache.find(dir);
  if (it != cache.end()) return it->second;

  std::string text, path = dir + "/physics/layers.json";
  bool found = ReadFile(path, text);
  if (!found && dir != NL_RESOURCES_DIR) {
    path = std::string(NL_RESOURCES_DIR) + "/physics/layers.json";
    found = ReadFile(path, text);
  }
  Table t;
  if (found) {
    t = Parse(text, path);
  } else {
    LogLine(LogLevel::Error, "physics layers: cannot read ", path, "; using the built-in layers");
    t = Builtin();
  }
  // Stored under the folder asked for, even when the fallback file or the built-in table supplied
  // it, so a failed read is not tried again. Map entries stay put, so references returned earlier
  // remain valid as folders are added.
  return cache.emplace(dir, std::move(t)).first->second;
}

int LayerMask::NameToLayer(std::string_view name) {
  return FindLayer(PhysicsLayers::Get(), name);
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return PhysicsLayers::Get().names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Unsigned, so that layer 31 can be shifted into the top bit. With the built-in names, Default
  // and Water give 1 | 16 = 17.
  uint32_t mask = 0;
  for (std::string_view n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return static_cast<int>(mask);
}

}  // namespace platform
