// The look and pace of a run: road bend changes, weather presets, the scratch copy of the
// bloom settings, slow motion and the fireworks.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/tween/Tween.h"
#include "foundation/utility/TimeManager.h"
#include "gameplay/camera/CameraController.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/RoadLocationManager.h"
#include "gameplay/world/RoadPackManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Bloom.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextureAssets.h"
#include "platform/render/WorldBendController.h"
#include "ui/framework/PopUp.h"
#include "ui/hud/HUDPage.h"

namespace game {

using platform::Log;
using platform::LogLevel;
using platform::LogLine;
using platform::Time;
using platform::Vector3;

namespace {

constexpr float kRampFireworksLifetime = 4.f;  // scaled seconds; the bursts last under 2

// +1 seven times in ten, -1 twelve in a hundred, 0 eighteen in a hundred.
float DrawBendSign() {
  // Two separate draws: the first settles +1 when above 0.3, the second splits the remaining 0.3
  // into 0.3 x 0.4 = 0.12 for -1 and 0.3 x 0.6 = 0.18 for a straight road.
  if (platform::UnseededRandom::value() > 0.3f) return 1.f;
  return platform::UnseededRandom::value() > 0.6f ? -1.f : 0.f;
}

float DrawIn(const platform::Vector2& range) {
  return platform::UnseededRandom::Range(range.x, range.y);
}

// Zero has no sign, so a straight stretch matches neither side and the next bend may go either
// way.
bool SameSign(float a, float b) {
  return (a > 0.f && b > 0.f) || (a < 0.f && b < 0.f);
}

// Null without a main camera or when that camera has no bloom component, so callers test the
// result before using it.
platform::BloomEffect* MainBloom() {
  platform::Camera* cam = platform::Camera::main();
  return cam ? cam->gameObject()->GetComponent<platform::BloomEffect>() : nullptr;
}

platform::Light* FirstDirectionalLight() {
  for (platform::Light* light : platform::FindObjectsOfType<platform::Light>())
    if (light->type() == platform::LightType::Directional) return light;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- road bend

platform::WorldBendController* Manager::BendController() const {
  // The authored controller wins over the one found at wake-up. Both can be empty, which makes the
  // result null.
  if (bentWorldController) return bentWorldController.get();
  return curve.get();
}

// Draws a new bend for both axes and hands it to a routine that eases the road there. The earlier
// routine is stopped first, otherwise two would write opposing values to the same controller each
// frame.
void Manager::ChangeRoadCurve() {
  if (finishedGame) return;
  StopCoroutine(bendRoutine_);

  RoadPackManager* road = RoadPackManager::Instance();
  const float base = road ? static_cast<float>(road->bentWorldInit) / 100.f : 0.f;
  const float yAmount = DrawIn(minMaxYRotation);
  const float ySign = DrawBendSign();
  const float xAmount = DrawIn(minMaxXRotation);
  const float xSign = DrawBendSign();

  float yFactor = 0.f, xFactor = 0.f;
  if (GameRaceGroup* race = RaceGame.get()) {
    // A race bends the road by its own percents.
    yFactor = race->currentBendYPercent / 100.f;
    // Race percents are not clamped: 50 halves the drawn bend and 150 would enlarge it by half.
    xFactor = race->currentBendXPercent / 100.f;
  } else {
    // The harder the run, the stronger the bends; a negative sum keeps the road straight.
    const float sum = base + std::pow(std::max(0.f, gameDifficulty()) / 100.f, 1.4f);
    // Example: bentWorldInit 20 and difficulty 50 give 0.2 + 0.5^1.4, about 0.58, so the road
    // takes 58 percent of the drawn bend. Difficulty is floored at zero first because a negative
    // base with the power 1.4 yields NaN, and the upper clamp keeps the bend within the drawn
    // amount.
    yFactor = xFactor = std::clamp(sum, 0.f, 1.f);
  }

  // Example: an amount of 6, sign -1 and factor 0.5 give -3. If the last turn was also negative,
  // the check below flips it to 3.
  float yTarget = yAmount * ySign * yFactor;
  float xTarget = xAmount * xSign * xFactor;
  // Never two bends the same way in a row.
  if (SameSign(yTarget, lastYRotate)) yTarget = -yTarget;
  if (SameSign(xTarget, lastXRotate)) xTarget = -xTarget;

  // Cleared before the routine starts, because a routine whose bend is already at its target ends
  // on its first pass and may set the flag again. Until a routine ends, the flag stays false.
  canChangeRoadRotation = false;
  bendRoutine_ = StartCoroutine(ChangeYRotationProcces(yTarget, xTarget));
  lastYRotate = yTarget;
  lastXRotate = xTarget;
}

// Eases the road back to straight, also after the run has finished, unlike ChangeRoadCurve. The
// last targets are left as they were, so the next bend still avoids the side used before the
// reset.
void Manager::ResetBentWorld() {
  Manager* m = instance.get();
  if (!m) return;
  m->canChangeRoadRotation = false;
  m->StopCoroutine(m->bendRoutine_);
  m->bendRoutine_ = m->StartCoroutine(m->ChangeYRotationProcces(0.f, 0.f));
}

platform::Routine Manager::ChangeYRotationProcces(float yTarget, float xTarget) {
  // Starts from the live bend instead of the last target, so a bend interrupted halfway carries on
  // without a jump.
  platform::WorldBendController* start = BendController();
  // The bend vector's x is the climb (X bend), its y the turn (Y bend).
  float y = start ? start->bendVector().y : 0.f;
  float x = start ? start->bendVector().x : 0.f;
  float ramp = 0.f;
  bool first = true;
  while (true) {
    // The ramp grows by 0.02 per pass, not per second, and has no cap. The first pass moves
    // nothing, and after 50 more the ramp is 1, which gives each bend a soft start.
    if (!first) ramp += 0.02f;
    first = false;
    // The step also scales with the bike's speed share: while that is zero the bend holds still
    // and the routine keeps waiting.
    const float step = Time::deltaTime() * changeRotationLerpSpeed * getRealSpeedPercent() * ramp;
    // A straight road comes back twice as fast.
    y = platform::math::MoveTowards(y, yTarget, yTarget == 0.f ? step * 2.f : step);
    x = platform::math::MoveTowards(x, xTarget, xTarget == 0.f ? step * 2.f : step);
    if (platform::WorldBendController* c = BendController()) {
      c->set_horizontalBend(y);
      c->set_verticalBend(x);
    }
    // Both axes must be within a tenth of the gap between the recorded last target and the new
    // one; a reset from 5 to 0 ends at 0.5. Once the recorded value equals the target the margin
    // is zero, and the loop can still end because MoveTowards lands exactly on its target.
    if (std::abs(y - yTarget) <= std::abs(lastYRotate - yTarget) * 0.1f &&
        std::abs(x - xTarget) <= std::abs(lastXRotate - xTarget) * 0.1f)
      break;
    co_await platform::WaitForEndOfFrame();
  }
  RoadPackManager* road = RoadPackManager::Instance();
  // Once the road manager has flagged the end of the game, the flag stays false. The time is
  // stamped when the bend ends, not when it starts, and the next change rate is drawn anew.
  canChangeRoadRotation = !(road && road->endGame);
  lastChangeRoadCurvedTime = Time::time();
  curveChangeRate = DrawIn(changeRoadRotationRate);
}

// ---------------------------------------------------------------- weather

std::shared_ptr<platform::BloomSettings> Manager::WeatherBloom(size_t presetIndex) {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db || presetIndex >= db->weathers.size()) return nullptr;
  // Resized before the reference below is taken, since growing the vector would leave that
  // reference dangling.
  if (weatherBloom_.size() < db->weathers.size()) weatherBloom_.resize(db->weathers.size());
  auto& record = weatherBloom_[presetIndex];
  if (!record) {
    const WeatherDataClass& preset = db->weathers[presetIndex];
    auto settings = std::make_shared<platform::BloomSettings>();
    // The record is kept even when the preset is malformed, so the defaults are reused and the
    // error is logged once per preset.
    if (!preset.PostProcessSetting.is_object()) {
      LogLine(LogLevel::Error, "Manager: weather \"", preset.name,
              "\" has PostProcessSetting that is not an object; the bloom defaults are used");
    } else {
      platform::FieldContext where;
      where.file = "Managers/DatabaseManager";
      where.component = "DatabaseManager";
      where.objectPath = "weathers/" + preset.name;
      platform::fields::Read(preset.PostProcessSetting, *settings, where, "PostProcessSetting");
    }
    if (settings->name.empty()) settings->name = preset.name;
    record = std::move(settings);
  }
  return record;
}

// With `cache` set this is a full change: ambient light, fog, sky and Matrix textures change too,
// and ResetWeather will return to this weather. Without it, the sun, the bloom and currentWeather
// change while the cached weather stays available to go back to.
void Manager::SetWeather(WeatherEnum weather, bool cache) {
  if (cache) {
    cachedWheather = weather;
    isMatrix = false;
    SetMatrixState(weather);
  }
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    Log::Error("Manager: no player database; the weather is not applied");
    return;
  }
  bool found = false;
  // The loop does not stop at a match: if two presets share a type, both are applied in order and
  // the later one wins.
  for (size_t i = 0; i < db->weathers.size(); ++i) {
    const WeatherDataClass& preset = db->weathers[i];
    if (preset.type != weather) continue;
    found = true;
    currentWeather = weather;
    if (cache) {
      platform::RenderSettings::set_ambientLight(preset.ambientColor);
      platform::RenderSettings::set_ambientIntensity(preset.ambientIntensity);
      // One preset value drives both the ambient light and the reflections.
      platform::RenderSettings::set_reflectionIntensity(preset.ambientIntensity);
      platform::RenderSettings::set_fogColor(preset.fogColor);
      platform::RenderSettings::set_fogStartDistance(preset.fogRange.x);
      platform::RenderSettings::set_fogEndDistance(preset.fogRange.y);
      platform::RenderSettings::set_skybox(
          preset.SkyboxShader.empty() ? nullptr : platform::Material::Load(preset.SkyboxShader));
      if (platform::Camera* cam = platform::Camera::main()) cam->set_backgroundColor(preset.CameraBackColor);
      if (RoadLocationManager* locations = RoadLocationManager::Instance())
        if (platform::Renderer* dome = locations->sky.get())
          dome->material()->SetColor("_Color", preset.SkyboxColor);
    }
    if (platform::Light* sun = FirstDirectionalLight()) {
      sun->transform()->set_localEulerAngles(preset.directionalAngle);
      sun->set_color(preset.directionalColor);
      sun->set_intensity(preset.directionalIntensity);
    }
    if (platform::BloomEffect* bloom = MainBloom()) {
      bloom->set_settings(WeatherBloom(i));
      // On other devices the settings are still handed over, but the effect's enabled state is
      // left as it is.
      if (highQualityDevice) bloom->set_enabled(true);
    }
  }
  if (!found) LogLine(LogLevel::Warning, "Manager: no weather preset of type ", static_cast<int>(weather));
}

// Before any cached change this applies Garage, the initial value of cachedWheather.
void Manager::ResetWeather() {
  SetWeather(cachedWheather, true);
}

void Manager::SetMatrixState(WeatherEnum weather) {
  SetMatrixMaterials(weather == WeatherEnum::Matrix);
}

void Manager::SetMatrixMaterials(bool matrix) {
  for (MatrialMatrix& entry : matrixMaterial) {
    // Assets load on the first call and are kept for later ones. An entry without a material is
    // skipped, while one without the chosen texture gets a null main texture.
    if (!entry.material && !entry.materialPath.empty())
      entry.material = platform::Material::Load(entry.materialPath);
    if (!entry.normalTexture && !entry.normalTexturePath.empty())
      entry.normalTexture = platform::TextureAssets::Load(entry.normalTexturePath);
    if (!entry.matrixTexture && !entry.matrixTexturePath.empty())
      entry.matrixTexture = platform::TextureAssets::Load(entry.matrixTexturePath);
    if (!entry.material) continue;
    entry.material->set_mainTexture(matrix ? entry.matrixTexture : entry.normalTexture);
  }
}

// ---------------------------------------------------------------- bloom copy

void Manager::CreateGlintTemp() {
  glintTemp = std::make_shared<platform::BloomSettings>();
  glintTemp->name = "GlinT Temp";
}

// Saves the live settings into the scratch record and remembers where they came from, so
// ResetGlint can write them back by swapping the arguments. Nothing is saved until CreateGlintTemp
// has run.
void Manager::SetGlintTemp(const std::shared_ptr<platform::BloomSettings>& settings) {
  if (!settings || !glintTemp) return;
  glintCurrent = settings;
  Tween::SetGlintSettings(glintTemp.get(), settings.get());
}

void Manager::ResetGlint() {
  if (!glintCurrent || !glintTemp) return;
  Tween::SetGlintSettings(glintCurrent.get(), glintTemp.get());
}

// ---------------------------------------------------------------- slow motion

bool Manager::SlowMotionRunning() const {
  return !slowRoutine_.done();
}

void Manager::SlowMoation(float startDelay, float holdTime, float scale, bool resetCamera) {
  if (MultiPlayerMode || (gameMode == GameType::Race && isBot)) return;
  // One at a time: one still in its start delay counts too.
  if (TimeManager::slowMotion() || SlowMotionRunning()) return;
  // Example: this slow motion takes number 3 and so does its guard. When the routine ends by
  // itself it moves the counter to 4, so the guard wakes, sees the mismatch and leaves a later
  // slow motion alone.
  const int episode = ++slowEpisode_;
  StartCoroutine(SlowMoationGuard(episode));
  slowRoutine_ = StartCoroutine(SlowMoationProcces(startDelay, holdTime, scale, resetCamera, episode));
}

platform::Routine Manager::SlowMoationProcces(float startDelay, float holdTime, float scale, bool resetCamera,
                                              int episode) {
  if (HUDPage* hud = HUDPage::Instance()) hud->PauseBtnInteractable(false);
  // The waits here use real time, so the slowed clock does not stretch them.
  co_await platform::WaitForSecondsRealtime(startDelay);
  while (std::abs(slowValue - scale) > 0.02f) {
    // Closes a share of the remaining gap each frame, about a sixth at 60 frames per second. The
    // clamp makes a frame longer than 0.1 s land on the target instead of overshooting it.
    slowValue += (scale - slowValue) * std::clamp(Time::unscaledDeltaTime() * 10.f, 0.f, 1.f);
    TimeManager::SlowMotion(slowValue);
    co_await platform::WaitForEndOfFrame();
  }
  co_await platform::WaitForSecondsRealtime(holdTime);
  // The way back is linear. At 60 frames per second, 0.3 goes to 0.47, 0.63 and 0.8, then the loop
  // ends and Resume covers the rest. A scale of 0.75 or more skips it.
  while (slowValue < 0.75f) {
    slowValue = platform::math::MoveTowards(slowValue, 1.f, Time::unscaledDeltaTime() * 10.f);
    TimeManager::SlowMotion(slowValue);
    co_await platform::WaitForEndOfFrame();
  }
  if (resetCamera)
    if (CameraController* cam = CameraController::Instance())
      cam->ChangeCamera(CameraController::cameraPosition::closeCamera);
  // Ended here; the guard of this episode has nothing left to do.
  if (episode == slowEpisode_) ++slowEpisode_;
  TimeManager::Resume();
  slowValue = 1.f;
  if (HUDPage* hud = HUDPage::Instance()) hud->PauseBtnInteractable(true);
}

// A fallback that restores normal time if the slow motion is still on. Its four seconds count
// scaled time, unlike the routine's own waits, and an open pop-up holds it back further.
platform::Routine Manager::SlowMoationGuard(int episode) {
  co_await platform::WaitForSeconds(4.f);
  co_await platform::WaitWhile([] { return PopUp::IsShowing(); });
  // Only the slow motion this guard was started with; a later one has its own guard.
  if (episode != slowEpisode_ || !TimeManager::slowMotion()) co_return;
  // Stopped before the clock resumes, or the routine could write a slowed value again on its next
  // pass.
  StopCoroutine(slowRoutine_);
  ++slowEpisode_;
  TimeManager::Resume();
  slowValue = 1.f;
  if (HUDPage* hud = HUDPage::Instance()) hud->PauseBtnInteractable(true);
}

// ---------------------------------------------------------------- fireworks

void Manager::FireWorksRamp() {
  // A missing template skips just the bursts; the sound and the bloom flash still run. Without a
  // player the bursts appear at the world origin.
  if (!RampFireWorks.empty()) {
    const Vector3 at = player ? player->transform()->position() : Vector3(0.f);
    // Spent bursts would pile up under the world root for the rest of the run.
    if (platform::GameObject* go = platform::Resources::Instantiate(
            RampFireWorks.path, at, platform::Quaternion(1, 0, 0, 0), root ? root.get() : nullptr))
      platform::Destroy(go, kRampFireworksLifetime);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.FireworksShort.PlayOneShot();
  // A second ramp soon after the first restarts the flash, so the older routine cannot reset the
  // weather in the middle of it.
  StopCoroutine(fireworkRoutine_);
  fireworkRoutine_ = StartCoroutine(FireWorksRampProcces());
}

// Fades the bloom towards the fireworks look, waits a scaled second and for any slow motion to
// end, then restores the cached weather and fades to the scratch copy. Holding `live` as a shared
// pointer keeps the same record alive across the waits, even if the camera is given another.
platform::Routine Manager::FireWorksRampProcces() {
  platform::BloomEffect* bloom = MainBloom();
  std::shared_ptr<platform::BloomSettings> live = bloom ? bloom->settings() : nullptr;
  if (live) Tween::GlintRendrerSettingLerpTo(live, fireworkSetting, 0.5f, true);
  co_await platform::WaitForSeconds(1.f);
  co_await platform::WaitWhile([] { return TimeManager::slowMotion(); });
  ResetWeather();
  if (live && glintTemp) Tween::GlintRendrerSettingLerpTo(live, *glintTemp, 0.5f, true);
}

void Manager::FireWorksEndRace(platform::Transform* parent, const Vector3& position) {
  // Clears the previous set first, so fireWorkObject never loses track of a live one and its sound
  // loop does not carry on when the checks below return early.
  DestroyEndFirework();
  if (EndRaceFireWorks.empty()) {
    Log::Error("Manager: no end-of-race fireworks template authored");
    return;
  }
  platform::GameObject* go = platform::Resources::Instantiate(EndRaceFireWorks.path, parent);
  if (!go) return;
  fireWorkObject.Reset(go);
  // A vector shorter than 0.00001 means the world origin; any other is an offset from the parent.
  // Passing zero therefore does not mean the parent's own position.
  if (glm::dot(position, position) < 1e-10f) {
    go->transform()->set_position(Vector3(0.f));
  } else {
    go->transform()->set_localPosition(position);
  }
  // Started once the object exists. The loop plays on until StopFireworkLoop or DestroyEndFirework
  // stops it.
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.Fireworks.PlayLoop();
  if (highQualityDevice)
    if (platform::BloomEffect* bloom = MainBloom()) bloom->set_enabled(true);
}

// Silences the loop while leaving the fireworks object in place.
void Manager::StopFireworkLoop() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.Fireworks.Stop();
}

// With no fireworks live this just stops the sound, so it can be called at any time. The object is
// destroyed before the reference is cleared, since the reference is what finds it.
void Manager::DestroyEndFirework() {
  StopFireworkLoop();
  if (fireWorkObject) platform::Destroy(fireWorkObject.get());
  fireWorkObject.Reset();
}

}  // namespace game
