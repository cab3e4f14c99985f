/*
 * Turns triangles into a walkable mesh and answers path, nearest-point and ray questions on it. A
 * build voxelises the geometry, clears what lies inside solids, shrinks the rest by the agent's
 * radius and traces it into polygons packed as one Detour tile; a load takes such a tile from
 * bytes after checking the headers. Both hand the tile to Adopt, which must succeed before a query
 * can run. Queries snap a position onto a polygon, ask Detour, and lower the mesh heights it
 * returns by one cell. They share one query object and its scratch memory, so calls on one mesh
 * must not overlap in time.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/nav/NavMeshGeometry.h"

namespace engine {

namespace {

// The longest run of polygons a path query can hold. A longer route is cut at this many, so its
// last polygon is not the target's and it counts as partial.
constexpr int MaxPathPolys = 1024;
constexpr int MaxCorners = 256;
// Build sets this bit on walkable polygons and Adopt makes the query filter demand it; the two
// must agree or no polygon is ever found.
constexpr unsigned short WalkableFlag = 1;
constexpr long long MaxCells = 4096LL * 4096;
// Tested before the cell count. At a cell size of 0.15 this side is about 666,667 cells, which
// still fits an int, while the product of two such sides needs the long long used for MaxCells.
constexpr float MaxSide = 100000.0f;

// Owns one Recast intermediate and frees it the way Recast wants.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* ptr) : p(ptr) {}
    // Runs on every early return of Build, so a failed step needs no clean-up of its own. Copying
    // is deleted because two owners would free the same pointer twice.
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

void ToArray(Vector3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 FromArray(const float* a) { return Vector3(a[0], a[1], a[2]); }
// Recast's detail mesh lies a cell height above the surface (and rounding adds up to one
// more); what this class gives out is lowered by that one cell.
Vector3 Lowered(const float* a, float cellHeight) { return Vector3(a[0], a[1] - cellHeight, a[2]); }

}  // namespace

// Keeps the Detour types out of the header. The pointers stay null until Adopt fills them.
struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    ~Impl() {
        // The query refers to the mesh, so it goes first. Both calls accept null, which is what is
        // left here when Adopt fails midway.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Gives the polygon closest to p within a box reaching `extents` to each side, or 0 when the
    // search fails or finds none. Callers read `nearest` only after a non-zero result.
    dtPolyRef Nearest(Vector3 p, Vector3 extents, float nearest[3]) const {
        float c[3], e[3];
        ToArray(p, c);
        ToArray(extents, e);
        dtPolyRef ref = 0;
        if (dtStatusFailed(query->findNearestPoly(c, e, &filter, &ref, nearest))) return 0;
        return ref;
    }
};

float NavMeshPath::length() const {
    float sum = 0;
    // Starting at 1 makes an empty or one-corner path 0 long. Corners (0,0,0), (3,0,0), (3,0,4)
    // give 3 + 4 = 7.
    for (std::size_t i = 1; i < corners.size(); ++i) sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
}

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                                        std::string& error) {
    // Has to come before front() below, which is undefined on an empty vector.
    if (geometry.empty()) {
        error = "no geometry to build a navigation mesh from";
        return nullptr;
    }
    // Written as !(x > 0) so that NaN is refused along with zero and negatives; these sizes are
    // divisors or must span at least one cell. Radius and climb may be zero.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0 || s.agentClimb < 0) {
        error = "navigation mesh settings out of range";
        return nullptr;
    }
    rcContext ctx(false);
    const float* verts = &geometry.vertices.front().x;
    // Recast reads the vertices as one flat float array, which works only while Vector3 is three
    // floats without padding.
    static_assert(sizeof(Vector3) == 3 * sizeof(float));
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = geometry.triangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
    // more able than the real one. With the default settings 1.8 / 0.05 gives 36 cells of height,
    // 0.4 / 0.05 gives 8 of climb and 0.3 / 0.15 gives 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // An area in square units becomes a count of cells: 2.0 / (0.15 * 0.15) is 88.9, cut to 88.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    cfg.bmax[1] += s.agentHeight;  // room to stand on the highest surface
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // One tile: its column table alone grows with the area, so a stray far-off collider
    // must not take the memory down with it.
    if (!(cfg.bmax[0] - cfg.bmin[0] < MaxSide && cfg.bmax[2] - cfg.bmin[2] < MaxSide) ||
        static_cast<long long>(cfg.width) * cfg.height > MaxCells) {
        error = "navigation geometry spans too wide an area for one mesh at this cell size";
        return nullptr;
    }

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "out of memory for the navigation heightfield";
        return nullptr;
    }
    // Walkable by slope whichever way a triangle is wound: mesh files come both ways.
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    // The upward part of a unit normal must exceed this. At 45 degrees the limit is 0.707: a flat
    // floor has 1 and passes, a 60 degree ramp has 0.5 and does not.
    const float minUp = std::cos(s.agentMaxSlope / 180.0f * 3.14159265f);
    for (int t = 0; t < ntris; ++t) {
        const Vector3 a = geometry.vertices[geometry.triangles[3 * t]];
        const Vector3 n = Vector3::Cross(geometry.vertices[geometry.triangles[3 * t + 1]] - a,
                                         geometry.vertices[geometry.triangles[3 * t + 2]] - a);
        const float len = n.magnitude();
        // A triangle without area has no normal; the length test keeps it unwalkable and avoids
        // dividing by zero.
        if (len > 0 && std::fabs(n.y) / len > minUp) areas[t] = RC_WALKABLE_AREA;
    }
    if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.triangles.data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb)) {
        error = "navigation mesh rasterisation failed";
        return nullptr;
    }
    // The order matters. This first filter makes low obstacles such as kerbs walkable when they
    // are within climbing height, and would undo the ledge filter if it ran after it. The last one
    // drops spans with too little headroom for the agent.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "navigation compact heightfield failed";
        return nullptr;
    }
    // Nothing stands inside a closed shape. A span's floor is at or above the surface in its
    // cell, so a point half a cell above it is inside a shape only when the ground is
    // (under a wall, a crate), never on the shape's own top or a ramp's surface.
    for (const NavMeshGeometry::Solid& solid : geometry.solids) {
        const Vector3 lo = solid.bounds.min(), hi = solid.bounds.max();
        // The shape's box as a range of cells, clamped to the grid. With the grid starting at 0
        // and cells of 0.15, an edge at 1.0 falls in cell 6. Cells that the box only touches are
        // sorted out by the point test below.
        const int x0 = std::max(0, static_cast<int>((lo.x - cfg.bmin[0]) / cfg.cs));
        const int x1 = std::min(chf->width - 1, static_cast<int>((hi.x - cfg.bmin[0]) / cfg.cs));
        const int z0 = std::max(0, static_cast<int>((lo.z - cfg.bmin[2]) / cfg.cs));
        const int z1 = std::min(chf->height - 1, static_cast<int>((hi.z - cfg.bmin[2]) / cfg.cs));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const rcCompactCell& cell = chf->cells[x + z * chf->width];
                // A column holds several floors, one span for each, so a floor beneath a shape can
                // be cleared while the shape's top in the same column stays.
                for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                    if (chf->areas[i] == RC_NULL_AREA) continue;
                    const Vector3 p(cfg.bmin[0] + (x + 0.5f) * cfg.cs, cfg.bmin[1] + (chf->spans[i].y + 0.5f) * cfg.ch,
                                    cfg.bmin[2] + (z + 0.5f) * cfg.cs);
                    // The height comparison is a cheap first test that spares most spans the exact
                    // one.
                    if (p.y > lo.y && p.y < hi.y && solid.Contains(p)) chf->areas[i] = RC_NULL_AREA;
                }
            }
    }
    // Erosion must follow the clearing above, so that the agent's radius is also kept away from
    // the solids. Regions are grown from the distance field, which therefore has to exist first.
    // The 0 is the border width: a single tile has no neighbours to overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "navigation regions failed";
        return nullptr;
    }
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "navigation contours failed";
        return nullptr;
    }
    Owned<rcPolyMesh, rcFreePolyMesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) {
        error = "navigation polygons failed";
        return nullptr;
    }
    // Recast reports success even when nothing walkable is left, so the empty result is caught
    // here.
    if (poly->npolys == 0) {
        error = "no walkable surface in the navigation geometry";
        return nullptr;
    }
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail(rcAllocPolyMeshDetail());
    // Adds height samples inside the polygons, at most six cells apart (0.9 units at the default
    // size), so that heights follow the surface to about one cell height.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "navigation detail mesh failed";
        return nullptr;
    }
    // Recast leaves the flags at zero, and the query filter would then reject every polygon.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike their namesakes in cfg, which count cells. The
    // polygon vertices are in cells, and Detour scales them with cs and ch below.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "navigation mesh data refused (too many vertices for one tile?)";
        return nullptr;
    }

    // The constructor is private, so make_unique cannot call it. Settings must be in place before
    // Adopt, which derives the search extents from them.
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->settings_ = s;
    out->bounds_ = Bounds::FromMinMax(FromArray(poly->bmin), FromArray(poly->bmax));
    out->fingerprint_ = Fingerprint(geometry, s);
    const bool adopted = out->Adopt(data, dataSize, error);
    // Adopt has copied the bytes, so this buffer is released whether it succeeded or not.
    dtFree(data);
    return adopted ? std::move(out) : nullptr;
}

// Detour keeps its own copy of the tile; ours is for Save.
bool NavMesh::Adopt(const unsigned char* data, int size, std::string& error) {
    data_.assign(data, data + size);
    // Must come from dtAlloc: with DT_TILE_FREE_DATA the mesh later releases the tile through
    // Detour's own allocator.
    auto* owned = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!owned) {
        error = "out of memory for the navigation mesh";
        return false;
    }
    std::copy(data, data + size, owned);
    impl_->mesh = dtAllocNavMesh();
    if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(owned, size, DT_TILE_FREE_DATA))) {
        dtFree(owned);  // a tile that was not added is not the mesh's to free
        error = "navigation mesh data refused by Detour";
        return false;
    }
    impl_->query = dtAllocNavMeshQuery();
    // The pool of 4096 nodes bounds a path search. One that runs out ends with the best route
    // found so far, which CalculatePath then treats as partial.
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, 4096))) {
        error = "navigation query init failed";
        return false;
    }
    impl_->filter.setIncludeFlags(WalkableFlag);
    impl_->filter.setExcludeFlags(0);
    const NavMeshBuildSettings& st = settings_;
    // Half-sizes of the box in which path ends are looked for. The default agent gets max(1, 0.6),
    // max(2, 1.8), so (1, 2, 1); a radius of 0.8 would widen the sides to 1.6. Save does not store
    // a value set by hand, so a loaded mesh starts from this one again.
    searchExtents_ = Vector3(std::max(1.0f, 2 * st.agentRadius), std::max(2.0f, st.agentHeight), std::max(1.0f, 2 * st.agentRadius));
    return true;
}

namespace {

constexpr char FileMagic[4] = {'N', 'A', 'V', 'M'};
constexpr std::uint32_t FileVersion = 1;

// Written and read as raw memory, so a change to this struct or to NavMeshBuildSettings needs a
// new FileVersion. The version is also part of the fingerprint, so raising it makes older bakes
// stale.
struct FileHeader {
    char magic[4];
    std::uint32_t version;
    std::uint64_t fingerprint;
    NavMeshBuildSettings settings;
    float boundsMin[3];
    float boundsMax[3];
    std::uint32_t tileSize;
};

// FNV-1a over the eight bytes of v, lowest first, which makes the result independent of the
// machine's byte order.
void Mix(std::uint64_t& h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xff;
        h *= 1099511628211ull;
    }
}

// Rounding hides float noise below half a millimetre: 0.3f, stored slightly above 0.3, gives 300.
std::int64_t Millimetres(float v) { return static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1000.0)); }

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
int Align4(int x) { return (x + 3) & ~3; }

// The size Detour's tile layout gives for the counts in its header.
long long TileSizeOf(const dtMeshHeader& h) {
    // A negative count gives -1, which cannot equal a real tile size, so Load refuses the tile.
    if (h.vertCount < 0 || h.polyCount < 0 || h.maxLinkCount < 0 || h.detailMeshCount < 0 || h.detailVertCount < 0 ||
        h.detailTriCount < 0 || h.bvNodeCount < 0 || h.offMeshConCount < 0)
        return -1;
    return static_cast<long long>(Align4(sizeof(dtMeshHeader))) + Align4(sizeof(float) * 3 * h.vertCount) +
           Align4(sizeof(dtPoly) * h.polyCount) + Align4(sizeof(dtLink) * h.maxLinkCount) +
           Align4(sizeof(dtPolyDetail) * h.detailMeshCount) + Align4(sizeof(float) * 3 * h.detailVertCount) +
           Align4(4 * h.detailTriCount) + Align4(sizeof(dtBVNode) * h.bvNodeCount) +
           Align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
}

}  // namespace

std::uint64_t NavMesh::Fingerprint(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    std::uint64_t h = 14695981039346656037ull;
    Mix(h, FileVersion);
    // A setting that affects the build must be listed here, or changing it would leave the
    // fingerprint the same. The order of values counts too, so the same triangles in another order
    // give another number.
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentMaxSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea, s.maxEdgeLength, s.maxSimplificationError})
        Mix(h, static_cast<std::uint64_t>(Millimetres(v)));
    Mix(h, geometry.vertices.size());
    for (const Vector3& v : geometry.vertices)
        for (float c : {v.x, v.y, v.z}) Mix(h, static_cast<std::uint64_t>(Millimetres(c)));
    for (int i : geometry.triangles) Mix(h, static_cast<std::uint64_t>(i));
    Mix(h, geometry.solids.size());
    return h;
}

std::vector<unsigned char> NavMesh::Save() const {
    FileHeader header{};
    std::copy(FileMagic, FileMagic + 4, header.magic);
    header.version = FileVersion;
    header.fingerprint = fingerprint_;
    header.settings = settings_;
    ToArray(bounds_.min(), header.boundsMin);
    ToArray(bounds_.max(), header.boundsMax);
    header.tileSize = static_cast<std::uint32_t>(data_.size());
    std::vector<unsigned char> out(sizeof header + data_.size());
    std::memcpy(out.data(), &header, sizeof header);
    std::copy(data_.begin(), data_.end(), out.begin() + sizeof header);
    return out;
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::vector<unsigned char>& bytes, std::string& error) {
    FileHeader header{};
    if (bytes.size() < sizeof header) {
        error = "not a navigation mesh file (too short)";
        return nullptr;
    }
    std::memcpy(&header, bytes.data(), sizeof header);
    if (!std::equal(FileMagic, FileMagic + 4, header.magic)) {
        error = "not a navigation mesh file";
        return nullptr;
    }
    if (header.version != FileVersion) {
        error = "navigation mesh file of another version (" + std::to_string(header.version) + ")";
        return nullptr;
    }
    // Cannot wrap, since shorter input was refused above.
    const std::size_t tileSize = bytes.size() - sizeof header;
    dtMeshHeader tile{};
    // The stored size must match the bytes that follow exactly. The upper limit keeps the later
    // cast to int in range.
    if (header.tileSize != tileSize || tileSize < sizeof tile || tileSize > (1u << 30)) {
        error = "navigation mesh file cut short or padded";
        return nullptr;
    }
    // Copied out rather than read in place, because the bytes need not be aligned for the struct.
    std::memcpy(&tile, bytes.data() + sizeof header, sizeof tile);
    if (tile.magic != DT_NAVMESH_MAGIC || tile.version != DT_NAVMESH_VERSION ||
        TileSizeOf(tile) != static_cast<long long>(tileSize)) {
        error = "navigation mesh file holds a damaged tile";
        return nullptr;
    }
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->settings_ = header.settings;
    out->bounds_ = Bounds::FromMinMax(FromArray(header.boundsMin), FromArray(header.boundsMax));
    out->fingerprint_ = header.fingerprint;
    if (!out->Adopt(bytes.data() + sizeof header, static_cast<int>(tileSize), error)) return nullptr;
    return out;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* m = impl_->mesh;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool NavMesh::SamplePosition(Vector3 position, float maxDistance, Vector3& nearest) const {
    // Refuses NaN as well as negative distances.
    if (!(maxDistance >= 0)) return false;
    float p[3];
    if (!impl_->Nearest(position, Vector3::one() * maxDistance, p)) return false;
    nearest = Lowered(p, settings_.cellHeight);
    // The search covers a box, and this narrows it to a sphere. With a limit of 1, a point 0.8
    // away along both x and z lies in the box but 1.13 away, so the answer is false, though
    // `nearest` has been written.
    return Vector3::Distance(nearest, position) <= maxDistance;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const {
    // Clearing first means that each failure below leaves an empty path with status PathInvalid. A
    // false result with PathPartial still carries usable corners.
    path.Clear();
    float start[3], end[3];
    const dtPolyRef startRef = impl_->Nearest(from, searchExtents_, start);
    const dtPolyRef endRef = impl_->Nearest(to, searchExtents_, end);
    if (!startRef || !endRef) return false;
    dtPolyRef polys[MaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, polys, &npolys, MaxPathPolys)) ||
        npolys == 0)
        return false;
    // Detour succeeds even when the target is out of reach and then returns the way to the closest
    // polygon, so only the last polygon tells the two cases apart.
    const bool complete = polys[npolys - 1] == endRef;
    if (!complete) {
        // Detour's end is then the nearest point of the last polygon it reached.
        bool over = false;
        impl_->query->closestPointOnPoly(polys[npolys - 1], end, end, &over);
    }
    float corners[MaxCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(start, end, polys, npolys, corners, nullptr, nullptr, &ncorners,
                                                      MaxCorners)) ||
        ncorners == 0)
        return false;
    for (int i = 0; i < ncorners; ++i) path.corners.push_back(Lowered(corners + 3 * i, settings_.cellHeight));
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return complete;
}

// True means blocked. If Detour's query itself fails, the result is false with `hit` at its
// defaults.
bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
    hit = NavMeshHit();
    float start[3], end[3];
    const dtPolyRef startRef = impl_->Nearest(from, searchExtents_, start);
    if (!startRef) {
        hit.position = from;
        hit.hit = true;
        return true;
    }
    // The end is not snapped to the mesh: Detour casts the ray in the horizontal plane and ignores
    // the end's height.
    ToArray(to, end);
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef visited[MaxPathPolys];
    int nvisited = 0;
    if (dtStatusFailed(impl_->query->raycast(startRef, start, end, &impl_->filter, &t, normal, visited, &nvisited,
                                             MaxPathPolys)))
        return false;
    const Vector3 a = Lowered(start, settings_.cellHeight);
    // Detour reports a huge t when no edge was met. Otherwise t is the fraction of the way
    // covered: an edge 4 units along a flat 10 unit ray gives 0.4.
    if (t > 1) {
        hit.position = to;
        hit.distance = Vector3::Distance(a, to);
        return false;
    }
    hit.position = Vector3::Lerp(a, to, t);
    // The interpolated height follows the straight line, not the ground, so it is replaced by that
    // of the last polygon the ray entered.
    if (nvisited > 0) {
        float h = 0;
        float p[3];
        ToArray(hit.position, p);
        if (dtStatusSucceed(impl_->query->getPolyHeight(visited[nvisited - 1], p, &h)))
            hit.position.y = h - settings_.cellHeight;
    }
    hit.normal = FromArray(normal);
    hit.distance = Vector3::Distance(a, hit.position);
    hit.hit = true;
    return true;
}

}  // namespace engine
