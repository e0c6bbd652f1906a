/*
 * Answers questions about the device from one mutex-guarded state that the setters overwrite.
 * Model and identifier are read from the host on first request and then kept, while screen size
 * starts from fixed defaults. Camera size and safe-area insets are worked out on each call from
 * the current screen size until a setter pins them.
 */
#include "engine/core/Device.h"

#include <sys/utsname.h>

#include <fstream>
#include <mutex>
#include <optional>

namespace engine {

namespace {

struct DeviceState {
  std::mutex mutex;
  // Empty means not known yet; a host reading and an override fill the same field, so a value set
  // first keeps the host from being read.
  std::optional<std::string> model;
  std::optional<std::string> uniqueId;
  int screenWidth = 1080 / 2;
  int screenHeight = 1920 / 2;
  std::optional<int> cameraWidth;
  std::optional<int> cameraHeight;
  std::optional<SafeAreaInsets> insets;
};

// The screen shapes that lose part of their top edge, tallest first: height / width above
// `aspect` loses `topOfWidth` of the width at the top.
struct ShapeInset {
  float aspect;
  float topOfWidth;
};
constexpr ShapeInset kShapeInsets[] = {{1.95f, 0.06f}};

// Never deleted, so calls made during static destruction still find a live mutex.
DeviceState& State() {
  static DeviceState* state = new DeviceState();
  return *state;
}

std::string HostModel() {
  std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
  std::string name;
  if (product && std::getline(product, name) && !name.empty()) return name;
  utsname info{};
  if (uname(&info) == 0) return std::string(info.sysname) + " " + info.machine;
  return "Desktop";
}

// Hosts without a readable machine id all share the zero string, so it is not unique there.
std::string HostUniqueId() {
  std::ifstream machineId("/etc/machine-id");
  std::string id;
  if (machineId && std::getline(machineId, id) && !id.empty()) return id;
  return "00000000000000000000000000000000";
}

}  // namespace

std::string Device::deviceModel() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.model) s.model = HostModel();
  return *s.model;
}

std::string Device::deviceUniqueIdentifier() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.uniqueId) s.uniqueId = HostUniqueId();
  return *s.uniqueId;
}

int Device::screenWidth() { auto& s = State(); std::lock_guard l(s.mutex); return s.screenWidth; }
int Device::screenHeight() { auto& s = State(); std::lock_guard l(s.mutex); return s.screenHeight; }
// Without an override this follows later SetScreenSize calls.
int Device::cameraPixelWidth() {
  auto& s = State(); std::lock_guard l(s.mutex); return s.cameraWidth.value_or(s.screenWidth);
}
int Device::cameraPixelHeight() {
  auto& s = State(); std::lock_guard l(s.mutex); return s.cameraHeight.value_or(s.screenHeight);
}

void Device::SetDeviceModel(std::string model) { auto& s = State(); std::lock_guard l(s.mutex); s.model = std::move(model); }
void Device::SetDeviceUniqueIdentifier(std::string id) { auto& s = State(); std::lock_guard l(s.mutex); s.uniqueId = std::move(id); }
void Device::SetScreenSize(int width, int height) {
  auto& s = State(); std::lock_guard l(s.mutex); s.screenWidth = width; s.screenHeight = height;
}
void Device::SetCameraPixelSize(int width, int height) {
  auto& s = State(); std::lock_guard l(s.mutex); s.cameraWidth = width; s.cameraHeight = height;
}
// Reads the fields directly because the mutex is not recursive: calling screenWidth() here would
// lock it twice. A 540x1200 screen has aspect 2.22, so top is int(32.4 + 0.5) = 32; the default
// 540x960 (1.78) gets zeros.
SafeAreaInsets Device::safeAreaInsets() {
  auto& s = State();
  std::lock_guard l(s.mutex);
  if (s.insets) return *s.insets;
  SafeAreaInsets insets;
  if (s.screenWidth <= 0) return insets;
  const float aspect = static_cast<float>(s.screenHeight) / static_cast<float>(s.screenWidth);
  for (const ShapeInset& shape : kShapeInsets) {
    if (aspect > shape.aspect) {
      insets.top = static_cast<int>(static_cast<float>(s.screenWidth) * shape.topOfWidth + 0.5f);
      break;
    }
  }
  return insets;
}

void Device::SetSafeAreaInsets(SafeAreaInsets insets) { auto& s = State(); std::lock_guard l(s.mutex); s.insets = insets; }

// Also forgets cached host values, so the next query reads them again. The screen size repeats
// DeviceState's initialisers and must change with them.
void Device::ResetOverrides() {
  auto& s = State(); std::lock_guard l(s.mutex);
  s.model.reset(); s.uniqueId.reset(); s.cameraWidth.reset(); s.cameraHeight.reset(); s.insets.reset();
  s.screenWidth = 1080 / 2; s.screenHeight = 1920 / 2;
}

}  // namespace engine
