/*
 * Three digests come from one running hash: the executable's bytes, the assets' names and bytes,
 * and the active scene's object tree. Each public function starts a fresh Fnv, so they share no
 * state and can be called in any order. What is fed in, and in which order, is part of the result:
 * changing either makes the hashes stored in existing recordings stop matching.
 */
#include "RunIdentity.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  void Text(const std::string& s) {
    Bytes(s.data(), s.size());
    Bytes("", 1);  // a terminator, so "ab"+"c" and "a"+"bc" differ
  }
  void Float(float f) {
    if (f == 0.0f) f = 0.0f;  // -0 and +0 are the same state
    Bytes(&f, sizeof f);
  }
  // Zero-padded to 16 digits, so equal hashes are equal strings; the 17th char holds the
  // terminator.
  std::string Hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
  }
};

// The last read usually comes up short and fails the stream, but gcount still tells how many bytes
// arrived, so the tail is hashed before the loop ends. A file that does not open leaves the hash
// as it was.
void HashFile(Fnv& fnv, const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  char buffer[1 << 16];
  while (file) {
    file.read(buffer, sizeof buffer);
    fnv.Bytes(buffer, static_cast<std::size_t>(file.gcount()));
  }
}

void HashTree(Fnv& fnv, engine::Transform& t) {
  engine::GameObject& go = t.gameObject();
  fnv.Text(go.name);
  const bool active = go.activeSelf();
  fnv.Bytes(&active, 1);
  if (!go.activeInHierarchy()) return;  // what is hidden does not move
  const glm::vec3 p = t.position();
  const glm::quat q = t.rotation();
  for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) fnv.Float(f);
  // The child count keeps the tree's shape in the digest: A holding B, with C beside B or below
  // it, would otherwise feed the same names and poses.
  const int children = t.childCount();
  fnv.Bytes(&children, sizeof children);
  for (int i = 0; i < children; ++i) HashTree(fnv, *t.GetChild(i));
}

}  // namespace

std::string BuildHash() {
  Fnv fnv;
  HashFile(fnv, "/proc/self/exe");
  return fnv.Hex();
}

std::string ContentHash() {
  // The same digest for the assets folder and for the archive packed from it: names and
  // bytes, read through the asset reader.
  const std::filesystem::path root = engine::Application::dataPath();
  Fnv fnv;
  for (const std::string& name : engine::ListAssets()) {
    fnv.Text(name);
    const std::string bytes = engine::ReadAsset(root / name);
    fnv.Bytes(bytes.data(), bytes.size());
  }
  return fnv.Hex();
}

std::string StateDigest() {
  Fnv fnv;
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    HashTree(fnv, root->transform());
  return fnv.Hex();
}
