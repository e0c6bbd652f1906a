#pragma once
// Facts about the device the game runs on. Desktop values come from the host; tests and
// tools override them.
#include <string>

namespace engine {

/// Screen pixels at each edge that a notch, a camera hole or rounded corners may cover.
struct SafeAreaInsets {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

class Device {
 public:
  static std::string deviceModel();
  static std::string deviceUniqueIdentifier();
  static int screenWidth();
  static int screenHeight();
  /// Pixel size of the main camera's viewport (the screen, unless the renderer says otherwise).
  static int cameraPixelWidth();
  static int cameraPixelHeight();

  static void SetDeviceModel(std::string model);
  static void SetDeviceUniqueIdentifier(std::string id);
  static void SetScreenSize(int width, int height);
  static void SetCameraPixelSize(int width, int height);
  /// What the screen's edges may hide. The platform sets them where it knows them (SDL 2 has
  /// no safe-area call; an Android build can read the window insets); otherwise they come
  /// from the screen's shape: a portrait screen taller than 1.95 times its width (19.5:9 and
  /// up, the shapes that carry a notch or a camera hole) loses 6 % of its width at the top
  /// (65 pixels on a 1080-pixel-wide screen, the notch adaptor's offset), others nothing.
  static SafeAreaInsets safeAreaInsets();
  static void SetSafeAreaInsets(SafeAreaInsets insets);
  /// Drops every override (back to the host's values, the portrait default screen and the
  /// insets of its shape).
  static void ResetOverrides();
};

}  // namespace engine
