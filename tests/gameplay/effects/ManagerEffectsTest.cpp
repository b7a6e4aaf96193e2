// The run manager's effects: road bend changes and their easing, the weather presets, the
// bloom scratch copy, slow motion and its guard, and the fireworks.
#include <cmath>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "foundation/tween/Tween.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "ui/framework/PopUp.h"
#include "ui/hud/HUDPage.h"

namespace game::testing_effects {
namespace {

using platform::Time;
using platform::Vector3;

// ---------------------------------------------------------------- bend

class BendTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    OpenTimeTrial(0, 200.f);
    manager->initialDifficulty = 100.f;  // full bend factor
    // Both ends of each range are equal, so a change can only ask for 1 or 0 sideways and 0.5 or 0
    // upward, with either sign. That is what lets the tests compare bends exactly.
    manager->minMaxYRotation = {1.f, 1.f};
    manager->minMaxXRotation = {0.5f, 0.5f};
    // Equal ends again: the pause drawn after each change must be 3, which the first test checks
    // through curveChangeRate.
    manager->changeRoadRotationRate = {3.f, 3.f};
  }
  // The manager closes this flag while a change is under way and opens it when the change lands,
  // so the tests poll it to follow a bend.
  bool Easing() const { return !manager->canChangeRoadRotation; }
};

TEST_F(BendTest, ABendEasesInUntilItLandsExactlyAndNeverRepeatsItsDirection) {
  platform::WorldBendController* bend = Bend();
  ASSERT_NE(bend, nullptr);
  float previousY = 0.f, previousX = 0.f;
  for (int change = 0; change < 12; ++change) {
    manager->ChangeRoadCurve();
    const float y = manager->lastYRotate, x = manager->lastXRotate;
    EXPECT_TRUE(std::abs(y) == 1.f || y == 0.f) << y;
    EXPECT_TRUE(std::abs(x) == 0.5f || x == 0.f) << x;
    // The product is positive only when both bends have the same sign. 1 then -1 gives -1 and
    // passes, 1 then 0 gives 0 and passes, 1 then 1 fails. Straight stretches may therefore
    // repeat.
    EXPECT_FALSE(y * previousY > 0.f) << "two turns the same way in a row, change " << change;
    EXPECT_FALSE(x * previousX > 0.f) << "two climbs the same way in a row, change " << change;
    // Straight may follow straight on both axes, and then there is nothing to ease, so the start
    // of the ramp is checked only when a target really changed.
    if (y != previousY || x != previousX) {
      EXPECT_TRUE(Easing());
      // The ramp starts from nothing: the first frames barely move.
      const float start = bend->horizontalBend();
      engine->RunFrames(1);
      EXPECT_LT(std::abs(bend->horizontalBend() - start), 0.01f);
    }
    // RunUntil also returns when its limit of 5000 frames is used up, so the next line has to tell
    // a landed bend from one that was given up on.
    RunUntil([&] { return !Easing(); });
    ASSERT_FALSE(Easing()) << "change " << change << " never ended";
    // Exact comparison on purpose: the ease must finish by landing on the target itself, not
    // merely close to it.
    EXPECT_EQ(bend->horizontalBend(), y);
    EXPECT_EQ(bend->verticalBend(), x);
    EXPECT_EQ(bend->bendVector().y, y) << "the vector follows the amounts";
    EXPECT_FLOAT_EQ(manager->curveChangeRate, 3.f);
    previousY = y;
    previousX = x;
  }
}

TEST_F(BendTest, AStraightRoadComesBackTwiceAsFast) {
  // Bend to 1 from straight, then back to straight: the way back takes about half the time
  // once the ramp has grown the same.
  Bend()->set_bendVector(Vector3(0.f));
  // The remembered request is cleared together with the shown bend, so both agree that the road
  // starts straight.
  manager->lastYRotate = manager->lastXRotate = 0.f;
  // No climbs: the two frame counts then time the sideways axis alone.
  manager->minMaxXRotation = {0.f, 0.f};
  int out = 0;
  // A change may draw straight, so it is repeated until one turns. Each round overwrites the
  // count, which leaves only the frames of the change that really bent the road.
  do {
    manager->ChangeRoadCurve();
    out = RunUntil([&] { return !Easing(); });
  } while (manager->lastYRotate == 0.f);
  const float bent = manager->lastYRotate;
  ASSERT_EQ(Bend()->horizontalBend(), bent);
  Manager::ResetBentWorld();
  const int back = RunUntil([&] { return !Easing(); });
  // The reset ends within a tenth of the last requested bend of its axis.
  EXPECT_LE(std::abs(Bend()->horizontalBend()), 0.1f * std::abs(bent) + 1e-6f);
  // Only fewer frames are demanded, not exactly half, because the ramp takes its share of both
  // ways.
  EXPECT_LT(back, out) << "out " << out << " back " << back;
}

