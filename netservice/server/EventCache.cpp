#include "netservice/server/EventCache.h"

#include <algorithm>

namespace netservice {

bool EventCache::Add(CacheEntry entry) {
    if (!HasRoomFor(entry.framed.size())) return false;
    totalBytes += entry.framed.size();
    entries.push_back(std::move(entry));
    return true;
}

template <class Pred> void EventCache::RemoveIf(Pred pred) {
    auto it = std::remove_if(entries.begin(), entries.end(), [&](const CacheEntry& e) {
        if (!pred(e)) return false;
        totalBytes -= e.framed.size();
        return true;
    });
    entries.erase(it, entries.end());
}

void EventCache::RemoveBySender(int32_t sender) {
    RemoveIf([sender](const CacheEntry& e) { return e.sender == sender; });
}

void EventCache::RemoveByView(int32_t viewId) {
    RemoveIf([viewId](const CacheEntry& e) { return e.viewId == viewId; });
}

void EventCache::ForEach(const std::function<void(const CacheEntry&)>& fn) const {
    for (const auto& e : entries) fn(e);
}

}  // namespace netservice
