#pragma once
// The rivals' names: a pool of rider names in the player's language, drawn at random without
// repeats until only two are left, when the pool fills again. One per scene.
#include <string>
#include <vector>

#include "foundation/utility/SceneSingleton.h"
#include "platform/core/Fields.h"

namespace game {

class NameClass : public SceneSingleton<NameClass> {
 public:
  using SceneSingleton<NameClass>::instance;

  // What a rival is called when no name is authored for the language.
  static inline const std::string fallbackName = "Rider";

  std::vector<std::string> enemiesName;         // Persian, authored
  std::vector<std::string> enemiesEnglishName;  // entry i is the English form of Persian entry i
  std::vector<std::string> allName;             // the pool

  void Start() override;

  // Fills the pool afresh in the edition's language.
  void InitName();
  // A random name taken out of the pool; the pool fills again once two or fewer are left.
  std::string GetAName();

  template <class V>
  void Fields(V& v) {
    v("enemiesName", enemiesName);
    v("enemiesEnglishName", enemiesEnglishName);
  }

 private:
  bool loggedEmpty_ = false;
};

}  // namespace game
