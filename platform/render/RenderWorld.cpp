/*
 * Builds the shared world on first use and returns it.
 */
#include "platform/render/RenderWorld.h"

namespace platform {

RenderWorld& RenderWorld::Get() {
  static RenderWorld w;
  return w;
}

}  // namespace platform
