/*
 * Turns JSON scenes and templates into game objects, copies live objects and writes objects back
 * out as JSON text. Loading and cloning both build a detached BuiltTree first and only then hand
 * it to the world through AttachTree, so a load that fails halfway leaves no objects behind in the
 * world. Builder walks the JSON recursively, fills component fields through reflection and queues
 * references, which ResolveRefs settles once the whole tree exists. Parsed templates are shared
 * through the world's data cache. Tags and layers must be set up before anything is built, because
 * unknown ones are refused.
 */
#include "engine/core/DataLoader.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace engine {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Defaulted here, where GameObject.h is included, because destroying the unique_ptr elements in
// objects needs the complete GameObject type.
BuiltTree::BuiltTree() = default;
BuiltTree::~BuiltTree() = default;
BuiltTree::BuiltTree(BuiltTree&&) noexcept = default;
BuiltTree& BuiltTree::operator=(BuiltTree&&) noexcept = default;

// Gathers the few steps the builders below need on objects that have not joined the world yet, so
// loading and cloning create and attach objects in the same way.
class ObjectFactory {
public:
    static std::unique_ptr<GameObject> NewDetached(World& w, std::string name) {
        return std::unique_ptr<GameObject>(new GameObject(w, std::move(name)));
    }
    static void MarkAttached(GameObject* o) { o->attached_ = true; }
    // A component that is not a Behaviour has no switch of its own and counts as enabled.
    static bool Enabled(const Component* c) {
        auto* b = dynamic_cast<const Behaviour*>(c);
        return !b || b->enabled();
    }
};

// Checks a name part by part between slashes, since names become file paths. "ui/icons/gem.png"
// passes; "ui/../gem" fails at the part ".." and "ui//gem" at the empty part. A part is compared
// as a whole, so "a..b" is accepted. Backslashes and colons are outside the allowed characters.
bool IsSafeAssetName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '/' || name.back() == '/') return false;
    std::size_t start = 0;
    // The last part ends at name.size(), which sets start to size + 1 and ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char ch : part) {
            const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                            ch == '_' || ch == '-' || ch == ' ' || ch == '.' || ch == '(' || ch == ')';
            if (!ok) return false;
        }
        start = end + 1;
    }
    return true;
}

