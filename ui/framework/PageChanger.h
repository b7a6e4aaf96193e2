#pragma once
// Switches between full pages and records which pop-up pages are open. The open pop-ups
// form a stack over the full page under them: opening one puts it on top, closing one takes
// it out wherever it stands, and the current page is the top of the stack, or the full page
// when none is open. So a dialog opened from a panel and closed gives that panel back, and
// closing the panel gives the page back.
#include <vector>

#include "ui/framework/PagesEnum.h"

namespace game {

class UIPageCore;

class PageChanger {
 public:
  // The open pop-up on top, else the full page last changed to.
  static inline PagesEnum CurrentPage = PagesEnum::None;
  // What lies under the current page: the pop-up under it, else the full page.
  static inline PagesEnum PreviusPage = PagesEnum::None;

  // Hides the full page (under the open pop-ups, if any), shows `value`'s page and makes
  // it the full page. Changing to the page that already stands under open pop-ups leaves it.
  static void ChangePage(PagesEnum value);
  // Records that a pop-up page opened on top; the caller shows the panel.
  static void ChangePagePopUp(PagesEnum value);
  // A panel closed: its pop-up page leaves the stack (a panel that was never marked, such
  // as the pause panel over the HUD, changes nothing). Returns the current page.
  static PagesEnum ClosePupup(const UIPageCore* panel);
  // Opens the panel of a pop-up page the way every opener does: marks the page, shows the
  // panel and pushes its Hide as the back action. Without a panel (logged) nothing is
  // marked or reported and false comes back.
  static bool OpenPopUp(PagesEnum page);
  // The pop-up pages open, bottom first.
  static const std::vector<PagesEnum>& OpenPopUps() { return popUps_; }

  // Everything back to None (tests).
  static void Reset() {
    CurrentPage = PagesEnum::None;
    PreviusPage = PagesEnum::None;
    basePage_ = PagesEnum::None;
    popUps_.clear();
  }

 private:
  // Drops the pages whose panel lives but is no longer shown (closed without its Hide).
  static void Prune();
  // CurrentPage and PreviusPage from the stack.
  static void Sync();

  static inline PagesEnum basePage_ = PagesEnum::None;
  static inline std::vector<PagesEnum> popUps_;
};

}  // namespace game
