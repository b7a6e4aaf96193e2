/*
 * Keeps the sound, music and steering switches in three places at once: the live systems, the
 * stored settings and the panel's button colours. The members AudioMute, MusicMute and
 * controllerType are working copies, loaded from DatabaseManager in Awake and again in Start. A
 * handler changes its copy, pushes it to the audio or to the HUD and run manager, recolours the
 * buttons through Tint and saves. ApplyStoredSettings is static and reads the database directly,
 * so it needs no panel. The more-games buttons work in two steps: OpenUrl(int) builds the address,
 * then OpenUrl() opens it.
 */
#include "ui/menus/SettingsPopUp.h"

#include <array>

#include "foundation/audio/AudioManager.h"
#include "foundation/boot/StoreBuildSettings.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "services/analytics/AnalyticsManager.h"
#include "ui/hud/HUDPage.h"
#include "ui/menus/MenuCommon.h"

NL_REGISTER_COMPONENT(game::SettingsPopUp, "SettingsPopUp");
NL_REGISTER_PAGE(game::SettingsPopUp, game::PagesEnum::Settings);

namespace game {

namespace {

// The maker's other games: identifiers on CafeBazaar and on Myket, by OpenUrl's id.
struct OtherGame {
  const char* cafeBazaar;
  const char* myket;
};
// The order has to match the games array in Awake, whose index arrives here as the id. Moving a
// row in just one of them would open another game's page: id 1 is the second row and belongs to
// moreGamesVX2.
constexpr std::array<OtherGame, 5> kOtherGames{{
    {"com.Zelvar.Gravelstorm", "com.Zelvar.VX1"},
    {"com.Zelvar.Gravelstorm2", "com.Zelvar.VX2"},
    {"com.Zelvargames.Tessaroo", "com.Zelvargames.Tessaroo"},
    {"com.Zelvar.Brindlecourt3D", "com.Zelvar.Brindlecourt3D"},
    {"com.Zelvar.Flintmarrow", "com.Zelvar.Flintmarrow"},
}};
constexpr const char* kCafeBazaarAppPage = "https://cafebazaar.ir/app/";
constexpr const char* kMyketAppPage = "https://myket.ir/app/";

// The coloured background is the Image on the button's parent object, not on the button itself.
// Gives null when the button is unbound, has no parent or the parent carries no Image.
platform::Image* ParentImage(const platform::Ref<platform::Button>& button) {
  if (!button) return nullptr;
  platform::Transform* parent = button->transform()->parent();
  return parent ? parent->gameObject()->GetComponent<platform::Image>() : nullptr;
}

void SetTint(const platform::Ref<platform::Image>& image, const platform::Color& color) {
  if (image) image->set_color(color);
}

}  // namespace

// The three flags are rewritten together, so at most one is set: value 1 gives false, true, false.
// A value outside 0 to 2 clears them all.
void SettingsPopUp::ApplyControllerFlags(int value) {
  if (Manager* manager = Manager::Instance()) {
    manager->ButtonController = value == 0;
    manager->SimpleController = value == 1;
    manager->GyroController = value == 2;
  }
}

void SettingsPopUp::ApplyStoredSettings() {
  DatabaseManager* db = DatabaseManager::Instance();
  // Without a database nothing is touched, and the audio, HUD and run manager keep what they have.
  if (!db) return;
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->set_VolumeSFX(db->settings.AudioMute ? 0.f : 1.f);
    audio->set_VolumeMusic(db->settings.MusicMute ? 0.f : kMusicVolume);
  }
  const int scheme = static_cast<int>(db->settings.controller);
  if (HUDPage* hud = HUDPage::Cached()) hud->SetController(scheme);
  ApplyControllerFlags(scheme);
}

void SettingsPopUp::Awake() {
  UIPageMinimal<SettingsPopUp>::Awake();
  if (sfxBtn) sfxBtn->onClick.AddListener([this] { SetAudio(); });
  if (musicBtn) musicBtn->onClick.AddListener([this] { SetMusic(); });
  if (buttonControllerBtn) buttonControllerBtn->onClick.AddListener([this] { SetControllerButton(); });
  if (simpleControllerBtn) simpleControllerBtn->onClick.AddListener([this] { SetControllerSimple(); });
  if (gyroControllerBtn) gyroControllerBtn->onClick.AddListener([this] { SetControllerGyro(); });
  if (creditsBtn) creditsBtn->onClick.AddListener([this] { OpenCredits(); });
  if (creditsBlackScreenBtn)
    creditsBlackScreenBtn->onClick.AddListener([] {
      // Closing is left to the action that OpenCredits hands to BackManager, so this button and a
      // back step share one way out.
      if (BackManager* back = BackManager::Instance()) back->ApplyBack();
    });
  // Each more-games button chooses its game's page before opening it.
  const std::array<platform::Ref<platform::Button>*, 5> games{
      &moreGamesVX1, &moreGamesVX2, &moreGamesTessaroo, &moreGamesBrindlecourt, &moreGamesFlintmarrow};
  // The index is captured by value because the handler runs long after the loop has ended.
  for (size_t i = 0; i < games.size(); ++i)
    if (*games[i])
      (*games[i])->onClick.AddListener([this, i] {
        OpenUrl(static_cast<int>(i));
        OpenUrl();
      });
  // Read now, so the switches show the stored state even before the first frame.
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    AudioMute = db->settings.AudioMute;
    MusicMute = db->settings.MusicMute;
    controllerType = static_cast<int>(db->settings.controller);
  }
  FindBacks();
}

