#pragma once
// The one way text from outside (resource files, input scripts, stored documents) becomes
// JSON. Besides malformed text it refuses nesting deeper than kMaxJsonDepth: a parsed value
// is copied and compared recursively, so a file nested a few hundred thousand levels deep
// would otherwise overflow the stack long after parsing succeeded.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kMaxJsonDepth = 256;

// Parses `text` into `out`. On failure `out` is left discarded and `why` says what is
// wrong (for the caller's one error line, which names the file).
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& why, bool allowComments = false);
bool ParseJsonText(std::string_view text, nlohmann::ordered_json& out, std::string& why,
                   bool allowComments = false);

// The deepest nesting of arrays and objects in `text`, counting brackets outside strings
// (and outside comments when they are allowed). Stops counting past `limit`.
int JsonNestingDepth(std::string_view text, bool allowComments, int limit = kMaxJsonDepth);

}  // namespace platform