namespace {

// Deeper data than this is refused before anything walks it recursively (scenes and
// templates are a few levels deep; a hostile or broken file can be thousands).
constexpr int kMaxJsonDepth = 256;
// Counts nested BuildNode calls, across template borders too. A template instance uses one level
// for its own node and one more for the root of the template it names.
constexpr int kMaxObjectDepth = 64;

// Thrown from inside the parser callback to abandon the parse. It does not derive from
// std::exception, so it needs its own catch clause.
struct TooDeep {
    std::size_t depth;
};

// Reads and parses one file, turning each failure into a message that starts with the path.
// Callers use out only when the result is true. Comments in the JSON are accepted.
bool ReadJsonFile(const std::string& path, json& out, std::string& error) {
    std::error_code ec;
    // The error_code overloads report trouble through ec instead of throwing, and this test stands
    // outside the try block. A directory yields "not a file", a missing path "cannot be read".
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = path + ": " + (std::filesystem::exists(path, ec) ? "not a file" : "cannot be read");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Returning true keeps the parsed value; returning false would make the parser drop it. The
    // limit is enforced while parsing, so an overly deep document is never built in full.
    const json::parser_callback_t limitDepth = [](int depth, json::parse_event_t, json&) {
        if (depth > kMaxJsonDepth) throw TooDeep{static_cast<std::size_t>(depth)};
        return true;
    };
    // The catch clauses go from narrow to wide: out_of_range derives from json::exception, which
    // derives from std::exception, so another order would hide the more exact messages.
    try {
        out = json::parse(in, limitDepth, true, /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        error = path + ": nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    } catch (const json::out_of_range& e) {
        // A number too large for a double, such as 1e400.
        error = path + ": a number out of range (" + e.what() + ")";
        return false;
    } catch (const json::exception& e) {
        error = path + ": not valid JSON (" + e.what() + ")";
        return false;
    } catch (const std::exception& e) {
        error = path + ": cannot be read (" + e.what() + ")";
        return false;
    }
    return true;
}

std::string TemplatePath(World& w, std::string_view name) {
    return w.AssetPath("templates/" + std::string(name) + ".json");
}

// Returns the parsed template, from the cache when it was loaded before. A name is stored only
// after it passed the name check and its file parsed, which is why the lookup may come first.
// Failures are not cached, so a later call tries the file again. The shared pointer keeps the
// document alive for as long as a caller is building from it.
std::shared_ptr<const json> LoadTemplateJson(World& w, std::string_view name, std::string& error) {
    DataCache& cache = w.dataCache();
    if (auto it = cache.templates.find(name); it != cache.templates.end()) return it->second;
    if (!IsSafeAssetName(name)) {
        error = "template name \"" + std::string(name) + "\" is not allowed";
        return nullptr;
    }
    auto doc = std::make_shared<json>();
    if (!ReadJsonFile(TemplatePath(w, name), *doc, error)) return nullptr;
    cache.templates.emplace(std::string(name), doc);
    return doc;
}

// A reference read from JSON whose target may not be built yet. The slot points straight into a
// component's field, so that component and any list holding the field must stay in place until
// ResolveRefs has run. File and where are saved because the builder's current file has changed by
// the time an error can be reported.
struct PendingRef {
    RefBase* slot;
    std::string path;
    const TypeInfo* componentType;  // null: a game object
    GameObject* scopeRoot;          // template root, or null for scene paths
    std::string file;
    std::string where;
};

// Builds one scene or one template tree into out. Call BuildNode or BuildTemplateRoot for the
// content, then ResolveRefs once; until then the reference fields read from JSON are not set.
// After a failure, error() holds the message and out may hold a partial tree, which BuildScene and
// BuildTemplate throw away.
class Builder {
public:
    Builder(World& w, std::string file, BuiltTree& out) : world_(w), file_(std::move(file)), out_(out) {}

    const std::string& error() const { return error_; }

    GameObject* BuildNode(const json& node, const std::string& where, GameObject* parent, GameObject* scopeRoot) {
        if (!node.is_object()) return Fail(where, "an object must be a JSON object"), nullptr;
        if (objectDepth_ >= kMaxObjectDepth)
            return Fail(where, "children nest deeper than " + std::to_string(kMaxObjectDepth) + " levels"), nullptr;
        // The work sits in BuildNodeBody so that its many early returns all pass the matching
        // decrement.
        ++objectDepth_;
        GameObject* built = BuildNodeBody(node, where, parent, scopeRoot);
        --objectDepth_;
        return built;
    }

    GameObject* BuildNodeBody(const json& node, const std::string& where, GameObject* parent, GameObject* scopeRoot) {
        // An instance accepts other keys than a plain object: it can override name, tag, layer,
        // active and pose, but "components" and "children" are refused.
        if (node.contains("template")) return BuildInstance(node, where, parent);
        static const char* keys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                     "components", "children"};
        if (!CheckKeys(node, where, keys)) return nullptr;

        std::string name = "GameObject";
        if (node.contains("name") && !ReadString(node["name"], where + ".name", name)) return nullptr;
        auto owned = ObjectFactory::NewDetached(world_, name);
        GameObject* o = owned.get();
        // Ownership moves to the tree before any step that can fail, so a failed build is freed
        // along with the tree. The raw pointer o stays valid, as moving a unique_ptr does not move
        // the object.
        out_.objects.push_back(std::move(owned));
        if (parent) o->transform()->SetParent(parent->transform(), false);
        else out_.roots.push_back(o);
        // Paths in a template start at its root; paths in a scene start at the scene's roots.
        GameObject* scope = scopeRoot;
        // BuildTemplateRoot passes no scope, so the first object built inside a template becomes
        // the scope for everything below it. In a scene templateDepth_ is 0 and the scope stays
        // null, which ResolveRefs takes as "search the roots".
        if (!scope && templateDepth_ > 0) scope = o;

        if (!ApplyObjectKeys(node, where, o)) return nullptr;
        if (node.contains("components") && !BuildComponents(node["components"], where + ".components", o, scope))
            return nullptr;
        if (node.contains("children")) {
            const json& kids = node["children"];
            if (!kids.is_array()) return Fail(where + ".children", "must be a list"), nullptr;
            for (std::size_t i = 0; i < kids.size(); ++i)
                if (!BuildNode(kids[i], where + ".children[" + std::to_string(i) + "]", o, scope)) return nullptr;
        }
        return o;
    }

    // Builds a template's tree with its own reference scope.
    GameObject* BuildTemplateRoot(std::string_view name, const std::string& where, GameObject* parent) {
        // The counter is 0 outside templates, so values 0 to 16 pass and 17 templates can be open
        // at once; the next one is refused. This ends a template that includes itself, which would
        // otherwise recurse until another limit stops it.
        if (templateDepth_ > 16) return Fail(where, "templates nest too deep (a template includes itself?)"), nullptr;
        std::string err;
        auto doc = LoadTemplateJson(world_, name, err);
        if (!doc) return Fail(where, err), nullptr;
        // Errors and queued references take their file from file_, so it names the template while
        // its nodes are read and goes back to the including file afterwards, on failure as well.
        std::string savedFile = file_;
        file_ = TemplatePath(world_, name);
        ++templateDepth_;
        GameObject* root = BuildNode(*doc, "root", parent, nullptr);
        --templateDepth_;
        file_ = savedFile;
        // file_ is the including file again here. A bad key in the root of a template used by a
        // scene's first object gives the template's path, "root: unknown key ...", then " (from
        // <scene path>: objects[0])". With nested templates only the innermost include is added,
        // as the search finds the suffix already there.
        if (!root && error_.find(" (from ") == std::string::npos) error_ += " (from " + file_ + ": " + where + ")";
        return root;
    }

    // Looks up each queued path and fills its slot. It runs after the whole tree is built, so a
    // reference may point to an object that appears later in the file. The first path without a
    // match stops the pass.
    bool ResolveRefs() {
        for (auto& r : refs_) {
            GameObject* target = nullptr;
            // Inside a template, paths are relative to the template's root, and "" or "." mean the
            // root itself. The root is held by pointer, so an instance that renames it does not
            // break the template's own references.
            if (r.scopeRoot) {
                if (r.path.empty() || r.path == ".") target = r.scopeRoot;
                else if (Transform* t = r.scopeRoot->transform()->Find(r.path)) target = t->gameObject();
            } else {
                // In a scene the first part picks a root by name: "Player/Arm/Gun" splits into
                // "Player" and "Arm/Gun", and the rest is searched below that root. When several
                // roots share the name, the first one that yields a target wins. An instance's
                // overriding name is already in place by now.
                auto slash = r.path.find('/');
                std::string first = r.path.substr(0, slash);
                for (GameObject* root : out_.roots) {
                    if (root->name != first) continue;
                    if (slash == std::string::npos) target = root;
                    else if (Transform* t = root->transform()->Find(r.path.substr(slash + 1))) target = t->gameObject();
                    if (target) break;
                }
            }
            if (!target) {
                file_ = r.file;
                return Fail(r.where, "no object at \"" + r.path + "\"");
            }
            if (!r.componentType) {
                r.slot->Set(target);
                continue;
            }
            // The first component in the object's list that is of the field's type, or derives
            // from it, is taken.
            Component* found = nullptr;
            for (auto& c : target->components())
                if (c->GetTypeInfo().IsA(*r.componentType)) {
                    found = c.get();
                    break;
                }
            if (!found) {
                file_ = r.file;
                return Fail(r.where, "object \"" + r.path + "\" has no " + r.componentType->name);
            }
            r.slot->Set(found);
        }
        return true;
    }

    // Keeps only the first error, so callers higher up can fail again without replacing the
    // precise message. It returns false so that bool readers can return it directly; readers that
    // return a pointer follow it with ", nullptr".
    bool Fail(const std::string& where, const std::string& message) {
        if (error_.empty()) error_ = file_ + ": " + where + ": " + message;
        return false;
    }

private:
    // Builds the named template, then applies the instance's own keys on top, so they win over the
    // template's values. The name is read here because ApplyObjectKeys does not handle it.
    GameObject* BuildInstance(const json& node, const std::string& where, GameObject* parent) {
        static const char* keys[] = {"template", "name", "tag", "layer", "active", "position", "rotation", "scale"};
        if (!CheckKeys(node, where, keys)) return nullptr;
        std::string name;
        if (!ReadString(node["template"], where + ".template", name)) return nullptr;
        GameObject* o = BuildTemplateRoot(name, where, parent);
        if (!o) return nullptr;
        if (node.contains("name") && !ReadString(node["name"], where + ".name", o->name)) return nullptr;
        return ApplyObjectKeys(node, where, o) ? o : nullptr;
    }

    // Refuses keys that are not in the list, so a misspelt key is reported instead of silently
    // ignored. The array is taken by reference to let the compiler deduce its length.
    template <std::size_t N>
    bool CheckKeys(const json& node, const std::string& where, const char* (&allowed)[N]) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            bool ok = false;
            for (const char* k : allowed) ok = ok || it.key() == k;
            if (!ok) return Fail(where, "unknown key \"" + it.key() + "\"");
        }
        return true;
    }

    // Applies just the keys that are present. That matters for instances, where a missing key must
    // leave the template's value alone. The pose keys are local, relative to the parent set
    // earlier.
    bool ApplyObjectKeys(const json& node, const std::string& where, GameObject* o) {
        TagsAndLayers& tl = world_.tagsAndLayers();
        if (node.contains("tag")) {
            std::string tag;
            if (!ReadString(node["tag"], where + ".tag", tag)) return false;
            if (!tl.HasTag(tag)) return Fail(where + ".tag", "unknown tag \"" + tag + "\"");
            o->tag = tag;
        }
        if (node.contains("layer")) {
            const json& l = node["layer"];
            // A layer may be given by name or by number. Any other JSON type leaves -1 and fails
            // the check below, as does a number whose layer has no name.
            int layer = -1;
            if (l.is_string()) layer = tl.NameToLayer(l.get<std::string>());
            else if (l.is_number_integer()) layer = l.get<int>();
            if (layer < 0 || layer >= TagsAndLayers::LayerCount || tl.LayerToName(layer).empty())
                return Fail(where + ".layer", "unknown layer " + l.dump());
            o->SetLayer(layer);
        }
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) return Fail(where + ".active", "expected true or false");
            o->SetActive(node["active"].get<bool>());
        }
        Transform* t = o->transform();
        if (node.contains("position")) {
            Vector3 p;
            if (!ReadVector3(node["position"], where + ".position", p)) return false;
            t->SetLocalPosition(p);
        }
        if (node.contains("rotation")) {
            Quaternion q;
            if (!ReadQuaternion(node["rotation"], where + ".rotation", q)) return false;
            t->SetLocalRotation(q);
        }
        if (node.contains("scale")) {
            Vector3 s;
            if (!ReadVector3(node["scale"], where + ".scale", s)) return false;
            t->SetLocalScale(s);
        }
        return true;
    }

    // Adds the listed components in order and fills their fields. Keys that are absent leave the
    // values set by the component's constructor. The type is checked fully before AddComponent, so
    // a bad entry creates nothing.
    bool BuildComponents(const json& list, const std::string& where, GameObject* o, GameObject* scope) {
        if (!list.is_array()) return Fail(where, "must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const json& entry = list[i];
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                return Fail(at, "a component needs a \"type\"");
            const std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->isComponent) return Fail(at, "unknown component type \"" + typeName + "\"");
            if (!type->create) return Fail(at, "component type \"" + typeName + "\" cannot be created");
            // Position, rotation and scale are keys of the object itself, so a Transform entry is
            // never needed.
            if (typeName == "Transform") return Fail(at, "every object has its Transform already");
            Component* c = o->AddComponent(*type);
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                const std::string& key = it.key();
                if (key == "type") continue;
                const std::string fieldAt = at + "." + key;
                // The switch of a Behaviour is set through SetEnabled instead of a reflected
                // field. A reflected field of the same name could not be reached from JSON.
                if (key == "enabled") {
                    auto* b = dynamic_cast<Behaviour*>(c);
                    if (!b || !it->is_boolean()) return Fail(fieldAt, "expected true or false on a behaviour");
                    b->SetEnabled(it->get<bool>());
                    continue;
                }
                const FieldInfo* f = type->FindField(key);
                if (!f) return Fail(fieldAt, "\"" + typeName + "\" has no field \"" + key + "\"");
                if (!ReadField(*f, *it, f->access(static_cast<void*>(c)), fieldAt, scope)) return false;
            }
        }
        return true;
    }

    // Reads a single value or a whole list. A list in JSON replaces the field's contents, because
    // the field takes the JSON list's length and each element is then read.
    bool ReadField(const FieldInfo& f, const json& v, void* storage, const std::string& where, GameObject* scope) {
        if (!f.isList) return ReadElement(f, v, storage, where, scope);
        if (!v.is_array()) return Fail(where, "expected a list");
        // Resized once, before any element is read: reference elements queue the address of their
        // slot, and growing the list later could move them.
        f.listResize(storage, v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!ReadElement(f, v[i], f.listAt(storage, i), where + "[" + std::to_string(i) + "]", scope)) return false;
        return true;
    }

    // Both limits are inclusive, and fields without a range pass. The numbers are printed through
    // json because it writes the short form, 0.1 instead of the 0.100000 of std::to_string.
    bool CheckRange(const FieldInfo& f, double d, const std::string& where) {
        if (f.hasRange && (d < f.minValue || d > f.maxValue))
            return Fail(where, "value " + json(d).dump() + " outside [" + json(f.minValue).dump() + ", " +
                                   json(f.maxValue).dump() + "]");
        return true;
    }

    // Checks one value against the field's kind and writes it to p, which must point to storage of
    // exactly that kind, as the casts are unchecked. Each case tests the JSON type first, since
    // get would throw on a mismatch.
    bool ReadElement(const FieldInfo& f, const json& v, void* p, const std::string& where, GameObject* scope) {
        switch (f.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return Fail(where, "expected true or false");
                *static_cast<bool*>(p) = v.get<bool>();
                return true;
            case FieldKind::Int: {
                // 3.0 is refused for a whole-number field, because the parser keeps it as a
                // floating-point value.
                if (!v.is_number_integer()) return Fail(where, "expected a whole number");
                // The test is done in 64 bits, before narrowing: 3000000000 is reported as out of
                // range instead of wrapping to a negative int.
                long long n = v.get<long long>();
                if (n < INT32_MIN || n > INT32_MAX) return Fail(where, "number out of range");
                if (!CheckRange(f, static_cast<double>(n), where)) return false;
                *static_cast<int*>(p) = static_cast<int>(n);
                return true;
            }
            case FieldKind::Float:
            case FieldKind::Double: {
                if (!v.is_number()) return Fail(where, "expected a number");
                double d = v.get<double>();
                if (!std::isfinite(d)) return Fail(where, "expected a finite number");
                // A double such as 1e39 is finite but beyond the largest float, about 3.4e38, and
                // converting it would be undefined.
                if (f.kind == FieldKind::Float && std::fabs(d) > FLT_MAX)
                    return Fail(where, "a number too large for this field");
                if (!CheckRange(f, d, where)) return false;
                if (f.kind == FieldKind::Float) *static_cast<float*>(p) = static_cast<float>(d);
                else *static_cast<double*>(p) = d;
                return true;
            }
            case FieldKind::String:
                return ReadString(v, where, *static_cast<std::string*>(p));
            case FieldKind::Vector2: {
                float a[2];
                if (!ReadFloats(v, where, a, 2, 2)) return false;
                *static_cast<Vector2*>(p) = {a[0], a[1]};
                return true;
            }
            case FieldKind::Vector3:
                return ReadVector3(v, where, *static_cast<Vector3*>(p));
            case FieldKind::Quaternion:
                return ReadQuaternion(v, where, *static_cast<Quaternion*>(p));
            case FieldKind::Color:
                return ReadColor(v, where, *static_cast<Color*>(p));
            case FieldKind::Enum:
                return ReadEnum(f, v, p, where);
            case FieldKind::ObjectRef:
            case FieldKind::ComponentRef: {
                auto* slot = static_cast<RefBase*>(p);
                // Null clears the slot at once; anything else must be an object with the single
                // key "ref", and is queued for ResolveRefs.
                if (v.is_null()) {
                    slot->Set(nullptr);
                    return true;
                }
                if (!v.is_object() || v.size() != 1 || !v.contains("ref") || !v["ref"].is_string())
                    return Fail(where, "expected null or {\"ref\": \"path\"}");
                refs_.push_back(PendingRef{slot, v["ref"].get<std::string>(),
                                           f.kind == FieldKind::ComponentRef ? f.refType() : nullptr, scope, file_, where});
                return true;
            }
            case FieldKind::TemplateRef: {
                auto* t = static_cast<TemplateRef*>(p);
                if (!ReadString(v, where, t->name)) return false;
                // An empty name means no template and is valid. Otherwise the file must exist, but
                // it is not opened here, so a template may hold a reference to itself without
                // recursing.
                if (t->name.empty()) return true;
                if (!IsSafeAssetName(t->name) || !fs::exists(TemplatePath(world_, t->name)))
                    return Fail(where, "no template \"" + t->name + "\"");
                return true;
            }
            case FieldKind::AssetRef: {
                auto* a = static_cast<AssetRef*>(p);
                if (!ReadString(v, where, a->id)) return false;
                if (a->id.empty()) return true;
                // The id is a path below the asset folder including its extension, whereas
                // template names get their folder and ".json" added.
                if (!IsSafeAssetName(a->id) || !fs::exists(world_.AssetPath(a->id)))
                    return Fail(where, "no asset \"" + a->id + "\"");
                return true;
            }
            case FieldKind::Struct: {
                if (!v.is_object()) return Fail(where, "expected an object of " + f.refType()->name);
                // Only the members named in the JSON are written. ReadField is used for each, so a
                // struct can hold lists, references and further structs, and the error path grows
                // with each level.
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const FieldInfo* sub = f.refType()->FindField(it.key());
                    if (!sub) return Fail(where + "." + it.key(), "\"" + f.refType()->name + "\" has no field \"" + it.key() + "\"");
                    if (!ReadField(*sub, *it, sub->access(p), where + "." + it.key(), scope)) return false;
                }
                return true;
            }
        }
        return Fail(where, "unsupported field");
    }

    // Accepts a name or a whole number. When the enum has registered names, a number must equal
    // one of their values; without names, any number within the size limit is taken.
    bool ReadEnum(const FieldInfo& f, const json& v, void* p, const std::string& where) {
        long long value = 0;
        if (v.is_string()) {
            bool found = false;
            for (auto& [n, val] : f.enumNames)
                if (n == v.get<std::string>()) {
                    value = val;
                    found = true;
                }
            if (!found) return Fail(where, "unknown value " + v.dump());
        } else if (v.is_number_integer()) {
            value = v.get<long long>();
            if (!f.enumNames.empty()) {
                bool found = false;
                for (auto& [n, val] : f.enumNames) found = found || val == value;
                if (!found) return Fail(where, "unknown value " + v.dump());
            }
        } else {
            return Fail(where, "expected a name or a whole number");
        }
        // The limit leaves room for unsigned enums: 200 in a one-byte enum is stored as the int8
        // value -56, whose byte 0xC8 reads as 200 again in an unsigned type.
        const long long limit = f.enumSize == 1 ? 0xFF : f.enumSize == 2 ? 0xFFFF : 0xFFFFFFFFLL;
        if (value < -limit || value > limit) return Fail(where, "number out of range");
        // The enum's own type is unknown here, so exactly enumSize bytes are copied; writing more
        // would overwrite the neighbouring member.
        if (f.enumSize == 1) { auto b = static_cast<std::int8_t>(value); std::memcpy(p, &b, 1); }
        else if (f.enumSize == 2) { auto s = static_cast<std::int16_t>(value); std::memcpy(p, &s, 2); }
        else { auto i = static_cast<std::int32_t>(value); std::memcpy(p, &i, 4); }
        return true;
    }

    bool ReadString(const json& v, const std::string& where, std::string& out) {
        if (!v.is_string()) return Fail(where, "expected text");
        out = v.get<std::string>();
        return true;
    }

    // Writes only as many elements as the JSON list holds. Callers that allow a shorter list must
    // preset the rest or not read it. On failure, out may be partly written.
    bool ReadFloats(const json& v, const std::string& where, float* out, std::size_t minN, std::size_t maxN) {
        if (!v.is_array() || v.size() < minN || v.size() > maxN)
            return Fail(where, "expected a list of " + std::to_string(minN) +
                                   (minN == maxN ? "" : " to " + std::to_string(maxN)) + " numbers");
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>())) return Fail(where, "expected numbers");
            out[i] = v[i].get<float>();
        }
        return true;
    }
    bool ReadVector3(const json& v, const std::string& where, Vector3& out) {
        float a[3];
        if (!ReadFloats(v, where, a, 3, 3)) return false;
        out = {a[0], a[1], a[2]};
        return true;
    }
    // Three numbers are Euler angles in degrees, four a quaternion x, y, z, w.
    bool ReadQuaternion(const json& v, const std::string& where, Quaternion& out) {
        // The fourth element is set only when the list has four numbers, and it is read only in
        // that case. Four numbers are normalized, so they need not have unit length.
        float a[4];
        if (!ReadFloats(v, where, a, 3, 4)) return false;
        out = v.size() == 3 ? Quaternion::Euler(a[0], a[1], a[2]) : Quaternion{a[0], a[1], a[2], a[3]}.normalized();
        return true;
    }
    // "#RRGGBB", "#RRGGBBAA" or a list of 3 or 4 numbers in [0, 1].
    bool ReadColor(const json& v, const std::string& where, Color& out) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if (!s.empty() && s[0] == '#') s.erase(0, 1);
            if (s.size() != 6 && s.size() != 8) return Fail(where, "expected #RRGGBB or #RRGGBBAA");
            // Alpha starts at 1 and is replaced only by an eight-digit value. "#FF8000" gives
            // 255/255 = 1, 128/255 = about 0.502 and 0, with alpha left at 1.
            float ch[4] = {0, 0, 0, 1};
            for (std::size_t i = 0; i < s.size() / 2; ++i) {
                char* end = nullptr;
                std::string byte = s.substr(i * 2, 2);
                long n = std::strtol(byte.c_str(), &end, 16);
                // strtol stops at the first character that is not a hexadecimal digit. For "1G" it
                // leaves end on the G, so the text is refused instead of being read as 1.
                if (*end != '\0') return Fail(where, "expected hexadecimal digits");
                ch[i] = static_cast<float>(n) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        // The preset alpha of 1 survives when the list has only three numbers.
        float a[4] = {0, 0, 0, 1};
        if (!ReadFloats(v, where, a, 3, 4)) return false;
        out = {a[0], a[1], a[2], a[3]};
        return true;
    }

    World& world_;
    std::string file_;
    // Belongs to the caller and must outlive the builder.
    BuiltTree& out_;
    std::vector<PendingRef> refs_;
    std::string error_;
    // Above 0 while nodes of a template are read; BuildNodeBody uses it to tell template scope
    // from scene scope.
    int templateDepth_ = 0;
    int objectDepth_ = 0;
};

}  // namespace

