/*
 * Turns encoded image files into sprites holding four bytes per pixel. One reader fetches the
 * bytes, checks the declared size, decodes and hands the pixels to Sprite::Create, which validates
 * them and assigns an id. LoadSprite wraps that reader and turns its DataError into a log entry
 * and nullptr, while the loader registered with Resources lets the exception through.
 */
#include "engine/ui/Sprite.h"

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <stb_image.h>

#include <atomic>
#include <string>
#include <system_error>

namespace engine {

namespace {

// Atomic, so sprites created on different threads get different ids; counting starts at 1.
std::uint64_t NextSpriteId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

// Throws DataError naming the file and stb_image's reason.
std::shared_ptr<Sprite> ReadImageFile(const std::filesystem::path& path) {
  std::string bytes;
  try {
    bytes = ReadAsset(path);
  } catch (const AssetError& e) {
    // Converted so that the single DataError handler in LoadSprite also covers files that cannot
    // be read.
    throw DataError(e.where(), "", e.reason());
  }
  const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());  // below kMaxAssetBytes
  int width = 0, height = 0, channels = 0;
  // The header's size is checked before any pixel is decoded: a small file may declare a
  // huge image.
  if (stbi_info_from_memory(encoded, size, &width, &height, &channels) &&
      (width > Sprite::kMaxSide || height > Sprite::kMaxSide)) {
    throw DataError(path.string(), "", "image of " + std::to_string(width) + " x " + std::to_string(height) +
                                           " pixels is larger than " + std::to_string(Sprite::kMaxSide) +
                                           " pixels on a side");
  }
  // An image whose header could not be parsed skips the size check and reaches this call too. The
  // last argument forces four channels, whatever the file stores.
  stbi_uc* data = stbi_load_from_memory(encoded, size, &width, &height, &channels, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    throw DataError(path.string(), "", std::string("cannot read image: ") + (reason ? reason : "unknown error"));
  }
  // Copied because the decoder's buffer must go back through stbi_image_free.
  std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return Sprite::Create(path.stem().string(), width, height, std::move(pixels));
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
  // The buffer must match exactly: 2 x 3 pixels need 24 bytes. Rejected input returns nullptr and
  // uses up no id.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return nullptr;
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->name_ = std::move(name);
  sprite->width_ = width;
  sprite->height_ = height;
  sprite->pixels_ = std::move(rgba);
  sprite->id_ = NextSpriteId();
  return sprite;
}

std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& path) {
  try {
    return ReadImageFile(path);
  } catch (const DataError& e) {
    Log::Error(std::string("LoadSprite: ") + e.what());
    return nullptr;
  }
}

void RegisterSpriteLoader() {
  Resources::RegisterLoader<Sprite>({".png", ".jpg", ".tga", ".bmp"}, ReadImageFile);
}

}  // namespace engine
