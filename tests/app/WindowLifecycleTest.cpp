// The window's state as the app reads it, on the game as it starts (the build list's first
// scene): minimising and restoring the window is a pause and a resume, and the resume plans
// the local notifications again; a focus change alone leaves them as they are.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/AppPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderBackend.h"
#include "platform/runtime/StandardSystems.h"
#include "platform/runtime/WindowLifecycle.h"
#include "platform/sdk/DeviceClock.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/notifications/PushNotifications.h"
#include "support/TempDir.h"

namespace {

using platform::sdk::DeviceClock;
using platform::sdk::LocalNotifications;

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// The fire time of the schedule's one postponable reminder (it moves with every resume).
std::string PostponableTime() {
  const game::PushNotifications* push = game::PushNotifications::Instance();
  if (!push) return "";
  const auto& table = push->Table();
  for (const auto& n : LocalNotifications::Scheduled())
    for (const auto& entry : table)
      if (entry.notificationType == game::PushNotifications::NotificationType::Postponable &&
          entry.notificationInfo.title == n.notification.title)
        return DeviceClock::ToIso(n.notification.fireTime);
  return "";
}

TEST(WindowLifecycleTest, MinimisingAndRestoringTheWindowPlansTheNotificationsAgain) {
  testsupport::TempDir data;
  platform::AppPaths::SetDataDirOverride(data.path());
  LocalNotifications::Reload();
  ASSERT_TRUE(platform::PlayerPrefs::Open(data.path()));
  DeviceClock::Set({2026, 6, 1, 9, 15, 0});
  {
    platform::Engine engine(NL_RESOURCES_DIR);
    platform::AddStandardSystems(engine);
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    engine.RunFrames(2);
    ASSERT_NE(game::PushNotifications::Instance(), nullptr);
    const std::string atStart = PostponableTime();
    ASSERT_FALSE(atStart.empty());

    platform::WindowLifecycle lifecycle;
    DeviceClock::Advance(5 * 3600);
    lifecycle.Handle(engine, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    lifecycle.Handle(engine, WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    engine.RunFrames(1);
    EXPECT_EQ(PostponableTime(), atStart) << "a focus change is no return to the foreground";

    lifecycle.Handle(engine, WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(lifecycle.paused());
    EXPECT_FALSE(game::PushNotifications::Instance()->isGameInForground);
    engine.RunFrames(1);
    lifecycle.Handle(engine, WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(lifecycle.paused());
    EXPECT_TRUE(game::PushNotifications::Instance()->isGameInForground);
    const std::string afterResume = PostponableTime();
    EXPECT_NE(afterResume, atStart);
    EXPECT_GT(afterResume, atStart);  // ISO text orders as time

    // A second restore (the window shown again) is no second resume.
    DeviceClock::Advance(3600);
    lifecycle.Handle(engine, WindowEvent(SDL_WINDOWEVENT_SHOWN));
    EXPECT_EQ(PostponableTime(), afterResume);
  }
  platform::Resources::ClearCache();
  platform::PlayerPrefs::Close();
  LocalNotifications::Reload();
  DeviceClock::UseSystem();
  platform::AppPaths::SetDataDirOverride("");
}

}  // namespace
