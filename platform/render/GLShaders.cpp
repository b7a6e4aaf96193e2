/*
 * Holds the GLSL text of the GL backend's programs as constant strings; compiling, linking and
 * setting uniforms happen elsewhere. The surface pair and kMotionBlurFS need macros in front
 * before they compile, while the other strings are complete sources. Stages meet by name: a
 * fragment shader's inputs must match the outputs of its vertex shader in name and type, so a
 * change to vUV in kFullscreenVS touches each full-screen pass. Bloom runs through
 * kBloomThresholdFS, then kBlurFS, and kBloomCompositeFS adds the result to the picture. Motion
 * blur first writes a smear with its strength in alpha, which kMotionBlurCompositeFS then mixes
 * in.
 */
#include "platform/render/GLShaders.h"

namespace platform::glsl {

// The surface shader is built once per set of features a draw uses (see SurfaceKey): the
// backend puts #version and the feature #defines in front. A software rasteriser runs
// every branch of a shader for every pixel, so no feature is a run-time branch.
const char* const kSurfaceVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMat;
uniform vec3 uBendPivot;
uniform vec2 uBendAmount;  // vertical, horizontal
uniform vec2 uBendBias;
uniform float uBendK;
uniform vec4 uMainST;      // scale xy, offset zw
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec2 vLocalUV;
out vec4 vColor;
out float vDepth;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
#if BEND
  float dz = w.z - uBendPivot.z;
  float dv = max(dz - uBendBias.x, 0.0);
  float dh = max(dz - uBendBias.y, 0.0);
  w.y += uBendAmount.x * uBendK * dv * dv;
  w.x -= uBendAmount.y * uBendK * dh * dh;
#endif
  vec4 v = uView * w;
  vDepth = -v.z;
  gl_Position = uProj * v;
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUV = aUV * uMainST.xy + uMainST.zw;
  vLocalUV = aUV;
#if VERTEX_COLOR
  vColor = aColor;
#else
  vColor = vec4(1.0);
#endif
#if VERTEX_LIGHT
  // Sun and ambient at the vertices, folded into the colour: on flat faces the same light
  // as at every pixel, for a software rasteriser's fraction of the cost.
  vec3 light = uAmbient;
#if HAS_SUN
  light += uSunColor * max(dot(normalize(vNormal), -uSunDir), 0.0);
#endif
  vColor.rgb *= light;
#endif
}
)";

// MODE: 0 surface, 1 text, 2 blob shadow, 3 sky dome.
const char* const kSurfaceFS = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec2 vLocalUV;
in vec4 vColor;
in float vDepth;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uEmission;
uniform int uPointCount;
uniform vec3 uPointPos[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform vec3 uCamPos;
uniform vec4 uHorizon;
uniform vec2 uScroll;
out vec4 fragColor;
vec4 Tex(vec2 uv) {
#if FLIP_V
  uv.y = 1.0 - uv.y;  // CPU textures keep row 0 at the top
#endif
  return texture(uMainTex, uv);
}
void main() {
#if VERTEX_COLOR || VERTEX_LIGHT
  vec4 c = uColor * vColor;
#else
  vec4 c = uColor;
#endif
#if MODE == 1
  c.a *= Tex(vUV).a;
#elif MODE == 2
#if HAS_TEX
  float k = Tex(vLocalUV).a;
#else
  float d = clamp(1.0 - length(vLocalUV - vec2(0.5)) * 2.0, 0.0, 1.0);
  float k = d * d * (3.0 - 2.0 * d);
#endif
  c = vec4(uColor.rgb, uColor.a * k);
#elif MODE == 3
  vec3 dir = normalize(vWorld - uCamPos);
  float h = clamp(dir.y, 0.0, 1.0);
  vec4 g = mix(uHorizon, uColor, pow(h, 0.6));
#if HAS_TEX
  g *= Tex(vUV + uScroll);
#endif
#if VERTEX_COLOR
  c = g * vColor;
#else
  c = g;
#endif
#elif HAS_TEX
  c *= Tex(vUV);
#endif
#if LIT && VERTEX_LIGHT
  c.rgb += uEmission;
#elif LIT
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient;
#if HAS_SUN
  light += uSunColor * max(dot(n, -uSunDir), 0.0);
#endif
#if POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 L = uPointPos[i] - vWorld;
    float d = length(L);
    float att = clamp(1.0 - d / uPointRange[i], 0.0, 1.0);
    light += uPointColor[i] * max(dot(n, L / max(d, 1e-4)), 0.0) * att * att;
  }
#endif
  c.rgb = c.rgb * light + uEmission;
#endif
#if FOG
  float f = clamp((uFogRange.y - vDepth) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
  c.rgb = mix(uFogColor, c.rgb, f);
#endif
  fragColor = c;
}
)";

