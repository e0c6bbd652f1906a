#pragma once
// Facts about the device the game runs on. Desktop values come from the host; tests and
// tools override them.
#include <string>

namespace engine {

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
  /// Drops every override (back to the host's values and the portrait default screen).
  static void ResetOverrides();
};

}  // namespace engine
