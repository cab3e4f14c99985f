/*
 * Keeps each world's creation rules in a map keyed by template name, where registering a name
 * again replaces its rule.
 */
#include "netservice/client/NetworkTemplates.h"

namespace netservice {

void NetworkTemplates::Register(const std::string& templateName, NetworkTemplateRule rule) {
    // Filled in here so GroupOf can return the stored group directly; an unlisted name also comes
    // back as itself.
    if (rule.group.empty()) rule.group = templateName;
    rules_->insert_or_assign(templateName, std::move(rule));
}

void NetworkTemplates::Clear() { rules_->clear(); }

const NetworkTemplateRule* NetworkTemplates::Find(std::string_view templateName) {
    auto it = rules_->find(templateName);
    return it == rules_->end() ? nullptr : &it->second;
}

std::string NetworkTemplates::GroupOf(std::string_view templateName) {
    const NetworkTemplateRule* r = Find(templateName);
    return r ? r->group : std::string(templateName);
}

}  // namespace netservice
