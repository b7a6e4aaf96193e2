// The back-button stack with the back key on the real input system: "run the top action,
// then drop whatever is on top afterwards", and the fallbacks of an empty stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/utility/BackManager.h"
#include "foundation/utility/GameHooks.h"
#include "platform/core/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSystem.h"

namespace game {
namespace {

using platform::Engine;
using platform::InputEvent;
using platform::InputSystem;
using platform::KeyCode;

// Presses the back key through a real engine and input system and watches what the back manager
// does with it. Game screens are replaced by hooks that read and change the fixture's fields: page
// is the current screen, the counters record pauses and exit dialogs, and ran lists the actions in
// the order they ran. A press goes to the top action if there is one, otherwise to a fallback
// chosen through the hooks. Some tests call ApplyBack directly, without the key.
constexpr int kNone = 0, kMainMenu = 1, kGarage = 7, kSettingsPopUp = 12, kHud = 20;

class BackManagerTest : public ::testing::Test {
 protected:
  // The engine must stay the first member: members are initialised in order, and the next one
  // already adds a system to it.
  Engine engine;
  InputSystem* input = engine.AddSystem<InputSystem>();
  BackManager* back = BackManager::Instance();
  int page = kMainMenu;
  bool online = false;
  int exitDialogs = 0, pauses = 0;
  std::vector<std::string> ran;

  void SetUp() override {
    GameHooks::currentPage = [this] { return page; };
    GameHooks::changePage = [this](int p) { page = p; };
    GameHooks::showExitDialog = [this] { ++exitDialogs; };
    GameHooks::hudShown = [this] { return page == kHud; };
    // The menu also counts as shown beneath the settings panel, so "shown" and "current page" can
    // differ; the last fallback test depends on that.
    GameHooks::mainMenuShown = [this] { return page == kMainMenu || page == kSettingsPopUp; };
    GameHooks::multiPlayerMode = [this] { return online; };
    // The pause panel pushes its resume, which drops its own entry.
    GameHooks::hudPauseProcess = [this] {
      ++pauses;
      // The resume removes itself, and the manager then drops the top entry once more. On a stack
      // holding just the resume, that second drop finds nothing and must do no harm.
      back->AddAction([this] {
        ran.push_back("resume");
        back->RemoveLastAction();
      });
    };
  }
  // The hooks are static and capture this fixture, so they have to be cleared before it is
  // destroyed.
  void TearDown() override { GameHooks::Reset(); }

  // Press and release each get a frame of their own, so the key is up again before the next call
  // and counts as a new press.
  void PressBack() {
    input->Queue(InputEvent::Key(KeyCode::Escape, true));
    engine.RunFrames(1);
    input->Queue(InputEvent::Key(KeyCode::Escape, false));
    engine.RunFrames(1);
  }
  BackManager::Action Named(const std::string& name) {
    // The name is captured by copy, because the action runs long after the reference parameter has
    // ended.
    return [this, name] { ran.push_back(name); };
  }
};

TEST_F(BackManagerTest, GarageBackToTheMenuThenTheExitDialog) {
  back->AddAction([this] {
    ran.push_back("to menu");
    page = kMainMenu;
  });
  page = kGarage;
  PressBack();
  EXPECT_EQ(ran, std::vector<std::string>{"to menu"});
  EXPECT_EQ(page, kMainMenu);
  EXPECT_FALSE(back->HaveAction());
  PressBack();
  EXPECT_EQ(exitDialogs, 1);
  EXPECT_EQ(page, kMainMenu);  // "no" just closes the dialog
  EXPECT_EQ(ran.size(), 1u);
  // With page kNone neither shown hook is true, yet the dialog still opens, so that fallback looks
  // at the current page.
  page = kNone;
  PressBack();
  EXPECT_EQ(exitDialogs, 2);
}

TEST_F(BackManagerTest, ARaceWithAnEmptyStackPausesAndTheNextBackResumes) {
  page = kHud;
  // The fallback pushes the resume while the press is being handled, and that entry must survive
  // the press; otherwise the second press would pause again.
  PressBack();
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(back->HaveAction());
  PressBack();
  EXPECT_EQ(ran, std::vector<std::string>{"resume"});
  EXPECT_FALSE(back->HaveAction());
  EXPECT_EQ(pauses, 1);
}

TEST_F(BackManagerTest, TheEntryOnTopAfterTheActionRanIsTheOneDropped) {
  struct Case {
    const char* name;
    std::function<void()> fill;
    std::vector<std::string> expectRan;
    size_t expectLeft;
  };
  // The number left follows from dropping the top after the run. For the pushing action: A, X
  // becomes A, X, pushed, and the drop leaves 2. For the one that removes itself: A, R becomes A,
  // and the drop leaves 0.
  const std::vector<Case> cases = {
      {"plain action",
       [&] {
         back->AddAction(Named("A"));
         back->AddAction(Named("B"));
       },
       {"B"},
       1},
      {"an action that pushes stays and its new entry goes",
       [&] {
         back->AddAction(Named("A"));
         back->AddAction([&] {
           ran.push_back("X");
           back->AddAction(Named("pushed"));
         });
       },
       {"X"},
       2},
      {"an action that drops itself takes the one under it too",
       [&] {
         back->AddAction(Named("A"));
         back->AddAction([&] {
           ran.push_back("R");
           back->RemoveLastAction();
         });
       },
       {"R"},
       0},
      {"an empty entry is dropped without running",
       [&] {
         back->AddAction(Named("A"));
         back->AddAction(nullptr);
       },
       {},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one manager, so entries left by the previous case would spoil the count.
    back->RemoveAllActions();
    ran.clear();
    c.fill();
    back->ApplyBack();
    EXPECT_EQ(ran, c.expectRan);
    EXPECT_EQ(back->actions.size(), c.expectLeft);
  }
}

TEST_F(BackManagerTest, APanelOverTheMenuHidesAndTheMenuIsCurrentAgain) {
  page = kSettingsPopUp;
  back->AddAction([this] {
    ran.push_back("hide");
    page = kMainMenu;
  });
  PressBack();
  EXPECT_EQ(ran, std::vector<std::string>{"hide"});
  EXPECT_EQ(page, kMainMenu);
  EXPECT_FALSE(back->HaveAction());
}

TEST_F(BackManagerTest, TheKeyIsIgnoredOnlineAndWhenBackIsNotAllowed) {
  page = kHud;
  back->AddAction(Named("A"));
  online = true;
  PressBack();
  online = false;
  back->AllowBack = false;
  PressBack();
  back->AllowBack = true;
  // The stack held an entry both times, so a press that got through would have run A and dropped
  // it.
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(back->actions.size(), 1u);
  EXPECT_EQ(pauses, 0);
  EXPECT_EQ(exitDialogs, 0);
}

TEST_F(BackManagerTest, AnEmptyStackFallsBackToTheScreenUnderneath) {
  page = kGarage;  // neither the HUD nor the menu: nothing at all
  back->RemoveLastAction();
  back->ApplyBack();
  EXPECT_EQ(page, kGarage);
  EXPECT_EQ(pauses, 0);
  page = kSettingsPopUp;  // the menu is shown under a panel: the menu becomes current
  back->ApplyBack();
  // The manager passes its own number for the main menu to changePage, so kMainMenu has to match
  // it.
  EXPECT_EQ(page, kMainMenu);
  EXPECT_EQ(BackManager::Instance(), back);
}

}  // namespace
}  // namespace game
