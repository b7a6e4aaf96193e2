/*
 * Decides whether a server address is a bare http or https origin. The text goes through libcurl's
 * URL parser once, then its parts are read back one by one, and the first that breaks a rule ends
 * the check with its reason. The parser handle and the strings it hands out sit in owning
 * pointers, so an early return frees them too.
 */
#include "platform/net/HttpUrl.h"

#include <curl/curl.h>

#include <memory>

namespace platform {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextDeleter {
  void operator()(char* s) const { curl_free(s); }
};
using Text = std::unique_ptr<char, TextDeleter>;

// The part, or null when the address has none.
Text Part(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK) return Text();
  return Text(value);
}

}  // namespace

bool CheckServerAddress(const std::string& address, std::string& why) {
  std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
  if (!url) {
    why = "cannot read the address (out of memory)";
    return false;
  }
  // With no flags set the parser guesses no scheme, so a bare host name fails here. So does a port
  // above 65535, which leaves only 0 to check below.
  if (const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0); rc != CURLUE_OK) {
    why = std::string("not a usable URL (") + curl_url_strerror(rc) + ")";
    return false;
  }
  const Text scheme = Part(url.get(), CURLUPART_SCHEME);
  const std::string s = scheme ? scheme.get() : "";
  if (s != "http" && s != "https") {
    why = "the address must start with http:// or https://";
    return false;
  }
  const Text host = Part(url.get(), CURLUPART_HOST);
  if (!host || !*host) {
    why = "the address names no host";
    return false;
  }
  if (const Text port = Part(url.get(), CURLUPART_PORT); port && std::string(port.get()) == "0") {
    why = "the address's port must be from 1 to 65535";
    return false;
  }
  if (Part(url.get(), CURLUPART_USER) || Part(url.get(), CURLUPART_PASSWORD)) {
    why = "the address takes no user or password";
    return false;
  }
  // libcurl reports "/" for an address without a path, so "/" has to pass.
  if (const Text path = Part(url.get(), CURLUPART_PATH); path && std::string(path.get()) != "/") {
    why = "the address takes no path (the game adds /api/...)";
    return false;
  }
  if (Part(url.get(), CURLUPART_QUERY) || Part(url.get(), CURLUPART_FRAGMENT)) {
    why = "the address takes no query or fragment";
    return false;
  }
  return true;
}

}  // namespace platform
