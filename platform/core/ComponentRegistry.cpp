/*
 * Keeps one process-wide table of component types, searchable by name or by C++ type. A type
 * lookup goes through its name, so both searches end at the same entry; entries are never removed,
 * so returned pointers stay valid.
 */
#include "platform/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/core/Log.h"

namespace platform {
namespace {
struct Registry {
  std::map<std::string, ComponentTypeInfo> byName;
  std::unordered_map<std::type_index, std::string> byType;
};
Registry& Reg() {
  // Built on first use, because registrations run during static initialization, whose order across
  // .cpp files is not fixed.
  static Registry r;
  return r;
}
}  // namespace

void ComponentRegistry::Register(ComponentTypeInfo info) {
  Registry& r = Reg();
  if (r.byName.count(info.name)) {
    Log::Error("ComponentRegistry: component type '" + info.name + "' registered twice");
    return;
  }
  r.byType[info.type] = info.name;
  // Copied first, since info is moved from in the next call.
  std::string name = info.name;
  r.byName.emplace(name, std::move(info));
}

const ComponentTypeInfo* ComponentRegistry::Find(const std::string& name) {
  auto& r = Reg();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : &it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) {
  auto& r = Reg();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : Find(it->second);
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, i] : Reg().byName) out.push_back(n);
  return out;
}

}  // namespace platform