// Reads layers, tags, the start scene and the fixed step from project.json. The file is optional,
// and one that cannot be parsed is logged and leaves all settings as they were. Entries of the
// wrong type are skipped, except for the fixed step, which logs an error. It has to run before
// scenes or templates are built, since ApplyObjectKeys refuses tags and layers it does not know.
void LoadProjectSettings(World& world) {
    const std::string path = world.AssetPath("project.json");
    if (!fs::exists(path)) return;
    json doc;
    std::string error;
    if (!ReadJsonFile(path, doc, error)) {
        Log::Error(error);
        return;
    }
    TagsAndLayers& tl = world.tagsAndLayers();
    if (doc.contains("layers") && doc["layers"].is_object())
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            // JSON keys are text, so a layer index is written as a string: "8" becomes layer 8.
            int index = std::atoi(it.key().c_str());
            if (it->is_string()) tl.SetLayerName(index, it->get<std::string>());
        }
    if (doc.contains("tags") && doc["tags"].is_array())
        for (auto& t : doc["tags"])
            if (t.is_string()) tl.AddTag(t.get<std::string>());
    if (doc.contains("startScene") && doc["startScene"].is_string())
        world.SetStartSceneName(doc["startScene"].get<std::string>());
    if (doc.contains("fixedTimestep")) {
        const json& v = doc["fixedTimestep"];
        // A value that is not a number becomes -1, so it ends in the same error as a step outside
        // the limits.
        const double step = v.is_number() ? v.get<double>() : -1;
        if (!(step >= kMinFixedTimestep && step <= kMaxFixedTimestep))
            Log::Error(path, ": fixedTimestep: ", v.dump(), " is not a step between ", kMinFixedTimestep, " and ",
                       kMaxFixedTimestep, " seconds; keeping ", world.clock().fixedDeltaTime);
        else
            world.clock().fixedDeltaTime = static_cast<float>(step);
    }
}

