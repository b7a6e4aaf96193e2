// The store-build settings stay readable for the life of the app, after the scene that held
// them is gone.
#include <gtest/gtest.h>

#include "foundation/boot/StoreBuildSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "support/TempDir.h"

namespace game {
namespace {

TEST(StoreBuildLifetimeTest, TheSettingsOutliveTheBootSceneAndANewOneTakesOver) {
  StoreBuildSettings::ForgetInstance();
  testsupport::TempDir dir;
  dir.Write("scenes.json", R"({"scenes": ["Scenes/Boot", "Scenes/Next"]})");
  dir.Write(
      "Scenes/Boot.json",
      R"({"name": "Boot", "objects": [{"name": "S", "components": [{"type": "StoreBuildSettings", "store": "Myket"}]}]})");
  dir.Write("Scenes/Next.json", R"({"name": "Next", "objects": [{"name": "Other"}]})");
  {
    platform::Engine engine(dir.path());
    ASSERT_TRUE(engine.scenes().LoadBuildList());
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    ASSERT_NE(StoreBuildSettings::Instance(), nullptr);
    ASSERT_TRUE(engine.scenes().LoadScene(1));  // single: the boot scene goes
    engine.RunFrames(2);
    EXPECT_EQ(platform::FindObjectOfType<StoreBuildSettings>(), nullptr);
    const StoreBuildSettings* kept = StoreBuildSettings::Instance();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->store, Store::Myket);
    // A settings component that wakes later answers instead.
    ASSERT_TRUE(engine.scenes().LoadScene(0));
    EXPECT_EQ(StoreBuildSettings::Instance(), platform::FindObjectOfType<StoreBuildSettings>());
  }
  // And after the whole runtime is gone.
  ASSERT_NE(StoreBuildSettings::Instance(), nullptr);
  EXPECT_EQ(StoreBuildSettings::Instance()->store, Store::Myket);
  StoreBuildSettings::ForgetInstance();
  platform::Resources::ClearCache();
}

}  // namespace
}  // namespace game
