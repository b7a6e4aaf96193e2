/*
 * Plays the check point toast as one timed coroutine. Show(value) stores the data and calls
 * Show(), which resets the counters to zero and starts Sequence; that counts distance, then score,
 * announces the next level and hides the page. The text formats are fetched in Awake, so it must
 * run before the first Show.
 */
#include "ui/popups/StatisticPopUp.h"

#include <cstdio>

#include "foundation/audio/AudioManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/ComponentRegistry.h"
#include "ui/framework/UIHelper.h"

NL_REGISTER_COMPONENT(game::StatisticPopUp, "StatisticPopUp");

namespace game {

namespace {

std::string Fill(const std::string& format, const std::string& value) {
  return UIHelper::Format(format, value);
}

}  // namespace

// For example 12.5 prints as "12.50" and becomes "12.5"; 7 goes from "7.00" through "7." to "7".
std::string StatisticPopUp::DistanceText(float value) {
  // Large enough for any finite float: a sign, 39 digits, the point, two decimals and the
  // terminator need 44 bytes.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(Truncate(value, 2)));
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    // Stripping stops at the point, so the zeros of 100 survive.
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

void StatisticPopUp::Awake() {
  UIPageMinimal<StatisticPopUp>::Awake();
  // The formats come from the text store in the edition's language (and its font).
  UIHelper* helper = UIHelper::Instance();
  if (!helper) return;
  levelFormatMsg = helper->Text("checkPointTitle", levelTxt.get(), true);
  distanceFormatMsg = helper->Text("checkPointDistance", distanceTxt.get(), false);
  scoreFormatMsg = helper->Text("checkPointScore", scoreTxt.get(), false);
  nextLevelFormatMsg = helper->Text("checkPointNext", nextLevelTxt.get(), false);
}

void StatisticPopUp::Show(const StatisticsClass& value) {
  data = value;
  Show();
}

void StatisticPopUp::Show() {
  UIPageMinimal<StatisticPopUp>::Show();
  if (levelTxt) levelTxt->set_text(Fill(levelFormatMsg, std::to_string(data.level)));
  if (distanceTxt) distanceTxt->set_text(Fill(distanceFormatMsg, "0"));
  if (scoreTxt) scoreTxt->set_text(Fill(scoreFormatMsg, "0"));
  if (nextLevelTxt) nextLevelTxt->set_text(Fill(nextLevelFormatMsg, "0"));
  StartCoroutine(Sequence());
}

void StatisticPopUp::Hide() {
  UIPageMinimal<StatisticPopUp>::Hide();
  // Covers a close in the middle of the score count, when the looping sound is still playing.
  CounterSFX(false);
}

void StatisticPopUp::CounterSFX(bool play) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (play)
    audio->SFX.Statistic.xpEarnedCounter.PlayLoop();
  else
    audio->SFX.Statistic.xpEarnedCounter.Stop();
}

platform::Routine StatisticPopUp::Sequence() {
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.Statistic.applause.PlayOneShot();
  co_await platform::WaitForSecondsRealtime(0.3f);

  // The rest of the sequence reads this copy, so a later Show(value) cannot change the numbers
  // halfway.
  const StatisticsClass shown = data;
  // One step per frame: a factor of 1 gives 15 steps, a quarter second at 60 frames per second and
  // half a second at 30. A factor of 0 skips the loop, and with it the division by n.
  const int n = static_cast<int>(digitGrowFactor * 60.f * 0.25f);
  for (int i = 0; i < n; ++i) {
    if (distanceTxt)
      distanceTxt->set_text(Fill(
          distanceFormatMsg, DistanceText(shown.distance * static_cast<float>(i) / static_cast<float>(n))));
    co_await platform::NextFrame();
  }
  // The loop ends at (n - 1)/n of the distance, so the full value is written here.
  if (distanceTxt) distanceTxt->set_text(Fill(distanceFormatMsg, DistanceText(shown.distance)));
  co_await platform::WaitForSecondsRealtime(restBetweenStates);

  CounterSFX(true);
  Manager* manager = Manager::Instance();
  // The running game's score is read at this moment; the stored one serves only when there is no
  // Manager.
  const int target = manager ? manager->GameDistanceScore : shown.score;
  const int m = static_cast<int>(digitGrowFactor * 60.f);
  // The product is taken in double because an int could overflow: 59 * 50,000,000 is already past
  // 2,147,483,647. With m = 60 and a target of 1000, step 30 shows 500.
  for (int i = 0; i < m; ++i) {
    if (scoreTxt)
      scoreTxt->set_text(
          Fill(scoreFormatMsg, std::to_string(static_cast<int>(static_cast<double>(i) * target / m))));
    co_await platform::NextFrame();
  }
  if (scoreTxt) scoreTxt->set_text(Fill(scoreFormatMsg, std::to_string(target)));
  CounterSFX(false);
  co_await platform::WaitForSecondsRealtime(0.1f);

  if (animator) animator->SetTrigger("Next");
  if (nextLevelTxt) nextLevelTxt->set_text(Fill(nextLevelFormatMsg, std::to_string(shown.level + 1)));
  co_await platform::WaitForSecondsRealtime(1.f);

  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.PlayPopUpHide();
  Hide();
}

}  // namespace game