// Builds a scene's objects into out without adding them to the world; AttachTree does that
// afterwards. The name is checked before it becomes part of a path. If a node or a reference
// fails, out is replaced by an empty tree, so callers never see half a scene.
bool BuildScene(World& world, const std::string& name, BuiltTree& out, std::string& error) {
    if (!IsSafeAssetName(name)) {
        error = "scene name \"" + name + "\" is not allowed";
        return false;
    }
    const std::string path = world.AssetPath("scenes/" + name + ".json");
    json doc;
    if (!ReadJsonFile(path, doc, error)) return false;
    Builder b(world, path, out);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        error = path + ": a scene is an object with a list \"objects\"";
        return false;
    }
    // A scene may hold nothing but "objects"; another key is an error, as it is for objects.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") {
            error = path + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    const json& objects = doc["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (!b.BuildNode(objects[i], "objects[" + std::to_string(i) + "]", nullptr, nullptr)) {
            error = b.error();
            out = BuiltTree();
            return false;
        }
    }
    if (!b.ResolveRefs()) {
        error = b.error();
        out = BuiltTree();
        return false;
    }
    return true;
}

// Builds one template as a tree of its own. LoadTemplateJson checks the name before any file is
// read; the path made here only serves messages.
bool BuildTemplate(World& world, std::string_view name, BuiltTree& out, std::string& error) {
    Builder b(world, TemplatePath(world, name), out);
    GameObject* root = b.BuildTemplateRoot(name, "template \"" + std::string(name) + "\"", nullptr);
    if (!root || !b.ResolveRefs()) {
        error = b.error();
        out = BuiltTree();
        return false;
    }
    // Leaves exactly one root, which Templates::Build takes with roots.front().
    out.roots = {root};
    return true;
}

