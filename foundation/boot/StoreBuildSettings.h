#pragma once
// Which Android app store this build targets, and the store-dependent settings: the store
// links, and the analytics keys of each store's build. The keys are never content nor
// constants in the code: the build's pair comes from the SDK key settings (the build's
// configuration or the untracked sdk-keys.json of the data directory, platform::sdk::SdkKeys)
// and belongs to the build's store; empty unless supplied.
#include <memory>
#include <span>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"

namespace game {

enum class Store { CafeBazaar = 0, Myket = 1, GooglePlay = 2 };

class StoreBuildSettings : public platform::Behaviour {
 public:
  // The template the editing tools read.
  static inline const std::string ResourceAddress = "Managers/StoreBuildSettings";

  static inline const std::string StoreAddressCafebazaar = "https://cafebazaar.ir/app/com.nitrolane.game";
  static inline const std::string StoreAddressMyket = "https://myket.ir/app/com.nitrolane.game";
  // The GooglePlay build reports no analytics keys.
  static inline const std::string StatwiseKeyGoogle;
  static inline const std::string StatwiseSecretKeyGoogle;

  Store store = Store::CafeBazaar;
  // Game key: 32 lowercase hexadecimal characters; secret key: 40. Filled when the
  // component wakes; a key of another form is refused (logged without its value).
  std::string StatwiseKeyCafe;
  std::string StatwiseSecretKeyCafe;
  std::string StatwiseKeyMyket;
  std::string StatwiseSecretKeyMyket;

  // The component registered when it woke; never made here, so one must stand in the
  // first scene before anything reads it. It stays set for the life of the app: once its
  // object is gone, a copy of its settings answers.
  static StoreBuildSettings* Instance() { return instance ? instance.get() : retained.get(); }
  // Forgets the kept copy, as at the start of the app (tests).
  static void ForgetInstance() { retained.reset(); }
  // The template's component as authored, without building it; cached. Tools only. Null
  // (logged) when the template or its component is missing.
  static const StoreBuildSettings* InstanceEditor();

  // The analytics pair of `store`; empty for GooglePlay.
  const std::string& GetStatwiseKey() const;
  const std::string& GetStatwiseSecretKey() const;

  void Awake() override;
  void OnDestroy() override;

  // Refuses a key that is not empty and not `length` lowercase hexadecimal characters.
  static bool ValidKey(const std::string& key, size_t length);

  template <class V>
  void Fields(V& v) {
    v("store", store);
  }

 private:
  void CheckKeys();

  static inline platform::Ref<StoreBuildSettings> instance;
  static inline std::unique_ptr<StoreBuildSettings> retained;
  static inline std::unique_ptr<StoreBuildSettings> m_instanceEditor;
};

}  // namespace game

template <>
struct platform::EnumNames<game::Store> {
  static std::span<const char* const> names() {
    static const char* const n[] = {"CafeBazaar", "Myket", "GooglePlay"};
    return n;
  }
};
