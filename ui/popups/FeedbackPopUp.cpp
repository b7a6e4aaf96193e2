/*
 * Shows short messages in fixed slots and runs two count-down rings during a run. A slot plays
 * show, wait, hide in one coroutine, and its showing flag decides whether a new text starts that
 * coroutine or only replaces the words on screen. Each ring has its own coroutine handle, and
 * starting a ring first stops the one before it. The overlay itself is found or built on first use
 * and then kept in a static reference.
 */
#include "ui/popups/FeedbackPopUp.h"

#include "foundation/audio/AudioManager.h"
#include "gameplay/run/Manager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIPage.h"

NL_REGISTER_COMPONENT(game::FeedbackItem, "FeedbackItem");
NL_REGISTER_COMPONENT(game::FeedbackPopUp, "FeedbackPopUp");

namespace game {

// ---------------------------------------------------------------- one slot

void FeedbackItem::Awake() {
  if (!animator) animator.Reset(gameObject()->GetComponentInChildren<platform::Animator>(true));
  if (!msgTxt) msgTxt.Reset(gameObject()->GetComponentInChildren<platform::Text>(true));
}

// Three cases: a slot already showing swaps its text, an idle active slot starts the routine, and
// an inactive slot drops the message. Callers therefore activate the slot first.
void FeedbackItem::set_Msg(const std::string& text) {
  if (showing_) {
    ShowingShow(text);
  } else if (gameObject()->activeInHierarchy()) {
    show_ = StartCoroutine(ShowRoutine(text));
  }
}

// The running routine keeps its timing: a repeat arriving 1.5 s into a 2 s message stands for the
// remaining 0.5 s.
void FeedbackItem::ShowingShow(const std::string& msg) {
  if (platform::Text* t = msgTxt.get()) t->set_text(msg);
  if (platform::Animator* a = animator.get()) a->Play("Repeat");
}

void FeedbackItem::Show(const std::string& msg) {
  show_ = StartCoroutine(ShowRoutine(msg));
}

// Takes the text by value because the routine lives on across its waits, after the caller's string
// may be gone. With the default 2 s the slot counts as showing for 2.3 s, hide included.
platform::Routine FeedbackItem::ShowRoutine(std::string msg) {
  showing_ = true;
  if (platform::Text* t = msgTxt.get()) t->set_text(msg);
  if (platform::Animator* a = animator.get()) {
    a->gameObject()->SetActive(true);
    a->Play("Show");
  }
  co_await platform::WaitForSecondsRealtime(showDuration);
  // The animator is fetched anew after each wait, since it may have been destroyed in the
  // meantime.
  if (platform::Animator* a = animator.get()) a->Play("Hide");
  co_await platform::WaitForSecondsRealtime(TransitionDuration);
  if (platform::Animator* a = animator.get()) a->gameObject()->SetActive(false);
  show_ = {};
  showing_ = false;
}

// Cuts a message short. The routine is stopped before the flag is cleared; left running, it would
// later hide whatever message came next.
void FeedbackItem::ForceStopAnimator() {
  if (show_) StopCoroutine(show_);
  show_ = {};
  if (platform::Animator* a = animator.get()) {
    a->Play("Hide");
    a->gameObject()->SetActive(false);
  }
  showing_ = false;
}

void FeedbackItem::EndGame() {
  showing_ = false;
  if (gameObject()->activeInHierarchy() && enabled())
    if (platform::Animator* a = animator.get()) a->gameObject()->SetActive(false);
  gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- the overlay

FeedbackPopUp* FeedbackPopUp::Instance() {
  // Looks in three places, cheapest first: the cached reference, the scene, then the page
  // template. A destroyed overlay empties the reference, so the search starts over.
  if (FeedbackPopUp* f = instance_.get()) return f;
  if (FeedbackPopUp* found = platform::FindObjectOfType<FeedbackPopUp>(true)) {
    instance_.Reset(found);
    return found;
  }
  // With no engine running there is nothing to build into, so callers must be ready for null.
  if (!platform::Engine::Current()) return nullptr;
  platform::GameObject* go = UIPageCore::BuildFromTemplate(PageAddress);
  FeedbackPopUp* built = go ? go->GetComponent<FeedbackPopUp>() : nullptr;
  if (!built) {
    platform::Log::Error("FeedbackPopUp: the template \"Pages/" + PageAddress + "\" has no FeedbackPopUp");
    return nullptr;
  }
  instance_.Reset(built);
  return built;
}

void FeedbackPopUp::Awake() {
  instance_.Reset(this);
  if (items.size() != static_cast<size_t>(kSlots))
    platform::LogLine(platform::LogLevel::Error, "FeedbackPopUp: ", items.size(), " message slots, expected ",
                      kSlots);
}

FeedbackItem* FeedbackPopUp::Item(int index) {
  if (index < 0 || index >= static_cast<int>(items.size()) || !items[static_cast<size_t>(index)]) {
    platform::LogLine(platform::LogLevel::Error, "FeedbackPopUp: no message slot ", index);
    return nullptr;
  }
  return items[static_cast<size_t>(index)].get();
}

// Silent once the run is finished and throughout multiplayer. With no run manager present the
// message goes through.
void FeedbackPopUp::ShowHudFX(const std::string& text, int index) {
  Manager* manager = Manager::Instance();
  if (manager && (manager->finishedGame || manager->gameMode == Manager::GameType::Multiplayer)) return;
  FeedbackItem* item = Item(index);
  if (!item) return;
  // Has to come before set_Msg, which ignores an inactive slot.
  if (!item->gameObject()->activeSelf()) item->gameObject()->SetActive(true);
  item->set_Msg(text);
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.PlayNotif();
}

// Unlike ShowHudFX this also shows in multiplayer, and a repeat replays the whole message from the
// start instead of swapping the text.
void FeedbackPopUp::ShowComboNitro(const std::string& text) {
  Manager* manager = Manager::Instance();
  if (manager && manager->finishedGame) return;
  FeedbackItem* item = Item(0);
  if (!item) return;
  if (!item->gameObject()->activeSelf()) item->gameObject()->SetActive(true);
  if (item->Showing()) item->ForceStopAnimator();
  // ForceStopAnimator switches off the animator's object, which can be the slot itself, so the
  // slot is activated again before set_Msg.
  item->gameObject()->SetActive(true);
  item->set_Msg(text);
  if (AudioManager* audio = AudioManager::Instance()) audio->SFX.HudSFX.nitroCombo.PlayOneShot();
}

void FeedbackPopUp::StopRing(platform::RoutineHandle& handle, const platform::Ref<platform::Image>& ring) {
  if (handle) StopCoroutine(handle);
  handle = {};
  if (platform::Image* img = ring.get()) img->gameObject()->SetActive(false);
}

void FeedbackPopUp::NitroTimer(float duration, const platform::Color& color) {
  // Stopping comes before the duration check, so a call with 0 also serves to take a running ring
  // off the screen.
  StopRing(nitroRing_, nitroTimerImg);
  if (duration <= 0.f) return;  // nothing to count down
  nitroRing_ = StartCoroutine(Ring(nitroTimerImg, duration, color, true));
}

void FeedbackPopUp::ShieldTimer(float duration, const platform::Color& color) {
  StopRing(shieldRing_, shieldTimerImg);
  // The colour is set even when no count-down follows, which is why Ring is told not to set it.
  if (platform::Image* img = shieldTimerImg.get()) img->set_color(color);
  if (duration <= 0.f) return;
  shieldRing_ = StartCoroutine(Ring(shieldTimerImg, duration, color, false));
}

// Drains the fill from 1 to 0 over the duration in scaled game time: 1 s into a 4 s ring the fill
// is 0.75. The duration must be above 0, as it is divided by; both callers check that. At the end
// the ring image tells which of the two handles to empty.
platform::Routine FeedbackPopUp::Ring(platform::Ref<platform::Image> ring, float duration,
                                      platform::Color color, bool colourAtStart) {
  platform::Image* img = ring.get();
  if (!img) co_return;
  if (colourAtStart) img->set_color(color);
  img->gameObject()->SetActive(true);
  float elapsed = 0.f;
  img->set_fillAmount(1.f);
  bool last = false;
  while (!last) {
    co_await platform::NextFrame();
    elapsed += platform::Time::deltaTime();
    // Decided before the fill is written, so the emptied ring is still drawn and stands for one
    // more frame before it is hidden.
    last = elapsed / duration >= 1.f;
    if (platform::Image* i = ring.get()) i->set_fillAmount(1.f - elapsed / duration);
  }
  co_await platform::NextFrame();
  if (platform::Image* i = ring.get()) i->gameObject()->SetActive(false);
  (ring.get() == nitroTimerImg.get() ? nitroRing_ : shieldRing_) = {};
}

// Clears the overlay at once, with no hide animation. Slots that are already inactive are skipped.
void FeedbackPopUp::FeedBackItemsSetOff() {
  for (auto& ref : items)
    if (FeedbackItem* item = ref.get(); item && item->gameObject()->activeSelf()) item->EndGame();
  if (platform::Image* img = nitroTimerImg.get()) img->gameObject()->SetActive(false);
  if (platform::Image* img = shieldTimerImg.get()) img->gameObject()->SetActive(false);
}

}  // namespace game
