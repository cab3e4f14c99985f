// The events a room replays to a newcomer, in the order they happened: instantiations and
// buffered calls. Bounded in entries and bytes; entries are keyed by sender and view so that
// a leaving sender or a destroyed view takes its entries along.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace netservice {

enum class CacheKind : uint8_t { Instantiate, BufferedRpc };

struct CacheEntry {
    int32_t sender = 0;  // 0 for room objects, which outlive their creator
    int32_t viewId = 0;
    CacheKind kind = CacheKind::Instantiate;
    std::vector<uint8_t> framed;  // the event exactly as it went out
};

class EventCache {
public:
    EventCache(size_t maxEntries, size_t maxBytes) : maxEntries(maxEntries), maxBytes(maxBytes) {}

    bool HasRoomFor(size_t bytes) const { return entries.size() < maxEntries && totalBytes + bytes <= maxBytes; }
    // False (and nothing added) when the cache is full.
    bool Add(CacheEntry entry);
    void RemoveBySender(int32_t sender);
    void RemoveByView(int32_t viewId);
    void ForEach(const std::function<void(const CacheEntry&)>& fn) const;

    size_t Count() const { return entries.size(); }
    size_t Bytes() const { return totalBytes; }
    // What one sender has in the cache.
    size_t BytesOf(int32_t sender) const;
    size_t CountOf(int32_t sender) const;

private:
    template <class Pred> void RemoveIf(Pred pred);
    std::deque<CacheEntry> entries;
    size_t totalBytes = 0;
    struct Share {
        size_t bytes = 0, count = 0;
    };
    std::map<int32_t, Share> bySender;
    size_t maxEntries, maxBytes;
};

}  // namespace netservice
