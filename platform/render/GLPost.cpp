// Full-screen passes of the GL backend: blits, image effects and bloom.
#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/GLBackendImpl.h"
#include "platform/render/RenderFrame.h"

namespace platform {
namespace {

// Draws the passes that work on whole pictures: copies between render textures, motion blur, bloom
// and the batched 2D overlay. A blit, blur or bloom looks up the GL entries of its textures, binds
// a target, turns depth, blending and culling off, binds its inputs to texture units and draws
// over the full viewport. Intermediate pictures are temporary render textures, released before the
// method returns. A null destination stands for the camera's final target. Depth writes have to be
// back on when a pass ends, because glClear obeys the depth mask.
void FullscreenState() {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

// Leaves the given unit active, so a later plain glBindTexture, or a lookup that creates or
// uploads a texture, lands on that unit. Lookups therefore come before the inputs are bound.
void BindUnit(int unit, GLuint tex) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, tex);
}

}  // namespace

// Counts the call even when nothing is drawn. A null source is ignored, and a texture cannot be
// its own destination, because sampling the picture being written gives undefined results in GL.
void GLBackend::Blit(const CameraFrame&, const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination,
                     const std::shared_ptr<Material>& material) {
  Impl& g = *impl_;
  ++g.frameStats.blits;
  if (!g.ok || !source) return;
  if (source == destination) {
    g.WarnOnce("a blit from a render texture into itself is skipped");
    return;
  }
  // MotionBlur calls this after its smear is drawn, since the smear pass binds a target of its
  // own.
  auto bindDestination = [&] {
    if (destination) {
      GLTargetEntry* dst = g.TargetFor(destination);
      g.Bind({dst->fbo, 0, 0, dst->width, dst->height});
    } else {
      g.Bind(g.finalTarget);
    }
  };
  // Any shader marked as an image effect is run as motion blur; other materials fall through to
  // the plain copy with a warning.
  if (material && material->shader().imageEffect) {
    MotionBlur(*material, source, bindDestination);
  } else {
    GLTargetEntry* src = g.TargetFor(source);
    // Comes before the source is bound to its unit: the first use of a destination creates its
    // textures and would replace that binding.
    bindDestination();
    FullscreenState();
    if (material) g.WarnOnce("blit material '" + material->name + "' has no image shader; copying as it is");
    glUseProgram(g.copy.id);
    BindUnit(0, src->color);
    glUniform1i(g.copy.U("uSource"), 0);
    g.DrawFullscreen();
  }
  // Shared end of both branches: unit 0 is active again, and depth writes are on so that the next
  // depth clear takes effect.
  glActiveTexture(GL_TEXTURE0);
  glDepthMask(GL_TRUE);
}

