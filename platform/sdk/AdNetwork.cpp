/*
 * Simulates a rewarded-video network inside the engine: a request is queued, a host object answers
 * it from its Update, and the id it hands out can be spent once by Show. Show builds a UI overlay
 * whose own Update counts the time, reports the reward and waits for Close. The queue and the
 * unspent ids live in one shared state object, and a separate reference marks the overlay on
 * screen, so one video shows at a time. A caller goes through Initialize, RequestRewardedVideo and
 * Show, in that order.
 */
#include "platform/sdk/AdNetwork.h"

#include <cmath>
#include <set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform::sdk {

namespace {

// The failure text in Initialize spells this number out too, so the two must change together.
constexpr size_t kAppKeyLength = 70;

// An answer worked out at request time and held for the next Update. An empty error means success;
// otherwise the model is left unfilled and only onError is called.
struct PendingAnswer {
  AdModel model;
  std::string error;
  std::function<void(const AdModel&)> onResponse;
  std::function<void(const std::string&)> onError;
};

struct NetworkState {
  int nextResponse = 1;
  std::set<std::string> available;  // answered and not yet shown
  std::vector<PendingAnswer> pending;
};

NetworkState& N() {
  static NetworkState s;
  return s;
}

// Reuses the RectTransform if the object has one. With equal anchors `size` is the element's own
// size; the backdrop instead spans anchors 0 to 1 with size zero, so it fills its parent.
RectTransform* Place(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) rt = go->AddComponent<RectTransform>();
  rt->set_anchorMin(anchorMin);
  rt->set_anchorMax(anchorMax);
  rt->set_pivot({0.5f, 0.5f});
  rt->set_sizeDelta(size);
  rt->set_anchoredPosition(pos);
  return rt;
}

Image* AddImage(const std::string& name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                Vector2 pos, Vector2 size, Color color) {
  GameObject* go = GameObject::Create(name, parent->transform());
  Place(go, anchorMin, anchorMax, pos, size);
  Image* img = go->AddComponent<Image>();
  img->set_color(color);
  return img;
}

Text* AddText(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size, int fontSize,
              const std::string& value, bool bold = false) {
  GameObject* go = GameObject::Create(name, parent->transform());
  Place(go, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  Text* t = go->AddComponent<Text>();
  t->SetFont("", bold);
  t->set_fontSize(fontSize);
  t->set_alignment(TextAnchor::MiddleCenter);
  t->set_color(Color::white());
  // Labels take no raycasts, so a press on the close button's label goes to the button behind it.
  t->set_raycastTarget(false);
  t->set_text(value);
  return t;
}

}  // namespace

// Delivers request answers on the frame after the request; lives with the keep-alive objects.
class AdNetworkHost : public Behaviour {
 public:
  // Creates the host on first use, which needs a running engine; null tells the caller that
  // nothing would deliver the answer.
  static AdNetworkHost* Get() {
    static Ref<AdNetworkHost> host;
    if (!host && Engine::Current()) {
      GameObject* go = GameObject::Create("AdNetworkSdk");
      DontDestroyOnLoad(go);
      host.Reset(go->AddComponent<AdNetworkHost>());
    }
    return host.get();
  }

  void Update() override {
    // Answers made during these callbacks wait for the next frame.
    std::vector<PendingAnswer> due;
    // Swapping the queue out first matters because a callback may request again, and a push into
    // the vector being looped over could invalidate the loop.
    due.swap(N().pending);
    for (PendingAnswer& a : due) {
      if (a.error.empty()) {
        // The id becomes showable before the callback runs, so onResponse can call Show with it at
        // once.
        N().available.insert(a.model.responseId);
        if (a.onResponse) a.onResponse(a.model);
      } else if (a.onError) {
        a.onError(a.error);
      }
    }
  }
};

// The playing video: a full-screen overlay with a moving picture, a count-down and a close
// button.
class RewardedVideoOverlay : public Behaviour {
 public:
  AdModel model;
  AdShowHandlers handlers;
  float duration = 15.f;
  float elapsed = 0.f;
  bool rewarded = false;
  bool closing = false;
  Ref<Text> countdown;
  Ref<Image> progress;
  Ref<Image> picture;
  Ref<Text> closeLabel;

  float secondsLeft() const { return std::max(0.f, duration - elapsed); }