TEST_F(BendTest, TheFrameLoopStartsChangesAndTheFinishStopsThem) {
  // The pause between changes, in seconds: 0.5 s is about 30 frames, which leaves room inside the
  // 60 allowed below.
  manager->curveChangeRate = 0.5f;
  // The pause is counted from this moment, so the change has to come from the frame loop and not
  // from time already gone by.
  manager->lastChangeRoadCurvedTime = Time::time();
  RunUntil([&] { return Easing(); }, 60);
  EXPECT_TRUE(Easing()) << "a change starts once the pause has passed";
  RunUntil([&] { return !Easing(); });

  // Set before the reset, so the way back to straight is already eased under the finish rule.
  RoadPackManager::Instance()->endGame = true;
  Manager::ResetBentWorld();
  RunUntil([&] { return std::abs(Bend()->horizontalBend()) <= 0.1f * std::abs(manager->lastYRotate); });
  engine->RunFrames(200);
  // After the finish the reset leaves canChangeRoadRotation closed, unlike in a running game.
  // Easing staying true therefore means that the flag never reopened, not that the road is still
  // moving.
  EXPECT_TRUE(Easing()) << "no new change after the finish";
  manager->finishedGame = true;
  const float y = manager->lastYRotate;
  manager->ChangeRoadCurve();
  EXPECT_EQ(manager->lastYRotate, y) << "nothing after the run has finished";
}

// ---------------------------------------------------------------- weather

class WeatherTest : public EffectsTest {
 protected:
  void CheckPreset(WeatherEnum weather);
};

// One scene for the whole table of presets.
TEST_F(WeatherTest, EveryPresetLightsFogsSkiesAndBloomsTheScene) {
  OpenTimeTrial(0, 0.f);
  // The presets are reached by casting 0, 1, 2 and so on, which needs the enum values to run
  // without gaps from zero.
  for (int w = 0; w < kWeatherCount; ++w) {
    SCOPED_TRACE(platform::EnumNames<WeatherEnum>::names()[static_cast<size_t>(w)]);
    CheckPreset(static_cast<WeatherEnum>(w));
  }
}

