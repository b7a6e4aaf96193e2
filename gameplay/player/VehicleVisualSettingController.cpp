/*
 * Builds a bike's visible parts as a chain in which each link hangs on the one before: the
 * motorbike model, the rider on a mount inside that model, and the weapon on a bone inside that
 * rider. Init() runs the chain in this order and then starts a routine that hides the model and
 * rebinds its animator. What to build comes from the remote rider's network face on a mirror, and
 * otherwise from the player's profiles, which a quick play chapter may first change. The setting
 * records hold the instances and their rest poses, which LateUpdate() and the reset methods put
 * back later. Missing mounts, bones or models are logged and the affected part is skipped.
 */
#include "gameplay/player/VehicleVisualSettingController.h"

#include <string_view>

#include "foundation/data/DatabaseManager.h"
#include "foundation/utility/FindHelper.h"
#include "gameplay/camera/VelocitySmear.h"
#include "gameplay/player/PlayerControllerSmooth.h"
#include "gameplay/player/PlayerManager.h"
#include "gameplay/run/Manager.h"
#include "multiplayer/sync/MultiplayerPlayersController.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

NL_REGISTER_COMPONENT(game::VehicleVisualSettingController, "VehicleVisualSettingController");

namespace game {

namespace math = platform::math;
using platform::GameObject;
using platform::Transform;
using platform::Vector3;
using VV = VehicleVisualSettingController;

namespace {

// Every descendant of `t` named `name`, depth-first in child order.
void FindAllNamed(Transform* t, std::string_view name, std::vector<Transform*>& out) {
  if (!t) return;
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* c = t->GetChild(i);
    if (!c) continue;
    if (c->name() == name) out.push_back(c);
    // The search goes on below a match too, so a part nested in another of the same name is also
    // collected.
    FindAllNamed(c, name, out);
  }
}

// Destroys an object now-or-at-frame-end and hides it at once, so that nothing of a
// previous build shows or is found in the frame it is replaced.
void DestroyObject(platform::Ref<GameObject>& ref) {
  if (GameObject* go = ref.get()) {
    // Hiding and detaching come before Destroy because the object may live until the frame ends;
    // once detached, a name search through the old parent can't return it.
    go->SetActive(false);
    if (Transform* t = go->transform()) t->SetParent(nullptr, false);
    platform::Destroy(go);
  }
  // Clearing the caller's reference makes a second call do nothing.
  ref.Reset();
}

bool RunStarted() {
  Manager* m = Manager::Instance();
  // Without a Manager the run counts as not started, so the rest poses are still being restored.
  return m && m->gameStart;
}

}  // namespace

// ============================================================================ rider record

void VV::CharacterSettingClass::Destroy() {
  DestroyObject(character);
  DestroyObject(characterHand);
  // The head is a bone of the body just destroyed, so its reference goes too. rootTr is left alone
  // because it belongs to the bike model.
  characterHead.Reset();
}

void VV::CharacterSettingClass::Init(const platform::Prefab& body, const platform::Prefab& hands,
                                     Transform* bikeModel, bool inGame) {
  // The old rider goes before the mounts are looked up, so a model without a rider mount ends up
  // with no rider rather than a stale one.
  Destroy();
  rootTr.Reset(FindHelper::FindChild(bikeModel, rootName));
  Transform* handRoot = FindHelper::FindChild(bikeModel, handRootName);
  if (!rootTr) {
    if (bikeModel)
      platform::LogLine(platform::LogLevel::Error, "Bike visuals: the model '", bikeModel->name(),
                        "' has no rider mount '", rootName, "'");
    return;
  }
  // An empty body also skips the hands and leaves the recorded rest pose as it was.
  if (body.empty()) return;

  if (GameObject* b = platform::Resources::Instantiate(body, rootTr.get())) {
    b->transform()->set_localPosition(Vector3(0.f));
    b->transform()->set_localEulerAngles(Vector3(0.f, 0.f, 90.f));
    b->name = name;
    character.Reset(b);
  }
  if (handRoot && !hands.empty()) {
    if (GameObject* h = platform::Resources::Instantiate(hands, handRoot)) {
      h->transform()->set_localPosition(Vector3(0.f));
      h->transform()->set_localRotation(math::Identity());
      h->name = name + "_Hand";
      // Outside a run nothing switches between body and hands afterwards, so the hands are hidden
      // here. In a run ActivateCharacter() decides, right after this call.
      if (!inGame) h->SetActive(false);
      characterHand.Reset(h);
    }
  }
  // The mount's pose is recorded as the model brings it. LateUpdate() restores the ch1Offset pair
  // until the run starts, and ResetChildTransform() restores rootPos and rootEuler.
  rootPos = ch1OffsetPosInit = rootTr->localPosition();
  rootEuler = ch1OffsetRotInit = rootTr->localEulerAngles();
  if (character) characterHead.Reset(FindHelper::FindChild(character->transform(), HeadBone));
}

