#pragma once
// GLSL 3.30 sources of the GL backend's programs.
namespace platform::glsl {

// Every lit, unlit, particle, text, projector and sky-dome draw; without their #version
// line: the backend builds one program per set of features, its #defines in front.
extern const char* const kSurfaceVS;
extern const char* const kSurfaceFS;
// Full-screen passes share one vertex shader (a triangle covering the viewport).
extern const char* const kFullscreenVS;
extern const char* const kSkyboxFS;
extern const char* const kCopyFS;
extern const char* const kBloomThresholdFS;
extern const char* const kBlurFS;
extern const char* const kBloomCompositeFS;
// Without its #version line: the backend puts it and the SAMPLES count in front.
extern const char* const kMotionBlurFS;
extern const char* const kMotionBlurCompositeFS;
// Screen-space UI quads.
extern const char* const kOverlayVS;
extern const char* const kOverlayFS;

}  // namespace platform::glsl