  void Update() override {
    // A closed overlay may still be updated before it is destroyed; it must not count on and give
    // a reward.
    if (closing) return;
    elapsed += Time::unscaledDeltaTime();
    Refresh();
    // The flag makes the reward a one-time event, while elapsed keeps growing and the picture
    // keeps moving until the player closes. A zero duration earns the reward on the first update.
    if (!rewarded && elapsed >= duration) {
      rewarded = true;
      // The first Refresh still showed the count-down; this one switches the labels to the earned
      // text and "Close" before the handler runs.
      Refresh();
      if (handlers.rewarded) handlers.rewarded(model);
    }
  }

  void Refresh() {
    // Rounded up for display: with 15 s of video, 14.2 s elapsed leaves 0.8 and reads "1 s", so 0
    // does not appear while time remains.
    const float left = secondsLeft();
    if (Text* t = countdown.get())
      t->set_text(rewarded ? "Reward earned - you may close the video"
                           : "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s");
    if (Image* p = progress.get()) p->set_fillAmount(duration > 0 ? std::min(1.f, elapsed / duration) : 1.f);
    if (Image* pic = picture.get()) {
      // A slow colour cycle stands in for the video's picture.
      const float phase = elapsed * 0.7f;
      pic->set_color({0.25f + 0.2f * std::sin(phase), 0.35f + 0.2f * std::sin(phase + 2.1f),
                      0.55f + 0.2f * std::sin(phase + 4.2f), 1.f});
    }
    if (Text* c = closeLabel.get()) c->set_text(rewarded ? "Close" : "Skip");
  }

  // Ends the show once, however often it is called. Closing before the count-down ends reports
  // closed without rewarded.
  void Close() {
    if (closing) return;
    closing = true;
    // The handlers may show the next video at once; this overlay must be gone by then.
    AdShowHandlers h = std::move(handlers);
    // Copied so that the closed handler gets a model that does not live in the object being
    // destroyed.
    AdModel m = model;
    Destroy(gameObject());
    gameObject()->SetActive(false);
    if (h.closed) h.closed(m);
  }
};

namespace {

Ref<RewardedVideoOverlay>& Current() {
  static Ref<RewardedVideoOverlay> overlay;
  return overlay;
}

RewardedVideoOverlay* BuildOverlay(const AdModel& model, AdShowHandlers handlers) {
  GameObject* root = GameObject::Create(AdNetwork::kOverlayName);
  DontDestroyOnLoad(root);
  root->AddComponent<RectTransform>();
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->set_sortingOrder(30000);  // above every page of the game
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  scaler->matchWidthOrHeight = 0.5f;
  RewardedVideoOverlay* ov = root->AddComponent<RewardedVideoOverlay>();
  ov->model = model;
  ov->handlers = std::move(handlers);
  // A negative setting counts as zero length.
  ov->duration = std::max(0.f, AdNetwork::videoSeconds);

  // The backdrop takes every touch, so nothing under the video reacts.
  Image* back = AddImage("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.02f, 0.02f, 0.04f, 0.96f});
  GameObject* panel = back->gameObject();
  ov->picture.Reset(
      AddImage("Video", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {640, 360}, {0.3f, 0.4f, 0.6f, 1}));
  AddText("Sponsor", ov->picture->gameObject(), {0, 40}, {600, 70}, 40, "Sponsored video", true);
  AddText("Network", ov->picture->gameObject(), {0, -40}, {600, 50}, 26,
          std::string(AdNetwork::kNetworkName) + " rewarded video - zone " + model.zoneId);
  AddImage("ProgressBack", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {640, 16}, {1, 1, 1, 0.2f});
  Image* bar =
      AddImage("Progress", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -140}, {640, 16}, {1.f, 0.78f, 0.1f, 1});
  bar->set_type(Image::Type::Filled);
  bar->set_fillMethod(Image::FillMethod::Horizontal);
  bar->set_fillAmount(0.f);
  bar->set_raycastTarget(false);
  ov->progress.Reset(bar);
  ov->countdown.Reset(AddText("Countdown", panel, {0, -200}, {680, 60}, 34, ""));

  Image* closeBack =
      AddImage("CloseButton", panel, {1, 1}, {1, 1}, {-110, -80}, {180, 72}, {0.15f, 0.15f, 0.18f, 0.95f});
  Button* close = closeBack->gameObject()->AddComponent<Button>();
  // The listener holds a Ref and checks it at each press, so it does nothing once the Ref gives
  // null.
  Ref<RewardedVideoOverlay> alive(ov);
  close->onClick.AddListener([alive] {
    if (RewardedVideoOverlay* o = alive.get()) o->Close();
  });
  ov->closeLabel.Reset(AddText("Label", closeBack->gameObject(), {0, 0}, {180, 72}, 30, "Skip", true));
  // Fills in the count-down, created with empty text above, so the overlay does not start with a
  // blank line.
  ov->Refresh();
  return ov;
}

}  // namespace

