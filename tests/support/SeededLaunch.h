#pragma once
// A fresh launch of the game inside a test process, as `--seed N` on a new data folder gives
// it: what an earlier launch in the same process left in the statics is reset, the
// preference store is opened on a temp folder and both generators start from the seed. Build
// the engine after it and let it go before it; it closes the store and drops the cache.
#include <gtest/gtest.h>

#include "foundation/utility/GameHooks.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"

namespace testsupport {

class SeededLaunch {
 public:
  explicit SeededLaunch(int seed) {
    game::GameHooks::Reset();
    game::Manager::slowValue = 1.f;
    game::TimeManager::pauseGame = false;
    game::RoadPackManager::ResetCounters();
    EXPECT_TRUE(platform::PlayerPrefs::Open(prefs_.path()));
    platform::SeedRun(seed);
  }
  ~SeededLaunch() {
    platform::Resources::ClearCache();
    platform::PlayerPrefs::Close();
    game::GameHooks::Reset();
  }
  SeededLaunch(const SeededLaunch&) = delete;
  SeededLaunch& operator=(const SeededLaunch&) = delete;

 private:
  TempDir prefs_;
};

}  // namespace testsupport
