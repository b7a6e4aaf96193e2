/*
 * Turns a text into a length-prefixed packet and back. Decoding is strict: the count must match
 * the packet exactly and the text must be well-formed UTF-8, or the caller gets a reason.
 */
#include "platform/net/UdpMessage.h"

namespace platform::net {

std::string EncodeMessage(std::string_view text) {
  std::string out;
  out.reserve(4 + text.size());
  uint32_t n = static_cast<uint32_t>(text.size());
  // Lowest byte first whatever the machine's own order: a count of 300 is written 2c 01 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
  out.append(text);
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      len = 2;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      len = 3;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Checked before the loop, so no following byte is read past the end.
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      // Each following byte adds 6 bits: e2 82 ac goes 0x2, 0x82, 0x20ac.
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10ffff ||
        (cp >= 0xd800 && cp <= 0xdfff))
      return false;
    i += len;
  }
  return true;
}

bool DecodeMessage(const uint8_t* data, size_t size, std::string& out, std::string& why) {
  if (!data || size < 4) {
    why = "packet shorter than its count";
    return false;
  }
  uint32_t n =
      uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
  // size - 4 cannot wrap after the check above, whereas n + 4 could with a huge count.
  if (n > size - 4) {
    why = "count " + std::to_string(n) + " larger than the message (" + std::to_string(size - 4) + " bytes)";
    return false;
  }
  if (n < size - 4) {
    why = "bytes after the message string";
    return false;
  }
  std::string_view text(reinterpret_cast<const char*>(data + 4), n);
  if (!IsValidUtf8(text)) {
    why = "message text is not UTF-8";
    return false;
  }
  out.assign(text);
  return true;
}

}  // namespace platform::net
