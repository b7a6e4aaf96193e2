#pragma once
// Internals of the GL backend, shared by its source files.
#include <epoxy/gl.h>

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GLBackend.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace platform {

class GameWindow;

// Depth buffers are depth-stencil and nothing uses the stencil: clearing it with the depth
// lets a software rasteriser fill the buffer instead of keeping every pixel's stencil.
constexpr GLbitfield kDepthClear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

struct GLMeshEntry {
  GLuint vao = 0, vbo = 0, ibo = 0;
  uint64_t version = 0;
  GLsizei indexCount = 0;
  std::weak_ptr<Mesh> ref;
};

struct GLTextureEntry {
  GLuint tex = 0;
  uint64_t version = 0;
  bool linear = true, repeat = false;
  std::weak_ptr<Texture2D> ref;
};

struct GLTargetEntry {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  uint64_t version = 0;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  std::weak_ptr<RenderTexture> ref;
};

struct GLProgram {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> uniforms;
  uint64_t cameraStamp = 0;  // the Draw call whose camera uniforms it holds
  GLint U(const char* name);
};

// The features one surface draw uses; each set gets its own program.
struct SurfaceKey {
  enum Bit : uint32_t {
    kLit = 1u << 2,
    kSun = 1u << 3,
    kPointLights = 1u << 4,
    kFog = 1u << 5,
    kTexture = 1u << 6,
    kFlipV = 1u << 7,
    kBend = 1u << 8,
    kVertexColor = 1u << 9,
    kVertexLight = 1u << 10,  // lit at the vertices (front faces, sun and ambient only)
  };
  // The low two bits: 0 surface, 1 text, 2 blob shadow, 3 sky dome.
  static uint32_t Mode(uint32_t key) { return key & 3u; }
};

struct GLViewport {
  GLuint fbo = 0;
  int x = 0, y = 0, width = 1, height = 1;
};

struct GLBackend::Impl {
  explicit Impl(GameWindow& w) : window(w) {}
  GameWindow& window;
  bool ok = false;
  bool software = false;  // a software rasteriser draws: surfaces take their cheaper forms

  // The frame everything ends up in.
  GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
  int width = 0, height = 0;
  bool frameDrawn = false;

  // The current camera: where it draws (scene target or final) and its final target.
  GLViewport cameraTarget, finalTarget, current;
  bool cameraDepthCleared = false;  // nothing drawn into the camera's depth since its clear

  std::unordered_map<uint32_t, GLMeshEntry> meshes;
  std::unordered_map<uint32_t, GLTextureEntry> textures;
  std::unordered_map<uint32_t, GLTargetEntry> targets;
  GLuint whiteTex = 0;
  GLuint emptyVao = 0;
  GLuint overlayVao = 0, overlayVbo = 0;
  size_t overlayVboBytes = 0;

  std::unordered_map<uint32_t, GLProgram> surfaces;  // by SurfaceKey; nodes never move
  uint64_t drawStamp = 0;
  GLProgram skybox, copy, threshold, blur, composite, overlay;
  // The motion blur's smear for 6, 8 and 10 samples, and its composite.
  GLProgram motionBlur6, motionBlur8, motionBlur10, motionBlurComposite;
  std::set<std::string> warned;
  int frameNumber = 0;
  RenderStats frameStats;
  GLsync offscreenFence = nullptr;  // the last offscreen frame handed to the driver

  bool Init();
  void Shutdown();
  void EnsureFrame(int w, int h);
  void Bind(const GLViewport& v);
  GLMeshEntry* MeshFor(const std::shared_ptr<Mesh>& mesh);
  GLuint TextureFor(const std::shared_ptr<Texture2D>& tex);
  GLTargetEntry* TargetFor(const std::shared_ptr<RenderTexture>& rt);
  void Sweep();
  void WarnOnce(const std::string& what);
  void CheckErrors(const char* where);
  void DrawSkybox(const struct CameraFrame& f);
  void DrawFullscreen();
  // Null when the program cannot be built (said once).
  GLProgram* SurfaceFor(uint32_t key);
};

GLuint BuildProgram(const char* vs, const char* fs, const char* name, std::string& error);

}  // namespace platform