// ============================================================================ weapon record

void VV::WeaponSettingClass::Destroy() {
  DestroyObject(weaponInstance);
  trail.Reset();
}

void VV::WeaponSettingClass::Init(const platform::Prefab& weaponTemplate, GameObject* body, bool inGame,
                                  int index, const platform::Color& trailColor) {
  (void)inGame;
  // Destroying comes before the index test, so changing to entry 0 takes the old weapon out of the
  // hand.
  Destroy();
  if (index == 0) return;  // the first catalogue entry stands for "no weapon"
  // The hand bone is searched in the rider's body, not in the bike, so the rider has to be built
  // first. With no body the reference is cleared and the method returns without logging.
  rootTr.Reset(body ? FindHelper::FindChild(body->transform(), handRootName) : nullptr);
  if (!rootTr) {
    if (body)
      platform::LogLine(platform::LogLevel::Error, "Bike visuals: the rider '", body->name, "' has no bone '",
                        handRootName, "'");
    return;
  }
  if (weaponTemplate.empty()) return;
  GameObject* w = platform::Resources::Instantiate(weaponTemplate, rootTr.get());
  if (!w) return;
  w->transform()->set_localPosition(Vector3(0.f));
  w->transform()->set_localRotation(math::Identity());
  w->name = name + "_Hand";
  weaponInstance.Reset(w);

  if (!weaponTrailObject.empty()) {
    if (GameObject* t = platform::Resources::Instantiate(weaponTrailObject, w->transform())) {
      // The trail sits 0.7 along the weapon's own z axis, so it moves with the weapon and needs no
      // update of its own.
      t->transform()->set_localPosition(Vector3(0.f, 0.f, 0.7f));
      t->transform()->set_localEulerAngles(Vector3(90.f, 0.f, 0.f));
      trail.Reset(t->GetComponentInChildren<platform::TrailRenderer>(true));
      if (trail) {
        // The trail starts switched off, so that attaching the weapon draws no streak.
        trail->set_emitting(false);
        if (auto m = trail->material()) m->set_color(trailColor);
      } else {
        platform::Log::Error("Bike visuals: the weapon trail template has no trail renderer");
      }
    }
  }
  // The hand bone's pose is recorded for OffsetWeapon(), which puts it back before a run.
  rootPos = weaponOffsetPosInit = rootTr->localPosition();
  rootEuler = weaponOffsetRotInit = rootTr->localEulerAngles();
}

void VV::WeaponSettingClass::ChangeParentLink(Transform* link) {
  // The weapon keeps its local pose, so it jumps to the same offset relative to the new link
  // instead of staying where it was in the world.
  if (weaponInstance) weaponInstance->transform()->SetParent(link, false);
}

// ============================================================================ controller

void VV::Awake() {
  playerManager.Reset(GetComponent<PlayerManager>());
}

bool VV::isMirror() const {
  // Without a PlayerManager this is false, so a garage stage takes the same path as the local
  // bike.
  return playerManager && playerManager->isMirror();
}

