// Tween stepping on the real frame driver: the first step inside the start call, the end
// one frame after the target is reached, scaled against real time, stopping, and targets
// that disappear.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tween/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "support/TempDir.h"

namespace game {
namespace {

using platform::Color;
using platform::Engine;
using platform::GameObject;
using platform::Quaternion;
using platform::Time;
using platform::Transform;
using platform::Vector3;
namespace math = platform::math;

// Angle in degrees between two rotations. The absolute value is needed because q and -q are the
// same rotation. A dot above 0.999999 counts as 0, which takes in angles below about 0.16 degrees,
// so the result is either 0 or at least about that much.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
  const float dot = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  return dot > 0.999999f ? 0.f : 2.f * std::acos(std::min(dot, 1.f)) * 57.29578f;
}

// Gives each test a running engine and a way to place objects. Make() sets the local position,
// which is the world position when there is no parent.
class TweenTest : public ::testing::Test {
 protected:
  Engine engine{NL_RESOURCES_DIR};
  void SetUp() override { engine.RunFrames(1); }  // frame times are 1/60 s from here
  Transform* Make(const char* name, Vector3 at = {0, 0, 0}, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_localPosition(at);
    return go->transform();
  }
};

TEST_F(TweenTest, SpeedLerpMovesInsideTheStartCallAndEndsTheNextFrame) {
  Transform* t = Make("Box");
  int ended = 0;
  // The target is only 0.005 away. The step inside the call covers a small part of it, and what is
  // left is short enough to count as arrived, so the next frame writes the exact target and calls
  // back.
  auto h = Tween::MoveTo(t, {0.005f, 0, 0}, 1.f, true, true, true, [&] { ++ended; });
  EXPECT_GT(t->position().x, 0.f);
  EXPECT_LT(t->position().x, 0.005f);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(h.done());
  engine.RunFrames(1);
  EXPECT_EQ(t->position(), Vector3(0.005f, 0, 0));
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(h.done());
  // The object that runs the tweens was created by the request itself; the test never made one.
  EXPECT_NE(engine.Find("TweenHelper"), nullptr);
}

TEST_F(TweenTest, MoveTowardsEndsExactlyInTheWorldAndWithinReachLocally) {
  // 59.5 units a second is 0.99167 a frame: the first step stops 0.0083 short of 1.
  struct Case {
    bool world;
    int framesToEnd;
    float finalX;
  };
  // In the world the start call reaches 0.99167, frame 1 reaches 1 and frame 2 sees the arrival
  // and ends. Locally the 0.0083 still missing already counts as arrival, so frame 1 ends the
  // tween where it stands, at 59.5 / 60.
  for (const Case& c : {Case{true, 2, 1.f}, Case{false, 1, 59.5f / 60.f}}) {
    SCOPED_TRACE(c.world ? "world" : "local");
    // The parent's offset of 5 keeps local and world x apart, so a local move that worked on world
    // positions would show up.
    Transform* parent = Make("Parent", {5, 0, 0});
    Transform* t = c.world ? Make("Box") : Make("Box", {0, 0, 0}, parent);
    const Vector3 target(1, 0, 0);
    int ended = 0;
    auto h = Tween::MoveTo(t, target, 59.5f, false, c.world, true, [&] { ++ended; });
    // Runs all frames but the last: one for the world case, none for the local one. The callback
    // must still be outstanding then.
    for (int f = 0; f < c.framesToEnd - 1; ++f) engine.RunFrames(1);
    EXPECT_EQ(ended, 0);
    engine.RunFrames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(h.done());
    EXPECT_NEAR(t->localPosition().x, c.finalX, 1e-5f);
  }
}

TEST_F(TweenTest, QuaternionLerpEndsBelowOneHundredthOfADegreeOnTheExactTarget) {
  Transform* t = Make("Cam");
  const Quaternion target = math::Euler(10, 90, 0);
  auto h = Tween::RotateTo(t, target, 8.f, true, false, true);
  int frames = 0;
  // The limit of 600 frames, 10 s, keeps a rotation that never ends from hanging the test; the
  // ASSERT after the loop then reports it.
  while (!h.done() && frames < 600) {
    // Taken before the frame runs, because the tween decides on the angle that the previous step
    // left.
    const float before = AngleBetween(t->localRotation(), target);
    engine.RunFrames(1);
    ++frames;
    // The end comes in the frame after the remaining angle fell below 0.01 degrees.
    EXPECT_EQ(h.done(), before < 0.01f) << "frame " << frames << ", angle " << before;
  }
  ASSERT_TRUE(h.done());
  EXPECT_EQ(t->localRotation(), target);
}

TEST_F(TweenTest, TimedEulerRotationTurnsThroughTheNumbersNotTheShortWay) {
  Transform* t = Make("Garage");
  t->set_eulerAngles({0, 350, 0});
  auto h = Tween::RotateToLerp(t, {0, 10, 0}, 1.f, true, true);
  EXPECT_NEAR(t->eulerAngles().y, 350.f, 1e-3f);  // the first step writes the start
  engine.RunFrames(30);
  // Halfway, 350 + (10 - 350) / 2 = 180. The short way round would pass through 0 at this point.
  EXPECT_NEAR(t->eulerAngles().y, 180.f, 0.05f);
  engine.RunFrames(40);
  EXPECT_TRUE(h.done());
  EXPECT_NEAR(t->eulerAngles().y, 10.f, 1e-3f);
}

TEST_F(TweenTest, FillLerpJumpsToItsTargetOnceOneSecondHasPassed) {
  auto* img = GameObject::Create("Bar")->AddComponent<platform::Image>();
  img->set_fillAmount(0.f);
  int ended = 0;
  std::vector<float> seen;
  // The 3 is the duration, yet the tween ends after 1 s. By then the fill has come only about a
  // third of the way, and the end writes the rest in one jump.
  auto h = Tween::FillAmountLerp(
      img, 1.f, 3.f, true, [&] { ++ended; }, [&](float f) { seen.push_back(f); });
  engine.RunFrames(58);
  EXPECT_EQ(ended, 0);
  // 58 frames are 0.97 s, and 0.97 / 3 is about 0.32. Three more frames bring the end for either
  // step count allowed below.
  EXPECT_LT(img->fillAmount(), 0.4f);
  engine.RunFrames(3);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(img->fillAmount(), 1.f);
  // One report per step, none at the end: 60 steps, or 61 when the float sum of the frame
  // times lands a hair under 1 s.
  EXPECT_GE(seen.size(), 60u);
  EXPECT_LE(seen.size(), 61u);
}

TEST_F(TweenTest, ScaledTweensStandStillAtTimeScaleZeroAndRealOnesRunOn) {
  Time::set_timeScale(0.f);
  // One frame at scale 0 goes by first, so the scaled tween does not start on a frame time from
  // before the stop.
  engine.RunFrames(1);
  // Both start at -1, a value outside the tween's range, so the 0 found later proves that the
  // scaled tween wrote its start value once and then stood still.
  float scaled = -1, real = -1;
  auto hs = Tween::LerpTo([&](float v) { scaled = v; }, 0.f, 1.f, 1.f, true);
  auto hr = Tween::LerpTo([&](float v) { real = v; }, 0.f, 1.f, 1.f, false);
  // 90 frames are 1.5 s of real time, well past the 1 s duration.
  engine.RunFrames(90);
  EXPECT_EQ(scaled, 0.f);
  EXPECT_FALSE(hs.done());
  EXPECT_EQ(real, 1.f);
  EXPECT_TRUE(hr.done());
  Time::set_timeScale(1.f);
  engine.RunFrames(62);
  EXPECT_TRUE(hs.done());
  EXPECT_EQ(scaled, 1.f);
}

TEST_F(TweenTest, VolumeFadeReadsTheVolumeEachStepAndEndsOnTheExactTarget) {
  auto* as = GameObject::Create("AS")->AddComponent<platform::AudioSource>();
  as->set_volume(1.f);
  // The capture has to exist before the tween does, as the line is logged inside the start call.
  platform::LogCapture log;
  int ended = 0, updates = 0;
  auto h = Tween::LerpVolume(
      as, 0.f, 1.f, true, [&] { ++ended; }, [&](float) { ++updates; }, true);
  EXPECT_TRUE(log.Contains("AS V : 1TARGET : 0"));
  // Each step blends from the current volume by elapsed time over duration. Step 1 gives 1 - 1/60
  // = 0.9833, and step 2 takes 2/60 off that, giving 0.9506. A blend from a remembered start would
  // give 0.9667 instead.
  const float v1 = 1.f - 1.f / 60.f;
  EXPECT_NEAR(as->volume(), v1, 1e-6f);
  engine.RunFrames(1);
  EXPECT_NEAR(as->volume(), v1 * (1.f - 2.f / 60.f), 1e-6f);
  EXPECT_TRUE(engine.RunUntil([&] { return h.done(); }, 70));
  EXPECT_EQ(as->volume(), 0.f);
  EXPECT_EQ(ended, 1);
  EXPECT_GE(updates, 59);
}

TEST_F(TweenTest, StoppedTweensKeepTheirLastValueAndCallNothing) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  int ended = 0;
  auto ha = Tween::MoveTo(a, {10, 0, 0}, 1.f, false, true, true, [&] { ++ended; });
  auto hb = Tween::MoveTo(b, {10, 0, 0}, 1.f, false, true, true, [&] { ++ended; });
  engine.RunFrames(5);
  // Stopping works at once, with no frame in between, so the position read next is the final one.
  Tween::StopTween(ha);
  const Vector3 where = a->position();
  engine.RunFrames(5);
  EXPECT_EQ(a->position(), where);
  EXPECT_TRUE(ha.done());
  EXPECT_FALSE(hb.done());
  Tween::StopTween(ha);  // already over: nothing
  Tween::StopTween({});  // no handle: nothing
  EXPECT_FALSE(hb.done());
  Tween::StopAllTween();
  EXPECT_TRUE(hb.done());
  // At 1 unit a second the 10 units take 600 frames, so either tween would have arrived and called
  // back by now if it were still running. B stopped after about 11 steps, near 0.18.
  engine.RunFrames(600);
  EXPECT_EQ(ended, 0);
  EXPECT_LT(b->position().x, 1.f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutItsCallback) {
  GameObject* go = GameObject::Create("Doomed");
  auto* as = go->AddComponent<platform::AudioSource>();
  int ended = 0;
  auto hMove = Tween::MoveTo(go->transform(), {1, 0, 0}, 1.f, true, true, true, [&] { ++ended; });
  auto hVol = Tween::LerpVolume(as, 0.f, 1.f, true, [&] { ++ended; });
  platform::Destroy(go);
  // Neither tween could finish in two frames by itself, so done() here comes from the missing
  // target.
  engine.RunFrames(2);
  EXPECT_TRUE(hMove.done());
  EXPECT_TRUE(hVol.done());
  EXPECT_EQ(ended, 0);
}

TEST_F(TweenTest, ASingleSceneLoadTakesTheRunnerAndTheNextRequestMakesANewOne) {
  testsupport::TempDir dir;
  dir.Write("scenes.json", R"({"scenes": ["Scenes/A"]})");
  dir.Write("Scenes/A.json", R"({"name": "A", "objects": []})");
  // A second engine beside the fixture's, because this test needs a scene of its own to load
  // again. The Find calls below ask this one for the runner.
  Engine other(dir.path());
  other.scenes().LoadBuildList();
  other.scenes().LoadScene(0);
  other.RunFrames(1);
  float value = 0;
  // At 5 s the tween needs about 300 frames, so being done two frames after the load means that it
  // went with its runner.
  auto h = Tween::LerpTo([&](float v) { value = v; }, 0.f, 1.f, 5.f, true);
  other.scenes().LoadScene(0, platform::LoadSceneMode::Single);
  other.RunFrames(2);
  EXPECT_TRUE(h.done());
  EXPECT_EQ(other.Find("TweenHelper"), nullptr);
  auto again = Tween::LerpToEndAction([] {}, 1.f, true);
  EXPECT_FALSE(again.done());
  EXPECT_NE(other.Find("TweenHelper"), nullptr);
  platform::Resources::ClearCache();
}

TEST_F(TweenTest, ADurationOfZeroEndsAtOnceWithTheTarget) {
  GameObject* go = GameObject::Create("Things");
  auto* as = go->AddComponent<platform::AudioSource>();
  auto* cam = go->AddComponent<platform::Camera>();
  auto* img = GameObject::Create("Img")->AddComponent<platform::Image>();
  auto* txt = GameObject::Create("Txt")->AddComponent<platform::Text>();
  auto* slider = GameObject::Create("Slider")->AddComponent<platform::Slider>();
  auto material = std::make_shared<platform::Material>();
  auto bloom = std::make_shared<platform::BloomSettings>();
  platform::BloomSettings bloomTarget;
  bloomTarget.bloomIntensity = 3.f;
  float number = 0;
  Color colour;
  int calls = 0;
  auto count = [&] { ++calls; };

  // One row per kind of tween: how to start it, how to tell that its target was written, and how
  // many times `count` must run. Rows that pass no callback expect 0.
  struct Case {
    const char* name;
    std::function<Tween::Handle()> start;
    std::function<bool()> atTarget;
    int callbacks;
  };
  // Most rows compare with ==, since a zero duration writes the target itself and not a blended
  // value. The angle passes through a rotation and back and so gets a tolerance. The text row also
  // checks that red stays at 1 when only alpha changes.
  const std::vector<Case> cases = {
      {"volume", [&] { return Tween::LerpVolume(as, 0.25f, 0.f, true, count); },
       [&] { return as->volume() == 0.25f; }, 1},
      {"field of view", [&] { return Tween::FOVLerp(cam, 30.f, 0.f, true); },
       [&] { return cam->fieldOfView() == 30.f; }, 0},
      {"fill", [&] { return Tween::FillAmountLerp(img, 0.3f, 0.f, true, count); },
       [&] { return img->fillAmount() == 0.3f; }, 1},
      {"image colour", [&] { return Tween::LerpTo(img, Color::red(), 0.f, true); },
       [&] { return img->color() == Color::red(); }, 0},
      {"text alpha", [&] { return Tween::ChangeAlpha(txt, 0.f, 0.f, false); },
       [&] { return txt->color().a == 0.f && txt->color().r == 1.f; }, 0},
      {"slider", [&] { return Tween::SliderValueLerp(slider, 0.7f, 0.f, true); },
       [&] { return slider->value() == 0.7f; }, 0},
      {"number", [&] { return Tween::LerpTo([&](float v) { number = v; }, 0.f, 5.f, 0.f, true); },
       [&] { return number == 5.f; }, 0},
      {"colour",
       [&] { return Tween::LerpTo([&](Color c) { colour = c; }, Color::black(), Color::red(), 0.f, true); },
       [&] { return colour == Color::red(); }, 0},
      {"material", [&] { return Tween::MaterilaLerpTo(material, Color::red(), 0.f, true); },
       [&] { return material->GetColor("_Color") == Color::red(); }, 0},
      {"bloom", [&] { return Tween::GlintRendrerSettingLerpTo(bloom, bloomTarget, 0.f, true); },
       [&] { return bloom->bloomIntensity == 3.f; }, 0},
      {"euler",
       [&] {
         return Tween::RotateToLerp(go->transform(), {0, 90, 0}, 0.f, false, true);
       },
       [&] { return std::fabs(go->transform()->localEulerAngles().y - 90.f) < 1e-3f; }, 0},
      {"end action", [&] { return Tween::LerpToEndAction(count, 0.f, true); }, [] { return true; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls = 0;
    // No frame runs between the start and the checks, so value, callback and done() must all be
    // settled inside the start call.
    Tween::Handle h = c.start();
    EXPECT_TRUE(h.done());
    EXPECT_TRUE(c.atTarget());
    EXPECT_EQ(calls, c.callbacks);
  }
}

TEST_F(TweenTest, BloomFadeMovesOnlyItsNineFields) {
  auto live = std::make_shared<platform::BloomSettings>();
  // Live and target differ in blurPasses, 5 against 1, so a fade that copied the whole settings
  // object would be caught at the end.
  live->blurPasses = 5;
  platform::BloomSettings target;
  target.bloomThreshold = 0.2f;
  target.contrast = 2.f;
  target.colorizeColor = {0, 128, 255, 255};
  target.blurPasses = 1;
  auto h = Tween::GlintRendrerSettingLerpTo(live, target, 0.5f, true);
  // The fade lasts 0.5 s, about 30 frames, so after 14 the contrast is strictly between 1 and 2.
  // The 20 further frames leave room for the end.
  engine.RunFrames(14);
  EXPECT_GT(live->contrast, 1.f);
  EXPECT_LT(live->contrast, 2.f);
  EXPECT_TRUE(engine.RunUntil([&] { return h.done(); }, 20));
  EXPECT_EQ(live->bloomThreshold, 0.2f);
  EXPECT_EQ(live->contrast, 2.f);
  EXPECT_EQ(live->colorizeColor, target.colorizeColor);
  EXPECT_EQ(live->blurPasses, 5);
}

}  // namespace
}  // namespace game
