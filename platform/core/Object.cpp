/*
 * Gives each object a unique id and clears its token's alive flag on destruction.
 */
#include "platform/core/Object.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<ObjectToken>()) {}

Object::~Object() {
  token_->alive = false;
}

}  // namespace platform