const MultiplayerPlayersController* VV::RemoteFace() const {
  return playerManager ? MultiplayerPlayersController::Of(*playerManager->gameObject()) : nullptr;
}

PlayerControllerSmooth* VV::steering() const {
  return GetComponent<PlayerControllerSmooth>();
}

bool VV::QuickPlayCampaign() const {
  DatabaseManager* db = DatabaseManager::Instance();
  return db && db->settings.LevelMode && db->settings.QuickPlay;
}

void VV::Init(bool ingame) {
  InGame = ingame;
  // The order of these four calls matters. The rider needs a mount in the new model, the weapon
  // needs a bone in the new rider, and the animator gets its controller when the bones are in
  // place.
  BuildMotor();
  BuildRider();
  BuildWeapon();
  SetRiderAnimator();
  // A routine left from an earlier Init() is stopped first; otherwise two would hide the model and
  // switch the animator at the same time.
  StopCoroutine(animatorRoutine_);
  animatorRoutine_ = StartCoroutine(AnimatorRoutine());
  // The shadow is searched only once and then kept across rebuilds. The projector's parent is
  // taken as the shadow object, so that whatever is grouped with the projector moves along; a
  // projector without a parent stands for itself.
  if (InGame && !shadowObject) {
    if (auto* projector = gameObject()->GetComponentInChildren<platform::Projector>(true)) {
      Transform* parent = projector->transform()->parent();
      shadowObject.Reset(parent ? parent->gameObject() : projector->gameObject());
    }
  }
  ActivateShadow(true);
  DatabaseManager* db = DatabaseManager::Instance();
  // The stage shows only outside a run with quick play set. Without a database it is hidden.
  StageActivate(!InGame && db && db->settings.QuickPlay);
}

void VV::BuildMotor() {
  // This test comes before ClearMotor(), so a missing parent leaves the present model standing.
  if (!VehicleSetting.parentTr) {
    platform::LogLine(platform::LogLevel::Error, "Bike visuals on '", gameObject()->name,
                      "': no parent for the model (VehicleSetting.parentTr)");
    return;
  }
  ClearMotor();
  // The chapter's choice has to be written to the profile before MotorModel() reads the current
  // item from it.
  SelectCampaignMotor();
  if (GameObject* instance = PlaceMotor(MotorModel())) TakeMotorParts(instance);
}

// The old model goes; what rides on it (the ground camera, the shadow) is kept.
void VV::ClearMotor() {
  VehicleSettingClass& s = VehicleSetting;
  if (s.groundCamTr) {
    // The camera object is parked under the model's parent at groundCamVec. TakeMotorParts() hangs
    // it on the new model if that has a matching node; otherwise it stays parked here.
    s.groundCamTr->SetParent(s.parentTr.get(), false);
    s.groundCamTr->set_localPosition(s.groundCamVec);
    s.groundCamTr->set_localRotation(math::Identity());
  }
  // The shadow rides on the old model's body; park it so that it outlives the model.
  if (shadowObject && shadowObject->transform()->IsChildOf(s.rootTr.get())) {
    shadowObject->transform()->SetParent(transform(), false);
    shadowObject->transform()->set_localPosition(Vector3(0.f));
    shadowObject->transform()->set_localRotation(math::Identity());
  }
  if (s.rootTr) {
    platform::Ref<GameObject> old(s.rootTr->gameObject());
    DestroyObject(old);
  }
  // These references point into the destroyed model. They are emptied here so that, if no new
  // model can be placed, callers find null instead of old parts.
  s.rootTr.Reset();
  s.exhaustTransforms.clear();
  s.frontTr.Reset();
  s.bodyTr.Reset();
  s.backWheel.Reset();
  s.fpsCameraTransforms.Reset();
  s.parentGroundCamTr.Reset();
}

