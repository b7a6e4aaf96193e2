#pragma once
// Every file the content names must be there: a missing one shows only when a run reaches the
// object that needs it (a check-point pop-up half way through a time trial). This check walks
// templates and resolves each name the way its loader will: templates ("$res"), animator
// controllers, materials, textures, sound clips and fonts.
#include <string>
#include <vector>

namespace game {

class ContentFileCheck {
 public:
  // One line per name in the template (or scene) at `path` that resolves to nothing.
  static std::vector<std::string> CheckTemplate(const std::string& path);
  // The same for every template and scene in `folder`, the running game's resources folder.
  static std::vector<std::string> CheckAll(const std::string& folder);
};

}  // namespace game
