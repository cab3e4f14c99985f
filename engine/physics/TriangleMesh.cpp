/*
 * Reads collision meshes from OBJ or JSON text and checks them. Load picks the parser by the
 * file's ending; both parsers clear the output, fill it and finish with Validate, so the two
 * formats obey the same limits and index rules. Failures return false with a message, to which
 * Load adds the path before returning null. A parser that fails may leave its output partly
 * filled; Load drops that mesh.
 */
#include "engine/physics/TriangleMesh.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Cuts the next token off the front of `line`: "v 1 2" returns "v" and leaves " 1 2". An empty
// result means the line is used up. Carriage returns count as blanks, so Windows line ends need no
// extra care. The views point into the caller's text.
std::string_view NextToken(std::string_view& line) {
    std::size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) {
        line = {};
        return {};
    }
    std::size_t b = line.find_first_of(" \t\r", a);
    std::string_view token = line.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a);
    line = b == std::string_view::npos ? std::string_view{} : line.substr(b);
    return token;
}

bool ParseFloat(std::string_view t, float& out) {
    // strtof wants a terminated string; tokens are short.
    std::string s(t);
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole token must be used, which refuses "1.5x". The finite test refuses "inf" and "nan",
    // which strtof accepts, and overflow such as 1e400.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

bool TriangleMesh::Validate(std::string& error) const {
    // The comma expression sets the message and then yields false. On success `error` is not
    // touched.
    if (vertices.size() > MaxVertices) return error = "too many vertices", false;
    if (triangles.size() / 3 > MaxTriangles) return error = "too many triangles", false;
    if (triangles.empty()) return error = "no triangles", false;
    if (triangles.size() % 3 != 0) return error = "the triangle list is not a multiple of three", false;
    for (const Vector3& v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return error = "a vertex is not finite", false;
    // Checks each index, three per triangle, so the message divides: entry 7 belongs to triangle
    // 2, counted from 0.
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
            return error = "triangle " + std::to_string(i / 3) + " names a missing vertex", false;
    return true;
}

bool TriangleMesh::ParseObj(std::string_view text, TriangleMesh& out, std::string& error) {
    out = TriangleMesh();
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline is still parsed; the empty rest then ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        std::string_view kind = NextToken(line);
        const std::string at = "line " + std::to_string(lineNo) + ": ";
        if (kind == "v") {
            // Only three numbers are read; further ones on the line are ignored.
            float c[3];
            for (float& f : c)
                if (!ParseFloat(NextToken(line), f)) return error = at + "a vertex needs three numbers", false;
            if (out.vertices.size() >= MaxVertices) return error = "too many vertices", false;
            out.vertices.emplace_back(c[0], c[1], c[2]);
        } else if (kind == "f") {
            std::vector<int> corners;
            for (std::string_view tok = NextToken(line); !tok.empty(); tok = NextToken(line)) {
                // A corner such as "5/2/7" keeps only its vertex number 5; without a slash the
                // whole token stays.
                std::string_view first = tok.substr(0, tok.find('/'));
                long long idx = 0;
                auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), idx);
                // Leftover characters, as in "3x", are refused, and so is 0, because numbering
                // starts at 1.
                if (ec != std::errc() || ptr != first.data() + first.size() || idx == 0)
                    return error = at + "a face corner is not a vertex number", false;
                // Positive numbers count from 1, negative ones back from the latest vertex.
                const long long n = static_cast<long long>(out.vertices.size());
                // With 8 vertices read so far, 1 gives 0, -1 gives 7, and -9 gives -1, which is
                // refused. Only vertices above the face count, so it cannot name a later one.
                const long long zeroBased = idx > 0 ? idx - 1 : n + idx;
                if (zeroBased < 0 || zeroBased >= n) return error = at + "a face names a missing vertex", false;
                corners.push_back(static_cast<int>(zeroBased));
            }
            if (corners.size() < 3) return error = at + "a face needs three corners", false;
            // Splits the face into a fan around its first corner: a b c d becomes a b c and a c d,
            // so n corners give n - 2 triangles.
            for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                if (out.triangles.size() / 3 >= MaxTriangles) return error = "too many triangles", false;
                out.triangles.insert(out.triangles.end(), {corners[0], corners[i], corners[i + 1]});
            }
        }
        // Normals, texture coordinates, groups and materials do not matter for collision.
    }
    return out.Validate(error);
}

bool TriangleMesh::ParseJson(std::string_view text, TriangleMesh& out, std::string& error) {
    using nlohmann::json;
    out = TriangleMesh();
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // also numbers out of range, such as 1e400
        return error = std::string("not valid JSON (") + e.what() + ")", false;
    }
    // The object test must come first: indexing any other JSON value by key throws, and the try
    // block has already ended.
    if (!doc.is_object() || !doc.contains("vertices") || !doc.contains("triangles") || !doc["vertices"].is_array() ||
        !doc["triangles"].is_array())
        return error = "a mesh is an object with lists \"vertices\" and \"triangles\"", false;
    const json& v = doc["vertices"];
    // The first element decides the layout for the whole list: [[0,0,0],[1,0,0]] or flat
    // [0,0,0,1,0,0]. Mixed lists fail at the number check below.
    const bool nested = !v.empty() && v[0].is_array();
    if (!nested && v.size() % 3 != 0) return error = "\"vertices\" is not a multiple of three numbers", false;
    if ((nested ? v.size() : v.size() / 3) > MaxVertices) return error = "too many vertices", false;
    auto number = [](const json& j, float& f) {
        if (!j.is_number()) return false;
        f = j.get<float>();
        return std::isfinite(f);
    };
    for (std::size_t i = 0; i < v.size(); i += nested ? 1 : 3) {
        float c[3];
        for (int k = 0; k < 3; ++k) {
            // A nested entry that is not a list of three turns into JSON null, which number()
            // refuses, so it gets the same message.
            const json& x = nested ? (v[i].is_array() && v[i].size() == 3 ? v[i][static_cast<std::size_t>(k)] : json())
                                   : v[i + static_cast<std::size_t>(k)];
            if (!number(x, c[k])) return error = "vertex " + std::to_string(nested ? i : i / 3) + " is not three numbers", false;
        }
        out.vertices.emplace_back(c[0], c[1], c[2]);
    }
    const json& t = doc["triangles"];
    if (t.size() / 3 > MaxTriangles) return error = "too many triangles", false;
    for (const json& i : t) {
        if (!i.is_number_integer()) return error = "\"triangles\" holds whole numbers only", false;
        const long long n = i.get<long long>();
        // Keeps the value small enough for int before the cast. The test against the real vertex
        // count is left to Validate.
        if (n < 0 || n > static_cast<long long>(MaxVertices)) return error = "a triangle names a missing vertex", false;
        out.triangles.push_back(static_cast<int>(n));
    }
    return out.Validate(error);
}

std::shared_ptr<TriangleMesh> TriangleMesh::Load(const std::string& path, std::string& error) {
    // Binary mode hands the bytes to the parsers unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return nullptr;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    auto mesh = std::make_shared<TriangleMesh>();
    std::string why;
    bool ok = false;
    // The ending is matched by case, so "ramp.OBJ" is refused.
    if (path.ends_with(".obj")) ok = ParseObj(text, *mesh, why);
    else if (path.ends_with(".json")) ok = ParseJson(text, *mesh, why);
    else why = "mesh files end in .obj or .json";
    if (!ok) {
        error = path + ": " + why;
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
