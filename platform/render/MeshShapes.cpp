/*
 * Turns a shape description into a triangle mesh by adding flat grids, surfaces of revolution,
 * discs and ear-clipped outlines to one set of arrays. Build and Shared both lead to BuildInto,
 * which runs BuildShape, puts a unit box in place of a failed shape, applies the inward option and
 * refreshes bounds and version. A merged shape goes back through BuildInto for its parts and
 * appends the results. Most helpers set normals and leave winding loose; FixWinding then orients
 * triangles from those normals, so they must be final before it runs.
 */
#include "platform/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// Grows positions, normals and uv in step, which keeps their counts equal as Mesh::Validate
// demands. The returned index fits all three arrays only if they were equally long before. Colours
// are left alone.
uint32_t Vert(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
  m.vertices.push_back(p);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void Tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  m.triangles.push_back(a);
  m.triangles.push_back(b);
  m.triangles.push_back(c);
}

// A grid of (cols x rows) cells spanning origin + u*[0,1] + v*[0,1].
void AddGrid(Mesh& m, const Vector3& origin, const Vector3& u, const Vector3& v, const Vector3& n, int cols,
             int rows) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) {
      float fu = static_cast<float>(i) / cols, fv = static_cast<float>(j) / rows;
      Vert(m, origin + u * fu + v * fv, n, {fu, fv});
    }
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      // With 2 columns, 1 row and base 0, the first cell gets a = 0, b = 1, c = 4, d = 3. Both
      // triangles face along cross(u, v), whatever n says, so a caller whose n points the other
      // way relies on FixWinding.
      uint32_t a = base + j * (cols + 1) + i;
      uint32_t b = a + 1, c = a + cols + 2, d = a + cols + 1;
      Tri(m, a, b, c);
      Tri(m, a, c, d);
    }
}

// Ring-based surface of revolution around Y: `profile` gives (radius, y, normal radial, normal y)
// from bottom to top.
struct RevPoint {
  // nr and ny form the normal in the profile's plane and are expected at unit length, since
  // nothing normalises them later; v goes straight into the second texture coordinate.
  float r, y, nr, ny, v;
};
void AddRevolution(Mesh& m, const std::vector<RevPoint>& prof, int segments, const Vector3& c) {
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  // Each ring has segments + 1 vertices: the last repeats the first one's position, but with u = 1
  // instead of 0, so the texture doesn't run backwards across the seam.
  for (const auto& p : prof)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * kPi * s / segments;
      float ca = std::cos(a), sa = std::sin(a);
      Vector3 n(p.nr * ca, p.ny, p.nr * sa);
      Vert(m, c + Vector3(p.r * ca, p.y, p.r * sa), n, {static_cast<float>(s) / segments, p.v});
    }
  for (size_t k = 0; k + 1 < prof.size(); ++k)
    for (int s = 0; s < segments; ++s) {
      uint32_t a = base + static_cast<uint32_t>(k * (segments + 1) + s);
      uint32_t b = a + 1, cc = a + segments + 2, d = a + segments + 1;
      Tri(m, a, b, cc);
      Tri(m, a, cc, d);
    }
}

// A fan around a centre vertex. The index order is the same for up and down, so one of the two
// comes out reversed until FixWinding compares it with the normal.
void AddDisc(Mesh& m, const Vector3& c, float r, float y, bool up, int segments) {
  Vector3 n(0, up ? 1.f : -1.f, 0);
  uint32_t mid = Vert(m, c + Vector3(0, y, 0), n, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * kPi * s / segments;
    Vert(m, c + Vector3(r * std::cos(a), y, r * std::sin(a)), n,
         {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) Tri(m, mid, first + s, first + s + 1);
}

// Shoelace sum, positive for a counter-clockwise outline and negative for a clockwise one. The
// modulo closes the outline, so the first point need not be repeated at the end.
float SignedArea(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& q = p[i];
    const Vector2& r = p[(i + 1) % p.size()];
    a += q.x * r.y - r.x * q.y;
  }
  return a * 0.5f;
}

// The point is outside when the three cross products have mixed signs. Zero counts as neither
// sign, so a point on an edge or corner is inside and stops that ear from being clipped.
bool PointInTri(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  auto cr = [](const Vector2& o, const Vector2& x, const Vector2& y) {
    return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x);
  };
  float d1 = cr(p, a, b), d2 = cr(p, b, c), d3 = cr(p, c, a);
  bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping of a simple polygon given counter-clockwise; returns index triples.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& p) {
  std::vector<uint32_t> out;
  std::vector<uint32_t> idx(p.size());
  for (size_t i = 0; i < p.size(); ++i) idx[i] = static_cast<uint32_t>(i);
  size_t guard = 0;
  // Each pass removes one corner or breaks out, and the guard bounds the passes as well. For a
  // unit square 0-1-2-3 the first pass clips corner 0 as (3, 0, 1), and the fan below adds (1, 2,
  // 3).
  while (idx.size() > 3 && guard++ < p.size() * p.size()) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      uint32_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
      Vector2 ab = p[b] - p[a], bc = p[c] - p[b];
      if (ab.x * bc.y - ab.y * bc.x <= 0) continue;  // reflex corner
      bool inside = false;
      for (uint32_t k : idx)
        if (k != a && k != b && k != c && PointInTri(p[k], p[a], p[b], p[c])) {
          inside = true;
          break;
        }
      if (inside) continue;
      out.insert(out.end(), {a, b, c});
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // self-intersecting outline: fan the rest
  }
  for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
  return out;
}