// Moves a finished tree into the world and starts its lifecycle. The tree no longer owns any
// object afterwards, but its list of roots stays filled.
void AttachTree(World& world, BuiltTree& tree, Transform* parent) {
    std::vector<GameObject*> objects;
    // The world takes over all the objects before the first root is synced, so lifecycle work
    // never meets a tree that is only partly handed over.
    for (auto& o : tree.objects) {
        objects.push_back(o.get());
        ObjectFactory::MarkAttached(o.get());
        world.AdoptObject(std::move(o));
    }
    tree.objects.clear();
    for (GameObject* root : tree.roots) {
        // The parent is set before the sync, so the sync sees each root at its final place in the
        // hierarchy. With false the local pose is kept.
        if (parent) root->transform()->SetParent(parent, false);
        world.SyncLifecycle(root);
    }
}

namespace {

// Calls fn for each reference field of an object, including those inside lists and, by recursion,
// inside structs. Other kinds of field are skipped. The owner pointer must match the given type.
void ForEachRef(void* owner, const TypeInfo& type, const std::function<void(RefBase&)>& fn) {
    type.ForEachField([&](const FieldInfo& f) {
        if (f.kind != FieldKind::ObjectRef && f.kind != FieldKind::ComponentRef && f.kind != FieldKind::Struct) return;
        void* storage = f.access(owner);
        auto visit = [&](void* p) {
            if (f.kind == FieldKind::Struct) ForEachRef(p, *f.refType(), fn);
            else fn(*static_cast<RefBase*>(p));
        };
        if (!f.isList) visit(storage);
        else
            for (std::size_t i = 0; i < f.listSize(storage); ++i) visit(f.listAt(storage, i));
    });
}

GameObject* CloneNode(World& w, const GameObject* src, GameObject* parent, BuiltTree& out,
                      std::unordered_map<const Object*, Object*>& map) {
    auto owned = ObjectFactory::NewDetached(w, src->name);
    GameObject* o = owned.get();
    out.objects.push_back(std::move(owned));
    // The map records old to new for objects, transforms and components alike, because a reference
    // field can hold any of them. CloneObject uses it to redirect references after the copy is
    // complete.
    map[src] = o;
    map[src->transform()] = o->transform();
    o->tag = src->tag;
    o->SetLayer(src->layer());
    o->SetActive(src->activeSelf());
    if (parent) o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(src->transform()->localPosition());
    o->transform()->SetLocalRotation(src->transform()->localRotation());
    o->transform()->SetLocalScale(src->transform()->localScale());
    for (auto& c : src->components()) {
        // The new object has its Transform already and received the pose above. Destroyed
        // components are not carried over.
        if (c.get() == src->transform() || c->isDestroyed()) continue;
        const TypeInfo& type = c->GetTypeInfo();
        Component* copy = o->AddComponent(type);
        if (!copy) continue;
        // References are copied as they are and still point to the originals at this stage.
        type.ForEachField([&](const FieldInfo& f) {
            f.copy(f.access(static_cast<void*>(copy)), f.access(static_cast<void*>(c.get())));
        });
        // The enabled state is not part of the field loop, so it is carried over separately.
        if (auto* b = dynamic_cast<Behaviour*>(copy)) b->SetEnabled(ObjectFactory::Enabled(c.get()));
        map[c.get()] = copy;
    }
    // Children are cloned in their existing order, so the copy keeps the same sibling order.
    for (Transform* child : src->transform()->children()) CloneNode(w, child->gameObject(), o, out, map);
    return o;
}

}  // namespace

