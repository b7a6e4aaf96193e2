/*
 * Remembers what every framework hook held at load time and puts those values back on request. The
 * copy is made once, through a reference initialised at load; the hooks are defined in the header
 * included above it, so they are set before they are copied. Reset then assigns from that copy.
 */
#include "ui/framework/FrameworkHooks.h"

namespace game {

namespace {

// Each member copies its hook when the object is constructed. A new hook needs a member here and a
// line in Reset, or it keeps its last owner's function after a reset.
struct Defaults {
  decltype(FrameworkHooks::MainMenu_Init) MainMenu_Init = FrameworkHooks::MainMenu_Init;
  decltype(FrameworkHooks::MainMenu_StageActivate) MainMenu_StageActivate =
      FrameworkHooks::MainMenu_StageActivate;
  decltype(FrameworkHooks::StorePopUp_OpenRateUs) StorePopUp_OpenRateUs =
      FrameworkHooks::StorePopUp_OpenRateUs;
  decltype(FrameworkHooks::Analytics_EventOpeningPage) Analytics_EventOpeningPage =
      FrameworkHooks::Analytics_EventOpeningPage;
  decltype(FrameworkHooks::Analytics_EventOpenShop) Analytics_EventOpenShop =
      FrameworkHooks::Analytics_EventOpenShop;
  decltype(FrameworkHooks::MatchController_LoginToServer) MatchController_LoginToServer =
      FrameworkHooks::MatchController_LoginToServer;
  decltype(FrameworkHooks::MatchController_UpdateProfileData) MatchController_UpdateProfileData =
      FrameworkHooks::MatchController_UpdateProfileData;
};

const Defaults& Initial() {
  static const Defaults d;
  return d;
}

// Taken at load time, before any owner fills a hook in.
[[maybe_unused]] const Defaults& kTaken = Initial();

}  // namespace

// Copies from the snapshot and leaves it unchanged, so it can be called any number of times.
void FrameworkHooks::Reset() {
  const Defaults& d = Initial();
  MainMenu_Init = d.MainMenu_Init;
  MainMenu_StageActivate = d.MainMenu_StageActivate;
  StorePopUp_OpenRateUs = d.StorePopUp_OpenRateUs;
  Analytics_EventOpeningPage = d.Analytics_EventOpeningPage;
  Analytics_EventOpenShop = d.Analytics_EventOpenShop;
  MatchController_LoginToServer = d.MatchController_LoginToServer;
  MatchController_UpdateProfileData = d.MatchController_UpdateProfileData;
}

}  // namespace game
