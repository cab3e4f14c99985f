/*
 * Stores framed events in arrival order, with running totals overall and per sender. Add and
 * RemoveIf are where entries change, and both keep totalBytes and bySender in step, so the size
 * queries need no scan.
 */
#include "netservice/server/EventCache.h"

#include <algorithm>

namespace netservice {

bool EventCache::Add(CacheEntry entry) {
    if (!HasRoomFor(entry.framed.size())) return false;
    // The sizes are booked before the move below, which takes the bytes out of entry.
    totalBytes += entry.framed.size();
    Share& s = bySender[entry.sender];
    s.bytes += entry.framed.size();
    ++s.count;
    entries.push_back(std::move(entry));
    return true;
}

template <class Pred> void EventCache::RemoveIf(Pred pred) {
    // remove_if calls the predicate exactly once per entry, so each removed one is subtracted
    // once, and the kept ones stay in order for replay.
    auto it = std::remove_if(entries.begin(), entries.end(), [&](const CacheEntry& e) {
        if (!pred(e)) return false;
        totalBytes -= e.framed.size();
        auto s = bySender.find(e.sender);
        if (s != bySender.end()) {
            s->second.bytes -= e.framed.size();
            if (--s->second.count == 0) bySender.erase(s);
        }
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

size_t EventCache::BytesOf(int32_t sender) const {
    auto it = bySender.find(sender);
    return it == bySender.end() ? 0 : it->second.bytes;
}

size_t EventCache::CountOf(int32_t sender) const {
    auto it = bySender.find(sender);
    return it == bySender.end() ? 0 : it->second.count;
}

void EventCache::ForEach(const std::function<void(const CacheEntry&)>& fn) const {
    for (const auto& e : entries) fn(e);
}

}  // namespace netservice
