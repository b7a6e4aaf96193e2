// Resident memory of the GL backend drawing offscreen: a long run (a screenshot of a 20 s
// time trial is 1,200 frames) must not grow frame by frame. Nothing presents an offscreen
// frame, so unless the backend ends each frame for the driver, Mesa keeps every frame's
// work queued together with the buffers it uploaded.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "RenderFixture.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NL_TEST_ASAN 1
#endif
#ifdef NL_TEST_ASAN
// From the sanitizer runtime (its header is not always installed): drains the quarantine of
// freed blocks and hands free memory back.
extern "C" void __sanitizer_purge_allocator(void);
// ASan holds freed blocks back (256 MB by default) to catch late use, which reads as growth
// over 900 frames; a small quarantine still catches recent ones and bounds that well below
// the leak looked for. Applies to this test executable only.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=8";
}
#endif

namespace rendertest {
namespace {

// Resident bytes of this process, after handing freed heap back so that only memory still
// held counts (under ASan, its quarantine of freed blocks is drained first).
long ResidentBytes() {
#ifdef NL_TEST_ASAN
  __sanitizer_purge_allocator();
#else
  malloc_trim(0);
#endif
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  long pages = 0, resident = -1;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
  std::fclose(f);
  return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

class GLMemory : public GLRenderTest {
 protected:
  // A frame as the game makes them: a mesh rebuilt every frame (trails, particles) and a
  // screen of UI quads streamed to the backend.
  void DrawFrame(int frame) {
    for (size_t i = 0; i < wave->vertices.size(); ++i)
      wave->vertices[i].y = 0.1f * static_cast<float>((frame + static_cast<int>(i)) % 7);
    wave->MarkChanged();
    DrawList2D& ui = render->overlay();
    for (int q = 0; q < 400; ++q) {
      float x = static_cast<float>(q % 20) * 4.f, y = static_cast<float>(q / 20) * 6.f;
      ui.AddRect({x, y, 3, 5}, {0.2f, 0.4f, 0.8f, 0.8f});
      Quad2D glyph;
      glyph.corners[0] = {x, y};
      glyph.corners[1] = {x + 3, y};
      glyph.corners[2] = {x + 3, y + 5};
      glyph.corners[3] = {x, y + 5};
      glyph.texture = atlas;
      glyph.alphaMask = true;
      glyph.color = Color::white();
      ui.Add(glyph);
    }
    engine->RunFrames(1);
  }
  void RunTo(int frame) {
    while (frames < frame) DrawFrame(++frames);
  }

  std::shared_ptr<Mesh> wave;
  std::shared_ptr<Texture2D> atlas;
  int frames = 0;
};

TEST_F(GLMemory, ResidentMemoryStaysFlatFromFrame100ToFrame1000) {
  window_->SetOffscreenSize(360, 640);
  // The shipped render test scene (meshes, a projector, 3D text, the world bend) under a
  // screen of streamed UI quads and a mesh rebuilt every frame.
  ASSERT_TRUE(engine->scenes().LoadBuildList());
  ASSERT_TRUE(engine->scenes().LoadScene("RenderTest"));
  GameObject* strip = MakeBox("Strip", {0, -1, 0}, Color::white(), "Unlit/Color");
  wave = std::make_shared<Mesh>();
  wave->dynamic = true;
  for (int i = 0; i < 256; ++i) {
    float x = static_cast<float>(i / 2) * 0.05f - 3.f;
    wave->vertices.push_back({x, 0, static_cast<float>(i % 2)});
  }
  for (uint32_t i = 0; i + 2 < 256; ++i) wave->triangles.insert(wave->triangles.end(), {i, i + 1, i + 2});
  strip->GetComponent<MeshRenderer>()->set_mesh(wave);
  atlas = std::make_shared<Texture2D>(64, 64, "atlas");
  atlas->Fill({1, 1, 1, 0.8f});

  RunTo(100);
  const long at100 = ResidentBytes();
  ASSERT_GT(at100, 0) << "cannot read /proc/self/statm";
  RunTo(1000);
  const long at1000 = ResidentBytes();
  ASSERT_GT(at1000, 0);
  std::printf("resident memory: %.1f MB at frame 100, %.1f MB at frame 1000\n", at100 / 1048576.0,
              at1000 / 1048576.0);
  // Allocator and driver caches (and ASan's small quarantine) settle inside this even with
  // the machine busy (llvmpipe's threads then hold more work); a leak of 110 KB a frame fails
  // it (it was over 500 KB a frame here).
  EXPECT_LT(at1000 - at100, 96l << 20)
      << "grew from " << at100 / 1048576 << " MB to " << at1000 / 1048576 << " MB over 900 frames";
  ASSERT_TRUE(render->ReadPixels(pixels, w, h));
  EXPECT_EQ(w, 360);
}

}  // namespace
}  // namespace rendertest
