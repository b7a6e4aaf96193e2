#pragma once
// Text chores: coin figures, object names, name look-ups.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace game {

// Raw component pointers or weak handles; a missing entry has no object.
template <class C>
concept ComponentPointer = requires(const C& c) {
  {c ? true : false};
  { c->gameObject() } -> std::convertible_to<platform::GameObject*>;
};

class StringHelper {
 public:
  // Thousands separated by ",": 1234567 gives "1,234,567", -1234 gives "-1,234".
  static std::string MoneyFormat(int value);

  // The object names of the components, in order (an empty name for a missing one).
  template <ComponentPointer C>
  static std::vector<std::string> GetStringNames(const std::vector<C>& objs) {
    std::vector<std::string> names;
    names.reserve(objs.size());
    for (const C& c : objs) names.push_back(NameOf(c));
    return names;
  }

  // Index of the first text equal to `name`, or -1.
  static int CheckExistName(std::string_view name, const std::vector<std::string>& lst);

  // Index of the first component whose object is named `name`, or -1.
  template <ComponentPointer C>
  static int CheckExistName(std::string_view name, const std::vector<C>& lst) {
    for (size_t i = 0; i < lst.size(); ++i)
      if (HasName(lst[i], name)) return static_cast<int>(i);
    return -1;
  }

  // The T component of the first component whose object is named `name`, or null.
  template <class T, ComponentPointer C>
  requires(!std::is_same_v<T, C>) static T* CheckExistName(std::string_view name, const std::vector<C>& lst) {
    for (const C& c : lst)
      if (HasName(c, name)) return c->gameObject()->template GetComponent<T>();
    return nullptr;
  }

  // True when `txt` is not empty and occurs in `mystring` (compared code point by
  // code point).
  static bool ContainsPersian(std::string_view mystring, std::string_view txt);

 private:
  template <ComponentPointer C>
  static std::string NameOf(const C& c) {
    if (!c || !c->gameObject()) return {};
    return c->gameObject()->name;
  }
  template <ComponentPointer C>
  static bool HasName(const C& c, std::string_view name) {
    return c && c->gameObject() && c->gameObject()->name == name;
  }
};

}  // namespace game
