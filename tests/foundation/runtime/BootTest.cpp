// The boot loader on the real scene loader, the store-build settings and the debug log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/boot/Logger.h"
#include "foundation/boot/SceneMarger.h"
#include "foundation/boot/StoreBuildSettings.h"
#include "platform/core/AppPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/sdk/SdkKeys.h"
#include "support/TempDir.h"

namespace game {
namespace {

using platform::Engine;
using platform::json;
using platform::LoadSceneMode;

// Boots small scene sets with the loader component and records each finished scene load as a build
// index and mode, which tests compare with the expected sequence. Boot writes the files, opens
// scene 0 and starts recording; the loader then works while frames run. Further tests cover the
// shipped scene list, the store settings with their keys, and the logger. Several of these use
// static state, such as the settings instance, the data folder and the logger switch, which has to
// be put back for the tests that follow.
struct Load {
  int index;
  LoadSceneMode mode;
  // Lets whole vectors of loads be compared, so order, index and mode are checked together.
  bool operator==(const Load&) const = default;
};

class BootTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  std::unique_ptr<Engine> engine;
  std::vector<Load> loads;

  // Also called by hand between table cases: the cache has to be emptied because the next Boot
  // rewrites the same scene files with other settings. A second call with no engine does no harm.
  void TearDown() override {
    engine.reset();
    platform::Resources::ClearCache();
  }

  // Scenes 0 (the boot scene, with the loader as given) to 3, each with one object.
  void Boot(const json& marger) {
    // The caller gives the loader's settings alone; the type is added to a copy. Build indices
    // follow the order in scenes.json: Boot 0, UI 1, MP1 2, MP2 3.
    json comp = marger;
    comp["type"] = "SceneMarger";
    dir.Write("scenes.json", R"({"scenes": ["Scenes/Boot", "Scenes/UI", "Scenes/MP1", "Scenes/MP2"]})");
    dir.Write("Scenes/Boot.json",
              json{{"name", "Boot"}, {"objects", {{{"name", "Loader"}, {"components", {comp}}}}}}.dump());
    for (const char* name : {"UI", "MP1", "MP2"})
      dir.Write(std::string("Scenes/") + name + ".json",
                json{{"name", name}, {"objects", {{{"name", std::string("In") + name}}}}}.dump());
    engine = std::make_unique<Engine>(dir.path());
    // A failed assertion returns from this helper alone, not from the test that called it.
    ASSERT_TRUE(engine->scenes().LoadBuildList());
    ASSERT_TRUE(engine->scenes().LoadScene(0));
    // Registered after scene 0 has loaded, so the boot scene itself doesn't show up in loads.
    engine->scenes().AddSceneLoaded([this](platform::Scene& s, LoadSceneMode m) {
      loads.push_back({s.buildIndex(), m});
    });
  }