// A failed ASSERT returns from this helper only, so the loop in the test goes on with the next
// preset. The order matters inside: the cached change comes first, and the uncached one is then
// measured against what it left behind.
void WeatherTest::CheckPreset(WeatherEnum weather) {
  DatabaseManager* db = DatabaseManager::Instance();
  // The list size stands for not found and is caught by the assert after the loop. The loop does
  // not stop at a match, so with two presets of one type the later one counts.
  size_t index = db->weathers.size();
  for (size_t i = 0; i < db->weathers.size(); ++i)
    if (db->weathers[i].type == weather) index = i;
  ASSERT_LT(index, db->weathers.size()) << "no preset of type " << static_cast<int>(weather);
  const WeatherDataClass& p = db->weathers[index];

  platform::LogCapture log;
  manager->highQualityDevice = true;
  manager->SetWeather(weather, true);
  EXPECT_EQ(log.Count(platform::LogLevel::Error), 0) << "preset " << p.name;
  EXPECT_EQ(manager->currentWeather, weather);
  EXPECT_EQ(manager->cachedWheather, weather);
  EXPECT_EQ(platform::RenderSettings::ambientLight(), p.ambientColor);
  EXPECT_FLOAT_EQ(platform::RenderSettings::ambientIntensity(), p.ambientIntensity);
  // A preset holds one intensity for both: reflections are expected to follow the ambient value.
  EXPECT_FLOAT_EQ(platform::RenderSettings::reflectionIntensity(), p.ambientIntensity);
  EXPECT_EQ(platform::RenderSettings::fogColor(), p.fogColor);
  EXPECT_FLOAT_EQ(platform::RenderSettings::fogStartDistance(), p.fogRange.x);
  EXPECT_FLOAT_EQ(platform::RenderSettings::fogEndDistance(), p.fogRange.y);
  ASSERT_NE(platform::RenderSettings::skybox(), nullptr) << "every preset names its sky";
  EXPECT_EQ(platform::RenderSettings::skybox()->name, "Sky" + p.name);
  EXPECT_EQ(platform::Camera::main()->backgroundColor(), p.CameraBackColor);
  platform::Renderer* dome = RoadLocationManager::Instance()->sky.get();
  ASSERT_NE(dome, nullptr);
  EXPECT_EQ(dome->material()->color(), p.SkyboxColor);
  platform::Light* sun = platform::Light::Sun();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->color(), p.directionalColor);
  EXPECT_FLOAT_EQ(sun->intensity(), p.directionalIntensity);

  // The camera uses the preset's own bloom record, read from the preset's settings.
  platform::BloomEffect* bloom = Bloom();
  ASSERT_NE(bloom, nullptr);
  // This compares pointers: the camera must hold the very record that WeatherBloom answers for
  // this index, not a copy with equal values.
  EXPECT_EQ(bloom->settings(), manager->WeatherBloom(index));
  EXPECT_TRUE(bloom->enabled());
  // A key absent from the preset reads as -1 here, so a record loaded with some other default
  // would show up as a mismatch.
  EXPECT_FLOAT_EQ(bloom->settings()->bloomIntensity, p.PostProcessSetting.value("bloomIntensity", -1.f));
  EXPECT_FLOAT_EQ(bloom->settings()->bloomThreshold, p.PostProcessSetting.value("bloomThreshold", -1.f));
  EXPECT_EQ(bloom->settings()->enabled, p.PostProcessSetting.value("enabled", false));

  // Without caching only the light and the bloom change.
  const WeatherEnum other = weather == WeatherEnum::Garage ? WeatherEnum::Night : WeatherEnum::Garage;
  // The second weather differs from the first in every round, Night for Garage and Garage for the
  // rest, so currentWeather moving on can be told from cachedWheather staying.
  manager->SetWeather(other, false);
  EXPECT_EQ(manager->cachedWheather, weather);
  EXPECT_EQ(manager->currentWeather, other);
  // The fog end stands in for the scene settings that an uncached change must leave alone.
  EXPECT_FLOAT_EQ(platform::RenderSettings::fogEndDistance(), p.fogRange.y);
  EXPECT_NE(bloom->settings(), manager->WeatherBloom(index));
}

class WeatherSwitchTest : public EffectsTest {};

TEST_F(WeatherSwitchTest, TheMatrixSwapsTexturesAndAnyOtherCachedWeatherSwapsThemBack) {
  ASSERT_FALSE(manager->matrixMaterial.empty());
  manager->SetWeather(WeatherEnum::Matrix, true);
  const auto& entry = manager->matrixMaterial.front();
  ASSERT_NE(entry.material, nullptr);
  ASSERT_NE(entry.matrixTexture, nullptr);
  EXPECT_EQ(entry.material->mainTexture(), entry.matrixTexture);
  // Set by hand so that the next two changes have a known flag to keep or to clear.
  manager->isMatrix = true;
  manager->SetWeather(WeatherEnum::Night, false);
  EXPECT_EQ(entry.material->mainTexture(), entry.matrixTexture) << "an uncached change keeps it";
  EXPECT_TRUE(manager->isMatrix);
  manager->SetWeather(WeatherEnum::Night, true);
  EXPECT_EQ(entry.material->mainTexture(), entry.normalTexture);
  EXPECT_FALSE(manager->isMatrix);
}

