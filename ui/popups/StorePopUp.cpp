/*
 * Runs the shop page's Telegram, Instagram and rating buttons. The two social buttons open a link
 * and, while their reward is unclaimed, start CheckNetwork, which probes a web address and then
 * calls Pay. Pay grants the coins once per network, keeping that fact both in a member flag and
 * under a PlayerPrefs key. Rating pays nothing and only forwards to the store's own page.
 */
#include "ui/popups/StorePopUp.h"

#include <memory>

#include "foundation/audio/AudioManager.h"
#include "foundation/boot/StoreBuildSettings.h"
#include "foundation/data/DatabaseManager.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/framework/PopUp.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"

NL_REGISTER_COMPONENT(game::StorePopUp, "StorePopUp");
NL_REGISTER_PAGE(game::StorePopUp, game::PagesEnum::Shop);

namespace game {

namespace {

// A plain account name: letters, digits, '_' and '.', nothing that could change the link.
bool PlainAccountName(const std::string& id) {
  // The size is in bytes. Non-ASCII letters fail the character test below, as do '/', '?' and '#',
  // so a name cannot add a path or a query to the link.
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::string AccountUrl(const std::string& prefix, const std::string& id, const char* what) {
  if (!PlainAccountName(id)) {
    platform::LogLine(platform::LogLevel::Error, "StorePopUp: the ", what, " name '", id,
                      "' is not a plain account name; no link is opened");
    // Callers read an empty string as "open nothing".
    return {};
  }
  return prefix + id;
}

}  // namespace

void StorePopUp::Awake() {
  UIPageMinimal<StorePopUp>::Awake();
  if (telegramBtn) telegramBtn->onClick.AddListener([this] { OpenTelegram(); });
  if (instaBtn) instaBtn->onClick.AddListener([this] { OpenInstagram(); });
  if (likeBtn) likeBtn->onClick.AddListener([this] { OpenRateUs(); });
}

void StorePopUp::Start() {
  // The presence of the key is the whole record; its value is not read. Pay looks at the key
  // again, so it does not rely on these flags alone.
  telgramKey = platform::PlayerPrefs::HasKey(TelegramKey);
  instagramKey = platform::PlayerPrefs::HasKey(InstagramKey);
  rateUsKey = platform::PlayerPrefs::HasKey(RateUsKey);
}

std::string StorePopUp::TelegramUrl() const {
  return AccountUrl("https://t.me/", telegramId, "channel");
}

std::string StorePopUp::InstagramUrl() const {
  return AccountUrl("https://www.instagram.com/", instaId, "profile");
}

// The draws are tested in order and the first to pass its threshold wins: 0.5, 0.6, 0.9 gives
// index 1, and three low draws give 3. If the draws are uniform over 0 to 1, the chances are 25,
// 37.5, about 28.1 and about 9.4 percent.
std::string StorePopUp::ProbeUrl(float first, float second, float third) const {
  if (probeUrls.empty()) return {};
  size_t i = 3;
  if (first > 0.75f)
    i = 0;
  else if (second > 0.5f)
    i = 1;
  else if (third > 0.25f)
    i = 2;
  // Clamps to the list, so with two addresses the indices 2 and 3 both use the second. The empty
  // list has already returned, which keeps size() - 1 from wrapping.
  return probeUrls[std::min(i, probeUrls.size() - 1)];
}

void StorePopUp::OpenTelegram() {
  const std::string url = TelegramUrl();
  if (!url.empty()) platform::Application::OpenURL(url);
  // Once the reward is claimed, the button is just a link.
  if (telgramKey) return;
  StartCoroutine(CheckNetwork(Reward::Telegram));
}

void StorePopUp::OpenInstagram() {
  const std::string url = InstagramUrl();
  if (!url.empty()) platform::Application::OpenURL(url);
  if (instagramKey) return;
  StartCoroutine(CheckNetwork(Reward::Instagram));
}

void StorePopUp::OpenRateUs() {
  if (UIHelper::English()) return;
  StoreBuildSettings* build = StoreBuildSettings::Instance();
  // Missing build settings count as the first store below; a store matching neither branch opens
  // nothing.
  const Store store = build ? build->store : Store::CafeBazaar;
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (store == Store::CafeBazaar)
    ui->OpenRateUsCafeBazaar();
  else if (store == Store::Myket)
    ui->OpenRateUsMyket();
}

platform::Routine StorePopUp::CheckNetwork(Reward reward) {
  co_await platform::NextFrame();
  const float a = platform::UnseededRandom::value();
  const float b = platform::UnseededRandom::value();
  const float c = platform::UnseededRandom::value();
  const std::string url = ProbeUrl(a, b, c);
  // Shared ownership lets the HTTP callback write its result even if this coroutine is gone by
  // then.
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  platform::Engine* engine = platform::Engine::Current();
  platform::HttpClient* http = engine ? platform::HttpClient::Install(*engine) : nullptr;
  if (http && !url.empty()) {
    platform::HttpRequest probe;
    probe.method = "GET";
    probe.url = url;
    // The loop below waits for the callback with no limit of its own, so this timeout is what
    // bounds the wait.
    probe.timeoutSeconds = 10.0;
    http->Send(std::move(probe), [answered, ok](const platform::HttpResponse& r) {
      *ok = !r.networkError;
      *answered = true;
    });
  } else {
    *answered = true;
  }
  while (!*answered) co_await platform::NextFrame();
  // Payment is refused only when both signs agree: the probe failed and the device reports no
  // network. A failed probe on a connected device still pays.
  if (!*ok && platform::Application::internetReachability() ==
                  platform::Application::NetworkReachability::NotReachable)
    co_return;
  Pay(reward);
}

// Every choice here is Telegram or else, so a new Reward value would share Instagram's flag, key
// and message until it gets its own.
void StorePopUp::Pay(Reward reward) {
  // Two taps before the first probe answered start two probes: only the first pays.
  bool& flag = reward == Reward::Telegram ? telgramKey : instagramKey;
  const std::string& key = reward == Reward::Telegram ? TelegramKey : InstagramKey;
  if (flag || platform::PlayerPrefs::HasKey(key)) {
    // Brings the flag in line with a key that was stored earlier, so later taps skip the probe.
    flag = true;
    return;
  }
  // Set before the coins are added, so any call that arrives from here on takes the early return
  // above.
  flag = true;
  if (DatabaseManager* db = DatabaseManager::Instance()) db->CurrencyProfile.Coin.AddValue(SocialReward);
  if (UIManager* ui = UIManager::Instance()) ui->UpdateHeader();
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->ResourceCoinSource(static_cast<float>(SocialReward), AnalyticsManager::ResourceItems::Profile,
                                  AnalyticsManager::ResourceID::Social);
  // Makes the claim outlast this page object, whose flags start afresh from the stored keys.
  platform::PlayerPrefs::SetInt(key, 1);
  const PopupText& message = reward == Reward::Telegram ? telgramMessage : instagramMessage;
  // The earning sound is left to the dialog's callback; with no dialog the coins are still paid,
  // silently.
  if (PopUp* dialog = PopUp::Instance())
    dialog->Show(message.Get(), [] {
      if (AudioManager* audio = AudioManager::Instance()) audio->SFX.PlayEarnMoney();
    });
}

}  // namespace game