// Copies an object with all its children and returns the new root, already attached to the world.
// The whole copy is finished before its references are redirected, because a component may refer
// to an object cloned after it.
GameObject* CloneObject(World& world, const GameObject* original, const Vector3* position, const Quaternion* rotation,
                        Transform* parent) {
    WorldScope scope(world);
    BuiltTree tree;
    std::unordered_map<const Object*, Object*> map;
    GameObject* root = CloneNode(world, original, nullptr, tree, map);
    // Only the root is renamed: "Crate" becomes "Crate(Clone)", while its children keep their
    // names.
    root->name += "(Clone)";
    // References into the copied tree now point into the copy.
    for (auto& o : tree.objects)
        for (auto& c : o->components())
            ForEachRef(static_cast<void*>(c.get()), c->GetTypeInfo(), [&](RefBase& r) {
                // A reference to something outside the copied tree is not in the map and keeps its
                // target, as does a null reference.
                if (auto it = map.find(r.GetObject()); it != map.end()) r.Set(it->second);
            });
    tree.roots = {root};
    // The root has no parent yet, so local values are world values here.
    if (position) root->transform()->SetLocalPosition(*position);
    if (rotation) root->transform()->SetLocalRotation(*rotation);
    AttachTree(world, tree, nullptr);
    // With a given position the world pose is kept under the new parent; without one, the
    // original's local pose is applied relative to that parent.
    if (parent) root->transform()->SetParent(parent, position != nullptr);
    return root;
}

