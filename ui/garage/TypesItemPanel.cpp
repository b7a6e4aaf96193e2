/*
 * Draws the row of variant buttons and passes a tap on one to the store page it belongs to. A
 * store hides the row, then gives the panel a catalogue item; the panel takes buttons from its
 * pool, activates each, lets it draw itself and finally lays out the active ones. Being inactive
 * is the pool's only mark for a free button, so a row has to be hidden before the next is shown.
 * Nothing is bought or equipped here: a button's callback hands itself and its index to the store.
 */
#include "ui/garage/TypesItemPanel.h"

#include "foundation/tween/Tween.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/ItemPicture.h"
#include "ui/framework/UIHelper.h"
#include "ui/garage/CharacterStorePage.h"
#include "ui/garage/StoreCommon.h"
#include "ui/garage/VehicleStorePage.h"
#include "ui/garage/WeaponStorePage.h"

NL_REGISTER_COMPONENT(game::TypeItem, "TypeItem");
NL_REGISTER_COMPONENT(game::TypesItemPanel, "TypesItemPanel");

namespace game {

// ---------------------------------------------------------------- TypeItem

void TypeItem::Awake() {
  // A button reference that is already set is kept; otherwise the one on the same object is used.
  // The listener is added once and reads selectAction at the tap, so a pooled button gets a new
  // variant by replacing selectAction, without piling up listeners.
  if (!btn) btn.Reset(gameObject()->GetComponent<platform::Button>());
  if (btn)
    btn->onClick.AddListener([this] {
      if (selectAction) selectAction();
    });
}

void TypeItem::OnEnable() {
  // A button coming back from the pool starts disarmed, so a first tap made on its former variant
  // does not count toward buying the new one.
  readyToBuy = false;
}

void TypeItem::FillCheck(float target) {
  // The running fill is stopped first, or a quick select and unselect would leave two fills
  // driving the same icon. Either change also clears readyToBuy, so buying needs its first tap
  // again.
  Tween::StopTween(checkRoutine);
  if (checkIcon) checkRoutine = Tween::FillAmountLerp(checkIcon, target, checkFillAmountSpeed, false);
  readyToBuy = false;
}

void TypeItem::Select() {
  FillCheck(1.f);
}

void TypeItem::UnSelect() {
  FillCheck(0.f);
}

void TypeItem::Buy() {
  if (pricePanelAnimator) pricePanelAnimator->Play(UIHelper::HideStateAnimation);
  // The check panel has to be on before Select, or the mark would fill out of sight.
  garage::SetActive(checkPanel, true);
  Select();
}

void TypeItem::ShowPricePanel(bool show) {
  if (!pricePanelAnimator) return;
  pricePanelAnimator->gameObject()->SetActive(show);
  pricePanelAnimator->Play(show ? UIHelper::ShowStateAnimation : UIHelper::HideStateAnimation);
}

void TypeItem::Draw(const std::string& name, const platform::Sprite& picture, int price, bool owned) {
  if (nameTxt) {
    nameTxt->gameObject()->SetActive(false);
    nameTxt->set_text(UIHelper::ContentText(name));
  }
  if (iconImg) iconImg->set_sprite(picture);
  // A price of zero or less counts as owned: the check panel shows and the price does not. An
  // unowned variant at 500 shows the price panel with "500" and no check panel.
  if (price <= 0 || owned) {
    ShowPricePanel(false);
    garage::SetActive(checkPanel, true);
  } else {
    ShowPricePanel(true);
    if (priceTxt) priceTxt->set_text(std::to_string(price));
    garage::SetActive(checkPanel, false);
  }
}

void TypeItem::Set(VehiclesClass::ItemClass& item, int index, TypesItemPanel*) {
  if (index < 0 || index >= static_cast<int>(item.types.size())) return;
  const VehiclesClass::ItemClass::Type& v = item.types[static_cast<size_t>(index)];
  Draw(v.name, widgets::ItemPicture(item, index), v.price, v.bought);
  // Runs after Draw, which has just turned the check panel on for these variants. The mark is
  // emptied explicitly as well as filled, because a pooled icon still has the fill of its last
  // use.
  if (v.price <= 0 || v.bought) {
    if (index == item.TypeNowIndex())
      Select();
    else
      UnSelect();
  }
  // Captures the index, not the catalogue item, and finds the store at the tap. Without a cached
  // store the tap does nothing.
  selectAction = [this, index] {
    if (VehicleStorePage* store = VehicleStorePage::Cached()) store->VariantTap(this, index);
  };
}

void TypeItem::Set(CharactersClass::ItemClass& item, int index, TypesItemPanel*) {
  if (index < 0 || index >= static_cast<int>(item.types.size())) return;
  const CharactersClass::ItemClass::Type& v = item.types[static_cast<size_t>(index)];
  // Rider names depend on the language, so the edition is chosen here, before Draw receives the
  // name.
  const Settings::Language edition =
      garage::English() ? Settings::Language::English : Settings::Language::Farsi;
  Draw(v.GetName(edition), widgets::ItemPicture(item, index), v.price, v.bought);
  if (v.price <= 0 || v.bought) {
    if (index == item.TypeNowIndex())
      Select();
    else
      UnSelect();
  }
  selectAction = [this, index] {
    if (CharacterStorePage* store = CharacterStorePage::Cached()) store->VariantTap(this, index);
  };
}

void TypeItem::Set(WeaponClass::ItemClass& item, TypesItemPanel*) {
  // A weapon's check mark is left as it is.
  Draw(gameObject()->name, widgets::ItemPicture(item), item.price, item.bought);
  selectAction = [this] {
    if (WeaponStorePage* store = WeaponStorePage::Cached()) store->VariantTap(this);
  };
}

// ---------------------------------------------------------------- TypesItemPanel

TypeItem* TypesItemPanel::Item() {
  // An inactive button is handed out again before a new one is built. The caller must activate it
  // before calling Item again, or the same button is returned twice.
  for (auto& it : m_items)
    if (it && !it->gameObject()->activeSelf()) return it.get();
  platform::Transform* parent = m_root ? m_root.get() : transform();
  platform::GameObject* go = platform::Resources::Instantiate(m_template, parent);
  if (!go) {
    platform::LogLine(platform::LogLevel::Error, "TypesItemPanel: the button template '", m_template.path,
                      "' could not be built");
    return nullptr;
  }
  go->transform()->set_localScale(platform::Vector3(1.f));
  go->name += "_" + std::to_string(m_items.size());
  TypeItem* item = go->GetComponent<TypeItem>();
  if (!item) {
    platform::LogLine(platform::LogLevel::Error, "TypesItemPanel: the button template '", m_template.path,
                      "' has no TypeItem");
    // The pool holds TypeItem references, so an object without one cannot join it and is removed
    // instead of being left in the row.
    platform::Destroy(go);
    return nullptr;
  }
  m_items.emplace_back(item);
  return item;
}

void TypesItemPanel::set_ItemSelected(TypeItem* item) {
  if (itemselected.get() == item) return;
  if (itemselected) itemselected->UnSelect();
  // Only the previous button's mark changes here. The new one is filled by its own Select.
  itemselected.Reset(item);
}

template <class CatalogueItem>
void TypesItemPanel::ShowVariants(CatalogueItem& item) {
  // Dropped without UnSelect: the old button may already show another variant of the new row when
  // the selection is set, and its mark would then be emptied by mistake.
  itemselected.Reset(nullptr);
  for (int i = 0; i < static_cast<int>(item.types.size()); ++i) {
    TypeItem* b = Item();
    // A failed build ends the row early, but the buttons drawn so far are still arranged.
    if (!b) break;
    // Activation comes before Set so that OnEnable has run by the time the button is drawn, and so
    // that the next Item call no longer finds it free.
    b->gameObject()->SetActive(true);
    if (i == item.typeIndex) set_ItemSelected(b);
    b->Set(item, i, this);
  }
  Arrange();
}

void TypesItemPanel::Show(VehiclesClass::ItemClass& item) {
  ShowVariants(item);
}

void TypesItemPanel::Show(CharactersClass::ItemClass& item) {
  ShowVariants(item);
}

void TypesItemPanel::Show(WeaponClass::ItemClass& item) {
  itemselected.Reset(nullptr);
  TypeItem* b = Item();
  if (!b) return;
  b->gameObject()->SetActive(true);
  set_ItemSelected(b);
  b->Set(item, this);
  Arrange();
}

void TypesItemPanel::Arrange() {
  const std::vector<TypeItem*> row = ActiveItems();
  // Half the row's width to the left of the centre. Three buttons at spacing 110 start at -110 and
  // stand at -110, 0 and 110; two stand at -55 and 55. The size is tested because subtracting one
  // from an unsigned zero would wrap around.
  const float first = -0.5f * spacing * static_cast<float>(row.size() > 0 ? row.size() - 1 : 0);
  for (size_t i = 0; i < row.size(); ++i)
    if (auto* rt = row[i]->gameObject()->GetComponent<platform::RectTransform>())
      rt->set_anchoredPosition(platform::Vector2(first + spacing * static_cast<float>(i), 0.f));
}

void TypesItemPanel::Hide() {
  // Deactivating the buttons returns them to the pool. itemselected is left alone until the next
  // Show clears it.
  for (auto& it : m_items)
    if (it) it->gameObject()->SetActive(false);
}

std::vector<TypeItem*> TypesItemPanel::ActiveItems() const {
  std::vector<TypeItem*> out;
  for (auto& it : m_items)
    if (it && it->gameObject()->activeSelf()) out.push_back(it.get());
  return out;
}

}  // namespace game
