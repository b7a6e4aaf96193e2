#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {
std::atomic<uint32_t> g_nextMeshId{1};
}

bool Box3::Contains(const Vector3& p) const {
  return valid && p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
         p.z <= max.z;
}

Box3 Box3::Transformed(const Matrix4x4& m) const {
  Box3 out;
  if (!valid) return out;
  // Each corner's coordinate is (m0 x + m1 y) + (m2 z + m3), summed in that order as the
  // matrix product does. Rounded addition never decreases when a term grows, so the least
  // (greatest) of the eight sums is that of the least (greatest) terms: the box of the eight
  // transformed corners, bit for bit, from a few products per axis.
  for (int r = 0; r < 3; ++r) {
    const float x0 = m[0][r] * min.x, x1 = m[0][r] * max.x;
    const float y0 = m[1][r] * min.y, y1 = m[1][r] * max.y;
    const float z0 = m[2][r] * min.z + m[3][r], z1 = m[2][r] * max.z + m[3][r];
    out.min[r] = (std::min(x0, x1) + std::min(y0, y1)) + std::min(z0, z1);
    out.max[r] = (std::max(x0, x1) + std::max(y0, y1)) + std::max(z0, z1);
  }
  out.valid = true;
  return out;
}

Mesh::Mesh() : id_(g_nextMeshId++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(g_nextMeshId++) {}

void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  bounds_ = Box3{};
  ++version_;
}

void Mesh::RecalculateBounds() {
  bounds_ = Box3{};
  for (const auto& v : vertices) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0, 0, 0));
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // Clockwise front faces: this cross product points out of the front.
    Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) {
    float l = glm::length(n);
    n = l > 1e-12f ? n / l : Vector3(0, 1, 0);
  }
  ++version_;
}

bool Mesh::Validate(std::string* why) const {
  auto fail = [&](const char* w) {
    if (why) *why = w;
    return false;
  };
  if (!normals.empty() && normals.size() != vertices.size())
    return fail("normals and vertices differ in count");
  if (!uv.empty() && uv.size() != vertices.size()) return fail("uv and vertices differ in count");
  if (!colors.empty() && colors.size() != vertices.size()) return fail("colors and vertices differ in count");
  if (triangles.size() % 3 != 0) return fail("triangle index count is not a multiple of 3");
  for (uint32_t i : triangles)
    if (i >= vertices.size()) return fail("a triangle index is past the last vertex");
  return true;
}

void Mesh::Append(const Mesh& other, const Matrix4x4& m, const Color& tint) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  bool hadColors = !colors.empty() || tint != Color::white() || !other.colors.empty();
  if (hadColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color::white());
  if (uv.size() < vertices.size()) uv.resize(vertices.size(), Vector2(0, 0));
  if (normals.size() < vertices.size()) normals.resize(vertices.size(), Vector3(0, 1, 0));
  for (size_t i = 0; i < other.vertices.size(); ++i) {
    vertices.push_back(Vector3(m * Vector4(other.vertices[i], 1.f)));
    Vector3 n = i < other.normals.size() ? other.normals[i] : Vector3(0, 1, 0);
    n = nm * n;
    float l = glm::length(n);
    normals.push_back(l > 1e-12f ? n / l : Vector3(0, 1, 0));
    uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2(0, 0));
    if (hadColors) {
      Color c = i < other.colors.size() ? other.colors[i] : Color::white();
      colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
  }
  // A mirroring transform turns the winding around; swap to keep fronts in front.
  bool mirrored = glm::determinant(glm::mat3(m)) < 0;
  for (size_t i = 0; i + 2 < other.triangles.size(); i += 3) {
    uint32_t a = other.triangles[i] + base, b = other.triangles[i + 1] + base,
             c = other.triangles[i + 2] + base;
    triangles.push_back(a);
    if (mirrored) {
      triangles.push_back(c);
      triangles.push_back(b);
    } else {
      triangles.push_back(b);
      triangles.push_back(c);
    }
  }
  RecalculateBounds();
  ++version_;
}

}  // namespace platform