bool BuildInto(Mesh& m, const MeshDescriptor& d, const std::string& where, int depth);

bool Positive(const Vector3& v) {
  return v.x > 0 && v.y > 0 && v.z > 0;
}

// Adds the shape's geometry to m, or logs the reason and returns false. The checks come before any
// geometry is added, and the caller supplies the box that the message promises.
bool BuildShape(Mesh& m, const MeshDescriptor& d, const std::string& where, int depth) {
  // Clamped here too, because a descriptor filled in by code doesn't pass through the ranges given
  // in Fields.
  int seg = std::clamp(d.segments, 3, 256);
  int rings = std::clamp(d.rings, 2, 128);
  int sub = std::clamp(d.subdivisions, 1, 512);
  const Vector3& c = d.center;
  auto bad = [&](const std::string& what) {
    Log::Error(where + ": " + what + "; drawing a unit box instead");
    return false;
  };
  if (d.shape == "box") {
    if (!Positive(d.size)) return bad("box size must be positive");
    MeshShapes::AddBox(m, c, d.size, sub);
  } else if (d.shape == "plane") {
    if (d.size.x <= 0 || d.size.z <= 0) return bad("plane size must be positive");
    Vector3 o = c + Vector3(-d.size.x / 2, 0, -d.size.z / 2);
    // u runs along Z and v along X because cross(Z, X) is +Y, so the grid already faces up.
    AddGrid(m, o, {0, 0, d.size.z}, {d.size.x, 0, 0}, {0, 1, 0}, sub, sub);
  } else if (d.shape == "quad") {
    if (d.size.x <= 0 || d.size.y <= 0) return bad("quad size must be positive");
    Vector3 o = c + Vector3(-d.size.x / 2, -d.size.y / 2, 0);
    // Here cross(X, Y) is +Z, against the normal, so FixWinding at the end turns both triangles.
    AddGrid(m, o, {d.size.x, 0, 0}, {0, d.size.y, 0}, {0, 0, -1}, 1, 1);
  } else if (d.shape == "cylinder") {
    if (d.radius <= 0 || d.height <= 0) return bad("cylinder radius and height must be positive");
    float h = d.height / 2;
    // The wall and the discs have separate rim vertices, so the wall keeps radial normals, the
    // caps keep vertical ones and the edge stays sharp.
    AddRevolution(m, {{d.radius, -h, 1, 0, 0}, {d.radius, h, 1, 0, 1}}, seg, c);
    AddDisc(m, c, d.radius, h, true, seg);
    AddDisc(m, c, d.radius, -h, false, seg);
  } else if (d.shape == "sphere") {
    if (d.radius <= 0) return bad("sphere radius must be positive");
    std::vector<RevPoint> prof;
    for (int k = 0; k <= rings; ++k) {
      // Latitude from -90 to +90 degrees. With 8 rings the step is 22.5 degrees, and k = 4 is the
      // equator at full radius.
      float t = -kPi / 2 + kPi * k / rings;
      prof.push_back({d.radius * std::cos(t), d.radius * std::sin(t), std::cos(t), std::sin(t),
                      static_cast<float>(k) / rings});
    }
    AddRevolution(m, prof, seg, c);
  } else if (d.shape == "capsule") {
    if (d.radius <= 0 || d.height <= 0) return bad("capsule radius and height must be positive");
    // Half the straight part: height 2 and radius 0.5 give 0.5. If the height is less than the
    // diameter this is 0 and the result is a sphere of the given radius, taller than asked.
    float half = std::max(0.f, d.height / 2 - d.radius);
    int cap = std::max(2, rings / 2);
    std::vector<RevPoint> prof;
    float total = d.height > 0 ? std::max(d.height, 2 * d.radius) : 1.f;
    for (int k = 0; k <= cap; ++k) {
      float t = -kPi / 2 + (kPi / 2) * k / cap;
      float y = -half + d.radius * std::sin(t);
      prof.push_back({d.radius * std::cos(t), y, std::cos(t), std::sin(t), (y + total / 2) / total});
    }
    // Starts at the equator again, at +half where the lower cap ended at -half. The strip between
    // these two rings is the capsule's straight wall.
    for (int k = 0; k <= cap; ++k) {
      float t = (kPi / 2) * k / cap;
      float y = half + d.radius * std::sin(t);
      prof.push_back({d.radius * std::cos(t), y, std::cos(t), std::sin(t), (y + total / 2) / total});
    }
    AddRevolution(m, prof, seg, c);
  } else if (d.shape == "extrude") {
    if (d.profile.size() < 3) return bad("an extrusion needs a profile of at least three points");
    if (d.length <= 0) return bad("extrusion length must be positive");
    std::vector<Vector2> p = d.profile;
    if (std::fabs(SignedArea(p)) < 1e-9f) return bad("the extrusion profile has no area");
    // The wall normals and the ear test both assume a counter-clockwise outline, so a clockwise
    // one is reversed in the local copy.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    float z0 = c.z - d.length / 2;
    // Walls: one flat-shaded strip per outline edge.
    for (size_t i = 0; i < p.size(); ++i) {
      Vector2 a = p[i], b = p[(i + 1) % p.size()];
      Vector2 e = b - a;
      float el = glm::length(e);
      // A repeated point gives an edge with no length, which would divide by zero in the normal
      // below.
      if (el < 1e-9f) continue;
      Vector3 n(e.y / el, -e.x / el, 0);  // outward for a counter-clockwise outline
      AddGrid(m, Vector3(a.x + c.x, a.y + c.y, z0), {e.x, e.y, 0}, {0, 0, d.length}, n, 1, sub);
    }
    std::vector<uint32_t> tris = Triangulate(p);
    for (int side = 0; side < 2; ++side) {
      float z = side == 0 ? z0 : z0 + d.length;
      Vector3 n(0, 0, side == 0 ? -1.f : 1.f);
      uint32_t base = static_cast<uint32_t>(m.vertices.size());
      // Cap texture coordinates are the raw profile coordinates, without the centre and not scaled
      // to 0..1. Both ends use the same index triples; FixWinding turns the end that faces the
      // other way.
      for (const auto& q : p) Vert(m, {q.x + c.x, q.y + c.y, z}, n, {q.x, q.y});
      for (size_t i = 0; i + 2 < tris.size(); i += 3)
        Tri(m, base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
  } else if (d.shape == "merged") {
    if (d.parts.empty()) return bad("a merged mesh needs parts");
    // The outermost mesh has depth 0, so nine merged levels are accepted and a tenth is refused.
    if (depth > 8) return bad("merged meshes nest too deep");
    for (size_t i = 0; i < d.parts.size(); ++i) {
      Mesh part;
      // The result is ignored on purpose: a bad part becomes a unit box in its own place and the
      // other parts still appear.
      BuildInto(part, d.parts[i], where + ".parts[" + std::to_string(i) + "]", depth + 1);
      const auto& pd = d.parts[i];
      m.Append(part, math::TRS(pd.position, math::Euler(pd.rotation), pd.scale), pd.color);
    }
    // Skips FixWinding, since the parts were oriented when built and Append keeps fronts in front
    // even when mirrored.
    return true;
  } else {
    return bad("unknown shape '" + d.shape + "'");
  }
  MeshShapes::FixWinding(m);
  return true;
}

bool BuildInto(Mesh& m, const MeshDescriptor& d, const std::string& where, int depth) {
  bool ok = BuildShape(m, d, where, depth);
  if (!ok) {
    m.Clear();
    MeshShapes::AddBox(m, {0, 0, 0}, {1, 1, 1}, 1);
  }
  // Normals must be negated first: FixWinding follows them, and would change nothing if it ran
  // before.
  if (d.inward) {
    for (auto& n : m.normals) n = -n;
    MeshShapes::FixWinding(m);
  }
  if (d.color != Color::white() && d.shape != "merged") m.colors.assign(m.vertices.size(), d.color);
  m.RecalculateBounds();
  m.MarkChanged();
  return ok;
}

struct SharedCache {
  // Weak references, so the cache never keeps a mesh alive; expired entries stay until a sweep.
  std::map<std::string, std::weak_ptr<Mesh>> entries;
  int sinceSweep = 0;
};
SharedCache& Cache() {
  static SharedCache c;
  return c;
}

}  // namespace

void MeshShapes::AddQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                         const Vector3& normal) {
  uint32_t i0 = Vert(m, a, normal, {0, 0});
  uint32_t i1 = Vert(m, b, normal, {1, 0});
  uint32_t i2 = Vert(m, c, normal, {1, 1});
  uint32_t i3 = Vert(m, d, normal, {0, 1});
  // Orients both triangles by testing the first, so the corners must go around a flat, convex
  // quad. Doing it here avoids a FixWinding pass over the whole mesh.
  Vector3 f = glm::cross(b - a, c - a);
  if (glm::dot(f, normal) >= 0) {
    Tri(m, i0, i1, i2);
    Tri(m, i0, i2, i3);
  } else {
    Tri(m, i0, i2, i1);
    Tri(m, i0, i3, i2);
  }
}