TEST_F(WeatherSwitchTest, TheScratchCopyKeepsThePresetSafeFromTheFlash) {
  OpenTimeTrial(0, 0.f);
  ASSERT_NE(Manager::glintTemp, nullptr);
  EXPECT_EQ(Manager::glintTemp->name, "GlinT Temp");
  const auto live = Bloom()->settings();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(Manager::glintCurrent, live) << "Init copies the run's bloom record";
  // Remembered by value, because live points at the record that is about to be overwritten.
  const float intensity = live->bloomIntensity;
  live->bloomIntensity = 9.f;
  live->contrast = 3.f;
  manager->ResetGlint();
  EXPECT_FLOAT_EQ(live->bloomIntensity, intensity);
  EXPECT_FLOAT_EQ(live->contrast, Manager::glintTemp->contrast);

  // Missing records: nothing happens.
  Manager::glintTemp.reset();
  // There are no checks after these calls: getting past them with the scratch copy gone, and then
  // with a null record, is the result.
  manager->SetGlintTemp(live);
  manager->ResetGlint();
  manager->SetGlintTemp(nullptr);
}

// ---------------------------------------------------------------- slow motion

class SlowMotionTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    OpenTimeTrial(0, 0.f);
  }
  // The HUD's pause button takes touches.
  static bool PauseButtonOn() {
    HUDPage* hud = HUDPage::Cached();
    // A missing page or button also answers false, so only a true answer proves that the button is
    // there.
    return hud && hud->pauseGameBtn && hud->pauseGameBtn->interactable();
  }
};

TEST_F(SlowMotionTest, AnEpisodeEasesInHoldsEasesOutAndEndsAtExactlyOne) {
  // The arguments are start delay, hold and target time scale: wait 0.1 s, then hold 0.2 for 0.5
  // s.
  manager->SlowMoation(0.1f, 0.5f, 0.2f, false);
  EXPECT_TRUE(manager->SlowMotionRunning());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << "still in its start delay";
  // A request during the delay is dropped: it counts as on.
  manager->SlowMoation(0.f, 5.f, 0.5f, false);
  RunUntil([] { return Time::timeScale() < 0.9f; }, 30);
  RunUntil([] { return std::abs(Manager::slowValue - 0.2f) <= 0.02f; }, 120);
  // The dropped request asked for 0.5, so a scale near 0.2 shows which of the two is running.
  EXPECT_NEAR(Time::timeScale(), 0.2f, 0.02f) << "the dropped request never ran";
  EXPECT_FALSE(PauseButtonOn()) << "no pause during a slow motion";
  manager->SlowMoation(0.f, 5.f, 0.5f, false);  // during the hold: dropped too
  const int ran = RunUntil([&] { return !manager->SlowMotionRunning(); }, 600);
  // The limit tells real time from scaled time: a hold of 0.5 scaled seconds at scale 0.2 would
  // last 2.5 s, or 150 frames, far over 60.
  EXPECT_LT(ran, 60) << "hold 0.5 s real, then the ease-out";
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_EQ(Manager::slowValue, 1.f);
  EXPECT_TRUE(PauseButtonOn());
}

TEST_F(SlowMotionTest, NoSlowMotionInOnlineRacesOrBotRaces) {
  Manager::MultiPlayerMode = true;
  manager->SlowMoation(0.f, 1.f, 0.2f, false);
  EXPECT_FALSE(manager->SlowMotionRunning());
  // Each condition is undone before the next is set, so every refusal has a single cause.
  Manager::MultiPlayerMode = false;
  manager->gameMode = Manager::GameType::Race;
  manager->isBot = true;
  manager->SlowMoation(0.f, 1.f, 0.2f, false);
  EXPECT_FALSE(manager->SlowMotionRunning());
  manager->isBot = false;
  manager->gameMode = Manager::GameType::TimeTrial;
  TimeManager::SlowMotion(0.5f);  // someone else's slow time (a pause counts too)
  manager->SlowMoation(0.f, 1.f, 0.2f, false);
  EXPECT_FALSE(manager->SlowMotionRunning());
  // The time scale is shared state, so the borrowed slow time is handed back here.
  TimeManager::Resume();
}