  SceneMarger* Loader() { return platform::FindObjectOfType<SceneMarger>(); }
  bool BootOpen() const { return engine->scenes().GetSceneByBuildIndex(0) != nullptr; }
};

TEST_F(BootTest, LoadsTheUiThenEachMultiplayerSceneAfterThePreviousIsDone) {
  Boot({{"uiBuildIndex", 1}, {"multiplayerBuildIndex", {2, 3}}});
  SceneMarger* loader = Loader();
  ASSERT_NE(loader, nullptr);
  // A new load starts only once the one before it is done.
  std::vector<std::shared_ptr<platform::AsyncOperation>> seen;
  for (int frame = 0; frame < 30; ++frame) {
    engine->RunFrames(1);
    // The loader replaces its async field for each load, so a changed pointer means that a new
    // load has begun, and the one before it must be done at that moment. Holding shared pointers
    // keeps old operations alive, so a new one can't reuse an address and be missed.
    if (loader->async && (seen.empty() || seen.back() != loader->async)) {
      if (!seen.empty()) {
        EXPECT_TRUE(seen.back()->isDone()) << "load " << seen.size() << " started too early";
      }
      seen.push_back(loader->async);
    }
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(loads,
            (std::vector<Load>{
                {1, LoadSceneMode::Additive}, {2, LoadSceneMode::Additive}, {3, LoadSceneMode::Additive}}));
  EXPECT_TRUE(BootOpen());
  // The boot scene plus the three loaded on top of it.
  EXPECT_EQ(engine->scenes().sceneCount(), 4);
}

// The loads expected in order, and whether scene 0 is still open afterwards, which a Single load
// ends.
struct BootCase {
  const char* name;
  json marger;
  std::vector<Load> expected;
  bool bootStaysOpen;
};

TEST_F(BootTest, PathsTable) {
  // A Single load stops after the UI scene, even with 2 and 3 listed. With a UI index of -1
  // nothing loads, not even the multiplayer scenes. Index 9 lies outside the four scenes, and the
  // loader still goes on to 3.
  const std::vector<BootCase> cases = {
      {"no multiplayer scenes", {{"uiBuildIndex", 1}}, {{1, LoadSceneMode::Additive}}, true},
      {"single mode",
       {{"uiBuildIndex", 1}, {"AsyncLoad", false}, {"multiplayerBuildIndex", {2, 3}}},
       {{1, LoadSceneMode::Single}},
       false},
      {"no UI scene, async", {{"uiBuildIndex", -1}, {"multiplayerBuildIndex", {2}}}, {}, true},
      {"no UI scene, single", {{"uiBuildIndex", -1}, {"AsyncLoad", false}}, {}, true},
      {"a bad index is refused and skipped",
       {{"uiBuildIndex", 1}, {"multiplayerBuildIndex", {9, 3}}},
       {{1, LoadSceneMode::Additive}, {3, LoadSceneMode::Additive}},
       true},
  };
  for (const BootCase& c : cases) {
    SCOPED_TRACE(c.name);
    loads.clear();
    platform::LogCapture log;
    Boot(c.marger);
    engine->RunFrames(30);
    EXPECT_EQ(loads, c.expected);
    EXPECT_EQ(BootOpen(), c.bootStaysOpen);
    TearDown();
  }
}

TEST_F(BootTest, DelayLoadWaitsOneSecondOfScaledTime) {
  Boot({{"uiBuildIndex", 1}, {"DelayLoad", true}});
  // 58 frames are just under a second at 60 a second, so no operation exists yet. The ten that
  // follow pass the mark and leave room for the load itself to finish.
  engine->RunFrames(58);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(Loader()->async, nullptr);
  engine->RunFrames(10);
  EXPECT_EQ(loads, (std::vector<Load>{{1, LoadSceneMode::Additive}}));
}

TEST(GameBootTest, TheShippedBootSceneLoadsTheUiAndMultiplayerScenes) {
  Engine engine(NL_RESOURCES_DIR);
  ASSERT_TRUE(engine.scenes().LoadBuildList());
  const auto& list = engine.scenes().buildList();
  ASSERT_GE(list.size(), 3u);
  // Positions matter as much as names here, since the loader picks its scenes by build index.
  EXPECT_EQ(list[0], "Scenes/Boot");
  EXPECT_EQ(list[1], "Scenes/UI");
  EXPECT_EQ(list[2], "Scenes/Multiplayer");
  ASSERT_TRUE(engine.scenes().LoadScene(0));
  ASSERT_NE(StoreBuildSettings::Instance(), nullptr);
  engine.RunFrames(20);
  EXPECT_NE(engine.scenes().GetSceneByName("Boot"), nullptr);
  EXPECT_NE(engine.scenes().GetSceneByName("UI"), nullptr);
  EXPECT_NE(engine.scenes().GetSceneByName("Multiplayer"), nullptr);
  platform::Resources::ClearCache();
}

TEST(StoreBuildSettingsTest, AnalyticsKeysComeFromTheKeySettingsNotContentAndBadKeysAreRefusedQuietly) {
  testsupport::TempDir data;
  platform::AppPaths::SetDataDirOverride(data.path());
  const std::string key(32, 'a'), leakedSecret = "NOT-A-KEY-but-a-secret-value";
  data.Write("sdk-keys.json", json{{"analyticsGameKey", key}, {"analyticsSecretKey", leakedSecret}}.dump());
  // The keys are read again after the folder is switched, so that they come from the file just
  // written.
  platform::sdk::SdkKeys::Reload();
  // Capturing starts after the reload, so an error found in it was logged later, while the
  // settings below were built and read.
  platform::LogCapture log;
  Engine engine;
  struct Case {
    const char* store;
    std::string cafe, myket;
  };
  // Each store fills its own key field or none; GetStatwiseKey has to return whichever one is
  // filled.
  for (const Case& c : {Case{"CafeBazaar", key, ""}, Case{"Myket", "", key}, Case{"GooglePlay", "", ""}}) {
    SCOPED_TRACE(c.store);
    // Keys written into content are not read: only the store is.
    json comp = {
        {"type", "StoreBuildSettings"}, {"store", c.store}, {"StatwiseKeyCafe", std::string(32, 'f')}};
    auto* go =
        platform::Resources::Build(json{{"name", "S"}, {"components", {comp}}}, "test", nullptr, nullptr);
    ASSERT_NE(go, nullptr);
    StoreBuildSettings* s = go->GetComponent<StoreBuildSettings>();
    ASSERT_EQ(StoreBuildSettings::Instance(), s);
    EXPECT_EQ(s->StatwiseKeyCafe, c.cafe);
    EXPECT_EQ(s->StatwiseKeyMyket, c.myket);
    EXPECT_EQ(s->GetStatwiseKey(), std::string(c.cafe.empty() ? c.myket : c.cafe));
    EXPECT_EQ(s->GetStatwiseSecretKey(), "");  // refused: not 40 hexadecimal digits
    // Destroyed at once, so the next round's object can become the instance.
    engine.DestroyImmediate(go);
  }
  // The error names the setting that was refused, while the refused value itself must not reach
  // the log.
  EXPECT_TRUE(log.Contains("analyticsSecretKey", platform::LogLevel::Error));
  EXPECT_FALSE(log.Contains(leakedSecret));
  platform::sdk::SdkKeys::Reload();
  platform::AppPaths::SetDataDirOverride("");
  // The instance is static and would otherwise carry over into later tests.
  StoreBuildSettings::ForgetInstance();
}

TEST(StoreBuildSettingsTest, EditorAccessReadsTheTemplateWithoutBuildingIt) {
  // Starts without an instance, so the null check at the end shows that editor access didn't
  // create one.
  StoreBuildSettings::ForgetInstance();
  Engine engine(NL_RESOURCES_DIR);
  const StoreBuildSettings* editor = StoreBuildSettings::InstanceEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->store, Store::CafeBazaar);
  // A second call returns the same object, so the template's settings are kept after the first
  // read.
  EXPECT_EQ(StoreBuildSettings::InstanceEditor(), editor);
  // The settings were read without placing an object in a scene, so a search finds none.
  EXPECT_EQ(platform::FindObjectOfType<StoreBuildSettings>(), nullptr);
  EXPECT_EQ(StoreBuildSettings::Instance(), nullptr);
}

TEST(LoggerTest, WritesGreenInformationLinesWhileActive) {
  platform::LogCapture log;
  Logger::Log("x");
  ASSERT_EQ(log.lines().size(), 1u);
  // The colour is written as a tag around the text, not kept as a separate property of the line.
  EXPECT_EQ(log.lines()[0].text, "<color=green>x</color>");
  EXPECT_EQ(log.lines()[0].level, platform::LogLevel::Info);
  // The switch is static, so it is turned on again before the check; left off, it would silence
  // later tests.
  Logger::active = false;
  Logger::Log("y");
  Logger::active = true;
  EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace game
