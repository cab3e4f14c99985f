/*
 * Keeps the view table that ownership queries and id allocation both read. Adding an object files
 * one entry per view id plus a list under its root, and removal by root uses that list to drop the
 * entries. Scene views get an entry only once an owner is set for them.
 */
#include "netservice/client/SessionViews.h"

#include <unordered_set>

#include "netservice/protocol/WireLimits.h"

namespace netservice {

void SessionViews::AddObject(const std::vector<int32_t>& ids, int32_t creator, bool roomObject) {
    if (ids.empty()) return;
    // The first id is the root for the whole group; an id already present is overwritten.
    for (int32_t id : ids) views[id] = ViewInfo{ids.front(), roomObject ? 0 : creator, roomObject ? 0 : creator, roomObject};
    objects[ids.front()] = ids;
}

std::vector<int32_t> SessionViews::RemoveObject(int32_t root) {
    auto it = objects.find(root);
    // A child's id finds nothing here, since objects are filed by root only.
    if (it == objects.end()) return {};
    // Moved out before the erase, which destroys the stored list.
    std::vector<int32_t> ids = std::move(it->second);
    objects.erase(it);
    for (int32_t id : ids) views.erase(id);
    return ids;
}

void SessionViews::SetOwner(int32_t viewId, int32_t owner) {
    auto it = views.find(viewId);
    if (it != views.end()) {
        it->second.owner = owner;
    } else if (viewId >= kFirstSceneView && viewId <= kLastSceneView) {
        // A scene view is its own root.
        views[viewId] = ViewInfo{viewId, 0, owner, false};
    }
}

const ViewInfo* SessionViews::Find(int32_t viewId) const {
    auto it = views.find(viewId);
    return it == views.end() ? nullptr : &it->second;
}

int32_t SessionViews::OwnerOf(int32_t viewId) const {
    const ViewInfo* v = Find(viewId);
    return v ? v->owner : 0;
}

bool SessionViews::Exists(int32_t viewId) const {
    return views.count(viewId) != 0 || (viewId >= kFirstSceneView && viewId <= kLastSceneView);
}

int32_t SessionViews::FreeId(int32_t first, int32_t last) const {
    for (int32_t id = first; id <= last; ++id)
        if (!views.count(id)) return id;
    return 0;
}

std::vector<int32_t> SessionViews::AllocateIds(int32_t first, int32_t last, size_t count) const {
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last && ids.size() < count; ++id)
        if (!views.count(id)) ids.push_back(id);
    // All or nothing: a partial set is dropped. Nothing is reserved, so repeating the call before
    // AddObject yields the same ids.
    if (ids.size() < count) ids.clear();
    return ids;
}

}  // namespace netservice
