#pragma once
// Images that cameras and image effects draw into, held on the GPU by the backend (the null
// backend keeps only the description). Temporary ones come from a pool that is reused frame
// to frame: take with GetTemporary, give back with ReleaseTemporary.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class RenderTextureFormat { ARGB32, Depth };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

struct RenderTextureDescriptor {
  int width = 256;
  int height = 256;
  int depthBufferBits = 0;  // 0, 16 or 24
  RenderTextureFormat colorFormat = RenderTextureFormat::ARGB32;
  bool operator==(const RenderTextureDescriptor&) const = default;
};

class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBufferBits = 24,
                RenderTextureFormat format = RenderTextureFormat::ARGB32);
  explicit RenderTexture(const RenderTextureDescriptor& d);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  int width() const { return desc_.width; }
  int height() const { return desc_.height; }
  int depth() const { return desc_.depthBufferBits; }
  RenderTextureFormat format() const { return desc_.colorFormat; }
  const RenderTextureDescriptor& descriptor() const { return desc_; }
  uint32_t id() const { return id_; }
  // The backend creates the GPU side on first use; Create only marks it wanted now.
  bool Create();
  void Release();
  bool IsCreated() const { return created_; }
  // Bumps when the size or format changes, so the backend remakes it.
  uint64_t version() const { return version_; }
  void Resize(int width, int height);

  // Pool of temporaries. Sizes below 1 are raised to 1.
  static std::shared_ptr<RenderTexture> GetTemporary(
      int width, int height, int depthBufferBits = 0,
      RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static std::shared_ptr<RenderTexture> GetTemporary(const RenderTextureDescriptor& d);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
  // Drops pooled textures nobody took for a few frames (the render system calls it).
  static void CollectTemporaries(int frame);
  static size_t pooledCount();         // free temporaries in the pool
  static size_t liveTemporaryCount();  // taken and not yet released

 private:
  RenderTextureDescriptor desc_;
  uint32_t id_;
  uint64_t version_ = 1;
  bool created_ = false;
};

}  // namespace platform
