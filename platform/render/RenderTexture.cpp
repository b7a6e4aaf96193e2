/*
 * Describes render targets and recycles temporary ones; no GPU work happens here, only flags and a
 * version number that changes on Resize and Release. GetTemporary moves a matching texture from
 * the pool's free list to its taken list or makes a new one, ReleaseTemporary moves it back, and
 * CollectTemporaries drops those left idle. The pool has no lock.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
std::atomic<uint32_t> g_nextRtId{1};

// Forces a usable size and depth: 0 x 20000 with 32 depth bits becomes 1 x 16384 with 24.
RenderTextureDescriptor Sane(RenderTextureDescriptor d) {
  d.width = std::clamp(d.width, 1, 16384);
  d.height = std::clamp(d.height, 1, 16384);
  if (d.depthBufferBits != 0 && d.depthBufferBits != 16 && d.depthBufferBits != 24) d.depthBufferBits = 24;
  return d;
}

struct Pool {
  struct Entry {
    std::shared_ptr<RenderTexture> rt;
    int lastUsed = 0;
  };
  std::vector<Entry> free;
  // Weak, so a temporary that is dropped without being released is freed, and its expired entry is
  // swept out later.
  std::vector<std::weak_ptr<RenderTexture>> taken;
};
Pool& ThePool() {
  static Pool p;
  return p;
}
constexpr int kPoolKeepFrames = 15;
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBufferBits, RenderTextureFormat format)
    : RenderTexture(RenderTextureDescriptor{width, height, depthBufferBits, format}) {}

RenderTexture::RenderTexture(const RenderTextureDescriptor& d) : desc_(Sane(d)), id_(g_nextRtId++) {}

bool RenderTexture::Create() {
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  created_ = false;
  ++version_;
}

void RenderTexture::Resize(int width, int height) {
  RenderTextureDescriptor d = desc_;
  d.width = width;
  d.height = height;
  d = Sane(d);
  // Compared after clamping, so a request that changes nothing keeps the version.
  if (d == desc_) return;
  desc_ = d;
  ++version_;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBufferBits,
                                                           RenderTextureFormat format) {
  return GetTemporary(RenderTextureDescriptor{width, height, depthBufferBits, format});
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(const RenderTextureDescriptor& want) {
  RenderTextureDescriptor d = Sane(want);
  Pool& p = ThePool();
  std::erase_if(p.taken, [](auto& w) { return w.expired(); });
  for (size_t i = 0; i < p.free.size(); ++i) {
    // Needs an exact match. The reused texture keeps its old name, filter and wrap modes, so
    // callers set what they rely on.
    if (p.free[i].rt->descriptor() == d) {
      auto rt = std::move(p.free[i].rt);
      p.free.erase(p.free.begin() + static_cast<long>(i));
      p.taken.push_back(rt);
      return rt;
    }
  }
  auto rt = std::make_shared<RenderTexture>(d);
  rt->name = "TempBuffer";
  rt->Create();
  p.taken.push_back(rt);
  return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
  if (!rt) return;
  Pool& p = ThePool();
  auto it = std::find_if(p.taken.begin(), p.taken.end(), [&](auto& w) { return w.lock() == rt; });
  if (it == p.taken.end()) {
    // Releasing twice, or something that never came from the pool, would hand one texture
    // to two users later.
    Log::Warning("RenderTexture::ReleaseTemporary: texture '" + rt->name + "' is not a taken temporary");
    return;
  }
  p.taken.erase(it);
  p.free.push_back({rt, Time::frameCount()});
}

void RenderTexture::CollectTemporaries(int frame) {
  Pool& p = ThePool();
  // A texture released in frame 100 survives through 115 and goes in 116. The second test drops
  // entries stamped later than `frame`, as after a counter restart.
  std::erase_if(p.free, [&](auto& e) { return frame - e.lastUsed > kPoolKeepFrames || frame < e.lastUsed; });
}

size_t RenderTexture::pooledCount() {
  return ThePool().free.size();
}

size_t RenderTexture::liveTemporaryCount() {
  Pool& p = ThePool();
  std::erase_if(p.taken, [](auto& w) { return w.expired(); });
  return p.taken.size();
}

}  // namespace platform
