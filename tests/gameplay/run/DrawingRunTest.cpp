// A seeded ridden run on the shipped content rides the same whether its frames are drawn
// (null backend, UI laid out and drawn every frame) or not (as a headless run): the state
// hash agrees frame by frame and the summary line is the same, at every location and in a
// race.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/run/HeadlessRun.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "support/ShippedGame.h"

namespace game {
namespace {

struct Ride {
  const char* mode;
  int location;
  const char* level;
};

struct RideRecord {
  std::vector<uint64_t> hashes;
  std::string summary;
  size_t mostQuads = 0;  // the most UI quads a frame built
  HeadlessRunState state = HeadlessRunState::None;
};

constexpr int kFrames = 30 * 60;

RideRecord RideOnce(const Ride& ride, bool drawing) {
  RideRecord rec;
  {
    testsupport::ShippedGame game(5);
    platform::Engine& engine = *game.engine;
    platform::StandardSystems& sys = game.systems;
    sys.render->set_drawing(drawing);
    // Throttle held; a short steer left, then right, every 90 frames.
    auto* script = sys.input->AddSource<platform::ScriptedInput>();
    script->KeyDown(1, platform::KeyCode::UpArrow);
    for (int f = 80, i = 0; f < kFrames; f += 90, ++i) {
      const platform::KeyCode key = i % 2 ? platform::KeyCode::RightArrow : platform::KeyCode::LeftArrow;
      script->KeyDown(f, key).KeyUp(f + 15, key);
    }
    EXPECT_TRUE(game.Boot());
    InstallStateHash();
    HeadlessRunOptions options;
    options.mode = ride.mode;
    options.location = ride.location;
    options.level = ride.level;
    options.standInSpeed = 0.f;  // the bike rides itself
    EXPECT_TRUE(StartHeadlessRun(options));
    for (int frame = 1; frame <= kFrames; ++frame) {
      engine.Frame();
      rec.hashes.push_back(StateHash());
      rec.mostQuads = std::max(rec.mostQuads, sys.ui->drawList().quads().size());
      if (HeadlessRunOver()) break;
    }
    rec.state = GetHeadlessRunState();
    AppendStateHash(rec.summary);
    AppendRunSummary(rec.summary);
  }
  return rec;
}

void PrintTo(const Ride& r, std::ostream* os) {
  *os << r.mode << " " << r.location << " " << r.level;
}

class DrawingRunTest : public ::testing::TestWithParam<Ride> {};

TEST_P(DrawingRunTest, DrawnAndUndrawnRunsRideTheSame) {
  const RideRecord drawn = RideOnce(GetParam(), true);
  const RideRecord undrawn = RideOnce(GetParam(), false);
  // The drawn run really built its HUD; the undrawn one built none of it.
  EXPECT_GT(drawn.mostQuads, 0u);
  EXPECT_EQ(undrawn.mostQuads, 0u);
  ASSERT_FALSE(drawn.hashes.empty());
  ASSERT_EQ(drawn.hashes.size(), undrawn.hashes.size());
  for (size_t i = 0; i < drawn.hashes.size(); ++i)
    ASSERT_EQ(drawn.hashes[i], undrawn.hashes[i]) << "the runs part at frame " << i + 1;
  EXPECT_EQ(drawn.summary, undrawn.summary);
  EXPECT_EQ(drawn.state, undrawn.state);
  EXPECT_TRUE(drawn.state == HeadlessRunState::Running || drawn.state == HeadlessRunState::Ended);
  EXPECT_NE(drawn.summary.find("distance="), std::string::npos) << drawn.summary;
}

INSTANTIATE_TEST_SUITE_P(EveryLocationAndARace, DrawingRunTest,
                         ::testing::Values(Ride{"timetrial", 0, ""}, Ride{"timetrial", 1, ""},
                                           Ride{"timetrial", 2, ""}, Ride{"timetrial", 3, ""},
                                           Ride{"race", 0, "0.1"}),
                         [](const ::testing::TestParamInfo<Ride>& info) {
                           return std::string(info.param.mode) + std::to_string(info.param.location) +
                                  (info.param.level[0] ? "_level" : "");
                         });

}  // namespace
}  // namespace game
