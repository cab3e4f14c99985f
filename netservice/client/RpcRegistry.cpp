/*
 * Stores remote-call handlers per component type; Network::DeliverCall looks them up by name with
 * Find, then narrows them by argument types with Matches.
 */
#include "netservice/client/RpcRegistry.h"

#include <map>

namespace netservice::RpcRegistry {

namespace {
// Filled by static initialisers before main, read-only afterwards.
std::map<const engine::TypeInfo*, std::vector<RpcHandler>>& Table() {
    // Being local to the function, the table is built on first use, whichever source file's
    // initialiser registers first.
    static std::map<const engine::TypeInfo*, std::vector<RpcHandler>> table;
    return table;
}
}  // namespace

void Add(const engine::TypeInfo* type, RpcHandler handler) { Table()[type].push_back(std::move(handler)); }

std::vector<const RpcHandler*> Find(const engine::TypeInfo& type, const std::string& name) {
    std::vector<const RpcHandler*> out;
    for (const engine::TypeInfo* t = &type; t; t = t->base) {
        auto it = Table().find(t);
        if (it == Table().end()) continue;
        for (const auto& h : it->second)
            if (h.name == name) out.push_back(&h);
    }
    return out;
}

bool Matches(const RpcHandler& h, const ValueArray& args) {
    // Checked first so that h.params[i] below stays in range.
    if (h.params.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i].Type() != h.params[i]) return false;
    return true;
}

}  // namespace netservice::RpcRegistry