TEST_F(SlowMotionTest, TheGuardEndsAStuckSlowMotionOnceNoDialogShows) {
  PopUp* dialog = PopUp::Instance();
  ASSERT_NE(dialog, nullptr);
  dialog->Show("hint", std::function<void()>());
  // A hold of 1000 s cannot run out during the test, which leaves the guard as the only thing that
  // can end it.
  manager->SlowMoation(0.f, 1000.f, 0.5f, false);
  RunUntil([] { return std::abs(Manager::slowValue - 0.5f) <= 0.02f; }, 120);
  // 4 s of scaled time at half speed: about 8 s real; the dialog holds it longer.
  engine->RunFrames(60 * 10);
  // 600 frames are 10 s real, or about 5 s scaled at half speed. The guard's 4 s are over, and the
  // open dialog alone keeps the episode going.
  EXPECT_TRUE(manager->SlowMotionRunning());
  EXPECT_LT(Time::timeScale(), 0.6f);
  dialog->Hide();
  engine->RunFrames(2);
  EXPECT_FALSE(manager->SlowMotionRunning());
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_EQ(Manager::slowValue, 1.f);
  EXPECT_TRUE(PauseButtonOn());
}

TEST_F(SlowMotionTest, AGuardEndsOnlyItsOwnSlowMotion) {
  // A short one ends by itself; a long one starts before the first one's guard fires.
  manager->SlowMoation(0.f, 0.2f, 0.5f, false);
  RunUntil([&] { return !manager->SlowMotionRunning(); }, 300);
  ASSERT_EQ(Time::timeScale(), 1.f);
  manager->SlowMoation(0.f, 1000.f, 0.25f, false);
  RunUntil([] { return std::abs(Manager::slowValue - 0.25f) <= 0.02f; }, 120);
  // The first guard fires 4 scaled seconds after the first began: well within this.
  engine->RunFrames(60 * 8);
  EXPECT_TRUE(manager->SlowMotionRunning()) << "the first guard must not end the second";
  EXPECT_NEAR(Time::timeScale(), 0.25f, 0.02f);
  // Its own guard: 4 scaled seconds at a quarter speed, about 16 s real from its start.
  RunUntil([&] { return !manager->SlowMotionRunning(); }, 60 * 20);
  // The hold is 1000 s again, so an end inside the 20 s allowed here is the work of the guard.
  EXPECT_FALSE(manager->SlowMotionRunning());
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SlowMotionTest, APauseDuringTheHoldHoldsTheGuardAndTheEndResumesTime) {
  manager->SlowMoation(0.f, 1.f, 0.3f, false);
  RunUntil([] { return std::abs(Manager::slowValue - 0.3f) <= 0.02f; }, 120);
  TimeManager::Pause();  // time scale 0: the scaled guard stands still
  EXPECT_EQ(Time::timeScale(), 0.f);
  // The hold counts real time, so it runs out even at time scale 0, while the guard would wait for
  // scaled time that does not pass.
  RunUntil([&] { return !manager->SlowMotionRunning(); }, 600);
  EXPECT_FALSE(manager->SlowMotionRunning());
  // The end of an episode writes 1 whatever the scale was, so it also lifts the pause made during
  // the hold.
  EXPECT_EQ(Time::timeScale(), 1.f);
  // A new episode may start once it has ended.
  manager->SlowMoation(0.f, 0.1f, 0.5f, false);
  EXPECT_TRUE(manager->SlowMotionRunning());
}

TEST_F(SlowMotionTest, InitCutsARunningSlowMotionShort) {
  manager->SlowMoation(0.f, 10.f, 0.2f, false);
  // Waiting for a scale below 0.5 makes sure that the new run is opened in the middle of the
  // episode.
  RunUntil([] { return Time::timeScale() < 0.5f; }, 120);
  OpenTimeTrial(0, 0.f);
  EXPECT_FALSE(manager->SlowMotionRunning());
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_TRUE(PauseButtonOn()) << "the pause button is given back";
}

// ---------------------------------------------------------------- fireworks

class FireworksTest : public EffectsTest {
 protected:
  // Live copies of a template under the world root.
  int Count(const std::string& name) {
    int n = 0;
    for (int i = 0; i < Root()->childCount(); ++i) {
      platform::GameObject* go = Root()->GetChild(i)->gameObject();
      // Adds 1 or 0. Copies carry the template's name with a suffix, and one whose destruction was
      // requested may still hang under the root, so it is left out.
      n += go->name == name + "(Clone)" && !go->destroyRequested();
    }
    return n;
  }
};

