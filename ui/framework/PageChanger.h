#pragma once
// Switches between full pages and records which pop-up page is open. Only one level of
// pop-up is remembered: closing a panel opened from another panel leaves the first panel's
// number current until the next page change.
#include "ui/framework/PagesEnum.h"

namespace game {

class PageChanger {
 public:
  static inline PagesEnum CurrentPage = PagesEnum::None;
  static inline PagesEnum PreviusPage = PagesEnum::None;

  // Hides the current full page, shows `value`'s page, makes it current.
  static void ChangePage(PagesEnum value);
  // Records that a pop-up page opened over the current one; the caller shows the panel.
  static void ChangePagePopUp(PagesEnum value);
  // A panel closed: back to the page under it when a pop-up page is current.
  static PagesEnum ClosePupup();

  // Both back to None (tests).
  static void Reset() {
    CurrentPage = PagesEnum::None;
    PreviusPage = PagesEnum::None;
  }
};

}  // namespace game
