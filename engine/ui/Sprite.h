#pragma once
// Sprite: an RGBA image for canvas images, rows stored top row first (as in the file). Each
// sprite has an id of its own, so the renderer can cache its texture safely.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Sprite {
 public:
  /// Image files wider or taller than this are refused before decoding.
  static constexpr int kMaxSide = 8192;

  /// `rgba` holds width * height * 4 bytes; returns nullptr when it does not.
  static std::shared_ptr<Sprite> Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  glm::vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  std::uint64_t id() const { return id_; }

 private:
  Sprite() = default;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_ = 0;
};

/// Reads a PNG (or any format stb_image knows). On failure (also a file that is not a regular
/// file, or an image beyond Sprite::kMaxSide pixels on a side) logs one line naming the file
/// and the reason, and returns nullptr.
std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& path);

/// Lets Resources::Load<Sprite>("sprites/button") find assets/sprites/button.png.
void RegisterSpriteLoader();

}  // namespace engine