// A campaign chapter of quick play rides the chapter's own motorbike.
void VV::SelectCampaignMotor() {
  DatabaseManager* db = DatabaseManager::Instance();
  if (db && !isMirror() && QuickPlayCampaign()) {
    // A negative MotorId means the chapter prescribes no motorbike, and the player's own selection
    // stands. MotorCustom follows the same rule for the colour.
    if (const Chapter* chapter = db->levelManager.CurrentChapter(); chapter && chapter->MotorId >= 0) {
      db->VehiclesProfile.FreeSelect(chapter->MotorId);
      if (auto* item = db->VehiclesProfile.GetCustomIndex(chapter->MotorId)) {
        item->Purchase(0);
        // The choice is stored in the shared profile, not in this object, so it lasts beyond this
        // build and whoever asks for Current() sees it.
        db->VehiclesProfile.Select(chapter->MotorId);
        if (chapter->MotorCustom >= 0) {
          item->FreeSelect(chapter->MotorCustom);
          item->Purchase(chapter->MotorCustom);
        }
      }
    }
  }
}

// The authored model, else the remote rider's or the selected motorbike.
platform::Prefab VV::MotorModel() const {
  const VehicleSettingClass& s = VehicleSetting;
  DatabaseManager* db = DatabaseManager::Instance();
  // An authored template wins over the catalogue, on a mirror as well as on the local bike.
  platform::Prefab model = s.template_;
  if (model.empty() && db) {
    const VehiclesClass::ItemClass* item = nullptr;
    if (isMirror()) {
      const MultiplayerPlayersController* face = RemoteFace();
      item = face ? face->MotorItem() : nullptr;
      if (!item) {
        platform::Log::Error("Bike visuals: no record of the remote rider; showing the first motorbike");
        // A mirror without a record falls back to the first catalogue entry, never to the local
        // player's selection, which would show the wrong person's bike.
        item = db->VehiclesProfile.GetCustomIndex(0);
      }
    } else {
      item = db->VehiclesProfile.Current();
    }
    if (item) model = item->Item();
  }
  return model;
}

GameObject* VV::PlaceMotor(const platform::Prefab& model) {
  VehicleSettingClass& s = VehicleSetting;
  if (model.empty()) {
    platform::LogLine(platform::LogLevel::Error, "Bike visuals on '", gameObject()->name,
                      "': no motorbike model");
    return nullptr;
  }
  GameObject* instance = platform::Resources::Instantiate(model, s.parentTr.get());
  if (!instance) return nullptr;
  Transform* root = instance->transform();
  root->set_localPosition(Vector3(0.f));
  root->set_localRotation(math::Identity());
  root->set_localScale(Vector3(s.scaleInGame));
  instance->name = s.rootName;
  s.rootTr.Reset(root);
  // A model may bring a shadow of its own; a bike keeps the one it found first.
  if (shadowObject) {
    if (auto* projector = instance->GetComponentInChildren<platform::Projector>(true)) {
      Transform* p = projector->transform()->parent();
      // The projector's parent is removed with it unless that parent is the model root, since
      // destroying the root would take the whole new motorbike away.
      GameObject* extra = p && p != root ? p->gameObject() : projector->gameObject();
      platform::Ref<GameObject> ref(extra);
      DestroyObject(ref);
    }
  }
  return instance;
}

