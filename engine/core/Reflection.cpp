/*
 * Keeps a process-wide map from names to type descriptions and answers questions about a type by
 * walking its chain of bases. The walk starts at the type itself, so a derived field or method
 * hides a base one of the same name.
 */
#include "engine/core/Reflection.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace engine {

namespace {
// Filled by static initialisers as types register; read-only once main starts.
std::map<std::string, TypeInfo*, std::less<>>& Registry() {
    // Built on first use, so types can register from static initialisers in whatever order those
    // run.
    static std::map<std::string, TypeInfo*, std::less<>> registry;
    return registry;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == n) return &m;
    return nullptr;
}

// Compares addresses, not names; a type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

namespace TypeRegistry {
const TypeInfo* Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void Add(TypeInfo* info) {
    auto [it, inserted] = Registry().emplace(info->name, info);
    // Adding the same description twice is harmless.
    if (!inserted && it->second != info) {
        std::fprintf(stderr, "fatal: two types registered as \"%s\"\n", info->name.c_str());
        std::abort();
    }
}

// Sorted by name, whatever the order of registration.
std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry()) out.push_back(t);
    return out;
}
}  // namespace TypeRegistry

}  // namespace engine
