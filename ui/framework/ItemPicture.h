#pragma once
// Pictures of catalogue items drawn from their own models, so a player recognises the bike,
// rider or weapon an icon stands for: the model is drawn once from a fixed three-quarter
// view onto a clear background into a texture that becomes the item's sprite. Made on first
// use and kept by the UI store for the scene. Where the renderer makes no pixels (the null
// renderer of a headless run) a clear sprite of the same size stands in.
#include "foundation/data/CharactersClass.h"
#include "foundation/data/VehiclesClass.h"
#include "foundation/data/WeaponClass.h"
#include "platform/core/Fields.h"
#include "platform/ui/Graphic.h"

namespace game::widgets {

// Width and height of every picture, in pixels.
inline constexpr int kItemPictureSize = 256;

// The picture of a model template (empty: an empty sprite).
platform::Sprite ItemPicture(const platform::Prefab& model);
// A motorbike in one of its colours, a rider in one of its outfits (out of range: none).
platform::Sprite ItemPicture(const VehiclesClass::ItemClass& item, int type);
platform::Sprite ItemPicture(const CharactersClass::ItemClass& item, int type);
platform::Sprite ItemPicture(const WeaponClass::ItemClass& item);

}  // namespace game::widgets
