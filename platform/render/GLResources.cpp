// GPU copies of meshes, textures and render textures, and the backend's programs.
#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/GLBackendImpl.h"
#include "platform/render/GLShaders.h"
#include "platform/render/RenderFrame.h"

namespace platform {
namespace {

// Keeps the GPU side of the renderer: it compiles the programs, makes the framebuffers and holds
// one GL copy for each mesh, texture and render texture, found by its id. A lookup compares the
// stored version with the object's and uploads or rebuilds when they differ, so unchanged content
// costs a map search. Entries hold weak references, and Sweep frees the GL objects whose owner is
// gone. Init has to succeed before the lookups are of use, and the GL calls here need the window's
// context to be current.
GLuint Compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
    error = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The interleaved layout MeshFor uploads. Its attribute pointers use offsetof on these fields, so
// a change here must be matched there and in the surface shader's inputs.
struct Vertex {
  float pos[3];
  float normal[3];
  float uv[2];
  float color[4];
};

}  // namespace

// Uniform locations are fixed once a program is linked, so each name is asked for once. A name the
// program doesn't use is cached as -1, which glUniform calls silently ignore.
GLint GLProgram::U(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

// Returns a linked program the caller must delete, or 0 with error set to a text that starts with
// the program's name. Shaders made before a failure are deleted on the way out.
GLuint BuildProgram(const char* vs, const char* fs, const char* name, std::string& error) {
  std::string e;
  GLuint v = Compile(GL_VERTEX_SHADER, vs, e);
  if (!v) {
    error = std::string(name) + " vertex shader: " + e;
    return 0;
  }
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, e);
  if (!f) {
    glDeleteShader(v);
    error = std::string(name) + " fragment shader: " + e;
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is just marked for deletion and goes away with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
    error = std::string(name) + " link: " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Builds the fixed programs, the vertex arrays and the white texel. On a failed build it logs the
// reason and returns false; programs built up to then keep their ids, by which Shutdown deletes
// them.
bool GLBackend::Impl::Init() {
  struct Attrib {
    GLProgram* prog;
    const char* vs;
    const char* fs;
    const char* name;
  };
  Attrib attribs[] = {
      {&skybox, glsl::kFullscreenVS, glsl::kSkyboxFS, "skybox"},
      {&copy, glsl::kFullscreenVS, glsl::kCopyFS, "copy"},
      {&threshold, glsl::kFullscreenVS, glsl::kBloomThresholdFS, "bloom threshold"},
      {&blur, glsl::kFullscreenVS, glsl::kBlurFS, "blur"},
      {&composite, glsl::kFullscreenVS, glsl::kBloomCompositeFS, "bloom composite"},
      {&motionBlur6, glsl::kFullscreenVS, nullptr, "motion blur (6 samples)"},
      {&motionBlur8, glsl::kFullscreenVS, nullptr, "motion blur (8 samples)"},
      {&motionBlur10, glsl::kFullscreenVS, nullptr, "motion blur (10 samples)"},
      {&motionBlurComposite, glsl::kFullscreenVS, glsl::kMotionBlurCompositeFS, "motion blur composite"},
      {&overlay, glsl::kOverlayVS, glsl::kOverlayFS, "overlay"},
  };
  // GLSL wants the version line first, so the sample count is defined between it and the shared
  // body. These strings must live until the build loop below is done, because the table holds bare
  // pointers into them.
  const std::string smear6 = std::string("#version 330 core\n#define SAMPLES 6\n") + glsl::kMotionBlurFS;
  const std::string smear8 = std::string("#version 330 core\n#define SAMPLES 8\n") + glsl::kMotionBlurFS;
  const std::string smear10 = std::string("#version 330 core\n#define SAMPLES 10\n") + glsl::kMotionBlurFS;
  for (auto& a : attribs) {
    if (a.prog == &motionBlur6) a.fs = smear6.c_str();
    if (a.prog == &motionBlur8) a.fs = smear8.c_str();
    if (a.prog == &motionBlur10) a.fs = smear10.c_str();
  }
  for (auto& s : attribs) {
    std::string err;
    s.prog->id = BuildProgram(s.vs, s.fs, s.name, err);
    if (!s.prog->id) {
      Log::Error("GL backend: cannot build the " + err);
      return false;
    }
  }
  // The plainest surface program now, so a driver that cannot build it stops the start.
  if (!SurfaceFor(0)) return false;
  // The core profile draws nothing without a bound vertex array, even when the shader reads no
  // attributes; DrawFullscreen binds this empty one.
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &overlayVao);
  glGenBuffers(1, &overlayVbo);
  glBindVertexArray(overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
  // Position, texture coordinate and colour: 2 + 2 + 4 floats, 32 bytes a vertex, at offsets 0, 8
  // and 16. DrawOverlay must write them in this order. The vertex array remembers the buffer by
  // name, so the buffer can grow later without setting this up again.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  glGenTextures(1, &whiteTex);
  glBindTexture(GL_TEXTURE_2D, whiteTex);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and without them the texture would count as
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glFrontFace(GL_CW);  // content winds clockwise seen from the front
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  CheckErrors("start-up");
  return true;
}

// Has to run while the context is still current. The maps and frame ids are emptied as well, so a
// later lookup can't return a deleted object.
void GLBackend::Impl::Shutdown() {
  if (offscreenFence) glDeleteSync(offscreenFence);
  offscreenFence = nullptr;
  for (auto& [id, m] : meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [id, t] : textures) glDeleteTextures(1, &t.tex);
  for (auto& [id, t] : targets) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
  }
  meshes.clear();
  textures.clear();
  targets.clear();
  if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
  if (frameColor) glDeleteTextures(1, &frameColor);
  if (frameDepth) glDeleteTextures(1, &frameDepth);
  frameFbo = frameColor = frameDepth = 0;
  for (auto& [key, p] : surfaces)
    if (p.id) glDeleteProgram(p.id);
  surfaces.clear();
  for (GLProgram* p : {&skybox, &copy, &threshold, &blur, &composite, &motionBlur6, &motionBlur8,
                       &motionBlur10, &motionBlurComposite, &overlay})
    if (p->id) glDeleteProgram(p->id);
  if (whiteTex) glDeleteTextures(1, &whiteTex);
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  if (overlayVao) glDeleteVertexArrays(1, &overlayVao);
  if (overlayVbo) glDeleteBuffers(1, &overlayVbo);
}

namespace {
// Colour texture plus a depth-stencil texture (so image effects can read depth).
bool MakeTarget(int w, int h, bool withDepth, bool linear, bool repeat, GLuint& fbo, GLuint& color,
                GLuint& depth) {
  // Makes the objects and leaves the new framebuffer bound, with its last texture bound on the
  // active unit. When false is returned the ids are still set and still belong to the caller.
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenTextures(1, &color);
  glBindTexture(GL_TEXTURE_2D, color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  depth = 0;
  if (withDepth) {
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    // Nearest, because averaging depth across an edge would give a distance at which there is no
    // surface.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
}  // namespace

// Does nothing while the size stays the same. After a failure the size is recorded too, so the
// error is logged once and creation is tried again when the size changes.
void GLBackend::Impl::EnsureFrame(int w, int h) {
  if (frameFbo && w == width && h == height) return;
  if (frameFbo) {
    glDeleteFramebuffers(1, &frameFbo);
    glDeleteTextures(1, &frameColor);
    glDeleteTextures(1, &frameDepth);
  }
  width = w;
  height = h;
  if (!MakeTarget(w, h, true, true, false, frameFbo, frameColor, frameDepth))
    Log::Error("GL backend: the frame buffer of " + std::to_string(w) + "x" + std::to_string(h) +
               " is incomplete");
  // The new textures have undefined contents, so there is no finished picture yet.
  frameDrawn = false;
}

// The scissor follows the viewport because glClear ignores the viewport: a camera that covers part
// of a target then clears its own part and no more. TargetFor restores the framebuffer recorded
// here, and MotionBlur reads its destination from it.
void GLBackend::Impl::Bind(const GLViewport& v) {
  current = v;
  glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
  glViewport(v.x, v.y, v.width, v.height);
  glScissor(v.x, v.y, v.width, v.height);
}

// Gives null for a null mesh. An invalid mesh still gives an entry, with an index count of zero.
GLMeshEntry* GLBackend::Impl::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return nullptr;
  GLMeshEntry& e = meshes[mesh->id()];
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    // The vertex array stores the index buffer binding, so this must happen while it is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    e.ref = mesh;
  }
  if (e.version != mesh->version()) {
    std::string why;
    if (!mesh->Validate(&why)) {
      WarnOnce("mesh '" + mesh->name + "' is not drawn: " + why);
      e.indexCount = 0;
      // Recording the version keeps a broken mesh from being checked again until its content
      // changes.
      e.version = mesh->version();
      return &e;
    }
    std::vector<Vertex> v(mesh->vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
      const Vector3& p = mesh->vertices[i];
      // Optional arrays may be missing or short, and each vertex falls back by itself: with 10
      // vertices and 6 colours, vertices 6 to 9 are white. Normals fall back to straight up and
      // texture coordinates to zero.
      Vector3 n = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
      Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2(0, 0);
      Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white();
      v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    GLenum usage = mesh->dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Binding the vertex array brings its index buffer back, which the second upload relies on.
    // The vertex buffer is not part of that state and is bound by hand.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->triangles.size() * sizeof(uint32_t)),
                 mesh->triangles.data(), usage);
    glBindVertexArray(0);
    e.indexCount = static_cast<GLsizei>(mesh->triangles.size());
    e.version = mesh->version();
  }
  return &e;
}

// Null gives the white texel, without binding it. Otherwise the texture is left bound on the
// active unit, so callers choose the unit first.
GLuint GLBackend::Impl::TextureFor(const std::shared_ptr<Texture2D>& tex) {
  if (!tex) return whiteTex;
  GLTextureEntry& e = textures[tex->id()];
  if (!e.tex) {
    glGenTextures(1, &e.tex);
    e.ref = tex;
    e.version = 0;
  }
  glBindTexture(GL_TEXTURE_2D, e.tex);
  bool uploaded = false;
  if (e.version != tex->version()) {
    // GL would read past the end of a short array. A 64x64 texture needs 16384 bytes; with fewer,
    // one white pixel is uploaded, and the recorded version stops another try until the texture
    // changes.
    if (tex->pixels().size() < static_cast<size_t>(tex->width()) * tex->height() * 4) {
      WarnOnce("texture '" + tex->name() + "' has fewer pixels than its size; drawn white");
      const uint8_t white[4] = {255, 255, 255, 255};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   tex->pixels().data());
    }
    e.version = tex->version();
    uploaded = true;
  }
  // Filter and wrap can change without a new version. The first upload must set them even when
  // they equal the entry's defaults, because GL's own defaults are repeat and a mipmapped filter.
  if (uploaded || e.linear != tex->filterLinear || e.repeat != tex->repeat) {
    GLint f = tex->filterLinear ? GL_LINEAR : GL_NEAREST;
    GLint w = tex->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    e.linear = tex->filterLinear;
    e.repeat = tex->repeat;
  }
  return e.tex;
}

// Null for a null texture, otherwise an entry with its framebuffer made. While the version
// matches, just the sampler settings are brought up to date; a new version rebuilds the textures
// at the new size and drops the old picture.
GLTargetEntry* GLBackend::Impl::TargetFor(const std::shared_ptr<RenderTexture>& rt) {
  if (!rt) return nullptr;
  GLTargetEntry& e = targets[rt->id()];
  if (e.fbo && e.version == rt->version()) {
    if (e.filter != rt->filterMode || e.wrap != rt->wrapMode) {
      glBindTexture(GL_TEXTURE_2D, e.color);
      GLint f = rt->filterMode == FilterMode::Bilinear ? GL_LINEAR : GL_NEAREST;
      GLint w = rt->wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
      e.filter = rt->filterMode;
      e.wrap = rt->wrapMode;
    }
    return &e;
  }
  if (e.fbo) {
    glDeleteFramebuffers(1, &e.fbo);
    glDeleteTextures(1, &e.color);
    if (e.depth) glDeleteTextures(1, &e.depth);
  }
  e.width = rt->width();
  e.height = rt->height();
  e.filter = rt->filterMode;
  e.wrap = rt->wrapMode;
  // MakeTarget binds the new framebuffer. The one in use is bound again below, so a lookup in the
  // middle of a pass doesn't redirect its drawing.
  GLuint prev = current.fbo;
  if (!MakeTarget(e.width, e.height, rt->depth() > 0, rt->filterMode == FilterMode::Bilinear,
                  rt->wrapMode == TextureWrapMode::Repeat, e.fbo, e.color, e.depth))
    WarnOnce("render texture '" + rt->name + "' is incomplete");
  // Start transparent black, like a fresh texture of the original engine.
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  // The scissor rectangle still belongs to the previous target and would limit the clear to that
  // area.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_COLOR_BUFFER_BIT | (e.depth ? kDepthClear : 0));
  glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, prev);
  e.version = rt->version();
  e.ref = rt;
  rt->Create();
  return &e;
}

// Builds a program the first time a feature set is drawn and finds it in the map afterwards. The
// returned pointer stays valid while other programs are added, since unordered_map doesn't move
// its nodes.
GLProgram* GLBackend::Impl::SurfaceFor(uint32_t key) {
  auto it = surfaces.find(key);
  if (it != surfaces.end()) return it->second.id ? &it->second : nullptr;
  auto on = [key](uint32_t bit) { return (key & bit) ? "1" : "0"; };
  std::string defines = "#version 330 core\n#define MODE " + std::to_string(SurfaceKey::Mode(key)) + "\n";
  const std::pair<const char*, uint32_t> bits[] = {{"LIT", SurfaceKey::kLit},
                                                   {"HAS_SUN", SurfaceKey::kSun},
                                                   {"POINT_LIGHTS", SurfaceKey::kPointLights},
                                                   {"FOG", SurfaceKey::kFog},
                                                   {"HAS_TEX", SurfaceKey::kTexture},
                                                   {"FLIP_V", SurfaceKey::kFlipV},
                                                   {"BEND", SurfaceKey::kBend},
                                                   {"VERTEX_COLOR", SurfaceKey::kVertexColor},
                                                   {"VERTEX_LIGHT", SurfaceKey::kVertexLight}};
  // Features that are off are defined as 0 rather than left out. Key 36 is kLit (4) plus kFog
  // (32): MODE 0, LIT 1, FOG 1 and the others 0.
  for (const auto& [name, bit] : bits) defines += std::string("#define ") + name + " " + on(bit) + "\n";
  const std::string vs = defines + glsl::kSurfaceVS, fs = defines + glsl::kSurfaceFS;
  std::string err;
  // Inserted before the build, so a failed program stays in the map with id 0. Later draws with
  // the same key then get null at once, without compiling or logging again.
  GLProgram& p = surfaces[key];
  p.id = BuildProgram(vs.c_str(), fs.c_str(), "surface", err);
  if (!p.id) {
    Log::Error("GL backend: cannot build the " + err);
    return nullptr;
  }
  return &p;
}

// Frees the GL copies whose mesh, texture or render texture no longer exists; the weak references
// don't keep them alive. Until this runs, those copies still take up GPU memory.
void GLBackend::Impl::Sweep() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.ref.expired()) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      // erase returns the next entry, so the iterator moves on in the other branch alone.
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.ref.expired()) {
      glDeleteTextures(1, &it->second.tex);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets.begin(); it != targets.end();) {
    if (it->second.ref.expired()) {
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteTextures(1, &it->second.color);
      if (it->second.depth) glDeleteTextures(1, &it->second.depth);
      it = targets.erase(it);
    } else {
      ++it;
    }
  }
}

// Compares the whole text, so messages that contain a name appear once for each name.
void GLBackend::Impl::WarnOnce(const std::string& what) {
  if (warned.insert(what).second) Log::Warning("GL backend: " + what);
}

// glGetError hands out one recorded error per call, hence the loop. The limit of 8 keeps it from
// running forever when a context that is lost or not current goes on reporting errors.
void GLBackend::Impl::CheckErrors(const char* where) {
  for (int i = 0; i < 8; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return;
    char buf[64];
    std::snprintf(buf, sizeof(buf), "0x%04x", e);
    WarnOnce(std::string("GL error ") + buf + " during " + where);
  }
}

// Draws with the program, target and textures that are already bound. No attributes are enabled,
// so the vertex shader has to work out the three corners from the vertex index.
void GLBackend::Impl::DrawFullscreen() {
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace platform
