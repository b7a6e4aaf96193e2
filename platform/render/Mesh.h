#pragma once
// Triangle meshes on the CPU. Backends upload a mesh when its version changes. Winding is
// clockwise seen from the front (the left-handed convention of the game's content).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Axis-aligned box (renderer and mesh bounds).
struct Box3 {
  Vector3 min{0, 0, 0}, max{0, 0, 0};
  bool valid = false;  // an empty box until something is added
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const Vector3& p) {
    if (!valid) {
      min = max = p;
      valid = true;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Box3& b) {
    if (!b.valid) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
  }
  bool Contains(const Vector3& p) const;
  // The box around this one after a transform (eight corners, each exactly `m * corner`).
  Box3 Transformed(const Matrix4x4& m) const;
};

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // same count as vertices, or empty
  std::vector<Vector2> uv;       // same count as vertices, or empty
  std::vector<Color> colors;     // same count as vertices, or empty (white)
  std::vector<uint32_t> triangles;
  // Rebuilt every frame (particles, trails, text): backends stream it.
  bool dynamic = false;

  uint32_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // Call after changing the arrays.
  void MarkChanged() { ++version_; }
  void Clear();
  void RecalculateBounds();
  void RecalculateNormals();
  const Box3& bounds() const { return bounds_; }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // False (with the reason) when indices run past the vertices or the attribute arrays
  // disagree in length.
  bool Validate(std::string* why = nullptr) const;

  // Appends `other` transformed by `m`, with every vertex colour multiplied by `tint`.
  void Append(const Mesh& other, const Matrix4x4& m, const Color& tint = Color::white());

 private:
  uint32_t id_;
  uint64_t version_ = 1;
  Box3 bounds_;
};

}  // namespace platform
