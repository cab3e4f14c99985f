// The templates a peer may create over the network, who may create each and how many live
// objects of it one peer may hold. Whatever is not listed is refused on every peer, so a
// hostile client cannot make the others build arbitrary templates (match controllers,
// hundreds of characters). One list per world; the game fills it with its templates.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/core/WorldLocal.h"

namespace netservice {

enum class NetworkCreator {
    AnyPlayer,  // every player, as his own object (a character, a bodyguard)
    Master,     // only the master client: room objects and the bots it runs
};

struct NetworkTemplateRule {
    NetworkCreator creator = NetworkCreator::AnyPlayer;
    // Live objects one peer may hold of this budget group; room objects count as the master's.
    int budget = 1;
    // Templates sharing a group share the budget (all characters: one per player). Empty: the name.
    std::string group;
};

class NetworkTemplates {
public:
    // Adds or replaces the rule of `templateName`.
    static void Register(const std::string& templateName, NetworkTemplateRule rule);
    static void Clear();
    // Null when the template is not a network template.
    static const NetworkTemplateRule* Find(std::string_view templateName);
    static std::string GroupOf(std::string_view templateName);

private:
    static inline engine::WorldLocal<std::map<std::string, NetworkTemplateRule, std::less<>>> rules_;
};

}  // namespace netservice