namespace Templates {
namespace {
// Builds the template; the pose (if any) is set before the tree joins the world.
GameObject* Build(std::string_view name, const Vector3* position, const Quaternion* rotation, Transform* parent,
                  std::string* error) {
    // Without a current world it returns null, with nothing logged and the error text untouched. A
    // failed build is both logged and copied to error, if the caller passed one.
    World* w = World::Current();
    if (!w) return nullptr;
    BuiltTree tree;
    std::string err;
    if (!BuildTemplate(*w, name, tree, err)) {
        Log::Error(err);
        if (error) *error = err;
        return nullptr;
    }
    GameObject* root = tree.roots.front();
    if (position) root->transform()->SetLocalPosition(*position);
    if (rotation) root->transform()->SetLocalRotation(*rotation);
    const bool posed = position != nullptr;
    // A posed tree joins without a parent and is reparented below. At position (0, 0, 5) under an
    // unrotated, unscaled parent at (10, 0, 0) it stays at world (0, 0, 5), with a local position
    // of (-10, 0, 5). An unposed tree takes its parent directly and keeps the template's pose as
    // its local one.
    AttachTree(*w, tree, posed ? nullptr : parent);
    // A posed instance keeps its world pose under the parent.
    if (posed && parent) root->transform()->SetParent(parent, true);
    return root;
}
}  // namespace

GameObject* Instantiate(std::string_view name, Transform* parent, std::string* error) {
    return Build(name, nullptr, nullptr, parent, error);
}

GameObject* Instantiate(std::string_view name, Vector3 position, Quaternion rotation, Transform* parent,
                        std::string* error) {
    return Build(name, &position, &rotation, parent, error);
}

// Tests the name and the presence of the file only; the content is not parsed, so Instantiate can
// still fail for a template that exists.
bool Exists(std::string_view name) {
    World* w = World::Current();
    return w && IsSafeAssetName(name) && fs::exists(TemplatePath(*w, name));
}
}  // namespace Templates

