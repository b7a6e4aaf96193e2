/*
 * Turns a component class into a set of type-erased functions that create it, read and write its
 * fields and list their names. A static ComponentRegistration object builds the set and hands it
 * to ComponentRegistry before main runs. Callers then work with Component references only. The
 * read and write functions cast without a check, so they must get a component of the registered
 * type.
 */
#pragma once
// Component types by name, for templates and scenes. Register once per type in a .cpp:
//
//   NL_REGISTER_COMPONENT(game::PlayerManager, "PlayerManager");
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace platform {

struct ComponentTypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::function<void(Component&, FieldReader&)> read;
  std::function<void(Component&, FieldWriter&)> write;
  std::function<std::vector<std::string>()> fieldNames;
};

class ComponentRegistry {
 public:
  static void Register(ComponentTypeInfo info);
  static const ComponentTypeInfo* Find(const std::string& name);
  static const ComponentTypeInfo* Find(std::type_index type);
  static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistration {
  explicit ComponentRegistration(const char* name) {
    ComponentTypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.create = [] {
      auto c = std::make_unique<T>();
      // Must happen here, where the concrete type is still known; otherwise the engine would call
      // every frame hook.
      NoteFrameHooks(*c);
      return std::unique_ptr<Component>(std::move(c));
    };
    info.read = [](Component& c, FieldReader& r) {
      if constexpr (HasFields<T>) static_cast<T&>(c).Fields(r);
    };
    info.write = [](Component& c, FieldWriter& w) {
      if constexpr (requires(T & t, FieldWriter & fw) { t.Fields(fw); }) static_cast<T&>(c).Fields(w);
    };
    info.fieldNames = [] {
      FieldLister l;
      if constexpr (requires(T & t, FieldLister & fl) { t.Fields(fl); }) {
        // Listing names needs an instance, so a temporary T is built.
        T probe;
        probe.Fields(l);
      }
      return l.names;
    };
    ComponentRegistry::Register(std::move(info));
  }
};

#define NL_REG_CONCAT2(a, b) a##b
// The extra level lets __LINE__ expand before it is pasted into the variable name.
#define NL_REG_CONCAT(a, b) NL_REG_CONCAT2(a, b)
#define NL_REGISTER_COMPONENT(Type, Name) \
  static ::platform::ComponentRegistration<Type> NL_REG_CONCAT(nl_component_registration_, __LINE__)(Name)

}  // namespace platform