// The named parts of the new model, handed to the bike and its steering.
void VV::TakeMotorParts(GameObject* instance) {
  VehicleSettingClass& s = VehicleSetting;
  Transform* root = instance->transform();
  if (s.groundCamTr) {
    s.parentGroundCamTr.Reset(FindHelper::FindChild(root, s.nameParentGroundCam));
    // Only the parent changes. The local position set by ClearMotor() carries over, so
    // groundCamVec also applies relative to the new node.
    if (s.parentGroundCamTr) s.groundCamTr->SetParent(s.parentGroundCamTr.get(), false);
  }

  s.frontTr.Reset(FindHelper::FindChild(root, s.frontName));
  if (s.frontTr) {
    // The front part's rest pose is recorded before anything steers it.
    s.frontPos = s.frontTr->localPosition();
    s.frontEuler = s.frontTr->localEulerAngles();
    // Only a bike with a PlayerManager gets a headlight. It starts inactive and is handed over, so
    // switching it on is up to the bike.
    if (playerManager && !s.Light.empty()) {
      if (GameObject* light = platform::Resources::Instantiate(s.Light, s.frontTr.get())) {
        light->transform()->set_localPosition(Vector3(0.f, 0.f, 1.f));
        light->transform()->set_localEulerAngles(Vector3(90.f, 0.f, 0.f));
        light->SetActive(false);
        playerManager->SetPlayerFrontLight(light->transform());
      }
    }
  }

  std::vector<Transform*> exhausts;
  FindAllNamed(root, s.nameExhaust, exhausts);
  for (Transform* e : exhausts) s.exhaustTransforms.emplace_back(e);
  // The bike is told only when at least one exhaust exists, so a model without exhausts leaves its
  // effect setup untouched.
  if (!exhausts.empty() && playerManager) playerManager->ExhostEffectInit(exhausts);

  PlayerControllerSmooth* steer = steering();
  s.bodyTr.Reset(FindHelper::FindChild(root, s.BodyName));
  if (s.bodyTr) {
    s.bodyPos = s.bodyTr->localPosition();
    s.bodyEuler = s.bodyTr->localEulerAngles();
    int wheels = 0;
    // Only direct children of the body count, and the match is case-sensitive. Two wheels give
    // false, while three or more set the four-wheel flag, so an extra body child with "Wheel" in
    // its name can change how the bike is classed.
    for (int i = 0; i < s.bodyTr->childCount(); ++i)
      if (Transform* c = s.bodyTr->GetChild(i); c && c->name().find("Wheel") != std::string::npos) ++wheels;
    if (steer) steer->ChecKFourWheel(wheels > 2);
  }

  s.backWheel.Reset(FindHelper::FindChild(root, s.wheelBackname));
  // An object without a steering component skips this. Where there is one, a wheel the model lacks
  // is passed on as null and replaces the reference to the old model's wheel.
  if (steer) {
    steer->SetBackWheel(s.backWheel.get());
    steer->frontWheel.Reset(FindHelper::FindChild(root, s.wheelFrontname));
  }
  s.fpsCameraTransforms.Reset(FindHelper::FindChild(root, s.fpsCameraPoint));
  // Looked up as authored, used by nothing yet.
  (void)FindHelper::FindChild(root, s.lightBrakeName);
  (void)FindHelper::FindChild(root, s.sirenLightName);
  (void)FindHelper::FindChild(root, s.sirenVisualName);

  root->set_localScale(Vector3(1.f));
  root->set_localRotation(math::Identity());

  // A model that brings an animator keeps it, otherwise one is added, so anim is set after each
  // successful placement. The bike shares this reference and must receive it again whenever the
  // model is replaced.
  platform::Animator* a = instance->GetComponent<platform::Animator>();
  if (!a) a = instance->AddComponent<platform::Animator>();
  anim.Reset(a);
  if (playerManager) playerManager->animator = anim;
}

void VV::SetRiderAnimator() {
  // Given once the rider sits on the model, so the controller binds to the rider's bones.
  if (!anim) return;
  DatabaseManager* db = DatabaseManager::Instance();
  const CharactersClass::ItemClass* rider = db ? db->CharactersProfile.Current() : nullptr;
  // With no selected rider, or one without a controller, the animator keeps whatever it has and
  // the error is logged.
  if (rider && !rider->vehicleAnimator.empty())
    anim->set_runtimeAnimatorController(rider->vehicleAnimator);
  else
    platform::Log::Error("Bike visuals: the selected rider names no animator controller");
}

