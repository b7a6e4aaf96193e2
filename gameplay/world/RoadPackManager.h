#pragma once
// The road sequencer of one location: its piece sets sorted into difficulty tiers, its
// check-point, finish and menu pieces and its sky. It only chooses which piece template
// comes next; the game manager's Spawn places it after the last live piece. Every draw
// comes from MuRandom so that the riders of an online race choose the same route.
//
// A location template ("Roads/<Location>/<Location>") carries one; the location selector
// instantiates it for each run, and waking makes it the live sequencer (`instance`).
//
// Counters for the headless summary (statics, since the manager woke the process):
// `piecesSpawned` / `piecesRemoved` count road pieces created and destroyed (every
// RoadPackController, menu piece included), `carsSpawned` / `carsDestroyed` count moving
// traffic vehicles created and destroyed. Live pieces = spawned - removed. `overtakes`
// counts the overtakes the run manager counted from the bike's overtake sensor.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class Material;
}

namespace game {

class RoadPackManager : public platform::Behaviour {
 public:
  using Piece = platform::Prefab;  // a road piece template (RoadPackController on its root)

  // One set: a start piece, middle pieces, an end piece.
  struct RoadPackClass {
    std::string name;
    std::vector<Piece> start, middle, end;
    int countOfMiddleRoad = 5;

    // A random element of the array (one MuRandom draw), or none when it is empty.
    Piece Start() const;
    Piece Middle() const;
    Piece End() const;
    // Editor-facing: the array of a type (0 start, 1 middle, 2 end; other values: start)
    // and its names ("<slot>_Null" for an empty slot, "Random" last).
    const std::vector<Piece>& GetRoadPacksByType(int type) const;
    std::vector<std::string> GetNamesOfRoadPacksByType(int type) const;

    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("start", start);
      v("middle", middle);
      v("end", end);
      v("countOfMiddleRoad", countOfMiddleRoad);
    }
  };

  // One difficulty tier.
  struct RoadPackGroups {
    std::string name;
    std::vector<RoadPackClass> roadPacks;
    template <class V>
    void Fields(V& v) {
      v("name", name);
      v("roadPacks", roadPacks);
    }
  };

  // An entry of the scripted route: a set (index over all sets of all tiers, flattened in
  // tier order), a type (0 start, 1 middle, 2 end; any other value: start) and an item
  // (its index, or the array's length for a random element).
  struct RoadPackSelector {
    int roadPackIndex = 0;
    int typeIndex = 0;
    int itemIndex = 0;
    // Resolved against the live sequencer; none when there is none or an index is out of
    // range (negative ones included).
    Piece Get() const;
    template <class V>
    void Fields(V& v) {
      v("roadPackIndex", roadPackIndex);
      v("typeIndex", typeIndex);
      v("itemIndex", itemIndex);
    }
  };

  // Editor data; no run-time use.
  struct RoadPackRepository {
    int Difficaulty = 0;
    std::vector<RoadPackSelector> RoadSenarios;
    template <class V>
    void Fields(V& v) {
      v("Difficaulty", Difficaulty);
      v("RoadSenarios", RoadSenarios);
    }
  };

  // ---------------------------------------------------------------- statics
  static inline platform::Ref<RoadPackManager> instance;        // the live sequencer
  static inline platform::Ref<RoadPackManager> instanceEditor;  // editor tooling only
  static RoadPackManager* Instance() { return instance.get(); }

  static inline int64_t piecesSpawned = 0;
  static inline int64_t piecesRemoved = 0;
  static inline int64_t carsSpawned = 0;
  static inline int64_t carsDestroyed = 0;
  static inline int64_t overtakes = 0;
  static void ResetCounters();

