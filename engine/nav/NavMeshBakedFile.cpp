/*
 * Packs a Detour tile together with the inputs it was baked from, and on reading hands the tile
 * back only while those inputs still match. EncodeBakedFile and DecodeBakedFile walk the same
 * sequence of fields through Writer and Reader, so a change to one needs the same change in the
 * other. Both take vertices through WorldVertices and settings through Settings, which keeps the
 * two sides comparing like with like. Decoding compares the inputs first, then the tile's size and
 * checksum, and last the header inside the tile. The registered loader only fetches bytes;
 * checking waits until sources and settings are at hand.
 */
#include "engine/nav/NavMeshBakedFile.h"

#include "engine/core/Assets.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr char kMagic[4] = {'A', 'N', 'A', 'V'};

std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint64_t value = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
  for (std::uint8_t b : bytes) value = (value ^ b) * 0x100000001b3ull;
  return value;
}

// Sources are compared by where their vertices end up, not by how that is split between vertex and
// matrix: (1, 0, 0) moved by 2 along x equals (3, 0, 0) with an identity matrix.
std::vector<glm::vec3> WorldVertices(const NavMeshBuildSource& s) {
  std::vector<glm::vec3> world;
  world.reserve(s.vertices.size());
  for (const glm::vec3& v : s.vertices) world.push_back(glm::vec3(s.transform * glm::vec4(v, 1.0f)));
  return world;
}

// The order of this array is the order in the file, so rearranging it changes the format. The raw
// fields are used, not the resolved ones: a cellSize of 0 does not match an explicit value equal
// to what 0 resolves to.
float Settings(const NavMeshBuildSettings& s, int i) {
  const float values[] = {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope,
                          s.cellSize,    s.cellHeight,  s.minRegionArea};
  return values[i];
}
// Must equal the number of entries in Settings: a larger count reads past the array, a smaller one
// leaves a setting out of the staleness check.
constexpr int kSettingCount = 7;

class Writer {
 public:
  void U32(std::uint32_t v) { Little(v, 4); }
  void I32(std::int32_t v) { Little(static_cast<std::uint32_t>(v), 4); }
  void U64(std::uint64_t v) { Little(v, 8); }
  void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
  void Bytes(std::span<const std::uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
  std::vector<std::uint8_t> out;

 private:
  // Shifting makes the byte order independent of the machine: 0x01020304 goes out as 04 03 02 01.
  void Little(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

// Reads in order; a read past the end sets `failed` and gives zeros.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64() { return Little(8); }
  float F32() { return std::bit_cast<float>(U32()); }
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    // Compares with what is left instead of testing at_ + n, which could wrap for a huge n. at_
    // never passes the size, so the subtraction cannot wrap either.
    if (n > in_.size() - at_) {
      failed = true;
      return {};
    }
    at_ += n;
    return in_.subspan(at_ - n, n);
  }
  bool AtEnd() const { return at_ == in_.size(); }
  bool failed = false;

 private:
  std::uint64_t Little(int bytes) {
    const std::span<const std::uint8_t> b = Bytes(static_cast<std::size_t>(bytes));
    std::uint64_t v = 0;
    // Goes from the highest byte down, undoing Writer::Little. After a failed read b is empty, the
    // loop does not run and the result is 0.
    for (int i = static_cast<int>(b.size()) - 1; i >= 0; --i) v = (v << 8) | b[static_cast<std::size_t>(i)];
    return v;
  }
  std::span<const std::uint8_t> in_;
  std::size_t at_ = 0;
};

// The size dtCreateNavMeshData gives a tile of the counts in `h`.
std::uint64_t TileSizeFor(const dtMeshHeader& h) {
  // Rounds each section up to a multiple of 4, so 5 becomes 8 and 8 stays 8.
  const auto align = [](std::uint64_t x) { return (x + 3) & ~std::uint64_t{3}; };
  // Widens before multiplying, so large counts do not overflow int. A negative count would turn
  // into a huge one, so WellFormedTile rejects those before it calls this.
  const auto n = [](int count) { return static_cast<std::uint64_t>(count); };
  return align(sizeof(dtMeshHeader)) + align(sizeof(float) * 3 * n(h.vertCount)) + align(sizeof(dtPoly) * n(h.polyCount)) +
         align(sizeof(dtLink) * n(h.maxLinkCount)) + align(sizeof(dtPolyDetail) * n(h.detailMeshCount)) +
         align(sizeof(float) * 3 * n(h.detailVertCount)) + align(4 * n(h.detailTriCount)) +
         align(sizeof(dtBVNode) * n(h.bvNodeCount)) + align(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

// Whether the tile is Detour data whose header matches its size.
bool WellFormedTile(std::span<const std::uint8_t> tile, std::string& problem) {
  dtMeshHeader h;
  if (tile.size() < sizeof h) {
    problem = "is corrupt (no Detour tile header)";
    return false;
  }
  // Copied out because the tile is a view into the middle of a byte buffer, not a dtMeshHeader
  // object.
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    problem = "holds Detour data of another magic or version";
    return false;
  }
  const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int count : counts) {
    if (count < 0) {
      problem = "is corrupt (a negative Detour count)";
      return false;
    }
  }
  if (TileSizeFor(h) != tile.size()) {
    problem = "is corrupt (its Detour counts do not match its size)";
    return false;
  }
  return true;
}

}  // namespace

