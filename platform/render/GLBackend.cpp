/*
 * Renders cameras with OpenGL into an off-screen frame buffer, then copies that frame to the
 * window or leaves it to be read back. Calls are expected in the order BeginFrame, then for each
 * camera BeginCamera, SetTarget, Clear and Draw as needed, and EndCamera, and finally EndFrame.
 * The shared state lives in the Impl: the current binding, the camera's working and final targets,
 * the frame's counters, and a flag saying whether the camera's depth is still as cleared. Draw
 * reads that flag to decide whether sky domes may be postponed. If start-up failed, the drawing
 * calls return early while the frame and camera counters still advance.
 */
#include "platform/render/GLBackend.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/GLBackendImpl.h"
#include "platform/render/Window.h"

namespace platform {

// The context has to be current before Init, which issues GL calls on it. A failed Init does not
// throw: it leaves ok false, which the other methods test before touching GL.
GLBackend::GLBackend(GameWindow& window) : impl_(std::make_unique<Impl>(window)) {
  window.MakeCurrent();
  impl_->ok = impl_->Init();
  impl_->software = softwareRasterizer();
  if (!impl_->ok) Log::Error("GL backend: could not start; nothing will be drawn");
}

// Shutdown runs with this window's context current, so the GL objects are released in the context
// that owns them, and before impl_ itself is destroyed.
GLBackend::~GLBackend() {
  impl_->window.MakeCurrent();
  impl_->Shutdown();
}

bool GLBackend::ok() const {
  return impl_->ok;
}

// Looks for known CPU renderer names in the driver's renderer string. The match is a
// case-sensitive substring, so a string such as "llvmpipe (LLVM ...)" counts.
bool GLBackend::softwareRasterizer() const {
  const std::string& r = impl_->window.glRenderer();
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader", "Software Rasterizer"})
    if (r.find(name) != std::string::npos) return true;
  return false;
}

void GLBackend::BeginFrame(int width, int height) {
  Impl& g = *impl_;
  g.frameStats = RenderStats{};
  // The counters restart each frame except the running total: if stats_ holds 41 frames, EndFrame
  // publishes 42.
  g.frameStats.frames = stats_.frames;
  if (!g.ok) return;
  g.window.MakeCurrent();
  // A minimised window may report 0 x 0; the frame is kept at least 1 x 1 so that its attachments
  // have a valid size.
  g.EnsureFrame(std::max(1, width), std::max(1, height));
  g.Bind({g.frameFbo, 0, 0, g.width, g.height});
  // glClear obeys the scissor rectangle and the write masks, so all of them are opened first;
  // otherwise state left by the previous frame could keep parts of the old image.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | kDepthClear);
  glEnable(GL_SCISSOR_TEST);
}

// Fills the bound target by a full-screen draw that neither tests nor writes depth, so geometry
// drawn later covers it. The inverse of projection * view lets the shader turn a screen position
// back into a world direction. Depth writes are switched on again at the end; Draw enables the
// depth test for itself.
void GLBackend::Impl::DrawSkybox(const CameraFrame& f) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(skybox.id);
  Matrix4x4 inv = glm::inverse(f.projection * f.view);
  glUniformMatrix4fv(skybox.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
  const Material& m = *f.skybox;
  auto col = [&](const char* prop, GLint loc) {
    Color c = m.GetColor(prop);
    glUniform4f(loc, c.r, c.g, c.b, c.a);
  };
  col("_SkyColor", skybox.U("uSky"));
  col("_HorizonColor", skybox.U("uHorizon"));
  col("_GroundColor", skybox.U("uGround"));
  DrawFullscreen();
  glDepthMask(GL_TRUE);
}

void GLBackend::BeginCamera(const CameraFrame& f, const std::shared_ptr<RenderTexture>& sceneTarget) {
  Impl& g = *impl_;
  ++g.frameStats.cameras;
  if (!g.ok) return;
  // finalTarget is where the camera's picture belongs, viewport included. cameraTarget is where
  // its draws go: the same place, or the whole of sceneTarget, starting at 0,0, when one is given.
  if (f.target) {
    GLTargetEntry* t = g.TargetFor(f.target);
    g.finalTarget = {t->fbo, f.viewportX, f.viewportY, f.viewportWidth, f.viewportHeight};
  } else {
    g.finalTarget = {g.frameFbo, f.viewportX, f.viewportY, f.viewportWidth, f.viewportHeight};
  }
  if (sceneTarget) {
    GLTargetEntry* t = g.TargetFor(sceneTarget);
    g.cameraTarget = {t->fbo, 0, 0, t->width, t->height};
    if (f.clearFlags == CameraClearFlags::Depth || f.clearFlags == CameraClearFlags::Nothing) {
      // Image effects see what earlier cameras drew underneath.
      glDisable(GL_SCISSOR_TEST);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, g.finalTarget.fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t->fbo);
      // Only colour is copied, from the camera's viewport rectangle to the full scene target. The
      // scissor test is off meanwhile because it would also clip a blit. The separate read and
      // draw bindings are replaced by the Bind that follows.
      glBlitFramebuffer(g.finalTarget.x, g.finalTarget.y, g.finalTarget.x + g.finalTarget.width,
                        g.finalTarget.y + g.finalTarget.height, 0, 0, t->width, t->height,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glEnable(GL_SCISSOR_TEST);
    }
  } else {
    g.cameraTarget = g.finalTarget;
  }
  g.Bind(g.cameraTarget);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // With Nothing, depth from earlier drawing may remain, so Draw must not assume that uncovered
  // pixels lie at the far plane.
  g.cameraDepthCleared = f.clearFlags != CameraClearFlags::Nothing;
  switch (f.clearFlags) {
    case CameraClearFlags::Skybox: {
      // Without a skybox material the sky colour is the whole background; with one, the clear
      // colour is painted over by DrawSkybox.
      Color c = f.skybox ? f.backgroundColor : f.skyColor;
      glClearColor(c.r, c.g, c.b, 1);
      glClearDepth(1);
      glClear(GL_COLOR_BUFFER_BIT | kDepthClear);
      if (f.skybox) {
        if (f.skybox->shader().skybox) {
          g.DrawSkybox(f);
        } else {
          g.WarnOnce("skybox material '" + f.skybox->name + "' does not use a skybox shader");
        }
      }
      break;
    }
    case CameraClearFlags::SolidColor: {
      // Unlike the skybox case, the background's own alpha is written, so a render texture can be
      // cleared to transparent.
      const Color& c = f.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClearDepth(1);
      glClear(GL_COLOR_BUFFER_BIT | kDepthClear);
      break;
    }
    // Colour stays and depth restarts, so this camera draws on top of what earlier cameras left.
    case CameraClearFlags::Depth:
      glClearDepth(1);
      glClear(kDepthClear);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
}

void GLBackend::SetTarget(const CameraFrame&, const std::shared_ptr<RenderTexture>& rt) {
  Impl& g = *impl_;
  if (!g.ok) return;
  // A null target means back to the camera's own target, including its viewport rectangle; any
  // other target is bound at its full size.
  if (!rt) {
    g.Bind(g.cameraTarget);
    return;
  }
  GLTargetEntry* t = g.TargetFor(rt);
  g.Bind({t->fbo, 0, 0, t->width, t->height});
}

void GLBackend::Clear(bool depth, bool color, const Color& c, float depthValue) {
  Impl& g = *impl_;
  if (!g.ok || (!depth && !color)) return;
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(c.r, c.g, c.b, c.a);
  glClearDepth(depthValue);
  glClear((depth ? kDepthClear : 0) | (color ? GL_COLOR_BUFFER_BIT : 0));
  // Clearing depth on the camera's framebuffer lets the next Draw postpone sky domes again. A
  // clear on some other target says nothing about the camera's depth and leaves the flag alone.
  if (depth && g.current.fbo == g.cameraTarget.fbo) g.cameraDepthCleared = true;
}

namespace {

// Colour and alpha are blended separately so that an opaque target stays opaque. With source alpha
// 0.25 over destination alpha 1, Alpha gives colour 0.25 * src + 0.75 * dst and alpha 0.25 + 1 *
// 0.75 = 1. Additive and Multiply keep the destination alpha unchanged.
void SetBlend(BlendMode b) {
  switch (b) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Multiply:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      break;
  }
}

}  // namespace

namespace {

// Uniforms every surface program takes from the camera.
void CameraUniforms(GLProgram& p, const CameraFrame& f, int pointCount) {
  // glUniform calls write to the program in use, so p must already be bound by glUseProgram.
  glUniformMatrix4fv(p.U("uView"), 1, GL_FALSE, glm::value_ptr(f.view));
  glUniformMatrix4fv(p.U("uProj"), 1, GL_FALSE, glm::value_ptr(f.projection));
  glUniform3f(p.U("uCamPos"), f.position.x, f.position.y, f.position.z);
  glUniform3f(p.U("uBendPivot"), f.bend.pivot.x, f.bend.pivot.y, f.bend.pivot.z);
  glUniform2f(p.U("uBendAmount"), f.bend.vertical, f.bend.horizontal);
  glUniform2f(p.U("uBendBias"), f.bend.bias.x, f.bend.bias.y);
  glUniform1f(p.U("uBendK"), BendParams::kCurvature);
  glUniform3f(p.U("uSunDir"), f.sunDirection.x, f.sunDirection.y, f.sunDirection.z);
  glUniform3f(p.U("uSunColor"), f.sunColor.r, f.sunColor.g, f.sunColor.b);
  glUniform3f(p.U("uAmbient"), f.ambient.r, f.ambient.g, f.ambient.b);
  glUniform1i(p.U("uPointCount"), pointCount);
  // pointCount must not exceed f.pointLights.size(), as the list is indexed directly. Array
  // elements are looked up by full name, for example "uPointPos[0]".
  for (int i = 0; i < pointCount; ++i) {
    const PointLightData& l = f.pointLights[static_cast<size_t>(i)];
    std::string idx = "[" + std::to_string(i) + "]";
    glUniform3f(p.U(("uPointPos" + idx).c_str()), l.position.x, l.position.y, l.position.z);
    glUniform3f(p.U(("uPointColor" + idx).c_str()), l.color.r, l.color.g, l.color.b);
    glUniform1f(p.U(("uPointRange" + idx).c_str()), l.range);
  }
  glUniform3f(p.U("uFogColor"), f.fogColor.r, f.fogColor.g, f.fogColor.b);
  glUniform2f(p.U("uFogRange"), f.fogStart, f.fogEnd);
  glUniform1i(p.U("uMainTex"), 0);
}

// A draw that leaves every pixel it covers opaque and nearer than the far plane in the
// depth buffer: drawn after it, a sky at the far plane only shades what stays uncovered.
bool CoversSky(const ShaderInfo& sh) {
  // Depth writes matter as much as opacity: without them the postponed sky would pass the depth
  // test and paint over the surface.
  return sh.blend == BlendMode::Opaque && sh.zwrite && !sh.skyDome && !sh.skybox && !sh.imageEffect;
}

}  // namespace

void GLBackend::Draw(const CameraFrame& f, const DrawItem* items, size_t count) {
  Impl& g = *impl_;
  if (!g.ok || count == 0) return;
  // A new stamp for each call marks every program's camera uniforms as out of date; each program
  // used then gets them once, even if the loop switches back to it later.
  const uint64_t stamp = ++g.drawStamp;
  // Lights past the maximum are ignored in list order, so the caller's ordering decides which ones
  // count.
  const int np = static_cast<int>(std::min<size_t>(f.pointLights.size(), Light::kMaxPointLights));
  glEnable(GL_DEPTH_TEST);
  // LEQUAL rather than LESS is what lets a sky pinned to depth 1 pass on pixels still holding the
  // cleared value 1.
  glDepthFunc(GL_LEQUAL);
  glActiveTexture(GL_TEXTURE0);

  static const int kShadowTex = Shader::PropertyToID("_ShadowTex");
  static const int kHorizon = Shader::PropertyToID("_HorizonColor");
  static const int kScroll = Shader::PropertyToID(WorldBendController::kSkyScrollProperty);
  static const int kEmission = Shader::PropertyToID("_EmissionColor");

  // A sky dome comes first in the list and writes no depth, so everything drawn later
  // covers it. Drawn instead after the opaque run that follows it, pinned to the far plane,
  // it fills the same pixels (those left at the cleared depth) without shading the rest.
  // That holds while the camera's depth buffer is as it was cleared.
  const bool onCameraTarget = g.current.fbo == g.cameraTarget.fbo;
  bool depthAsCleared = onCameraTarget && g.cameraDepthCleared;
  // The flag is used up here: a second Draw on the same target, with no depth clear between, draws
  // its sky domes where they stand in the list.
  if (onCameraTarget) g.cameraDepthCleared = false;
  struct Step {
    size_t item;
    bool farPlane;  // a sky moved behind what covers it
  };
  std::vector<Step> order;
  order.reserve(count);
  std::vector<Step> skies;
  for (size_t i = 0; i < count; ++i) {
    const DrawItem& it = items[i];
    if (!it.material || !it.mesh) continue;
    const ShaderInfo& sh = it.material->shader();
    // Only domes ahead of the first other drawable item are held back. For the list sky, opaque A,
    // opaque B, transparent C the order becomes A, B, sky, C: the sky must precede C, which blends
    // with what is behind it.
    if (sh.skyDome && depthAsCleared) {
      skies.push_back({i, true});
      continue;
    }
    depthAsCleared = false;
    if (!skies.empty() && !CoversSky(sh)) {
      order.insert(order.end(), skies.begin(), skies.end());
      skies.clear();
    }
    order.push_back({i, false});
  }
  // Domes still waiting when the list ends, because only covering items or nothing followed, are
  // drawn last.
  order.insert(order.end(), skies.begin(), skies.end());

  GLProgram* bound = nullptr;
  for (const Step& step : order) {
    const DrawItem& it = items[step.item];
    if (!it.material || !it.mesh) continue;
    const Material& m = *it.material;
    const ShaderInfo& sh = m.shader();
    if (sh.skybox || sh.imageEffect) {
      g.WarnOnce("material '" + m.name + "' with shader " + sh.name + " cannot draw a mesh");
      continue;
    }
    GLMeshEntry* mesh = g.MeshFor(it.mesh);
    if (!mesh || mesh->indexCount == 0) continue;

    int texProp = sh.projector ? kShadowTex : Material::kMainTex();
    MaterialTexture slot = m.GetTextureSlot(texProp);
    std::shared_ptr<Texture2D> tex = slot.texture;
    std::shared_ptr<RenderTexture> rtex = slot.renderTexture;
    // An item's own texture replaces the material's, render texture included, but the slot's scale
    // and offset still apply. Projectors keep their shadow texture.
    if (it.mainTexture && !sh.projector) {
      tex = it.mainTexture;
      rtex.reset();
    }
    // The global texture of the same property is a fallback for when neither item nor material
    // supplies one. If that is missing too, the program is chosen without texturing.
    if (!tex && !rtex) {
      tex = Shader::GetGlobalTexture(texProp);
      rtex = Shader::GetGlobalRenderTexture(texProp);
    }
    const bool hasTex = tex || rtex;

    // The key picks a shader variant: a base kind from 0 to 3, with feature flags added. A plain
    // lit surface with a sun and an ordinary texture gets kLit, kSun, kTexture and kFlipV. Render
    // textures go without kFlipV, since GL already stores their rows bottom first.
    uint32_t key = sh.textMask ? 1u : sh.projector ? 2u : sh.skyDome ? 3u : 0u;
    if (sh.lit) {
      key |= SurfaceKey::kLit;
      if (f.hasSun) key |= SurfaceKey::kSun;
      if (np > 0) key |= SurfaceKey::kPointLights;
      // On a software rasteriser a lit surface seen only from the front and by no point
      // light is lit per vertex.
      if (g.software && sh.cullBack && np == 0) key |= SurfaceKey::kVertexLight;
    }
    if (f.fog && sh.fog) key |= SurfaceKey::kFog;
    if (hasTex) key |= SurfaceKey::kTexture | (rtex ? 0u : SurfaceKey::kFlipV);
    if (f.bend.enabled && sh.bend) key |= SurfaceKey::kBend;
    if (sh.vertexColor) key |= SurfaceKey::kVertexColor;
    GLProgram* p = g.SurfaceFor(key);
    if (!p) continue;
    if (p != bound) {
      glUseProgram(p->id);
      bound = p;
    }
    if (p->cameraStamp != stamp) {
      CameraUniforms(*p, f, np);
      p->cameraStamp = stamp;
    }

    SetBlend(sh.blend);
    glDepthMask(sh.zwrite ? GL_TRUE : GL_FALSE);
    if (sh.cullBack) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
    // Both ends of the depth range at 1 put every sky fragment on the far plane whatever its
    // geometry. The range is restored right after the draw, or later items would land there too.
    if (step.farPlane) glDepthRange(1.0, 1.0);
    glUniformMatrix4fv(p->U("uModel"), 1, GL_FALSE, glm::value_ptr(it.model));
    if (sh.lit) {
      // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched by
      // 2 along x scales the normal's x by 0.5.
      glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
      glUniformMatrix3fv(p->U("uNormalMat"), 1, GL_FALSE, glm::value_ptr(nm));
      Vector4 e(0, 0, 0, 0);
      m.ResolveVector(kEmission, e);
      glUniform3f(p->U("uEmission"), e.x, e.y, e.z);
    }
    Color c = m.color();
    glUniform4f(p->U("uColor"), c.r, c.g, c.b, c.a);
    if (sh.skyDome) {
      Color h = m.GetColor(kHorizon);
      glUniform4f(p->U("uHorizon"), h.r, h.g, h.b, h.a);
      Vector4 s = m.GetVector(kScroll);
      glUniform2f(p->U("uScroll"), s.x, s.y);
    }
    if (rtex) {
      glBindTexture(GL_TEXTURE_2D, g.TargetFor(rtex)->color);
    } else if (hasTex) {
      glBindTexture(GL_TEXTURE_2D, g.TextureFor(tex));
    }
    glUniform4f(p->U("uMainST"), slot.scale.x, slot.scale.y, slot.offset.x, slot.offset.y);
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    if (step.farPlane) glDepthRange(0.0, 1.0);
    ++g.frameStats.drawCalls;
    g.frameStats.triangles += mesh->indexCount / 3;
  }
  // Unbinding the vertex array keeps later buffer bindings from changing this mesh. Depth writes
  // go back on because a depth clear has no effect while they are masked.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void GLBackend::EndCamera(const CameraFrame&) {
  Impl& g = *impl_;
  if (!g.ok) return;
  g.Bind({g.frameFbo, 0, 0, g.width, g.height});
}

void GLBackend::EndFrame() {
  Impl& g = *impl_;
  // Counted and published before the ok test, so the frame total keeps advancing when GL did not
  // start.
  ++g.frameStats.frames;
  stats_ = g.frameStats;
  if (!g.ok) return;
  g.frameDrawn = true;
  if (!g.window.offscreen()) {
    // The scissor would clip the blit into the window. Linear filtering smooths the picture when
    // frame and window sizes differ.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, g.width, g.height, 0, 0, g.window.width(), g.window.height(), GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, g.frameFbo);
    glEnable(GL_SCISSOR_TEST);
    g.window.SwapBuffers();
  } else {
    // Nothing presents an offscreen frame, and presenting is what hands a frame to the
    // driver and holds the game back when the driver lags: without this Mesa keeps queueing
    // frames' commands, each with a copy of the buffers it streams (UI quads, dynamic
    // meshes). As a swap chain would, keep one frame in flight: wait for the one before.
    if (g.offscreenFence) {
      glClientWaitSync(g.offscreenFence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
      glDeleteSync(g.offscreenFence);
    }
    g.offscreenFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // No buffer swap follows here, so the flush is what sends the commands and the new fence to
    // the driver.
    glFlush();
  }
  if (++g.frameNumber % 60 == 0) g.Sweep();
  g.CheckErrors("the frame");
}

void GLBackend::Finish() {
  if (!impl_->ok) return;
  impl_->window.MakeCurrent();
  glFinish();
}

namespace {
// GL returns the bottom row first, while callers get the top row first. Rows of 4 bytes per pixel
// are swapped in place; with h = 5, rows 0 and 4 then 1 and 3 change places and row 2 stays.
void FlipRows(std::vector<uint8_t>& px, int w, int h) {
  size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = px.data() + static_cast<size_t>(y) * row;
    uint8_t* b = px.data() + static_cast<size_t>(h - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
}
}  // namespace

bool GLBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  Impl& g = *impl_;
  // There is nothing to read until an EndFrame has completed; on false the caller's buffer and
  // sizes are left untouched.
  if (!g.ok || !g.frameDrawn) return false;
  g.window.MakeCurrent();
  rgba.assign(static_cast<size_t>(g.width) * g.height * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
  glReadPixels(0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  FlipRows(rgba, g.width, g.height);
  // The screen has no alpha: what a player sees is opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  width = g.width;
  height = g.height;
  return true;
}

bool GLBackend::ReadPixels(const std::shared_ptr<RenderTexture>& rt, std::vector<uint8_t>& rgba, int& width,
                           int& height) {
  Impl& g = *impl_;
  if (!g.ok || !rt) return false;
  auto it = g.targets.find(rt->id());
  // Reading never creates a target: one that has not been drawn to, or whose GL copy belongs to
  // another version of the texture, gives false.
  if (it == g.targets.end() || it->second.version != rt->version()) return false;
  g.window.MakeCurrent();
  const GLTargetEntry& t = it->second;
  rgba.assign(static_cast<size_t>(t.width) * t.height * 4, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Puts the read binding back on the current target, so this can be called between draws. Alpha
  // is returned as stored, unlike the screen version.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.current.fbo);
  FlipRows(rgba, t.width, t.height);
  width = t.width;
  height = t.height;
  return true;
}

}  // namespace platform
