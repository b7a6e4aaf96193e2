#pragma once
// What the menu pages share: their captions from the bilingual text store, the click
// sounds, and the steps every run start takes before it opens the run.
#include <string>

#include "foundation/audio/AudioTables.h"
#include "platform/ui/Graphic.h"
#include "ui/framework/Widgets.h"

namespace platform {
class Text;
class GameObject;
}  // namespace platform

namespace game {

class DatabaseManager;

namespace menus {

// The store's text of `key` in the edition's language.
std::string Text(const std::string& key);
// Writes the text of `key` into `txt` (when there is one) in the edition's font.
void SetText(platform::Text* txt, const std::string& key, bool bold);
// Gives `txt` the edition's font (bold or regular).
void SetFont(platform::Text* txt, bool bold);
using widgets::IconSprite;
using widgets::QuickPlay;
bool EnglishEdition();

// A random clip of a list of the audio manager's effects, once.
void PlayRandom(audiodata::ClipList& list);
void PlayClick();
void PlayClickNext();
void PlayClickBack();
// The results clips (Statistic table).
audiodata::SFXDataClass* Sfx();

// A run start from a menu: the back stack emptied, the menu shell switched to the game and
// the HUD page up. The caller opens the run.
void LeaveMenuForRun();

using widgets::SetActive;

}  // namespace menus
}  // namespace game
