#pragma once
// Which screen is on top of the UI canvas and takes the touches. The order lives in the
// canvas itself: a screen that is shown moves to the end of its parent's children (a
// panel above everything, a page above the other pages but under the panels still open),
// so the one shown last is drawn last and the pointer hit test, which takes the target
// drawn last, finds it first. What it covers takes no touch at all: every screen but the
// top one has its touch gate (a canvas group on its root) closed, so a page's buttons
// never answer through a gap of the page or panel over it.
//
// A screen whose graphics take no touches (a toast such as the time trial's check point)
// covers nothing: the screen under it stays on top for the touches. The menu shell's
// header answers while a full page is on top, never under an open panel.
namespace game {

class UIPageCore;

namespace screens {

// Puts a screen that is being shown on top (see above) and updates the touch gates.
void Raise(UIPageCore& screen);
// Opens the gate of the screen on top and closes every other one (and the header's while a
// panel is on top). The page framework calls it on every show and hide.
void UpdateTouches();
// The shown screen drawn last among those that take touches, or null.
UIPageCore* Top();

}  // namespace screens
}  // namespace game
