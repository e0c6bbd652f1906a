/*
 * Turns triangle sources into the data of one Detour tile, or into an error text. Sources are
 * checked, moved to world space and gathered into one triangle soup, with obstacles also kept as
 * flat footprints. The soup then passes through Recast's stages (voxels, compact heightfield,
 * regions, contours, polygons, detail mesh), each built from the results before it, so their order
 * is fixed. Areas travel shifted by one through the voxels and are shifted back before Detour
 * receives the polygons. The bake stops at the first failing step and returns its message in the
 * result.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::nav {

namespace {

// Recast keeps area 0 for "not walkable", so our area a travels through the voxels as a + 1.
unsigned char VoxelArea(int area) { return static_cast<unsigned char>(area + 1); }

// Recast's objects have to go back through its own free functions. With these deleters each early
// return in BuildNavMesh releases whatever was built so far.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The world-space triangles of every source, walkable ones first: when a walkable span and an
// obstacle span end at the same voxel height, Recast keeps the walkable flag of whichever came
// second, so obstacles must come last to win.
struct TriangleSoup {
  // Laid out as Recast takes it: three floats per vertex, three indices per triangle, one area per
  // triangle.
  std::vector<float> vertices;
  std::vector<int> indices;
  std::vector<unsigned char> areas;
  bool anyWalkable = false;
};

// An obstacle's footprint: the convex hull of its vertices seen from above, and its height span.
struct Footprint {
  std::vector<float> polygon;  // (x, y, z) per corner, counter-clockwise from above
  float minY = 0.0f, maxY = 0.0f;
};

// Twice the signed area of triangle o, a, b: positive when the path turns left, 0 when the points
// are in line. For (0,0), (1,0), (1,1) it is 1.
float Cross2(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain over (x, z).
std::vector<glm::vec2> ConvexHull(std::vector<glm::vec2> points) {
  std::sort(points.begin(), points.end(), [](const glm::vec2& a, const glm::vec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  // unique drops only neighbouring duplicates, so it relies on the sort above.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  // Room for both chains before the repeated point is cut off.
  std::vector<glm::vec2> hull(points.size() * 2);
  std::size_t k = 0;
  // Builds the lower chain from left to right. A point that makes no left turn is popped, and the
  // <= drops points in line with their neighbours too.
  for (const auto& p : points) {
    while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Builds the upper chain back from the last point but one, since the last already ends the lower
  // chain. lower keeps the popping from eating into that finished chain.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross2(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The upper chain ends on the starting point again, so the repeat is dropped. Points all on one
  // line leave just the two ends.
  hull.resize(k - 1);
  return hull;
}

// Runs before anything else so that later code can go unchecked: Append indexes vertices directly,
// and the area range keeps both the voxel area in a byte and the flag 1 << area in 16 bits (area
// 15 gives 32768).
std::string Validate(const std::vector<NavMeshBuildSource>& sources) {
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const NavMeshBuildSource& s = sources[i];
    const std::string which = "source " + std::to_string(i);
    if (s.area < 0 || s.area >= NavMeshAreas::Count)
      return which + " has area " + std::to_string(s.area) + ", outside 0.." + std::to_string(NavMeshAreas::Count - 1);
    if (s.indices.size() % 3 != 0) return which + " has an index count that is not a multiple of 3";
    for (int index : s.indices)
      if (index < 0 || static_cast<std::size_t>(index) >= s.vertices.size())
        return which + " has index " + std::to_string(index) + " outside its " + std::to_string(s.vertices.size()) +
               " vertices";
  }
  return {};
}

void Append(const NavMeshBuildSource& s, float walkableCos, TriangleSoup& soup) {
  // Indices are local to their source, so they are shifted by the vertices already in the soup:
  // with 12 floats there, base is 4 and index 0 becomes 4.
  const int base = static_cast<int>(soup.vertices.size() / 3);
  std::vector<glm::vec3> world;
  world.reserve(s.vertices.size());
  for (const glm::vec3& v : s.vertices) {
    const glm::vec3 w = glm::vec3(s.transform * glm::vec4(v, 1.0f));
    world.push_back(w);
    soup.vertices.insert(soup.vertices.end(), {w.x, w.y, w.z});
  }
  const bool obstacle = s.area == NavMeshAreas::NotWalkable;
  for (std::size_t t = 0; t + 2 < s.indices.size(); t += 3) {
    const glm::vec3& a = world[static_cast<std::size_t>(s.indices[t])];
    const glm::vec3& b = world[static_cast<std::size_t>(s.indices[t + 1])];
    const glm::vec3& c = world[static_cast<std::size_t>(s.indices[t + 2])];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // n.y / len is the cosine of the face's tilt, taken after the transform, so a rotated source
    // is judged as it stands in the world. With a 45 degree limit (0.707) a 30 degree ramp passes
    // at 0.866 and a 60 degree one fails at 0.5. A triangle without area has len 0 and is ruled
    // out before the division.
    const bool walkable = !obstacle && len > 0.0f && n.y / len > walkableCos;
    soup.indices.insert(soup.indices.end(), {base + s.indices[t], base + s.indices[t + 1], base + s.indices[t + 2]});
    // Faces that are too steep or belong to an obstacle still go in with the null area, so they
    // fill voxels without offering ground.
    soup.areas.push_back(walkable ? VoxelArea(s.area) : RC_NULL_AREA);
    soup.anyWalkable = soup.anyWalkable || walkable;
  }
}

Footprint FootprintOf(const NavMeshBuildSource& s) {
  Footprint f;
  std::vector<glm::vec2> flat;
  // Starting from the infinities lets the first vertex set both bounds. There is at least one: the
  // caller passes only sources with indices, and Validate has tied each index to a vertex.
  f.minY = INFINITY;
  f.maxY = -INFINITY;
  for (const glm::vec3& v : s.vertices) {
    const glm::vec3 w = glm::vec3(s.transform * glm::vec4(v, 1.0f));
    flat.emplace_back(w.x, w.z);
    f.minY = std::min(f.minY, w.y);
    f.maxY = std::max(f.maxY, w.y);
  }
  // The hull's second coordinate is world z. The corner's y stays 0 because the height span is
  // passed to Recast separately.
  for (const glm::vec2& p : ConvexHull(flat)) f.polygon.insert(f.polygon.end(), {p.x, 0.0f, p.y});
  return f;
}

}  // namespace

BakeResult BuildNavMesh(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& settings) {
  BakeResult result;
  if (std::string problem = Validate(sources); !problem.empty()) {
    result.error = problem;
    return result;
  }

  const float cs = settings.ResolvedCellSize();
  const float ch = settings.ResolvedCellHeight();
  // Written as !(x > 0) so that NaN is refused as well. A radius of 0 passes only with an explicit
  // cellSize, since the derived one would be 0 too.
  if (!(cs > 0.0f) || !(ch > 0.0f) || !(settings.agentHeight > 0.0f) || settings.agentRadius < 0.0f) {
    result.error = "the agent settings give no usable voxel size";
    return result;
  }
  const float walkableCos = std::cos(settings.agentSlope / 180.0f * static_cast<float>(M_PI));

  TriangleSoup soup;
  std::vector<Footprint> obstacles;
  for (const auto& s : sources)
    if (s.area != NavMeshAreas::NotWalkable) Append(s, walkableCos, soup);
  // A second pass, not an else in the first, because it puts the obstacles after all the walkable
  // triangles.
  for (const auto& s : sources)
    if (s.area == NavMeshAreas::NotWalkable && !s.indices.empty()) {
      Append(s, walkableCos, soup);
      obstacles.push_back(FootprintOf(s));
    }
  if (!soup.anyWalkable) {
    result.error = "no walkable triangle (walkable faces must point up: cross(b - a, c - a).y > 0)";
    return result;
  }

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = settings.agentSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never more capable
  // than the real one. With cells 0.3 wide and 0.15 high, height 2 becomes 14, climb 0.4 becomes 2
  // and radius 0.5 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Converts square world units to cells: 2 at a cell size of 0.25 is 32 cells. mergeRegionArea
  // below is already in cells, so its extent in the world changes with the cell size.
  cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cs * cs));
  cfg.mergeRegionArea = 20 * 20;
  // Detour's polygons hold no more vertices than this, and dtCreateNavMeshData refuses a mesh
  // built with a larger limit.
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cs * 6.0f;
  cfg.detailSampleMaxError = ch;

  const int vertexCount = static_cast<int>(soup.vertices.size() / 3);
  const int triangleCount = static_cast<int>(soup.areas.size());
  rcCalcBounds(soup.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  rcContext ctx(false);
  // Stores the message in result and returns a copy of it, so a failing step can leave with a
  // single return.
  auto fail = [&](const char* step) {
    result.error = std::string("Recast failed at ") + step;
    return result;
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("creating the heightfield");
  if (!rcRasterizeTriangles(&ctx, soup.vertices.data(), vertexCount, soup.indices.data(), soup.areas.data(),
                            triangleCount, *solid, cfg.walkableClimb))
    return fail("rasterising the triangles");
  // This filter can make spans walkable again, while the two after it only take walkability away,
  // so it has to run first.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("building the compact heightfield");
  // The later stages work from chf alone, so the larger voxel field can be released early.
  solid.reset();

  // An obstacle's faces alone leave the ground inside it walkable (and, under a tall box, high
  // enough to stand on), so its whole footprint is cleared before the radius is carved around it.
  for (const Footprint& f : obstacles)
    if (f.polygon.size() >= 9)
      rcMarkConvexPolyArea(&ctx, f.polygon.data(), static_cast<int>(f.polygon.size() / 3), f.minY - ch, f.maxY,
                           RC_NULL_AREA, *chf);
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("eroding the agent radius");
  // rcBuildRegions grows its regions from these distances, so this must follow the last change to
  // the walkable areas.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("building the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("building regions");

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return fail("building contours");
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return fail("building polygons");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("building the detail mesh");
  // Checked here because Detour refuses a mesh without polygons, and the failure would then carry
  // the less helpful message further down.
  if (pmesh->npolys == 0) {
    result.error = "nothing is left to walk on once the agent radius is carved out";
    return result;
  }

  // Back from voxel areas to ours; a polygon's flags are the bit of its area (see NavMeshAreas).
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Undoes VoxelArea: area 2 went in as 3, comes back as 2 and gets the flag 4.
    const int area = pmesh->areas[i] == RC_NULL_AREA ? NavMeshAreas::Walkable : pmesh->areas[i] - 1;
    pmesh->areas[i] = static_cast<unsigned char>(area);
    pmesh->flags[i] = static_cast<unsigned short>(1u << area);
  }

  // params only points into pmesh and dmesh, so both must stay alive until dtCreateNavMeshData has
  // copied them into the tile.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the voxel counts of the same names in cfg.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.agentClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  if (!dtCreateNavMeshData(&params, &result.tile, &result.tileSize))
    return fail("creating the Detour data (too many vertices for one tile?)");
  result.polygonCount = pmesh->npolys;
  return result;
}

}  // namespace engine::nav
