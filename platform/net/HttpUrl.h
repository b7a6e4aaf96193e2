#pragma once
// The address of a server the game talks to over HTTP, read the way the HTTP client will
// read it (libcurl's URL parser), so an address it could never reach is refused up front.
#include <string>

namespace platform {

// True for "http://host[:port]" or "https://host[:port]" (a trailing '/' allowed): a port
// from 1 to 65535, and no user, path, query or fragment. Otherwise false, with the reason.
bool CheckServerAddress(const std::string& address, std::string& why);

}  // namespace platform