void VV::BuildRider() {
  Transform* model = VehicleSetting.rootTr.get();
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) {
    platform::Log::Error("Bike visuals: no player database, so no rider");
    return;
  }
  CharactersClass& riders = db->CharactersProfile;

  // The mirror branch returns before the chapter code below, so a remote rider never changes the
  // local player's profile.
  if (isMirror()) {
    // The rider's own copy of the entry, in the record's outfit: the player's stays as it is.
    const MultiplayerPlayersController* face = RemoteFace();
    const CharactersClass::ItemClass* entry = face ? face->CharacterItem() : nullptr;
    if (!entry) entry = riders.GetCustomIndex(0);
    if (!entry) return;
    CharacterMainSetting.Init(entry->Item(), entry->ItemHand(), model, true);
    // A remote rider is shown as a full body with the hands hidden, whatever the local view mode
    // is.
    ActivateCharacter(true);
    return;
  }

  if (QuickPlayCampaign()) {
    if (const Chapter* chapter = db->levelManager.CurrentChapter()) {
      const bool farsi = !db->settings.English();
      // The chapter holds one rider per language, and the outfit is taken from the same pair as
      // the rider. A negative id keeps the player's choice, and the outfit is then ignored too.
      const int id = farsi ? chapter->CharacterIdFarsi : chapter->CharacterId;
      const int custom = farsi ? chapter->CharacterCustomFarsi : chapter->CharacterCustom;
      if (id >= 0) {
        if (auto* item = riders.GetCustomIndex(id)) {
          // Outfit 0 is acquired before the rider is selected, and a prescribed outfit is acquired
          // before it is worn.
          item->Purchase(0);
          riders.Select(id);
          if (custom >= 0) {
            item->Purchase(custom);
            item->Select(custom);
          }
        }
      }
    }
  }

  CharactersClass::ItemClass* rider = riders.Current();
  if (!rider) return;
  CharacterMainSetting.Init(rider->Item(), rider->ItemHand(), model, InGame);
  // In first person the hands replace the body. Outside a run the state left by the rider's Init()
  // stands: body visible, hands hidden.
  if (InGame) ActivateCharacter(!Manager::FpsMode);
}

void VV::BuildWeapon() {
  DatabaseManager* db = DatabaseManager::Instance();
  if (!db) return;
  WeaponClass& weapons = db->weaponProfile;
  // This is the body BuildRider() just made. If it is null, the weapon's Init() only removes the
  // old weapon.
  GameObject* body = CharacterMainSetting.character.get();

  if (isMirror()) {
    const MultiplayerPlayersController* face = RemoteFace();
    const WeaponClass::ItemClass* w = weapons.GetCustomIndex(face ? face->UserData.WeaponId : 0);
    // The index is the entry's distance from the start of Items, so the pointer must point into
    // that array: the entry at Items[3] gives 3. A missing entry gives 0, which means no weapon.
    const int index = w ? static_cast<int>(w - weapons.Items.data()) : 0;
    weaponMainSetting.Init(w ? w->Item() : platform::Prefab{}, body, true, index,
                           w ? w->trailColor : platform::Color::white());
    ActivateWeapon(true);
    return;
  }

  if (QuickPlayCampaign()) {
    if (const Chapter* chapter = db->levelManager.CurrentChapter()) {
      // The weapon depends on the level as well as the chapter, and a negative id keeps the
      // player's own choice.
      const int id = chapter->CurrentWeaponID(db->levelManager.levelIndex);
      if (id >= 0) {
        if (auto* item = weapons.GetCustomIndex(id)) {
          item->Purchase();
          weapons.Select(id);
        }
      }
    }
  }

  const WeaponClass::ItemClass* w = weapons.Current();
  const int index = w ? static_cast<int>(w - weapons.Items.data()) : 0;
  weaponMainSetting.Init(w ? w->Item() : platform::Prefab{}, body, InGame, index,
                         w ? w->trailColor : platform::Color::white());
  if (InGame) ActivateWeapon(!Manager::FpsMode);
}