// The smear is drawn at the size of the blur copy it samples (not the picture's), then laid
// over the picture in one cheap full-size pass.
void GLBackend::MotionBlur(const Material& m, const std::shared_ptr<RenderTexture>& source,
                           const std::function<void()>& bindDestination) {
  Impl& g = *impl_;
  const std::shared_ptr<RenderTexture> blurRt = m.GetRenderTexture("_BlurTex");
  const std::shared_ptr<RenderTexture> maskRt = m.GetRenderTexture("_MaskTex");
  int sw = 0, sh = 0;
  {
    GLTargetEntry* src = g.TargetFor(source);
    // Without a blur copy the source itself is smeared, at its own size.
    GLTargetEntry* blur = blurRt ? g.TargetFor(blurRt) : src;
    sw = blur->width;
    sh = blur->height;
  }
  auto smear = RenderTexture::GetTemporary(sw, sh, 0);
  smear->name = "MotionBlurSmear";
  smear->filterMode = FilterMode::Bilinear;
  GLTargetEntry* smearT = g.TargetFor(smear);
  // Entries looked up after every addition: the map may move while adding.
  GLTargetEntry* src = g.TargetFor(source);
  GLuint blurTex = blurRt ? g.TargetFor(blurRt)->color : src->color;
  GLuint maskTex = 0;
  if (maskRt) {
    maskTex = g.TargetFor(maskRt)->color;
  } else if (auto t = m.GetTexture("_MaskTex")) {
    maskTex = g.TextureFor(t);
  }
  src = g.TargetFor(source);
  smearT = g.TargetFor(smear);
  // TEN wins when both keywords are set, and with neither the count is 6. The count is compiled
  // into the shader, so each one has its own program.
  const int samples = m.IsKeywordEnabled("TEN") ? 10 : m.IsKeywordEnabled("EIGHT") ? 8 : 6;
  GLProgram& p = samples == 10 ? g.motionBlur10 : samples == 8 ? g.motionBlur8 : g.motionBlur6;

  g.Bind({smearT->fbo, 0, 0, sw, sh});
  FullscreenState();
  glUseProgram(p.id);
  BindUnit(1, blurTex);
  glUniform1i(p.U("uBlurTex"), 1);
  // A source made without depth still needs a valid texture on the unit, so the white texel stands
  // in and uHasDepth tells the shader about it.
  BindUnit(3, src->depth ? src->depth : g.whiteTex);
  glUniform1i(p.U("uDepth"), 3);
  glUniform1i(p.U("uHasDepth"), src->depth ? 1 : 0);
  Matrix4x4 toPrev = m.GetMatrix("_CurrentToPreviousViewProjectionMatrix");
  glUniformMatrix4fv(p.U("uCurrentToPrevious"), 1, GL_FALSE, glm::value_ptr(toPrev));
  Vector4 zoom = m.GetVector("_ZoomCenterOffset");
  glUniform2f(p.U("uZoomCenterOffset"), zoom.x, zoom.y);
  glUniform1f(p.U("uSpeedFactor"), m.GetFloat("_SpeedFactor"));
  glUniform2f(p.U("uSourceSize"), static_cast<float>(src->width), static_cast<float>(src->height));
  g.DrawFullscreen();

  // Plain ids and sizes are taken here because binding the destination may add an entry to the
  // target map.
  const GLuint sourceColor = src->color, smearColor = smearT->color;
  const GLuint sourceFbo = src->fbo;
  const int sourceWidth = src->width, sourceHeight = src->height;
  bindDestination();
  FullscreenState();
  if (!maskTex) {
    // Nothing kept sharp: the picture is copied as it is (a plain copy of the same size
    // costs a software rasteriser no shading) and the smear blended over it by its alpha.
    const GLViewport& d = g.current;
    // glBlitFramebuffer is cut by the scissor rectangle, so the test is off for the copy and on
    // again for the draws after it.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sourceFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.fbo);
    const bool sameSize = sourceWidth == d.width && sourceHeight == d.height;
    glBlitFramebuffer(0, 0, sourceWidth, sourceHeight, d.x, d.y, d.x + d.width, d.y + d.height,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, d.fbo);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The smear's alpha decides the mix and the destination's alpha stays as it was. With a smear
    // alpha of 0.25 the result is a quarter smear and three quarters picture.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(g.copy.id);
    BindUnit(0, smearColor);
    glUniform1i(g.copy.U("uSource"), 0);
    g.DrawFullscreen();
    glDisable(GL_BLEND);
    RenderTexture::ReleaseTemporary(smear);
    return;
  }
  GLProgram& c = g.motionBlurComposite;
  glUseProgram(c.id);
  BindUnit(0, sourceColor);
  glUniform1i(c.U("uSource"), 0);
  BindUnit(1, smearColor);
  glUniform1i(c.U("uSmear"), 1);
  BindUnit(2, maskTex);
  glUniform1i(c.U("uMaskTex"), 2);
  g.DrawFullscreen();
  RenderTexture::ReleaseTemporary(smear);
}

