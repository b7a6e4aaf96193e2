// Backend replies as they come off the network, read into every reply record.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "services/backend/ServerRecords.h"

// Reads one arbitrary input as five kinds of reply record in turn, each into a fresh object so
// that no parse sees another's leftovers. Only the row list is checked afterwards: an accepted one
// with over 1000 rows traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using namespace game::backend;
  ServerCallback<> plain;
  ReadReply(text, plain);
  ServerCallback<ProfileClass> profile;
  ReadReply(text, profile);
  ServerCallback<UpdateData> update;
  ReadReply(text, update);
  ServerCallback<LeaderboardRecord> record;
  ReadReply(text, record);
  ServerCallback<std::vector<LeaderboardRecord>> rows;
  if (ReadReply(text, rows) && rows.data.size() > 1000) __builtin_trap();
  return 0;
}
