/*
 * Lowers the top edge of a rectangle at wake-up when the device has a notch. Awake asks IsIphoneX,
 * which combines the model and screen-shape rule of HasNotch with the reported top inset, and then
 * applies AppliedOffset. The helpers above HasNotch turn a model string into two numbers.
 */
#include "ui/widgets/XAdaptor.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace {

// A decimal integer with optional surrounding white space and sign, as the platform's integer
// parser accepts it; nothing for anything else (also out of range).
std::optional<int> ParseDecimal(const std::string& text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  // std::from_chars accepts a minus sign but no plus, so a plus is skipped here.
  if (begin < end && text[begin] == '+') ++begin;
  if (begin == end) return std::nullopt;
  int value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  auto [stop, error] = std::from_chars(first, last, value);
  // Digits must run to the end: "12x" stops at the x and gives nothing.
  if (error != std::errc() || stop != last) return std::nullopt;
  return value;
}

// `what` must not be empty: an empty match would be found at the same place forever.
std::string RemoveAll(std::string text, const std::string& what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  // Starts with one piece, so the result is never empty; "12,8" gives "12" and "8".
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == separator)
      pieces.emplace_back();
    else
      pieces.back().push_back(c);
  }
  return pieces;
}

}  // namespace

bool XAdaptor::HasNotch(const std::string& deviceModel, int screenWidth, int screenHeight) {
  if (deviceModel.find("iPhone") != std::string::npos) {
    const std::vector<std::string> pieces = Split(RemoveAll(deviceModel, "iPhone"), ',');
    if (pieces.size() >= 2) {
      const std::optional<int> major = ParseDecimal(pieces[0]);
      const std::optional<int> minor = ParseDecimal(pieces[1]);
      if (major && minor) {
        // Must come before the test for majors above 10, which would also accept 12,8.
        if (*major == 12) return *minor != 8;
        if (*major == 10 && (*minor == 3 || *minor == 6)) return true;
        if (*major > 10) return true;
      }
    }
  }
  // Also reached by major 10 with another minor. For example, 1125 x 2436 gives about 2.17, a
  // notch; 750 x 1334 gives about 1.78, none.
  return static_cast<float>(screenHeight) / static_cast<float>(screenWidth) > 1.95f;
}

bool XAdaptor::IsIphoneX() const {
  return HasNotch(engine::Device::deviceModel(), engine::Device::screenWidth(), engine::Device::screenHeight()) ||
         engine::Device::safeAreaInsets().top > 0;
}

float XAdaptor::AppliedOffset() const {
  const int inset = engine::Device::safeAreaInsets().top;
  const auto* scaler = GetComponentInParent<engine::CanvasScaler>();
  if (inset <= 0 || !scaler) return OffsetY;
  const float scale = scaler->ScaleFor({static_cast<float>(engine::Device::screenWidth()),
                                        static_cast<float>(engine::Device::screenHeight())});
  // The inset is in pixels, so it is divided by the canvas scale: 132 pixels at scale 1.5 is 88
  // units, which beats 65, while 60 pixels is 40 units and leaves 65.
  return scale > 0.0f ? std::max(OffsetY, static_cast<float>(inset) / scale) : OffsetY;
}

void XAdaptor::Awake() {
  mRect = GetComponent<engine::RectTransform>();
  if (!mRect || !IsIphoneX()) return;
  const glm::vec2 offset = mRect->offsetMax();
  mRect->SetOffsetMax({offset.x, -AppliedOffset()});
}