platform::Routine VV::AnimatorRoutine() {
  // The model is held out of sight until the animator has posed it.
  Transform* parent = VehicleSetting.parentTr.get();
  // If this object sits below the model's parent, hiding the parent would switch off this object
  // as well, so the model then stays visible.
  const bool canHide = parent && !transform()->IsChildOf(parent);
  if (canHide) parent->gameObject()->SetActive(false);
  // The animator stays off across both waits, so it doesn't play on bones it has not been bound to
  // again.
  if (anim) anim->set_enabled(false);
  co_await platform::WaitForEndOfFrame();
  co_await platform::WaitForEndOfFrame();
  // The parent is read anew after the waits, because the reference may have become empty in the
  // meantime; the pointer taken at the start is not used again.
  if (canHide && VehicleSetting.parentTr) VehicleSetting.parentTr->gameObject()->SetActive(true);
  if (anim) {
    // Rebinding comes after the model is active again and before the animator is enabled, so the
    // first pose it plays already uses the rider's bones.
    anim->Rebind();
    anim->set_enabled(true);
  }
}

void VV::LateUpdate() {
  if (!RunStarted()) {
    if (Transform* mount = CharacterMainSetting.rootTr.get()) {
      // Until the run starts the rider mount is pinned to its recorded pose, which undoes any
      // shift made earlier in the frame. Once the run starts the mount is free to move.
      mount->set_localPosition(CharacterMainSetting.ch1OffsetPosInit);
      mount->set_localEulerAngles(CharacterMainSetting.ch1OffsetRotInit);
    }
    return;
  }
  // In first person the model's camera point is moved onto the rider's head. Only the position is
  // copied, so head rotation doesn't turn the view point. This has to run late, after the frame's
  // other movement.
  if (InGame && Manager::FpsMode && VehicleSetting.fpsCameraTransforms && CharacterMainSetting.characterHead)
    VehicleSetting.fpsCameraTransforms->set_position(CharacterMainSetting.characterHead->position());
}

void VV::OnDestroy() {
  weaponMainSetting.Destroy();
}

// ---------------------------------------------------------------------------- switches

void VV::ActivateCharacter(bool active) {
  // Body and hands are always set to opposite states, so false means the first-person hands, not
  // an invisible rider.
  if (CharacterMainSetting.character) CharacterMainSetting.character->SetActive(active);
  if (CharacterMainSetting.characterHand) CharacterMainSetting.characterHand->SetActive(!active);
}

void VV::ActivateWeapon(bool active) {
  if (weaponMainSetting.weaponInstance) weaponMainSetting.weaponInstance->SetActive(active);
}

void VV::ActivateShadow(bool value) {
  if (!shadowObject) return;
  Transform* t = shadowObject->transform();
  if (value) {
    shadowObject->SetActive(true);
    // The world pose is kept, so the shadow doesn't jump when attached and from then on moves with
    // the body part. Without a body part it is only switched on.
    if (VehicleSetting.bodyTr) t->SetParent(VehicleSetting.bodyTr.get(), true);
  } else {
    shadowObject->SetActive(false);
    // The shadow returns to this object with its local position and rotation cleared, which takes
    // it out of the model before the model can be destroyed.
    t->SetParent(transform(), false);
    t->set_localPosition(Vector3(0.f));
    t->set_localRotation(math::Identity());
  }
}

void VV::StageActivate(bool value) {
  if (stage) stage->SetActive(value);
}

void VV::DestroyAll() {
  // The shadow has to be taken off first, or it would go down with the model. Rider and weapon
  // hang inside the model and are destroyed with it.
  ActivateShadow(false);
  if (VehicleSetting.rootTr) {
    platform::Ref<GameObject> model(VehicleSetting.rootTr->gameObject());
    DestroyObject(model);
  }
  VehicleSetting.rootTr.Reset();
}

// ---------------------------------------------------------------------------- offered

void VV::OffsetWeapon() {
  // During a run the hand bone belongs to the animation, so the recorded pose is put back only
  // before the start.
  if (RunStarted()) return;
  if (Transform* hand = weaponMainSetting.rootTr.get()) {
    hand->set_localPosition(weaponMainSetting.weaponOffsetPosInit);
    hand->set_localEulerAngles(weaponMainSetting.weaponOffsetRotInit);
  }
}

void VV::SetActiveChMain(bool value) {
  // Unlike ActivateCharacter(), this leaves the hands as they are.
  if (CharacterMainSetting.character) CharacterMainSetting.character->SetActive(value);
}

