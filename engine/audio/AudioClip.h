#pragma once
// AudioClip: a short sound held in memory, decoded from a WAV file. Clips are shared:
// sources and playing voices hold them by shared_ptr.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// Loads a WAV file (any encoding SDL reads). Returns nullptr after one error line naming
  /// the file when it cannot be read or decoded.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  /// Decodes WAV bytes; throws std::runtime_error naming `name` when they are not a WAV.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::vector<std::uint8_t> wav);
  /// A 16-bit clip from samples in [-1, 1] (interleaved when channels > 1). Throws
  /// std::invalid_argument for fewer than one channel or a frequency below 1 Hz.
  static std::shared_ptr<AudioClip> Create(std::string name, const std::vector<float>& samples, int channels,
                                           int frequency);

  const std::string& name() const { return name_; }
  /// Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / static_cast<float>(frequency_) : 0.0f; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  /// Sample frames (one sample per channel each).
  int samples() const { return frames_; }
  /// The encoded file; backends decode it into their own format.
  const std::vector<std::uint8_t>& wav() const { return wav_; }

 private:
  friend class MixerAudioBackend;
  AudioClip() = default;
  std::string name_;
  std::vector<std::uint8_t> wav_;
  int frequency_ = 0;
  int channels_ = 0;
  int frames_ = 0;
  // The mixer backend's decoded copy, tagged with the device it was made for.
  mutable std::shared_ptr<void> mixerChunk_;
  mutable int mixerDevice_ = 0;
};

/// The loader behind Resources::Load<AudioClip>: like AudioClip::Load, but throws
/// std::runtime_error instead of logging, so the resource system reports the failure.
std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file);

}  // namespace engine
