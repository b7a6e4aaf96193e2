#pragma once
// Reading what the HUD and the feedback overlay show, for tests that drive a run and check
// what the player would see.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/hud/HUDPage.h"
#include "ui/popups/FeedbackPopUp.h"

namespace game::hudprobe {

// The feedback slots' texts emptied, so the next messages can be read.
inline void ClearFeedback() {
  if (FeedbackPopUp* f = FeedbackPopUp::Instance())
    for (auto& item : f->items)
      if (item && item->msgTxt) item->msgTxt->set_text("");
}

// (slot, text) of every slot holding a text since ClearFeedback.
inline std::vector<std::pair<int, std::string>> Feedback() {
  std::vector<std::pair<int, std::string>> out;
  if (FeedbackPopUp* f = FeedbackPopUp::Instance())
    for (size_t i = 0; i < f->items.size(); ++i)
      if (const auto& item = f->items[i]; item && item->msgTxt && !item->msgTxt->text().empty())
        out.emplace_back(static_cast<int>(i), item->msgTxt->text());
  return out;
}

inline bool FeedbackShown(int slot) {
  for (const auto& [s, text] : Feedback())
    if (s == slot) return true;
  return false;
}

inline std::string Text(const platform::Ref<platform::Text>& t) {
  return t ? t->text() : std::string();
}

inline bool ContinueOffered() {
  HUDPage* hud = HUDPage::Cached();
  return hud && hud->continuePannel.isShowing;
}

}  // namespace game::hudprobe