void VV::SetActiveChSecond(bool value) {
  if (CharacterSecondSetting.character) CharacterSecondSetting.character->SetActive(value);
}

void VV::GetinCharacterSecond(GameObject* passenger) {
  CharacterSettingClass& s = CharacterSecondSetting;
  // The mount is looked up on first use and remembered, even when no passenger was given.
  if (!s.rootTr) s.rootTr.Reset(FindHelper::FindChild(VehicleSetting.rootTr.get(), s.rootName));
  if (!passenger || !s.rootTr) return;
  Transform* t = passenger->transform();
  // The passenger is an existing object that is moved here, not a copy, so its old parent, name
  // and scale are overwritten.
  t->SetParent(s.rootTr.get(), false);
  t->set_localPosition(Vector3(0.f));
  t->set_localEulerAngles(Vector3(90.f, 0.f, 0.f));
  t->set_localScale(Vector3(1.f));
  passenger->name = s.name;
  s.character.Reset(passenger);
  s.rootPos = s.ch1OffsetPosInit = s.rootTr->localPosition();
  s.rootEuler = s.ch1OffsetRotInit = s.rootTr->localEulerAngles();
}

void VV::GetoutCharacterSecond() {
  Transform* mount = CharacterSecondSetting.rootTr.get();
  // The rider is whatever sits first on the mount, which need not be the recorded passenger. An
  // empty mount means there is nobody to let off.
  if (!mount || mount->childCount() == 0) return;
  Transform* rider = mount->GetChild(0);
  const float yaw = rider->eulerAngles().y;
  rider->SetParent(nullptr, true);
  // Only the heading survives, so the rider stands upright after leaving a leaning bike: world
  // angles of (20, 135, 10) become (0, 135, 0). The yaw is read before detaching, while the rider
  // still sits on the bike.
  rider->set_rotation(math::Euler(0.f, yaw, 0.f));
  // The record is cleared only if it names the rider who left; another recorded passenger stays.
  if (CharacterSecondSetting.character && CharacterSecondSetting.character->transform() == rider)
    CharacterSecondSetting.character.Reset();
}

void VV::ResetChildTransform() {
  Transform* model = VehicleSetting.rootTr.get();
  if (!model) return;
  // Puts back the poses recorded while building, for the model, the rider mount and the body part.
  // The front part is not touched.
  model->set_localPosition(Vector3(0.f));
  model->set_localRotation(math::Identity());
  if (Transform* mount = CharacterMainSetting.rootTr.get()) {
    mount->set_localPosition(CharacterMainSetting.rootPos);
    mount->set_localEulerAngles(CharacterMainSetting.rootEuler);
  }
  if (Transform* body = VehicleSetting.bodyTr.get()) {
    body->set_localPosition(VehicleSetting.bodyPos);
    body->set_localEulerAngles(VehicleSetting.bodyEuler);
  }
  model->set_localScale(Vector3(VehicleSetting.scaleInGame));
}

void VV::SetMaskObjectMBlur() {
  VelocitySmear* blur = VelocitySmear::Instance();
  // Only the local bike is masked, and only when the blur has a mask renderer to receive the
  // objects.
  if (isMirror() || !playerManager || !blur || !blur->maskObjectRender) return;
  Transform* model = VehicleSetting.rootTr.get();
  // Renderers are taken from the first grandchild of the model alone, hidden ones included. Both
  // child counts are tested first, so a flatter model adds nothing here.
  if (model && model->childCount() > 0 && model->GetChild(0)->childCount() > 0) {
    for (auto* r :
         model->GetChild(0)->GetChild(0)->gameObject()->GetComponentsInChildren<platform::Renderer>(true))
      blur->AddMaskObject(r);
  }
  if (GameObject* body = CharacterMainSetting.character.get())
    if (auto* skinned = body->GetComponentInChildren<platform::SkinnedMeshRenderer>(true))
      blur->AddMaskObject(skinned);
}

}  // namespace game
