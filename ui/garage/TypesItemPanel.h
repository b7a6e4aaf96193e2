#pragma once
// The row of variant buttons under a garage store: the colours of a motorbike, the outfits
// of a rider, or the single entry of a weapon. An owned variant is equipped with one tap;
// one that is not costs two: the first previews it and arms the store's buy button, the
// second (on the variant or the buy button) opens the buy dialog. A check mark that fills
// in 0.2 s marks the equipped variant. Buttons are pooled and never destroyed.
#include <functional>
#include <string>
#include <vector>

#include "foundation/data/CharactersClass.h"
#include "foundation/data/VehiclesClass.h"
#include "foundation/data/WeaponClass.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class TypesItemPanel;

class TypeItem : public platform::Behaviour {
 public:
  static inline float checkFillAmountSpeed = 0.2f;

  platform::Ref<platform::Text> nameTxt;
  platform::Ref<platform::Image> iconImg;
  platform::Ref<platform::Text> priceTxt;
  platform::Ref<platform::Animator> pricePanelAnimator;
  platform::Ref<platform::Button> btn;
  platform::Ref<platform::GameObject> checkPanel;
  platform::Ref<platform::Image> checkIcon;
  bool readyToBuy = false;
  platform::RoutineHandle checkRoutine;
  std::function<void()> selectAction;

  void Set(VehiclesClass::ItemClass& item, int index, TypesItemPanel* panel);
  void Set(CharactersClass::ItemClass& item, int index, TypesItemPanel* panel);
  void Set(WeaponClass::ItemClass& item, TypesItemPanel* panel);
  void Select();
  void UnSelect();
  void Buy();

  void Awake() override;
  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    v("nameTxt", nameTxt);
    v("iconImg", iconImg);
    v("priceTxt", priceTxt);
    v("pricePanelAnimator", pricePanelAnimator);
    v("btn", btn);
    v("checkPanel", checkPanel);
    v("checkIcon", checkIcon);
  }

 private:
  // Steps 2 to 4 of drawing: the icon, then the check panel or the price panel.
  void Draw(const std::string& name, const platform::Sprite& picture, int price, bool owned);
  void ShowPricePanel(bool show);
  void FillCheck(float target);
};

class TypesItemPanel : public platform::Behaviour {
 public:
  platform::Ref<platform::Transform> m_root;
  platform::Prefab m_template;
  std::vector<platform::Ref<TypeItem>> m_items;
  platform::Ref<TypeItem> itemselected;
  // Distance between the centres of two buttons in the row (the row is centred).
  float spacing = 110.f;

  // A free pooled button, or a new one built from the template.
  TypeItem* Item();
  TypeItem* ItemSelected() const { return itemselected.get(); }
  // A different button unselects the previous one; the same button changes nothing.
  void set_ItemSelected(TypeItem* item);

  void Show(VehiclesClass::ItemClass& item);
  void Show(CharactersClass::ItemClass& item);
  void Show(WeaponClass::ItemClass& item);
  void Hide();
  // Lays the active buttons out in a centred row.
  void Arrange();
  // The active buttons, in pool order (tests and the stores).
  std::vector<TypeItem*> ActiveItems() const;

  template <class V>
  void Fields(V& v) {
    v("m_root", m_root);
    v("m_template", m_template);
    v("spacing", spacing);
  }

 private:
  // One button per variant of a motorbike or a rider, the item's own variant selected.
  template <class CatalogueItem>
  void ShowVariants(CatalogueItem& item);
};

}  // namespace game