// Faces share no vertices, which gives flat shading and hard edges. One slice makes 24 vertices,
// eight slices make 80.
void MeshShapes::AddBox(Mesh& m, const Vector3& c, const Vector3& s, int slicesZ) {
  Vector3 h = s * 0.5f;
  Vector3 lo = c - h;
  int n = std::clamp(slicesZ, 1, 512);
  // +X, -X, +Y, -Y: long faces along Z, sliced.
  AddGrid(m, lo + Vector3(s.x, 0, 0), {0, s.y, 0}, {0, 0, s.z}, {1, 0, 0}, 1, n);
  AddGrid(m, lo, {0, 0, s.z}, {0, s.y, 0}, {-1, 0, 0}, n, 1);
  AddGrid(m, lo + Vector3(0, s.y, 0), {0, 0, s.z}, {s.x, 0, 0}, {0, 1, 0}, n, 1);
  AddGrid(m, lo, {s.x, 0, 0}, {0, 0, s.z}, {0, -1, 0}, 1, n);
  // Ends.
  AddGrid(m, lo, {s.x, 0, 0}, {0, s.y, 0}, {0, 0, -1}, 1, 1);
  AddGrid(m, lo + Vector3(0, 0, s.z), {s.x, 0, 0}, {0, s.y, 0}, {0, 0, 1}, 1, 1);
  FixWinding(m);
}

