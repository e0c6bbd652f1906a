/*
 * Copies the back buffer of the current GL context into a tightly packed RGBA image with its top
 * row first, and encodes such an image as a PNG. ReadFramebuffer answers a size it cannot read
 * with an empty image, which WritePng then refuses.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/GL.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine {

PixelImage ReadFramebuffer(int width, int height) {
  PixelImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // No padding at row ends, which the row size of width * 4 below relies on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  // GL's rows start at the bottom; files start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps each row with its mirror; with height 5, rows 0 and 4, then 1 and 3, trade places and
  // row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = image.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = image.rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  // The window's alpha channel means nothing on screen.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool WritePng(const std::filesystem::path& path, const PixelImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      !stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("Screenshot: could not write " + path.string());
    return false;
  }
  return true;
}

}  // namespace engine
