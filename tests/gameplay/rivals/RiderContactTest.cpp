// Riding into the rivals of a shipped race: a campaign level through the headless runner under
// a seed, the throttle held and the arrow keys steering the bike onto the nearest rival ahead,
// as a player who rams them does. Every touch costs both riders what a rider contact costs,
// and the player sees and hears it as the game gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "foundation/audio/AudioManager.h"
#include "gameplay/modes/GameRaceGroup.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/rivals/EnemyController.h"
#include "gameplay/run/HeadlessRun.h"
#include "gameplay/run/Manager.h"
#include "gameplay/world/Health.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Image.h"
#include "support/ShippedGame.h"
#include "ui/hud/HUDPage.h"

namespace game {
namespace {

// Whether any source plays one of `clips`, as a clip of its own or a one-shot over it.
bool Sounding(const std::set<const platform::AudioClip*>& clips) {
  for (platform::AudioSource* s : platform::FindObjectsOfType<platform::AudioSource>(true)) {
    if (s->isPlaying() && clips.count(s->clip().get())) return true;
    for (const auto& shot : s->oneShots())
      if (clips.count(shot.clip.get())) return true;
  }
  return false;
}

// The arrow keys, held and let go as a player does.
struct Keys {
  platform::ScriptedInput* script = nullptr;
  int held = 0;  // -1 left, 1 right, 0 none
  void Steer(int want) {
    auto key = [](int side) {
      return side < 0 ? platform::KeyCode::LeftArrow : platform::KeyCode::RightArrow;
    };
    if (want == held) return;
    const int next = platform::Time::frameCount() + 1;
    if (held != 0) script->KeyUp(next, key(held));
    if (want != 0) script->KeyDown(next, key(want));
    held = want;
  }
};

// One touch between the bike and a rival, as both sides took it on its frame.
struct Touch {
  platform::Ref<EnemyController> rival;
  int side = 0;  // the bike's side of the hit: 0 head-on
  float bikeLoss = 0.f, rivalLoss = 0.f;
  float speedBefore = 0.f, speedAfter = 0.f;
  float hudHealth = -1.f, healthLeft = 0.f;  // the HUD's health bar fill after it, and the bike's
  bool barOnRival = false;
  bool rivalHitSound = false, bikeHitSound = false;
  bool rivalFlinched = false;  // the rival's damage animation within a quarter second
  bool swinging = false;       // the rival was in a swing of its own, which the damage waits for
};

TEST(RiderContactTest, RammingARivalCostsBothRidersWhatARiderContactCosts) {
  testsupport::ShippedGame game(1);
  HeadlessRunOptions options;
  options.mode = "race";
  options.level = "0.1";  // three rivals that start just ahead of the bike
  ASSERT_TRUE(game.Start(options));
  Keys keys{game.systems.input->AddSource<platform::ScriptedInput>()};

  std::vector<Touch> touches;
  std::vector<size_t> watching;  // touches whose rival's animation is still watched
  int watchFrames = 0;
  float bodyPower = -1.f, topSpeed = 0.f;
  auto watch = [&] {
    for (size_t i : watching) {
      EnemyController* rival = touches[i].rival.get();
      platform::Animator* anim = rival ? rival->enemyAnim.get() : nullptr;
      if (anim && (anim->GetCurrentAnimatorStateInfo(0).IsName("Damage") ||
                   anim->GetNextAnimatorStateInfo(0).IsName("Damage")))
        touches[i].rivalFlinched = true;
    }
    if (!watching.empty() && --watchFrames <= 0) watching.clear();
  };
  constexpr size_t kTouches = 4;
  for (int frame = 0;
       frame < 60 * 90 && !HeadlessRunOver() && (touches.size() < kTouches || !watching.empty()); ++frame) {
    Manager* manager = Manager::Instance();
    GameRaceGroup* race = manager ? manager->RaceGame.get() : nullptr;
    PlayerManager* bike = manager ? manager->player.get() : nullptr;
    if (!race || !bike || !race->start || bike->isDead()) {
      game.engine->Frame();
      watch();
      continue;
    }
    bodyPower = bike->motorBodyPower;
    topSpeed = bike->palyerSpeedMaxConst;
    const platform::Vector3 at = bike->transform()->position();
    // Onto the nearest live rival from just behind to well ahead: square on for the first
    // touches, then onto its flank for the last.
    EnemyController* mark = nullptr;
    for (auto& r : race->raceCurrentEnemies) {
      EnemyController* rival = r.get();
      if (!rival || rival->dead()) continue;
      const float dz = rival->transform()->position().z - at.z;
      if (dz < -2.f || dz > 60.f) continue;
      if (!mark || std::fabs(dz) < std::fabs(mark->transform()->position().z - at.z)) mark = rival;
    }
    if (mark && frame % 4 == 0) {
      const float flank =
          touches.size() + 1 < kTouches ? 0.f : (mark->transform()->position().x > 0.f ? -0.8f : 0.8f);
      const float dx = mark->transform()->position().x + flank - at.x;
      keys.Steer(dx > 0.3f ? 1 : dx < -0.3f ? -1 : 0);
    }

    const float hp = bike->playerHealth, speed = bike->gameSpeed;
    std::vector<std::pair<platform::Ref<EnemyController>, float>> before;
    for (auto& r : race->raceCurrentEnemies)
      if (EnemyController* rival = r.get(); rival && rival->health)
        before.push_back({platform::Ref<EnemyController>(rival), rival->health->health});
    game.engine->Frame();

    if (bike->playerHealth < hp && touches.size() < kTouches)
      for (auto& [ref, rivalHp] : before) {
        EnemyController* rival = ref.get();
        // The bike's loss is this rival's touch when the bike's last contact is the rival.
        if (!rival || !rival->health || bike->collidedHitHealth.get() != rival->health.get()) continue;
        Touch t;
        t.rival.Reset(rival);
        t.side = bike->hitSign;
        t.bikeLoss = hp - bike->playerHealth;
        t.rivalLoss = rivalHp - rival->health->health;
        t.speedBefore = speed;
        t.speedAfter = bike->gameSpeed;
        HUDPage* hud = HUDPage::Instance();
        if (hud && hud->healthbarImg) t.hudHealth = hud->healthbarImg->fillAmount();
        t.healthLeft = bike->playerHealth;
        t.barOnRival = hud && hud->healthBar.show && hud->healthBar.Target.get() == rival->transform();
        AudioManager* audio = AudioManager::Instance();
        std::set<const platform::AudioClip*> rivalHit, bikeHit;
        if (audio)
          for (const AudioClipPlayer& c : audio->SFX.EnemyHit) rivalHit.insert(c.audioClip.get());
        for (const auto& c : bike->hitAudioClip) bikeHit.insert(c.get());
        t.rivalHitSound = Sounding(rivalHit);
        t.bikeHitSound = Sounding(bikeHit);
        if (platform::Animator* anim = rival->enemyAnim.get())
          t.swinging = anim->GetCurrentAnimatorStateInfo(0).IsName("Hit_2_L") ||
                       anim->GetCurrentAnimatorStateInfo(0).IsName("Hit_2_R");
        touches.push_back(t);
        watching.push_back(touches.size() - 1);
        watchFrames = 15;
        break;
      }
    watch();
  }

  ASSERT_EQ(touches.size(), kTouches) << "the bike caught the rivals too seldom";
  ASSERT_GT(bodyPower, 0.f);
  const float k = (100.f - bodyPower) / 100.f;
  int headOn = 0;
  for (size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    SCOPED_TRACE("touch " + std::to_string(i) + " side " + std::to_string(t.side));
    // The bike: its body power's share of a rider contact (12 head-on, 4 beside or behind,
    // seven tenths of it for a rider). A rider met head-on takes a fifth of the bike's speed,
    // one on its flank a tenth above half the top speed (the frame's throttle adds a little).
    EXPECT_NEAR(t.bikeLoss, k * (t.side == 0 ? 12.f : 4.f) * 0.7f, 1e-3f);
    headOn += t.side == 0 ? 1 : 0;
    if (t.side == 0 || t.speedBefore > 0.5f * topSpeed) {
      EXPECT_NEAR(t.speedAfter / t.speedBefore, t.side == 0 ? 0.8f : 0.9f, 0.02f)
          << t.speedBefore << " -> " << t.speedAfter;
    }
    // The rival: the bike's body power over a hundred, its bar over it on the HUD, and the
    // hit it shouts.
    EXPECT_NEAR(t.rivalLoss, bodyPower / 100.f, 1e-3f);
    ASSERT_TRUE(t.rival);
    EXPECT_FALSE(t.rival->dead());
    EXPECT_TRUE(t.barOnRival);
    EXPECT_TRUE(t.rivalHitSound);
    EXPECT_TRUE(t.bikeHitSound);
    EXPECT_NEAR(t.hudHealth, t.healthLeft / 100.f, 1e-4f)
        << "the HUD's health bar shows what the bike has left";
    EXPECT_TRUE(t.rivalFlinched || t.swinging);
  }
  EXPECT_GE(headOn, 1) << "the ride met no rival head-on";
  EXPECT_LT(headOn, static_cast<int>(kTouches)) << "the ride met no rival on its flank";
}

}  // namespace
}  // namespace game