// Needs the buttons to be bound already. Tint colours what is found here, so this has to run
// before it; a background that is missing is simply not coloured.
void SettingsPopUp::FindBacks() {
  sfxBtnnBack.Reset(ParentImage(sfxBtn));
  musicBtnBtnBack.Reset(ParentImage(musicBtn));
  controllerBtnBack.Reset(ParentImage(buttonControllerBtn));
  simpleBtnBack.Reset(ParentImage(simpleControllerBtn));
  gyrorBtnBack.Reset(ParentImage(gyroControllerBtn));
}

void SettingsPopUp::Start() {
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    AudioMute = db->settings.AudioMute;
    MusicMute = db->settings.MusicMute;
    controllerType = static_cast<int>(db->settings.controller);
  }
  ApplyStoredSettings();
  FindBacks();
  Tint();
}

void SettingsPopUp::Show() {
  UIPageMinimal<SettingsPopUp>::Show();
  Tint();
}

// Derives every colour from the three working copies, so callers must update those first. The
// steering buttons act as a radio group: controllerType 2 lights the gyro background and dims the
// other two.
void SettingsPopUp::Tint() {
  SetTint(sfxBtnnBack, AudioMute ? buttonDeactiveColor : buttonActiveColor);
  SetTint(musicBtnBtnBack, MusicMute ? buttonDeactiveColor : buttonActiveColor);
  SetTint(controllerBtnBack, controllerType == 0 ? buttonActiveColor : buttonDeactiveColor);
  SetTint(simpleBtnBack, controllerType == 1 ? buttonActiveColor : buttonDeactiveColor);
  SetTint(gyrorBtnBack, controllerType == 2 ? buttonActiveColor : buttonDeactiveColor);
}

// The copy is flipped first because the volume, the colour, the saved value and the player's mixer
// are all set from it. The mixer is muted separately, and only when there is a PlayerManager.
void SettingsPopUp::SetAudio() {
  AudioMute = !AudioMute;
  if (AudioManager* audio = AudioManager::Instance()) audio->set_VolumeSFX(AudioMute ? 0.f : 1.f);
  Tint();
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    db->settings.AudioMute = AudioMute;
    db->settings.Save();
  }
  if (PlayerManager* bike = PlayerManager::Instance()) bike->MuteMixer(AudioMute);
}

void SettingsPopUp::SetMusic() {
  MusicMute = !MusicMute;
  // Unmuting goes back to kMusicVolume (0.8), not to full volume as the effects do.
  if (AudioManager* audio = AudioManager::Instance()) audio->set_VolumeMusic(MusicMute ? 0.f : kMusicVolume);
  Tint();
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    db->settings.MusicMute = MusicMute;
    db->settings.Save();
  }
}

void SettingsPopUp::SetController(int value) {
  // Rejected before anything changes, so the HUD, the flags and the saved settings never receive a
  // scheme outside 0 to 2 from here.
  if (value < 0 || value > 2) {
    platform::LogLine(platform::LogLevel::Error, "SettingsPopUp: no steering scheme ", value);
    return;
  }
  if (HUDPage* hud = HUDPage::Cached()) hud->SetController(value);
  controllerType = value;
  Tint();
  ApplyControllerFlags(value);
  if (DatabaseManager* db = DatabaseManager::Instance()) {
    db->settings.controller = static_cast<Settings::Controller>(value);
    db->settings.Save();
  }
}

void SettingsPopUp::OpenCredits() {
  if (creditsAnimator) creditsAnimator->Play("Show");
  if (BackManager* back = BackManager::Instance())
    back->AddAction([] {
      // The page is looked up when the action runs instead of capturing this, so an action that
      // outlives the page finds null and does nothing.
      SettingsPopUp* s = SettingsPopUp::Cached();
      if (!s) return;
      if (s->creditsAnimator) s->creditsAnimator->Play("Hide");
      // Disabled again once the credits close, so that another press does not take a further back
      // step.
      if (s->creditsBlackScreenBtn) s->creditsBlackScreenBtn->set_interactable(false);
    });
  if (audiodata::SFXDataClass* sfx = menus::Sfx(); sfx && !sfx->swipeItem.empty())
    sfx->swipeItem.front().PlayOneShot();
  if (creditsBlackScreenBtn) creditsBlackScreenBtn->set_interactable(true);
}

void SettingsPopUp::OpenUrl() {
  if (MoreGamesAddress.empty()) return;
  if (!platform::Application::OpenURL(MoreGamesAddress))
    platform::Log::Warning("SettingsPopUp: " + MoreGamesAddress + " could not be opened");
}

void SettingsPopUp::OpenUrl(int id) {
  if (id >= 0 && id < static_cast<int>(kOtherGames.size())) {
    const StoreBuildSettings* build = StoreBuildSettings::Instance();
    // Without build settings the CafeBazaar address is used; any other store value leads to Myket.
    const bool cafeBazaar = !build || build->store == Store::CafeBazaar;
    const OtherGame& game = kOtherGames[static_cast<size_t>(id)];
    MoreGamesAddress = cafeBazaar ? std::string(kCafeBazaarAppPage) + game.cafeBazaar
                                  : std::string(kMyketAppPage) + game.myket;
  }
  // Analytics gets just the part after the last dot of the address, which is the final piece of
  // the app identifier, or the whole address when it has no dot.
  const size_t dot = MoreGamesAddress.rfind('.');
  if (AnalyticsManager* analytics = AnalyticsManager::Instance())
    analytics->EventOpenZelvarGames(dot == std::string::npos ? MoreGamesAddress
                                                             : MoreGamesAddress.substr(dot + 1));
}

}  // namespace game
