#include "services/ads/AdwellManager.h"

#include "foundation/boot/StoreBuildSettings.h"
#include "foundation/data/DatabaseManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkKeys.h"
#include "platform/ui/Text.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"

NL_REGISTER_COMPONENT(game::AdwellManager, "AdwellManager");

namespace game {

namespace {

Store BuildStore() {
  const StoreBuildSettings* s = StoreBuildSettings::Instance();
  if (!s) s = StoreBuildSettings::InstanceEditor();
  return s ? s->store : Store::CafeBazaar;
}

bool EnglishEdition() {
  DatabaseManager* db = DatabaseManager::Instance();
  return db && db->settings.English();
}

AnalyticsManager* Analytics() {
  return AnalyticsManager::Instance();
}

platform::Ref<AdwellManager>& TheInstance() {
  static platform::Ref<AdwellManager> instance;
  return instance;
}

// Takes a callback out of its slot, so that it answers once.
AdwellManager::Action Take(AdwellManager::Action& slot) {
  AdwellManager::Action a = std::move(slot);
  slot = nullptr;
  return a;
}

}  // namespace

AdwellManager* AdwellManager::Instance() {
  auto& instance = TheInstance();
  if (!instance) instance.Reset(platform::FindObjectOfType<AdwellManager>());
  if (!instance && platform::Engine::Current()) {
    platform::GameObject* go = platform::GameObject::Create(kObjectName);
    instance.Reset(go->AddComponent<AdwellManager>());
  }
  return instance.get();
}

void AdwellManager::ResetStatics() {
  rewardVideo = nullptr;
  cancelVideo = nullptr;
  skipAction = nullptr;
}

bool AdwellManager::disableAllAds() const {
  return EnglishEdition();
}

void AdwellManager::Awake() {
  Init();
}

void AdwellManager::Init() {
  TheInstance().Reset(this);
  platform::DontDestroyOnLoad(gameObject());
  if (initialized_) return;
  initialized_ = true;
  const Store store = BuildStore();
  if (store == Store::GooglePlay || EnglishEdition()) return;
  const platform::sdk::SdkKeys& keys = platform::sdk::SdkKeys::Get();
  CafeBazaarKEY = keys.adwellKeyCafeBazaar;
  MyketKEY = keys.adwellKeyMyket;
  platform::sdk::AdNetwork::Initialize(
      store == Store::CafeBazaar ? CafeBazaarKEY : MyketKEY,
      [](const std::string& network) { platform::Log::Info(network + " Adwell Initialized Successfully."); },
      [](const std::string& error) { platform::Log::Error("Adwell Initialized UnSucces. " + error); });
  platform::sdk::AdNetwork::SetUserConsent(true);
}

void AdwellManager::Debug(const std::string& text) {
  if (platform::Text* t = txtDebugger.get()) t->set_text(text);
}

void AdwellManager::LogLine(const std::string& text) const {
  if (log) platform::Log::Info(text);
}

// ---------------------------------------------------------------- request

void AdwellManager::RequestVideo(const std::string& zoneID, Action notExist, Action noNetwork, Action ready,
                                 Action error) {
  if (disableAllAds()) return;
  notExistVideoEvent = std::move(notExist);
  noNetworkEvent = std::move(noNetwork);
  readyVideoEvent = std::move(ready);
  errorEvent = std::move(error);
  requestAd(zoneID);
}

void AdwellManager::requestAd(const std::string& zoneID) {
  Debug("Requesting Video from Zone " + zoneID);
  platform::Ref<AdwellManager> self(this);
  platform::sdk::AdNetwork::RequestRewardedVideo(
      zoneID,
      [self](const platform::sdk::AdModel& model) {
        if (AdwellManager* m = self.get()) m->OnAdAvailableEvent(model);
      },
      [self](const std::string& message) {
        if (AdwellManager* m = self.get()) m->OnErrorEvent(message);
      });
}

void AdwellManager::OnAdAvailableEvent(const platform::sdk::AdModel& model) {
  Debug("Video is Available");
  LogLine("Action: onAdAvailable");
  videoIsAvailable = true;
  adName = model.responseId;
  // One answer per request: a second answer for the same callbacks must not show twice.
  if (Action ready = Take(readyVideoEvent)) ready();
}

void AdwellManager::OnErrorEvent(const std::string& message) {
  LogLine("Adwell request error: " + message);
  if (Action error = Take(errorEvent)) error();
}

void AdwellManager::OnNoAdAvailableEvent() {
  LogLine("No Ad Available");
  Debug("Request No Ad Available");
  if (Action a = Take(notExistVideoEvent)) a();
}

void AdwellManager::OnNoNetworkEvent() {
  LogLine("No Ad Available");
  Debug("Request Network Error");
  if (Action a = Take(noNetworkEvent)) a();
}

void AdwellManager::OnExpiringEvent() {
  LogLine("Expiring");
  videoIsAvailable = false;
  ZoneIDVideoCashed.clear();
  adName.clear();
}

// ---------------------------------------------------------------- show

void AdwellManager::PlayVideo(Action rewardAction, bool canSkip, Action cancelAction) {
  if (disableAllAds()) return;
  // A video on screen keeps its own reward; a second show would take it over.
  if (platform::sdk::AdNetwork::showing()) {
    LogLine("onError a video is already showing");
    return;
  }
  videoIsAvailable = false;
  VideoPlayedCompletely = canSkip;
  rewardVideo = std::move(rewardAction);
  cancelVideo = std::move(cancelAction);
  rewardGiven_ = false;
  const int show = ++show_;
  const bool skippable = canSkip;
  platform::Ref<AdwellManager> self(this);
  auto current = [self, show]() -> AdwellManager* {
    AdwellManager* m = self.get();
    return m && m->show_ == show ? m : nullptr;
  };

  platform::sdk::AdShowHandlers h;
  h.opened = [current](const platform::sdk::AdModel& model) {
    AdwellManager* m = current();
    if (!m) return;
    m->LogLine("onOpenAd " + model.responseId);
    if (AnalyticsManager* a = Analytics()) a->EventAdwellPlayed();
  };
  h.rewarded = [current, skippable](const platform::sdk::AdModel& model) {
    AdwellManager* m = current();
    if (!m || m->rewardGiven_) return;
    m->rewardGiven_ = true;
    m->LogLine("onReward " + model.responseId);
    m->VideoPlayedCompletely = true;
    if (rewardVideo) {
      // A copy: the reward may start another request that replaces it.
      Action reward = rewardVideo;
      reward();
    }
    if (AnalyticsManager* a = Analytics()) {
      a->EventAdwellSuccess();
      a->EventAdwellSuccessType(skippable ? "Reward" : "Force");
    }
  };
  h.closed = [current](const platform::sdk::AdModel& model) {
    AdwellManager* m = current();
    if (!m) return;
    m->LogLine("onCloseAd " + model.responseId);
    if (!m->VideoPlayedCompletely) {
      m->StartCoroutine(m->PlayLastVideoAd());
      if (cancelVideo) {
        Action cancel = cancelVideo;
        cancel();
      }
    }
    if (AnalyticsManager* a = Analytics()) a->EventAdwellCanceled();
  };
  h.error = [current](const std::string& message) {
    AdwellManager* m = current();
    if (!m) return;
    m->LogLine("onError " + message);
    if (!m->VideoPlayedCompletely && cancelVideo) {
      Action cancel = cancelVideo;
      cancel();
    }
  };
  platform::sdk::AdNetwork::Show(adName, std::move(h));
}

// ---------------------------------------------------------------- replay

platform::Routine AdwellManager::PlayLastVideoAd() {
  co_await platform::WaitForSecondsRealtime(kReplayDelay);
  if (VideoPlayedCompletely) co_return;
  platform::Ref<AdwellManager> self(this);
  if (platform::Application::internetReachability() !=
      platform::Application::NetworkReachability::NotReachable) {
    if (PopUp* dialog = PopUp::Instance())
      dialog->Show(WatchToTheEndText, [self] {
        if (AdwellManager* m = self.get()) m->ForcePlayLastVideoAd();
      });
  } else {
    if (UIHelper* helper = UIHelper::Instance())
      helper->ShowInternetConncetion([self] {
        if (AdwellManager* m = self.get()) m->StartCoroutine(m->PlayLastVideoAd());
      });
  }
}

void AdwellManager::ForcePlayLastVideoAd() {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db || db->CurrencyProfile.CurrentXPLevel() <= 1) return;
  platform::Ref<AdwellManager> self(this);
  readyVideoEvent = [self] {
    if (AdwellManager* m = self.get()) m->PlayVideo(rewardVideo, false, nullptr);
  };
  notExistVideoEvent = nullptr;
  noNetworkEvent = nullptr;
  errorEvent = nullptr;
  if (!disableAllAds()) {
    Manager* manager = Manager::Instance();
    requestAd(manager ? manager->videoZoneId() : std::string());
  }
  if (AnalyticsManager* a = Analytics()) a->EventAdwellPlayerType("RepeatForce");
}

}  // namespace game