namespace SceneManager {
void LoadScene(std::string name) {
    if (World* w = World::Current()) w->RequestSceneLoad(std::move(name));
}
// Without a current world the scene has an empty name.
Scene GetActiveScene() {
    World* w = World::Current();
    return Scene{w ? w->activeSceneName() : std::string()};
}
}  // namespace SceneManager

namespace {
json WriteElement(const FieldInfo& f, void* p) {
    switch (f.kind) {
        case FieldKind::Bool: return *static_cast<bool*>(p);
        case FieldKind::Int: return *static_cast<int*>(p);
        case FieldKind::Float: return *static_cast<float*>(p);
        case FieldKind::Double: return *static_cast<double*>(p);
        case FieldKind::String: return *static_cast<std::string*>(p);
        case FieldKind::Vector2: { auto v = *static_cast<Vector2*>(p); return json::array({v.x, v.y}); }
        case FieldKind::Vector3: { auto v = *static_cast<Vector3*>(p); return json::array({v.x, v.y, v.z}); }
        case FieldKind::Quaternion: { auto q = *static_cast<Quaternion*>(p); return json::array({q.x, q.y, q.z, q.w}); }
        case FieldKind::Color: { auto c = *static_cast<Color*>(p); return json::array({c.r, c.g, c.b, c.a}); }
        case FieldKind::Enum: {
            std::int32_t v = 0;
            // Reads exactly enumSize bytes as a signed number, matching how ReadEnum stores them.
            // The first name with that value is written, or the bare number if there is none.
            if (f.enumSize == 1) { std::int8_t b; std::memcpy(&b, p, 1); v = b; }
            else if (f.enumSize == 2) { std::int16_t s; std::memcpy(&s, p, 2); v = s; }
            else std::memcpy(&v, p, 4);
            for (auto& [n, val] : f.enumNames) if (val == v) return n;
            return v;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef: {
            Object* o = static_cast<RefBase*>(p)->GetObject();
            if (!o) return nullptr;
            // What a reference holds is either a game object or a component, so when the first
            // cast fails the static_cast to Component is valid. A component is written as the name
            // of its object.
            const GameObject* go = dynamic_cast<GameObject*>(o);
            if (!go) go = static_cast<Component*>(o)->gameObject();
            return json{{"ref", go->name}};
        }
        case FieldKind::TemplateRef: return static_cast<TemplateRef*>(p)->name;
        case FieldKind::AssetRef: return static_cast<AssetRef*>(p)->id;
        case FieldKind::Struct: {
            json o = json::object();
            f.refType()->ForEachField([&](const FieldInfo& sub) {
                void* s = sub.access(p);
                if (!sub.isList) o[sub.name] = WriteElement(sub, s);
                else {
                    json a = json::array();
                    for (std::size_t i = 0; i < sub.listSize(s); ++i) a.push_back(WriteElement(sub, sub.listAt(s, i)));
                    o[sub.name] = a;
                }
            });
            return o;
        }
    }
    return nullptr;
}

// Writes an object and its children under the keys BuildNodeBody reads, with the pose in local
// values and the rotation as a quaternion x, y, z, w.
json DumpNode(const GameObject* o) {
    json n;
    n["name"] = o->name;
    n["tag"] = o->tag;
    n["layer"] = o->layer();
    n["active"] = o->activeSelf();
    Vector3 p = o->transform()->localPosition();
    n["position"] = json::array({p.x, p.y, p.z});
    Quaternion q = o->transform()->localRotation();
    n["rotation"] = json::array({q.x, q.y, q.z, q.w});
    Vector3 s = o->transform()->localScale();
    n["scale"] = json::array({s.x, s.y, s.z});
    json comps = json::array();
    for (auto& c : o->components()) {
        // The Transform is left out because its pose is written above as keys of the object, and
        // BuildComponents refuses it as a list entry.
        if (c.get() == o->transform()) continue;
        json cj;
        cj["type"] = c->GetTypeInfo().name;
        c->GetTypeInfo().ForEachField([&](const FieldInfo& f) {
            void* storage = f.access(static_cast<void*>(c.get()));
            if (!f.isList) cj[f.name] = WriteElement(f, storage);
            else {
                json a = json::array();
                for (std::size_t i = 0; i < f.listSize(storage); ++i) a.push_back(WriteElement(f, f.listAt(storage, i)));
                cj[f.name] = a;
            }
        });
        comps.push_back(cj);
    }
    n["components"] = comps;
    json kids = json::array();
    for (Transform* child : o->transform()->children()) kids.push_back(DumpNode(child->gameObject()));
    n["children"] = kids;
    return n;
}
}  // namespace

// Indents by two spaces; a null object gives the text "null".
std::string DumpObject(const GameObject* object) { return object ? DumpNode(object).dump(2) : "null"; }

}  // namespace engine
