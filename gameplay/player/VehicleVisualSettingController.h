#pragma once
// Assembles what is seen of one bike: the motorbike model of the selected catalogue item
// and colour, the rider's body riding it and the rider's hands for the first-person view,
// and the weapon in the rider's right hand with its swing trail. Hands the parts gameplay
// needs to the bike (PlayerManager) and its steering (PlayerControllerSmooth): the
// animator, the wheels, the exhausts, the headlight, the four-wheel flag. One sits on
// every bike of a run (the local bike and each remote rider's mirror) and one on the
// garage stage of the main menu.
//
// Model parts are found by the names these records carry, except the bones "Bip Head"
// and "Bip R Hand" and the wheel test (a body child whose name contains "Wheel").
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Animator;
class TrailRenderer;
class Transform;
}  // namespace platform

namespace game {

class PlayerManager;
class MultiplayerPlayersController;
class PlayerControllerSmooth;

class VehicleVisualSettingController : public platform::Behaviour {
 public:
  // The motorbike model and the parts found in it.
  class VehicleSettingClass {
   public:
    platform::Ref<platform::Transform> parentTr;  // where the model is placed
    std::string rootName = "Motor";               // name given to the model instance
    platform::Ref<platform::Transform> rootTr;    // the model instance
    std::string wheelBackname = "WheelBack", wheelFrontname = "WheelFront";
    std::string nameExhaust = "Exhaust";
    std::vector<platform::Ref<platform::Transform>> exhaustTransforms;
    std::string fpsCameraPoint = "FpsCameraPoint";
    platform::Ref<platform::Transform> fpsCameraTransforms;
    platform::Ref<platform::Transform> groundCamTr;  // authored camera object riding on the model
    std::string nameParentGroundCam = "GroundCam";
    platform::Ref<platform::Transform> parentGroundCamTr;
    platform::Vector3 groundCamVec{0.f, 0.f, 0.f};  // its local position while parked
    float scaleInGame = 1.f;
    float scaleInCinematic = 1.f;  // not used
    platform::Ref<platform::Transform> frontTr;
    std::string frontName = "Front";
    platform::Vector3 frontPos{0.f, 0.f, 0.f}, frontEuler{0.f, 0.f, 0.f};
    platform::Ref<platform::Transform> bodyTr;
    std::string BodyName = "Body";
    platform::Vector3 bodyPos{0.f, 0.f, 0.f}, bodyEuler{0.f, 0.f, 0.f};
    platform::Ref<platform::Transform> backWheel;
    std::string lightBrakeName, sirenLightName, sirenVisualName;  // looked up without use
    platform::Prefab template_;  // authored model replacing the catalogue's (field "template")
    platform::Prefab Light{"Models/Bikes/HeadLight"};  // authored headlight

    template <class V>
    void Fields(V& v) {
      v("parentTr", parentTr);
      v("rootName", rootName);
      v("wheelBackname", wheelBackname);
      v("wheelFrontname", wheelFrontname);
      v("nameExhaust", nameExhaust);
      v("fpsCameraPoint", fpsCameraPoint);
      v("groundCamTr", groundCamTr);
      v("nameParentGroundCam", nameParentGroundCam);
      v("groundCamVec", groundCamVec);
      v("scaleInGame", scaleInGame);
      v("scaleInCinematic", scaleInCinematic);
      v("frontName", frontName);
      v("BodyName", BodyName);
      v("lightBrakeName", lightBrakeName);
      v("sirenLightName", sirenLightName);
      v("sirenVisualName", sirenVisualName);
      v("template", template_);
      v("Light", Light);
    }
  };

  // A rider riding the bike model: body on the mount, hands on the hands mount.
  class CharacterSettingClass {
   public:
    platform::Vector3 ch1OffsetPosInit{0.f, 0.f, 0.f}, ch1OffsetRotInit{0.f, 0.f, 0.f};
    std::string rootName = "CharacterRoot";          // rider mount in the bike model
    std::string handRootName = "CharacterHandRoot";  // hands mount in the bike model
    platform::Ref<platform::Transform> rootTr;
    platform::Vector3 rootPos{0.f, 0.f, 0.f}, rootEuler{0.f, 0.f, 0.f};
    std::string name = "Character";
    platform::Ref<platform::GameObject> character;      // body instance
    platform::Ref<platform::GameObject> characterHand;  // hands instance
    platform::Ref<platform::Transform> characterHead;   // the body's bone "Bip Head"