// Builds the corners from gl_VertexID, so it reads no vertex attributes and needs a draw of three
// vertices starting at 0. Ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3); the viewport corner
// (1,1) lies exactly on the long edge, so the whole square is covered. vUV reaches 2 at the far
// corners but runs from 0 to 1 across the visible part.
const char* const kFullscreenVS = R"(#version 330 core
out vec2 vUV;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vUV = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel onto the near and far planes and takes the difference as the view ray; the
// divide by w must come before the subtraction. The square root makes the colour change fastest
// near the horizon: dir.y = 0.25 is already halfway to uSky. Below the horizon t is negated first,
// because pow is undefined for a negative base.
const char* const kSkyboxFS = R"(#version 330 core
in vec2 vUV;
uniform mat4 uInvViewProj;
uniform vec4 uSky;
uniform vec4 uHorizon;
uniform vec4 uGround;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vUV * 2.0 - 1.0, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vUV * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = dir.y;
  fragColor = t >= 0.0 ? mix(uHorizon, uSky, pow(t, 0.5)) : mix(uHorizon, uGround, pow(-t, 0.5));
}
)";

// Stretches the whole source over the viewport, alpha included; when the sizes differ, the source
// texture's own filter setting decides how it is resampled.
const char* const kCopyFS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = texture(uSource, vUV); }
)";

// Averages four taps half a source texel from the centre, then subtracts the threshold from each
// channel. Averaging first tames single bright texels: 4.0 beside three blacks averages 1.0, which
// a threshold of 1.0 removes entirely. A mean of 1.2 would leave 0.2. The lower clamp keeps dark
// areas from subtracting light in the composite.
const char* const kBloomThresholdFS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uTexel;  // of the source
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = vec3(0.0);
  c += texture(uSource, vUV + uTexel * vec2(-0.5, -0.5)).rgb;
  c += texture(uSource, vUV + uTexel * vec2(0.5, -0.5)).rgb;
  c += texture(uSource, vUV + uTexel * vec2(-0.5, 0.5)).rgb;
  c += texture(uSource, vUV + uTexel * vec2(0.5, 0.5)).rgb;
  c *= 0.25;
  fragColor = vec4(max(c - vec3(uThreshold), vec3(0.0)), 1.0);
}
)";

// One direction of a separable nine-tap blur; a horizontal and a vertical pass together blur in
// both directions. The centre weight plus twice the other four comes to about 1, so repeated
// passes keep the brightness; changed weights must keep that sum. The target has to be a different
// texture from uSource, since a pass can't read what it is writing.
const char* const kBlurFS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform vec2 uStep;  // one texel along the blur direction
out vec4 fragColor;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uSource, vUV).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSource, vUV + uStep * float(i)).rgb * w[i];
    c += texture(uSource, vUV - uStep * float(i)).rgb * w[i];
  }
  fragColor = vec4(c, 1.0);
}
)";