void NavMeshBakedFile::RegisterLoader() {
  // The static's initialiser runs once, so later calls do nothing.
  static const bool registered = [] {
    // Through the asset reader: a baked mesh of the packaged archive reads like a file.
    Resources::RegisterLoader<NavMeshBakedFile>({kExtension}, [](const std::filesystem::path& path) {
      const std::string bytes = ReadAsset(path);  // AssetError names the file or the entry
      auto file = std::make_shared<NavMeshBakedFile>();
      file->bytes.assign(bytes.begin(), bytes.end());
      return file;
    });
    return true;
  }();
  (void)registered;
}

namespace nav {

std::vector<std::uint8_t> EncodeBakedFile(std::span<const std::uint8_t> tile,
                                          const std::vector<NavMeshBuildSource>& sources,
                                          const NavMeshBuildSettings& settings) {
  Writer w;
  w.Bytes({reinterpret_cast<const std::uint8_t*>(kMagic), sizeof kMagic});
  w.U32(NavMeshBakedFile::kFormatVersion);
  w.U32(kBakeRecipeVersion);
  w.U32(DT_NAVMESH_VERSION);
  for (int i = 0; i < kSettingCount; ++i) w.F32(Settings(settings, i));
  w.U32(static_cast<std::uint32_t>(sources.size()));
  for (const NavMeshBuildSource& s : sources) {
    w.I32(s.area);
    const std::vector<glm::vec3> world = WorldVertices(s);
    w.U32(static_cast<std::uint32_t>(world.size()));
    for (const glm::vec3& v : world) {
      w.F32(v.x);
      w.F32(v.y);
      w.F32(v.z);
    }
    w.U32(static_cast<std::uint32_t>(s.indices.size()));
    for (int index : s.indices) w.I32(index);
  }
  w.U32(static_cast<std::uint32_t>(tile.size()));
  w.U64(Checksum(tile));
  w.Bytes(tile);
  // out is a member, not a local variable, so without the move the whole buffer would be copied.
  return std::move(w.out);
}

// The result is a view into `file`, so those bytes must outlive it. `problem` is written only on
// failure.
std::span<const std::uint8_t> DecodeBakedFile(std::span<const std::uint8_t> file,
                                              const std::vector<NavMeshBuildSource>& sources,
                                              const NavMeshBuildSettings& settings, std::string& problem) {
  Reader r(file);
  const std::span<const std::uint8_t> magic = r.Bytes(sizeof kMagic);
  // failed is tested first because a short read leaves magic empty, with nothing to compare.
  if (r.failed || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
    problem = "is not a baked navigation mesh";
    return {};
  }
  if (const std::uint32_t version = r.U32(); version != NavMeshBakedFile::kFormatVersion) {
    problem = "has format version " + std::to_string(version) + ", not " + std::to_string(NavMeshBakedFile::kFormatVersion);
    return {};
  }
  // From here on a difference from what the map gives now is staleness, a short file corruption.
  bool same = r.U32() == static_cast<std::uint32_t>(kBakeRecipeVersion);
  // The read stands left of && so that it happens even when same is already false; skipping it
  // would shift every later field.
  same = r.U32() == static_cast<std::uint32_t>(DT_NAVMESH_VERSION) && same;
  for (int i = 0; i < kSettingCount; ++i) same = r.F32() == Settings(settings, i) && same;
  const std::uint32_t sourceCount = r.U32();
  same = same && sourceCount == sources.size();
  // Equal counts keep sources[i] in range. Stopping at the first difference leaves the reader in
  // mid-record, which does no harm because the function returns before it reads the tile.
  for (std::uint32_t i = 0; same && !r.failed && i < sourceCount; ++i) {
    const NavMeshBuildSource& s = sources[i];
    same = r.I32() == s.area;
    const std::vector<glm::vec3> world = WorldVertices(s);
    same = same && r.U32() == world.size();
    for (std::size_t v = 0; same && !r.failed && v < world.size(); ++v) {
      const float x = r.F32();
      const float y = r.F32();
      const float z = r.F32();
      const glm::vec3 stored(x, y, z);
      // Each axis is compared on its own: with a tolerance of 0.001, a stored 2.0005 matches 2.0
      // and 2.002 does not. A NaN fails the comparison and counts as stale.
      same = glm::all(glm::lessThanEqual(glm::abs(stored - world[v]), glm::vec3(NavMeshBakedFile::kTolerance)));
    }
    same = same && r.U32() == s.indices.size();
    for (std::size_t k = 0; same && !r.failed && k < s.indices.size(); ++k) same = r.I32() == s.indices[k];
  }
  // Must come before the test of same: the zeros from a short read usually clear same too, and a
  // truncated file would then be reported as stale.
  if (r.failed) {
    problem = "is corrupt (it ends early)";
    return {};
  }
  if (!same) {
    problem = "is stale (its map's geometry, agent settings or bake recipe changed since it was baked)";
    return {};
  }
  const std::uint32_t tileSize = r.U32();
  const std::uint64_t checksum = r.U64();
  const std::span<const std::uint8_t> tile = r.Bytes(tileSize);
  // AtEnd rejects bytes left over after the tile; a tileSize larger than the rest of the file has
  // already set failed.
  if (r.failed || !r.AtEnd() || Checksum(tile) != checksum) {
    problem = "is corrupt (its size or checksum does not match)";
    return {};
  }
  if (!WellFormedTile(tile, problem)) return {};
  return tile;
}

}  // namespace nav
}  // namespace engine
