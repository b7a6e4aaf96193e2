/*
 * Picks the English text as authored, or shapes the Persian text anew on every call.
 */
#include "ui/popups/PopupText.h"

#include "foundation/utility/PersianTextFixHelper.h"
#include "ui/framework/UIHelper.h"

namespace game {

std::string PopupText::Get() const {
  if (UIHelper::English()) return englishText;
  return PersianTextFixHelper::GetStringFixed(persianText, 30);
}

}  // namespace game