void MeshShapes::FixWinding(Mesh& m) {
  // Without one normal per vertex there is nothing to compare with, so the mesh is left as it is.
  // Triangle indices aren't range-checked and must be valid. The version doesn't change here;
  // callers mark the mesh themselves.
  if (m.normals.size() != m.vertices.size()) return;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    uint32_t a = m.triangles[i], b = m.triangles[i + 1], c = m.triangles[i + 2];
    Vector3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(f, n) < 0) std::swap(m.triangles[i + 1], m.triangles[i + 2]);
  }
}

std::shared_ptr<Mesh> MeshShapes::Build(const MeshDescriptor& d, const std::string& where) {
  auto m = std::make_shared<Mesh>(d.shape);
  BuildInto(*m, d, where, 0);
  return m;
}

// The key leaves out `where`, so equal descriptors from different places share one mesh, and a bad
// one is logged only when it is built. Changing the returned mesh changes it for every holder.
std::shared_ptr<Mesh> MeshShapes::Shared(const MeshDescriptor& d, const std::string& where) {
  FieldContext ctx;
  json key = fields::Write(d, ctx);
  std::string k = key.dump();
  SharedCache& c = Cache();
  // Sweeps on every 257th call, which stops dead keys from piling up without a full walk each
  // time.
  if (++c.sinceSweep > 256) {
    c.sinceSweep = 0;
    std::erase_if(c.entries, [](auto& e) { return e.second.expired(); });
  }
  auto& slot = c.entries[k];
  if (auto m = slot.lock()) return m;
  auto m = Build(d, where);
  slot = m;
  return m;
}

size_t MeshShapes::sharedCount() {
  size_t n = 0;
  for (auto& e : Cache().entries)
    if (!e.second.expired()) ++n;
  return n;
}

}  // namespace platform
