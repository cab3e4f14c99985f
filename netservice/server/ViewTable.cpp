/*
 * Keeps two maps: a record per view id, and for each object's root the list of its view ids.
 * AddObject fills both and RemoveObject clears both, while scene views have a record alone, made
 * on first lookup. Owner 0 means the room.
 */
#include "netservice/server/ViewTable.h"

#include <algorithm>

#include "netservice/protocol/WireLimits.h"

namespace netservice {

ViewRecord* ViewTable::Find(int32_t viewId) {
    auto it = views.find(viewId);
    if (it != views.end()) return &it->second;
    // Null for an id outside the scene range, so a removed object's views are not revived by a
    // lookup. A returned pointer survives later insertions but not the removal of its view.
    if (viewId < kFirstSceneView || viewId > kLastSceneView) return nullptr;
    ViewRecord rec;
    rec.root = viewId;
    rec.scene = true;
    return &views.emplace(viewId, rec).first->second;
}

void ViewTable::AddObject(const std::vector<int32_t>& ids, int32_t creator, bool roomObject) {
    // The ids must not be empty, since the first one becomes the root. An id already present gets
    // a fresh record, so its stream sequences start over.
    for (int32_t id : ids) {
        ViewRecord rec;
        rec.root = ids.front();
        rec.creator = roomObject ? 0 : creator;
        rec.owner = roomObject ? 0 : creator;
        rec.roomObject = roomObject;
        views[id] = rec;
    }
    objects[ids.front()] = ids;
}

std::vector<int32_t> ViewTable::RemoveObject(int32_t root) {
    auto it = objects.find(root);
    if (it == objects.end()) return {};
    // Moved out first, as erasing the entry destroys the list.
    std::vector<int32_t> ids = std::move(it->second);
    objects.erase(it);
    for (int32_t id : ids) views.erase(id);
    return ids;
}

std::vector<int32_t> ViewTable::RootsCreatedBy(int32_t actor) const {
    std::vector<int32_t> roots;
    for (const auto& [root, ids] : objects) {
        auto it = views.find(root);
        if (it != views.end() && !it->second.roomObject && it->second.creator == actor) roots.push_back(root);
    }
    return roots;
}

bool ViewTable::Mentions(int32_t actor) const {
    // Computed in 64 bits so a large actor number cannot overflow. If kViewsPerActor were 1000,
    // actor 3 would cover ids 3000 to 3999.
    const int64_t lo = int64_t(actor) * kViewsPerActor, hi = lo + kViewsPerActor;
    for (const auto& [id, rec] : views)
        if (rec.creator == actor || rec.owner == actor || (id >= lo && id < hi)) return true;
    return false;
}

std::vector<int32_t> ViewTable::ViewsOwnedBy(int32_t actor) const {
    std::vector<int32_t> ids;
    for (const auto& [id, rec] : views)
        if (rec.owner == actor) ids.push_back(id);
    // The hash map has no useful order; sorting makes the result repeatable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::pair<int32_t, int32_t>> ViewTable::TransferredViews() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    // A room object (creator 0) taken over by actor 3 is listed with owner 3.
    for (const auto& [id, rec] : views)
        if (rec.owner != rec.creator) out.emplace_back(id, rec.owner);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace netservice