// Bright parts of the source go into a small texture, are blurred there back and forth between two
// temporaries, and are then added to the full-size source in one composite pass that also applies
// tint, vignette, contrast and brightness.
void GLBackend::Bloom(const CameraFrame& f, const std::shared_ptr<RenderTexture>& source,
                      const std::shared_ptr<RenderTexture>& destination) {
  Impl& g = *impl_;
  ++g.frameStats.blooms;
  if (!g.ok || !source) return;
  const BloomSettings& s = f.bloomSettings;
  int ds = std::clamp(s.downsample, 1, 16);
  int passes = std::clamp(s.blurPasses, 1, 8);
  GLTargetEntry* src = g.TargetFor(source);
  // A 1920x1080 source with a downsample of 4 is blurred at 480x270. The lower limit of 1 keeps a
  // tiny source, such as 3 pixels wide, from giving a size of zero.
  int bw = std::max(1, src->width / ds), bh = std::max(1, src->height / ds);
  auto a = RenderTexture::GetTemporary(bw, bh, 0);
  auto b = RenderTexture::GetTemporary(bw, bh, 0);
  a->name = "BloomA";
  b->name = "BloomB";
  GLTargetEntry* ta = g.TargetFor(a);
  GLTargetEntry* tb = g.TargetFor(b);
  src = g.TargetFor(source);  // the map may have moved while adding entries
  FullscreenState();

  g.Bind({ta->fbo, 0, 0, bw, bh});
  glUseProgram(g.threshold.id);
  BindUnit(0, src->color);
  glUniform1i(g.threshold.U("uSource"), 0);
  // The size of one texel of the source, not of the smaller target.
  glUniform2f(g.threshold.U("uTexel"), 1.f / src->width, 1.f / src->height);
  glUniform1f(g.threshold.U("uThreshold"), std::max(0.f, s.bloomThreshold));
  g.DrawFullscreen();

  glUseProgram(g.blur.id);
  glUniform1i(g.blur.U("uSource"), 0);
  for (int i = 0; i < passes; ++i) {
    // Wider taps on later passes spread the glow further for the same cost.
    float spread = 1.f + static_cast<float>(i);
    // Across from a into b, then down from b back into a, so after any number of passes the result
    // is in a. At a width of 480 the second pass steps 2/480 across.
    g.Bind({tb->fbo, 0, 0, bw, bh});
    BindUnit(0, ta->color);
    glUniform2f(g.blur.U("uStep"), spread / bw, 0.f);
    g.DrawFullscreen();
    g.Bind({ta->fbo, 0, 0, bw, bh});
    BindUnit(0, tb->color);
    glUniform2f(g.blur.U("uStep"), 0.f, spread / bh);
    g.DrawFullscreen();
  }

  if (destination) {
    GLTargetEntry* dst = g.TargetFor(destination);
    g.Bind({dst->fbo, 0, 0, dst->width, dst->height});
  } else {
    g.Bind(g.finalTarget);
  }
  // Looked up again because binding the destination may have added an entry.
  src = g.TargetFor(source);
  ta = g.TargetFor(a);
  GLProgram& p = g.composite;
  glUseProgram(p.id);
  BindUnit(0, src->color);
  glUniform1i(p.U("uSource"), 0);
  BindUnit(1, ta->color);
  glUniform1i(p.U("uBloom"), 1);
  glUniform1f(p.U("uIntensity"), std::max(0.f, s.bloomIntensity));
  glUniform3f(p.U("uTint"), s.bloomTint.r, s.bloomTint.g, s.bloomTint.b);
  Color cz = s.colorizeColor.ToColor();
  glUniform4f(p.U("uColorize"), cz.r, cz.g, cz.b, cz.a);
  glUniform1f(p.U("uVignetteBegin"), s.vignetteBeginRadius);
  glUniform1f(p.U("uVignetteExpand"), s.vignetteExpandRadius);
  glUniform4f(p.U("uVignetteColor"), s.vignetteColor.r, s.vignetteColor.g, s.vignetteColor.b,
              s.vignetteColor.a);
  glUniform1f(p.U("uContrast"), s.contrast);
  glUniform1f(p.U("uBrightness"), s.brightness);
  g.DrawFullscreen();
  glActiveTexture(GL_TEXTURE0);
  glDepthMask(GL_TRUE);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(b);
}

