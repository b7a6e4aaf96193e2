#pragma once
// Procedural meshes described in templates:
//
//   "mesh": { "shape": "box", "size": [2, 1, 4], "subdivisions": 8 }
//   "mesh": { "shape": "cylinder", "radius": 0.4, "height": 0.2, "segments": 20 }
//   "mesh": { "shape": "extrude", "profile": [[0,0],[1,0],[0.5,1]], "length": 3 }
//   "mesh": { "shape": "merged", "parts": [ { "shape": "box", "position": [0,1,0] }, ... ] }
//
// Shapes: box (size), plane (size x by z, facing +Y), quad (size x by y, facing -Z, seen by a
// camera looking along +Z), cylinder and capsule (radius, height, along Y), sphere (radius),
// extrude (a closed outline in the XY plane pushed along Z by `length`), merged (its parts,
// each with its own position, rotation, scale and colour, as one mesh). `subdivisions`
// splits long faces so the world bend has vertices to move: planes get a grid of that many
// cells a side, boxes and extrusions that many slices along Z. `inward` turns the faces
// inside (sky domes). The colour goes into the vertex colours (white by default) and
// multiplies the material's colour.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/render/Mesh.h"

namespace platform {

struct MeshDescriptor {
  std::string shape = "box";
  Vector3 size{1, 1, 1};
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.f;
  int segments = 16;
  int rings = 8;
  int subdivisions = 1;
  std::vector<Vector2> profile;
  float length = 1.f;
  bool inward = false;
  Color color = Color::white();
  // Placement of this part inside a merged mesh.
  Vector3 position{0, 0, 0};
  Vector3 rotation{0, 0, 0};  // Euler degrees
  Vector3 scale{1, 1, 1};
  std::vector<MeshDescriptor> parts;

  template <class V>
  void Fields(V& v) {
    v("shape", shape);
    v("size", size);
    v("center", center);
    v("radius", radius);
    v("height", height);
    v("segments", segments, 3, 256);
    v("rings", rings, 2, 128);
    v("subdivisions", subdivisions, 1, 512);
    v("profile", profile);
    v("length", length);
    v("inward", inward);
    v("color", color);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
    v("parts", parts);
  }
  bool empty() const { return shape.empty(); }
};

class MeshShapes {
 public:
  // Builds the mesh. Bad values (an unknown shape, a non-positive size, a profile of fewer
  // than three points) are logged with `where` and the shape falls back to a unit box.
  static std::shared_ptr<Mesh> Build(const MeshDescriptor& d, const std::string& where = "mesh");
  // The same, shared between every renderer with an equal descriptor.
  static std::shared_ptr<Mesh> Shared(const MeshDescriptor& d, const std::string& where = "mesh");
  static size_t sharedCount();  // live shared meshes (tests)

  // The building blocks, also used by particles and text.
  static void AddBox(Mesh& m, const Vector3& center, const Vector3& size, int slicesZ);
  static void AddQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                      const Vector3& normal);
  // Turns every triangle so that its front agrees with its vertices' normals.
  static void FixWinding(Mesh& m);
};

}  // namespace platform