TEST_F(FireworksTest, AStuntJumpFlashesTheBloomAndGivesTheWeatherBack) {
  OpenTimeTrial(0, 0.f);
  const auto live = Bloom()->settings();
  ASSERT_NE(live, nullptr);
  // A copy by value: live is the record that the flash edits, so it cannot serve as its own
  // reference.
  const platform::BloomSettings before = *live;
  manager->AcrobaticsMovement(true);
  EXPECT_EQ(Count("RampFireWorks"), 1) << "a stunt jump sets off the ramp fireworks";
  engine->RunFrames(30);  // half a second: at the flash
  EXPECT_NEAR(live->bloomIntensity, manager->fireworkSetting.bloomIntensity, 1e-3f);
  // Guards the check above, which would pass without any flash if the preset already had the
  // firework intensity.
  EXPECT_NE(live->bloomIntensity, before.bloomIntensity);
  // After 1 s more the weather comes back and the record eases back to the scratch copy.
  engine->RunFrames(60 + 40);
  EXPECT_NEAR(live->bloomIntensity, before.bloomIntensity, 1e-3f);
  EXPECT_NEAR(live->contrast, before.contrast, 1e-3f);
  EXPECT_EQ(manager->currentWeather, manager->weatherProperty.weatherBase);
  engine->RunFrames(60 * 5);
  EXPECT_EQ(Count("RampFireWorks"), 0) << "spent fireworks are removed";
}

TEST_F(FireworksTest, LeavingTheRunDuringAFlashKeepsTheMenuWeather) {
  OpenTimeTrial(0, 0.f);
  const WeatherEnum run = manager->weatherProperty.weatherBase;
  // The run's weather must differ from the menu's, or the last checks could not tell which of them
  // won.
  ASSERT_NE(run, WeatherEnum::Garage);
  manager->FireWorksRamp();
  // Ten frames are about a sixth of a second, so the run is cleared while the flash is still
  // building up.
  engine->RunFrames(10);
  manager->ClearGame();
  manager->SetWeather(WeatherEnum::Garage, false);  // the menu without a garage camera
  // Three seconds outlast the moment, about 1.5 s after the start, at which the flash would have
  // given the run's weather back.
  engine->RunFrames(60 * 3);
  EXPECT_EQ(manager->currentWeather, WeatherEnum::Garage) << "the run's weather came back over the menu";
  const auto live = Bloom()->settings();
  // WeatherBloom takes an index into the preset list, so this relies on the garage preset being
  // the first.
  EXPECT_EQ(live, manager->WeatherBloom(0));
}

TEST_F(FireworksTest, EndOfRaceFireworksStandAtTheOriginOrTheGivenPlaceUntilCleared) {
  OpenTimeTrial(0, 0.f);
  // Moves the parent away from the world origin: a child at local zero would now stand at z -50,
  // so the world position checked below cannot be right by accident.
  Root()->set_position(Vector3(0.f, 0.f, -50.f));
  manager->FireWorksEndRace(Root(), Vector3(0.f));
  ASSERT_TRUE(manager->fireWorkObject);
  EXPECT_EQ(manager->fireWorkObject->transform()->parent(), Root());
  EXPECT_EQ(manager->fireWorkObject->transform()->position(), Vector3(0.f));
  // Kept only to compare addresses. It must not be read through after the next call, which removes
  // the object.
  platform::GameObject* first = manager->fireWorkObject.get();
  manager->FireWorksEndRace(Root(), Vector3(0.f, 2.f, 30.f));
  engine->RunFrames(1);
  EXPECT_TRUE(first == nullptr || !manager->fireWorkObject || manager->fireWorkObject.get() != first);
  EXPECT_EQ(Count("EndRaceFireWorks"), 1) << "earlier fireworks go first";
  // A zero place means the world origin, while any other place is taken relative to the parent,
  // hence the local position here.
  EXPECT_EQ(manager->fireWorkObject->transform()->localPosition(), Vector3(0.f, 2.f, 30.f));
  manager->ClearGame();
  // One frame lets the requested destruction happen before the handle and the copies are checked.
  engine->RunFrames(1);
  EXPECT_FALSE(manager->fireWorkObject);
  EXPECT_EQ(Count("EndRaceFireWorks"), 0);
}

}  // namespace
}  // namespace game::testing_effects
