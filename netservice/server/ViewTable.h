// The network views a room knows: instantiated objects (with all their views), scene views
// whose ownership moved, who created and who owns each, and the stream sequence per view.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace netservice {

struct ViewRecord {
    int32_t root = 0;        // the object's first view; a scene view is its own root
    int32_t creator = 0;     // 0 for scene views and room objects
    int32_t owner = 0;       // 0: the room, i.e. whoever is master client now
    bool roomObject = false;
    bool scene = false;
    bool haveInSequence = false;
    uint32_t lastInSequence = 0;  // the owner's last stream sequence accepted
    uint32_t outSequence = 0;     // the server's, stamped on relayed streams
};

class ViewTable {
public:
    // Actor-range or room-object views of a live object, or scene views (created on first use).
    ViewRecord* Find(int32_t viewId);
    bool IsLive(int32_t viewId) const { return views.count(viewId) != 0; }
    bool IsObjectRoot(int32_t viewId) const { return objects.count(viewId) != 0; }

    void AddObject(const std::vector<int32_t>& ids, int32_t creator, bool roomObject);
    // Removes the object whose root this is; returns its view ids.
    std::vector<int32_t> RemoveObject(int32_t root);
    std::vector<int32_t> RootsCreatedBy(int32_t actor) const;
    // Views (of any kind) owned by an actor, root or not.
    std::vector<int32_t> ViewsOwnedBy(int32_t actor) const;
    // Some view is the actor's: created by it, owned by it, or with an id of its range.
    bool Mentions(int32_t actor) const;
    // Views whose owner differs from their creator, for a newcomer.
    std::vector<std::pair<int32_t, int32_t>> TransferredViews() const;

    size_t ObjectCount() const { return objects.size(); }

private:
    std::unordered_map<int32_t, ViewRecord> views;
    std::map<int32_t, std::vector<int32_t>> objects;  // root -> all its views
};

}  // namespace netservice