void AdNetwork::Initialize(const std::string& appKey,
                           const std::function<void(const std::string&)>& onSuccess,
                           const std::function<void(const std::string&)>& onFailure) {
  if (!appKey.empty() && !SdkKeys::ValidLetterKey(appKey, kAppKeyLength)) {
    // A bad key also switches off a network that was initialised before, and later requests then
    // answer with an error.
    initialized_ = false;
    if (onFailure) onFailure("the application key is not 70 lowercase letters");
    return;
  }
  if (appKey.empty()) Log::Warning("Ad network: no application key for this build; test videos only");
  initialized_ = true;
  if (onSuccess) onSuccess(kNetworkName);
}

void AdNetwork::RequestRewardedVideo(const std::string& zoneId,
                                     std::function<void(const AdModel&)> onResponse,
                                     std::function<void(const std::string&)> onError) {
  ++requests_;
  PendingAnswer a;
  a.onResponse = std::move(onResponse);
  a.onError = std::move(onError);
  // The first failing check decides the message. `fill` is read here, not at delivery, so changing
  // it afterwards does not alter an answer already queued.
  if (!initialized_) {
    a.error = "the ad network is not initialised";
  } else if (zoneId.empty()) {
    a.error = "no zone id given";
  } else if (!fill) {
    a.error = "no video available for zone " + zoneId;
  } else {
    a.model.zoneId = zoneId;
    a.model.responseId = "rv-" + std::to_string(N().nextResponse++) + "-" + zoneId;
  }
  AdNetworkHost* host = AdNetworkHost::Get();
  if (!host) {
    // Without a host there is no next frame to wait for, so this one error is reported inside the
    // call.
    if (a.onError) a.onError("no engine is running");
    return;
  }
  N().pending.push_back(std::move(a));
}

void AdNetwork::Show(const std::string& responseId, AdShowHandlers handlers) {
  ++shows_;
  // Refers to the handlers in place, so it may only be used before they are moved into the
  // overlay.
  auto fail = [&](const std::string& why) {
    if (handlers.error) handlers.error(why);
  };
  if (!Engine::Current()) return fail("no engine is running");
  if (showing()) return fail("another video is showing");
  auto it = N().available.find(responseId);
  if (it == N().available.end())
    return fail(responseId.empty() ? "no video was requested" : "no video " + responseId + " to show");
  // Spends the id: a second Show with it fails, even if the video was closed early.
  N().available.erase(it);
  AdModel model;
  model.responseId = responseId;
  // Starts at index 3 to pass the dash of "rv-". For "rv-7-zone-a" the search finds index 4, and
  // the rest, "zone-a", keeps its own dash.
  const size_t dash = responseId.find('-', 3);
  model.zoneId = dash == std::string::npos ? "" : responseId.substr(dash + 1);
  // Copied before the move below, and called only after the overlay is registered, so showing() is
  // already true inside the opened handler.
  auto opened = handlers.opened;
  RewardedVideoOverlay* ov = BuildOverlay(model, std::move(handlers));
  Current().Reset(ov);
  if (opened) opened(model);
}

// An overlay that is closing counts as gone, which lets a closed handler show the next video
// straight away.
GameObject* AdNetwork::overlay() {
  RewardedVideoOverlay* ov = Current().get();
  return ov && !ov->closing ? ov->gameObject() : nullptr;
}

float AdNetwork::secondsLeft() {
  RewardedVideoOverlay* ov = Current().get();
  return ov && !ov->closing ? ov->secondsLeft() : 0.f;
}

void AdNetwork::CloseOverlay() {
  if (RewardedVideoOverlay* ov = Current().get()) ov->Close();
}

void AdNetwork::Reset() {
  if (RewardedVideoOverlay* ov = Current().get()) {
    // Dropping the handlers first keeps the old show from calling back into its owner during or
    // after the reset.
    ov->handlers = {};
    if (Engine::Current()) Engine::Current()->DestroyImmediate(ov->gameObject());
  }
  Current().Reset();
  // Queued requests are dropped without an answer, and response numbers start from 1 again.
  N() = NetworkState{};
  initialized_ = false;
  consent_ = false;
  requests_ = 0;
  shows_ = 0;
  videoSeconds = 15.f;
  fill = true;
}

}  // namespace platform::sdk