// Draws the quads into the backend's own frame in list order, as one vertex upload followed by one
// draw call for each run of quads with the same state.
void GLBackend::DrawOverlay(const DrawList2D& overlay) {
  Impl& g = *impl_;
  const auto& quads = overlay.quads();
  g.frameStats.overlayQuads = static_cast<int>(quads.size());
  if (!g.ok || quads.empty()) return;
  g.Bind({g.frameFbo, 0, 0, g.width, g.height});
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is blended by alpha while alpha builds up as coverage: 0.5 over 0.5 gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<float> v;
  v.reserve(quads.size() * 6 * 8);
  // Corners 0-1-2 and 0-2-3 make two triangles that share the 0-2 diagonal.
  static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (const Quad2D& q : quads)
    for (int k : kOrder) {
      const Color& c = q.color;
      v.insert(v.end(), {q.corners[k].x, q.corners[k].y, q.uv[k].x, q.uv[k].y, c.r, c.g, c.b, c.a});
    }
  glBindVertexArray(g.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVbo);
  size_t bytes = v.size() * sizeof(float);
  // The buffer grows to twice the need, so small increases cause no new allocation. Four quads
  // take 4 * 6 * 8 floats, or 768 bytes, and reserve 1536, which holds up to eight quads.
  if (bytes > g.overlayVboBytes) {
    g.overlayVboBytes = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.overlayVboBytes), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
  GLProgram& p = g.overlay;
  glUseProgram(p.id);
  glUniform2f(p.U("uScreen"), static_cast<float>(g.width), static_cast<float>(g.height));
  glUniform1i(p.U("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  // Just neighbours are compared, since reordering blended quads would change the picture:
  // textures A, A, B, A make three batches. The clip rectangle counts only when clipping is on.
  auto sameBatch = [](const Quad2D& a, const Quad2D& b) {
    return a.texture == b.texture && a.alphaMask == b.alphaMask && a.hasClip == b.hasClip &&
           (!a.hasClip || a.clip == b.clip);
  };
  int batches = 0;
  for (size_t i = 0; i < quads.size();) {
    size_t j = i + 1;
    while (j < quads.size() && sameBatch(quads[i], quads[j])) ++j;
    const Quad2D& q = quads[i];
    glBindTexture(GL_TEXTURE_2D, g.TextureFor(q.texture));
    glUniform1i(p.U("uAlphaMask"), q.alphaMask ? 1 : 0);
    if (q.hasClip) {
      int x = static_cast<int>(std::floor(q.clip.x));
      // Clip rectangles are measured from the top and the GL scissor from the bottom. In a frame
      // 720 high, a clip at y 100 with height 50 starts at 570.
      int y = static_cast<int>(std::floor(g.height - (q.clip.y + q.clip.height)));
      // glScissor rejects negative sizes with an error and would keep the previous rectangle; zero
      // hides the batch instead.
      int w = std::max(0, static_cast<int>(std::ceil(q.clip.width)));
      int h = std::max(0, static_cast<int>(std::ceil(q.clip.height)));
      glScissor(x, y, w, h);
    } else {
      glScissor(0, 0, g.width, g.height);
    }
    glBindVertexArray(g.overlayVao);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(i * 6), static_cast<GLsizei>((j - i) * 6));
    ++batches;
    i = j;
  }
  g.frameStats.overlayBatches = batches;
  glBindVertexArray(0);
  // Back to the whole frame, or the last clip would cut later draws and clears.
  glScissor(0, 0, g.width, g.height);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace platform
