#pragma once
// The one-string form of a UDP message: a 32-bit little-endian count of UTF-8 bytes, then
// the bytes (an empty text is a count of 0). One packet carries exactly one string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::net {

std::string EncodeMessage(std::string_view text);

// Reads the one string of a packet. False, with `why` set, when the packet is shorter than
// its count, has bytes after the string or the text is not UTF-8; `out` is then untouched.
bool DecodeMessage(const uint8_t* data, size_t size, std::string& out, std::string& why);

bool IsValidUtf8(std::string_view text);

}  // namespace platform::net
