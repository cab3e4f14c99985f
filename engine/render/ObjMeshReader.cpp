/*
 * Turns OBJ text into a mesh in one pass over its lines. Positions, texture coordinates and
 * normals collect in lists that face lines then index, so a face can only use what stands above
 * it. Each distinct corner becomes one mesh vertex, shared by index. X is mirrored in positions
 * and normals alike, which is why the triangles are wound the other way. A failed check ends the
 * parse with null and a reason.
 */
#include "engine/render/ObjMeshReader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

namespace engine {

namespace {
constexpr std::size_t MaxVertices = 4'000'000;  // a limit that no game model reaches

bool ReadFloats(std::istringstream& in, float* out, int n) {
    // Numbers beyond the n wanted stay unread, so a fourth value after x y z does no harm.
    for (int i = 0; i < n; ++i)
        if (!(in >> out[i])) return false;
    return true;
}

// "7", "7/2", "7//3", "7/2/3"; negative numbers count from the end. 0 means absent.
bool ParseCorner(const std::string& s, long counts[3], long out[3]) {
    out[0] = out[1] = out[2] = 0;
    std::size_t start = 0;
    for (int part = 0; part < 3 && start <= s.size(); ++part) {
        std::size_t end = s.find('/', start);
        if (end == std::string::npos) end = s.size();
        if (end > start) {
            long v = 0;
            auto [p, ec] = std::from_chars(s.data() + start, s.data() + end, v);
            // Rejects trailing characters, as in "7x", and a written 0, since indices start at 1
            // and 0 is kept for an absent part.
            if (ec != std::errc() || p != s.data() + end || v == 0) return false;
            // With 8 positions read so far, -1 becomes 8 and -8 becomes 1; -9 becomes 0 and fails
            // the range check below.
            if (v < 0) v = counts[part] + v + 1;
            if (v < 1 || v > counts[part]) return false;
            out[part] = v;
        } else if (part == 0) {
            return false;
        }
        if (end == s.size()) break;
        start = end + 1;
    }
    return true;
}
}  // namespace

std::shared_ptr<Mesh> ObjMeshReader::Parse(std::string_view text, std::string& error) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    auto mesh = std::make_shared<Mesh>();
    std::map<std::tuple<long, long, long, int>, std::uint32_t> corners;
    int group = -1;  // index into mesh->groups of the faces being read; -1 before any "g"
    bool hasNormals = true;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return nullptr;
    };
    while (std::getline(lines, line)) {
        ++lineNo;
        // Files with CRLF line ends leave a carriage return that getline does not strip.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string tag;
        if (!(in >> tag) || tag[0] == '#') continue;
        if (tag == "v") {
            float p[3];
            if (!ReadFloats(in, p, 3)) return fail("a vertex needs three numbers");
            positions.push_back({-p[0], p[1], p[2]});
        } else if (tag == "vt") {
            float t[2];
            if (!ReadFloats(in, t, 2)) return fail("a texture coordinate needs two numbers");
            uvs.push_back({t[0], t[1]});
        } else if (tag == "vn") {
            float n[3];
            if (!ReadFloats(in, n, 3)) return fail("a normal needs three numbers");
            normals.push_back(Vector3{-n[0], n[1], n[2]}.normalized());
        } else if (tag == "f") {
            // Counted anew for each face, because negative indices are relative to what has been
            // read up to this line.
            long counts[3] = {long(positions.size()), long(uvs.size()), long(normals.size())};
            std::vector<std::uint32_t> face;
            std::string c;
            while (in >> c) {
                long idx[3];
                if (!ParseCorner(c, counts, idx)) return fail("bad face corner \"" + c + "\"");
                // One corner without a normal is enough to have the normals of the whole mesh
                // recalculated at the end, replacing those from the file.
                if (idx[2] == 0) hasNormals = false;
                // The group is part of the key, so a corner used by two groups becomes two
                // vertices and each vertex belongs to exactly one group.
                auto key = std::make_tuple(idx[0], idx[1], idx[2], group);
                auto it = corners.find(key);
                if (it == corners.end()) {
                    if (mesh->vertices.size() >= MaxVertices) return fail("too many vertices");
                    MeshVertex v;
                    v.position = positions[std::size_t(idx[0] - 1)];
                    if (idx[1]) v.uv = uvs[std::size_t(idx[1] - 1)];
                    if (idx[2]) v.normal = normals[std::size_t(idx[2] - 1)];
                    mesh->vertices.push_back(v);
                    // Group numbers are kept only once a group exists; from then on this adds one
                    // entry per new vertex, keeping both lists the same length.
                    if (!mesh->groups.empty()) mesh->vertexGroups.resize(mesh->vertices.size(), static_cast<std::uint16_t>(std::max(group, 0)));
                    it = corners.emplace(key, std::uint32_t(mesh->vertices.size() - 1)).first;
                }
                face.push_back(it->second);
            }
            // Larger faces are fanned out from their first corner: a quad 0 1 2 3 gives 0 2 1 and
            // 0 3 2. The fan fits convex faces.
            if (face.size() < 3) return fail("a face needs at least three corners");
            // Mirroring X turned the winding around; put it back.
            for (std::size_t i = 1; i + 1 < face.size(); ++i)
                mesh->indices.insert(mesh->indices.end(), {face[0], face[i + 1], face[i]});
        } else if (tag == "g") {
            // Named groups bind their vertices to the bone of that name (SkinnedMesh).
            std::string name;
            in >> name;
            if (name.empty()) return fail("a group needs a name");
            // Vertices made by faces before the first group get an unnamed group at index 0, so
            // the first named one becomes 1. Position lines alone do not count, as mesh vertices
            // come from faces.
            if (mesh->groups.empty() && !mesh->vertices.empty()) mesh->groups.push_back("");
            auto it = std::find(mesh->groups.begin(), mesh->groups.end(), name);
            if (it == mesh->groups.end()) {
                // Group indices are stored in 16 bits, so the list must stay within that range.
                if (mesh->groups.size() >= 0xFFFF) return fail("too many groups");
                mesh->groups.push_back(name);
                it = mesh->groups.end() - 1;
            }
            group = static_cast<int>(it - mesh->groups.begin());
            // Fills in index 0, the unnamed group, for the vertices that came before the first
            // group line.
            if (!mesh->vertices.empty() && mesh->vertexGroups.size() < mesh->vertices.size())
                mesh->vertexGroups.resize(mesh->vertices.size(), 0);
        }
        // Other statements (o, s, usemtl, mtllib) do not change the shape.
    }
    if (mesh->indices.empty()) {
        error = "no faces";
        return nullptr;
    }
    // Needs the finished index list, since each normal sums over all triangles that share the
    // vertex.
    if (!hasNormals) mesh->RecalculateNormals();
    mesh->Changed();
    return mesh;
}

}  // namespace engine