  // ---------------------------------------------------------------- fields
  platform::json backgropundSky;  // the sky material (resource path or inline material)
  int bentWorldInit = 0;          // base road bend, percent
  int senarioCounter = 0;
  int middleCounter = 0;
  bool endGame = false;
  bool checkPoint = false;
  // One list per usable tier, pointing into roadPackGroups (built when it wakes).
  std::vector<std::vector<RoadPackClass*>> AllList;
  std::vector<RoadPackGroups> roadPackGroups;
  RoadPackClass checkPointPacks;
  std::vector<Piece> endPacks;
  Piece menuPacks;
  RoadPackClass* checkPointControll = nullptr;
  std::vector<RoadPackClass*>* ListSelectedRoads = nullptr;
  RoadPackClass* currentRoadPack = nullptr;
  int lastRoadindex = 0;
  Piece lastMiddlePack;
  Piece newRoad;
  int minMiddleCount = 0;
  float middleChance = 1.f;
  float currentMiddleChance = 1.f;
  bool roadSenarioUse = false;
  bool roadSenarioLoop = false;
  std::vector<RoadPackSelector> RoadSenario;
  std::vector<Piece> RoadMultiplayerSenario;
  std::vector<platform::json> roadPackRepository;  // editor references; unused at run time
  float currentDifficaulty = 0.f;

  // Faults found by the content check when the sequencer woke (also logged).
  std::vector<std::string> contentErrors;

  // ---------------------------------------------------------------- operations
  void Awake() override;
  void OnDestroy() override;

  // Chooses the next piece (see the .cpp), records it in newRoad and, with `spawn`, hands
  // each chosen template to the game manager's Spawn. Returns the last one chosen.
  Piece GetRoadPack(bool StartPack, bool spawn);
  // Clears endGame and checkPoint and lays the run's first piece.
  void RoadFirstInit();
  // Computes the online route from the shared seed and lays its first piece.
  void SetRandomSenario();
  // Lays one further route piece every 1.2 s of real time while the online race runs.
  platform::Routine IeMultiplayerGenerateRoadPack();
  // Forgets the open set; senarioCounter and currentDifficaulty back to 0.
  void GameOver();
  // "MenuRoadPack_Root" under `root` with menuPacks built in it; returns it.
  platform::GameObject* RoadMainMenuInit(platform::Transform* root);

  // Rebuilds AllList from roadPackGroups (Awake does; call again after editing the tiers
  // in code). Empty tiers and sets without a start are left out (the content check
  // reports them).
  void BuildLists();
  // The sky material (resolved from backgropundSky), or null.
  std::shared_ptr<platform::Material> SkyMaterial();

  // Editor-facing.
  std::vector<RoadPackClass*> roadPacksEditor();
  std::vector<std::string> RoadPacksName();
  static std::vector<std::string> RoadPackTypesName() { return {"Start", "Middle", "End"}; }
  void RefreshEditor() { instanceEditor.Reset(this); }

  template <class V>
  void Fields(V& v) {
    v("backgropundSky", backgropundSky);
    v("bentWorldInit", bentWorldInit);
    v("roadPackGroups", roadPackGroups);
    v("checkPointPacks", checkPointPacks);
    v("endPacks", endPacks);
    v("menuPacks", menuPacks);
    v("middleChance", middleChance);
    v("currentMiddleChance", currentMiddleChance);
    v("roadSenarioUse", roadSenarioUse);
    v("roadSenarioLoop", roadSenarioLoop);
    v("RoadSenario", RoadSenario);
    v("roadPackRepository", roadPackRepository);
  }

 private:
  // Chosen piece: newRoad, and laid when `spawn`. A missing piece lays nothing.
  void Choose(const Piece& piece, bool spawn);
  // The steps of GetRoadPack, one rule each.
  Piece NextOnlinePiece();
  void NextScriptedPiece(bool spawn);
  void NextCheckPointPiece(bool spawn);
  void NextPieceOfOpenSet(bool spawn);
  void OpenNewSet(bool StartPack, bool spawn);
  bool BossMatch() const;
  std::shared_ptr<platform::Material> sky_;
  bool skyResolved_ = false;
};

}  // namespace game
