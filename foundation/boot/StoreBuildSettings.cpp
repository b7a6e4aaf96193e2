/*
 * Settles which store the build belongs to and serves that store's analytics key pair. Awake
 * registers the component, falls back to a default store when the value is unknown, then copies
 * the pair from the SDK settings and checks its form. OnDestroy leaves a plain copy behind so that
 * Instance keeps answering. The tools use a separate cached object, read from the template without
 * waking it.
 */
#include "foundation/boot/StoreBuildSettings.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/sdk/SdkKeys.h"

NL_REGISTER_COMPONENT(game::StoreBuildSettings, "StoreBuildSettings");

namespace game {

namespace {
constexpr size_t kGameKeyLength = 32;
constexpr size_t kSecretKeyLength = 40;
// The getters return references, so the value for stores without keys must outlive the call.
const std::string kNoKey;
}  // namespace

const StoreBuildSettings* StoreBuildSettings::InstanceEditor() {
  if (!m_instanceEditor) {
    auto read = std::make_unique<StoreBuildSettings>();
    // A missing template returns before anything is cached, so the next call looks again.
    if (!platform::Resources::FindComponentJson(ResourceAddress, "StoreBuildSettings")) return nullptr;
    // Fields that do not read are logged and keep their defaults.
    platform::Resources::ReadFields(ResourceAddress, "StoreBuildSettings", *read);
    read->CheckKeys();
    m_instanceEditor = std::move(read);
  }
  return m_instanceEditor.get();
}

const std::string& StoreBuildSettings::GetStatwiseKey() const {
  switch (store) {
    case Store::CafeBazaar:
      return StatwiseKeyCafe;
    case Store::Myket:
      return StatwiseKeyMyket;
    default:
      return kNoKey;
  }
}

const std::string& StoreBuildSettings::GetStatwiseSecretKey() const {
  switch (store) {
    case Store::CafeBazaar:
      return StatwiseSecretKeyCafe;
    case Store::Myket:
      return StatwiseSecretKeyMyket;
    default:
      return kNoKey;
  }
}

void StoreBuildSettings::Awake() {
  instance.Reset(this);
  // Comes before the keys are copied, so an unknown store value such as 7 ends up with the pair of
  // the store it falls back to.
  if (store != Store::CafeBazaar && store != Store::Myket && store != Store::GooglePlay) {
    platform::LogLine(platform::LogLevel::Error, "StoreBuildSettings: store ", static_cast<int>(store),
                      " is not CafeBazaar, Myket or GooglePlay; CafeBazaar is used");
    store = Store::CafeBazaar;
  }
  // The build's analytics pair is its store's.
  const platform::sdk::SdkKeys& keys = platform::sdk::SdkKeys::Get();
  if (store == Store::CafeBazaar) {
    StatwiseKeyCafe = keys.analyticsGameKey;
    StatwiseSecretKeyCafe = keys.analyticsSecretKey;
  } else if (store == Store::Myket) {
    StatwiseKeyMyket = keys.analyticsGameKey;
    StatwiseSecretKeyMyket = keys.analyticsSecretKey;
  }
  CheckKeys();
}

void StoreBuildSettings::OnDestroy() {
  // When another component has registered since, the one going away must not replace the kept
  // copy.
  if (instance.get() != this) return;
  // Readers keep asking after the boot scene is gone.
  auto copy = std::make_unique<StoreBuildSettings>();
  // The copy is never woken, so its values are carried over by hand; a new setting needs a line
  // here too.
  copy->store = store;
  copy->StatwiseKeyCafe = StatwiseKeyCafe;
  copy->StatwiseSecretKeyCafe = StatwiseSecretKeyCafe;
  copy->StatwiseKeyMyket = StatwiseKeyMyket;
  copy->StatwiseSecretKeyMyket = StatwiseSecretKeyMyket;
  retained = std::move(copy);
}

bool StoreBuildSettings::ValidKey(const std::string& key, size_t length) {
  // Empty means not supplied and is allowed. With a length of 4, "0a1f" passes while "0A1F" and
  // "0a1" fail.
  if (key.empty()) return true;
  if (key.size() != length) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void StoreBuildSettings::CheckKeys() {
  struct Entry {
    const char* field;
    std::string* key;
    size_t length;
  };
  // Holds pointers to the members, so clearing a refused key changes the component itself and the
  // getters then return an empty string.
  const Entry entries[] = {{"StatwiseKeyCafe", &StatwiseKeyCafe, kGameKeyLength},
                           {"StatwiseSecretKeyCafe", &StatwiseSecretKeyCafe, kSecretKeyLength},
                           {"StatwiseKeyMyket", &StatwiseKeyMyket, kGameKeyLength},
                           {"StatwiseSecretKeyMyket", &StatwiseSecretKeyMyket, kSecretKeyLength}};
  for (const Entry& e : entries) {
    if (ValidKey(*e.key, e.length)) continue;
    // The value itself stays out of the log.
    platform::LogLine(platform::LogLevel::Error, "StoreBuildSettings: ", e.field, " is not ", e.length,
                      " lowercase hexadecimal characters; it is ignored");
    e.key->clear();
  }
}

}  // namespace game