const char* const kBloomCompositeFS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform sampler2D uBloom;
uniform float uIntensity;
uniform vec3 uTint;
uniform vec4 uColorize;
uniform float uVignetteBegin;
uniform float uVignetteExpand;
uniform vec4 uVignetteColor;
uniform float uContrast;
uniform float uBrightness;
out vec4 fragColor;
void main() {
  vec4 s = texture(uSource, vUV);
  vec3 c = s.rgb + texture(uBloom, vUV).rgb * uIntensity * uTint;
  float grey = dot(c, vec3(0.299, 0.587, 0.114));
  c = mix(c, grey * uColorize.rgb, uColorize.a);
  float r = length(vUV - vec2(0.5)) / 0.70710678;
  float v = clamp((r - uVignetteBegin) / max(uVignetteExpand, 1e-4), 0.0, 1.0);
  c = mix(c, uVignetteColor.rgb, v * uVignetteColor.a);
  c = (c - 0.5) * uContrast + 0.5;
  c *= uBrightness;
  fragColor = vec4(clamp(c, 0.0, 1.0), s.a);
}
)";

// The smear, drawn at the size of the blur copy it reads; SAMPLES is put in front of the
// source (6, 8 or 10) so the loop is unrolled. Alpha carries how much of it shows.
const char* const kMotionBlurFS = R"(
in vec2 vUV;
uniform sampler2D uBlurTex;
uniform sampler2D uDepth;
uniform int uHasDepth;
uniform mat4 uCurrentToPrevious;
uniform vec2 uZoomCenterOffset;
uniform float uSpeedFactor;
uniform vec2 uSourceSize;
out vec4 fragColor;
void main() {
  float d = uHasDepth == 1 ? texture(uDepth, vUV).r : 1.0;
  vec4 ndc = vec4(vUV * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
  vec4 prev = uCurrentToPrevious * ndc;
  prev.xy /= abs(prev.w) < 1e-6 ? 1e-6 : prev.w;
  // The camera's own motion, plus a zoom smear away from the blur centre that grows with
  // the speed factor.
  vec2 motion = (ndc.xy - prev.xy) * 0.5;
  vec2 zoom = (vUV - (vec2(0.5) + uZoomCenterOffset)) * uSpeedFactor;
  vec2 v = clamp(motion + zoom, vec2(-0.1), vec2(0.1));
  vec3 acc = vec3(0.0);
  for (int i = 0; i < SAMPLES; ++i) {
    float t = float(i) / float(SAMPLES - 1) - 0.5;
    acc += texture(uBlurTex, vUV - v * t).rgb;
  }
  // Under a pixel of smear (in the full picture) the picture stays as it is.
  float amount = clamp(length(v * uSourceSize) - 0.5, 0.0, 1.0);
  fragColor = vec4(acc / float(SAMPLES), amount);
}
)";

// The smear laid over the full picture, where the sharp mask does not keep it (without a
// mask the backend blends the smear over a copy instead).
const char* const kMotionBlurCompositeFS = R"(#version 330 core
in vec2 vUV;
uniform sampler2D uSource;
uniform sampler2D uSmear;
uniform sampler2D uMaskTex;
out vec4 fragColor;
void main() {
  vec4 sharp = texture(uSource, vUV);
  vec4 smear = texture(uSmear, vUV);
  float keep = clamp(texture(uMaskTex, vUV).r, 0.0, 1.0);
  fragColor = vec4(mix(sharp.rgb, smear.rgb, smear.a * (1.0 - keep)), sharp.a);
}
)";

// Turns pixels into clip space and flips y, since GL's y axis points up: on an 800 by 600 screen
// (0,0) becomes (-1,1) and (800,600) becomes (1,-1). uScreen must be in the same units as aPos and
// not zero. Each vertex gets depth 0, so depth can't separate overlapping quads.
const char* const kOverlayVS = R"(#version 330 core
layout(location = 0) in vec2 aPos;  // pixels, origin top left
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
  vUV = aUV;
  vColor = aColor;
}
)";

// With uAlphaMask at 1 the texture supplies only coverage and the vertex colour supplies the rgb:
// alpha 0.5 over a texel alpha of 0.5 gives 0.25. Otherwise texel and vertex colour are multiplied
// in all four channels, so opaque white vertices show the texture unchanged.
const char* const kOverlayFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaMask;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUV);
  fragColor = uAlphaMask == 1 ? vec4(vColor.rgb, vColor.a * t.a) : vColor * t;
}
)";

}  // namespace platform::glsl
