/*
 * Gives the menu pages thin helpers for captions, fonts, click sounds and the switch from menu to
 * run. The helpers that need an instance fetch it on the spot and skip their work when it is null,
 * so pages can call them at any stage of start-up. The click sounds all go through Sfx and
 * PlayRandom.
 */
#include "ui/menus/MenuCommon.h"

#include "foundation/audio/AudioManager.h"
#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/BackManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/framework/PageChanger.h"
#include "ui/framework/UIHelper.h"
#include "ui/framework/UIManager.h"

namespace game::menus {

std::string Text(const std::string& key) {
  return UIHelper::TextOf(key);
}

void SetText(platform::Text* txt, const std::string& key, bool bold) {
  if (!txt) return;
  if (UIHelper* helper = UIHelper::Instance()) txt->set_text(helper->Text(key, txt, bold));
}

void SetFont(platform::Text* txt, bool bold) {
  if (!txt) return;
  if (UIHelper* helper = UIHelper::Instance()) helper->SetLanguageFont(txt, bold);
}

bool EnglishEdition() {
  return UIHelper::English();
}

audiodata::SFXDataClass* Sfx() {
  AudioManager* audio = AudioManager::Instance();
  return audio ? &audio->SFX : nullptr;
}

// A null pick plays nothing.
void PlayRandom(audiodata::ClipList& list) {
  if (AudioClipPlayer* clip = audiodata::RandomEntry(list)) clip->PlayOneShot();
}

void PlayClick() {
  if (audiodata::SFXDataClass* sfx = Sfx()) PlayRandom(sfx->click);
}

void PlayClickNext() {
  if (audiodata::SFXDataClass* sfx = Sfx()) PlayRandom(sfx->clickNext);
}

void PlayClickBack() {
  if (audiodata::SFXDataClass* sfx = Sfx()) PlayRandom(sfx->clickBack);
}

// A missing BackManager or UIManager skips only its own step; the change to the HUD page is
// requested regardless.
void LeaveMenuForRun() {
  if (BackManager* back = BackManager::Instance()) back->RemoveAllActions();
  if (UIManager* ui = UIManager::Instance()) ui->Base(false);
  PageChanger::ChangePage(PagesEnum::HUD);
}

}  // namespace game::menus
