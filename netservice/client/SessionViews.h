// The network views the client knows of in its room, who owns them, and free view ids.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace netservice {

struct ViewInfo {
    int32_t root = 0;
    int32_t creator = 0;  // 0: room object or scene view
    int32_t owner = 0;    // 0: the room; the master client acts for it
    bool roomObject = false;
};

class SessionViews {
public:
    void Clear() { views.clear(); }
    void AddObject(const std::vector<int32_t>& ids, int32_t creator, bool roomObject);
    std::vector<int32_t> RemoveObject(int32_t root);
    void SetOwner(int32_t viewId, int32_t owner);
    const ViewInfo* Find(int32_t viewId) const;
    // Scene views are known without being announced; their owner starts as the room.
    int32_t OwnerOf(int32_t viewId) const;
    bool Exists(int32_t viewId) const;
    // The lowest free id in [first, last], or 0 when all are taken.
    int32_t FreeId(int32_t first, int32_t last) const;
    std::vector<int32_t> AllocateIds(int32_t first, int32_t last, size_t count) const;

private:
    std::unordered_map<int32_t, ViewInfo> views;
    std::unordered_map<int32_t, std::vector<int32_t>> objects;
};

}  // namespace netservice
