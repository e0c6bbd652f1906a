#pragma once
// Reading the finished frame back and writing it as a PNG.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

/// RGBA pixels, top row first (as in an image file).
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// The pixel at column x, row y counted from the top.
  glm::u8vec4 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

/// The current GL context's back buffer (the frame just drawn, before it is shown), opaque.
PixelImage ReadFramebuffer(int width, int height);
/// Returns false (and logs one line) when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const PixelImage& image);

}  // namespace engine