    static inline const std::string HeadBone = "Bip Head";

    // Builds the rider on `bikeModel` (old body and hands destroyed first).
    void Init(const platform::Prefab& body, const platform::Prefab& hands, platform::Transform* bikeModel,
              bool inGame);
    void Destroy();

    template <class V>
    void Fields(V& v) {
      v("rootName", rootName);
      v("handRootName", handRootName);
      v("name", name);
    }
  };

  // The weapon in the rider's right hand and its swing trail.
  class WeaponSettingClass {
   public:
    platform::Vector3 weaponOffsetPosInit{0.f, 0.f, 0.f}, weaponOffsetRotInit{0.f, 0.f, 0.f};
    static inline const std::string handRootName = "Bip R Hand";
    platform::Ref<platform::Transform> rootTr;  // the hand bone
    platform::Vector3 rootPos{0.f, 0.f, 0.f}, rootEuler{0.f, 0.f, 0.f};
    std::string name = "Weapon";
    platform::Ref<platform::GameObject> weaponInstance;
    platform::Prefab weaponTrailObject{"Models/Weapons/WeaponTrail"};  // authored trail template
    platform::Ref<platform::TrailRenderer> trail;

    // Builds the weapon of catalogue index `index` into `body`'s right hand (index 0: no
    // weapon). The old weapon is destroyed first.
    void Init(const platform::Prefab& weaponTemplate, platform::GameObject* body, bool inGame, int index,
              const platform::Color& trailColor);
    void ChangeParentLink(platform::Transform* link);
    void Destroy();

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("weaponTrailObject", weaponTrailObject);
    }
  };

  platform::Ref<platform::Behaviour> controller;  // the rider's network face (none on the garage stage)
  platform::Ref<platform::GameObject> stage;
  VehicleSettingClass VehicleSetting;
  CharacterSettingClass CharacterMainSetting;
  CharacterSettingClass CharacterSecondSetting;
  WeaponSettingClass weaponMainSetting;
  platform::Ref<PlayerManager> playerManager;  // same object; none on the garage stage
  bool InGame = false;
  platform::Ref<platform::GameObject> shadowObject;
  platform::Ref<platform::Animator> anim;

  // ---------------------------------------------------------------- operations
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Init(bool ingame);
  void ActivateCharacter(bool active);
  void ActivateWeapon(bool active);
  void ActivateShadow(bool value);
  void StageActivate(bool value);
  void DestroyAll();
  void OffsetWeapon();
  void SetActiveChMain(bool value);
  void SetActiveChSecond(bool value);
  void GetinCharacterSecond(platform::GameObject* passenger);
  void GetoutCharacterSecond();
  void ResetChildTransform();
  void SetMaskObjectMBlur();

  // A remote rider's mirror (its bike is a network mirror).
  bool isMirror() const;
  // A remote rider's network face (its record and catalogue copies), or null.
  const MultiplayerPlayersController* RemoteFace() const;
  PlayerControllerSmooth* steering() const;

  template <class V>
  void Fields(V& v) {
    v("controller", controller);
    v("stage", stage);
    v("VehicleSetting", VehicleSetting);
    v("CharacterMainSetting", CharacterMainSetting);
    v("CharacterSecondSetting", CharacterSecondSetting);
    v("weaponMainSetting", weaponMainSetting);
    v("shadowObject", shadowObject);
  }

 private:
  void BuildMotor();
  void ClearMotor();
  void SelectCampaignMotor();
  platform::Prefab MotorModel() const;
  platform::GameObject* PlaceMotor(const platform::Prefab& model);
  void TakeMotorParts(platform::GameObject* instance);
  void BuildRider();
  void BuildWeapon();
  void SetRiderAnimator();
  platform::Routine AnimatorRoutine();
  bool QuickPlayCampaign() const;
  platform::RoutineHandle animatorRoutine_;
};

}  // namespace game
