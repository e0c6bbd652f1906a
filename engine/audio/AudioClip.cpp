/*
 * Turns WAV bytes into shared clips that keep the encoded bytes and the format figures read from
 * them. Every path ends in FromWav, which decodes once to check the data and measure it, then
 * drops the decoded samples. Create first writes its samples out as a WAV in memory, so generated
 * sounds pass the same checks as loaded ones. Failures travel as exceptions; only AudioClip::Load
 * turns them into a log line and a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {

// Through the asset reader: a sound of the packaged archive reads like one of the folder.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  const std::string bytes = ReadAsset(file);  // AssetError names the file or the entry
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Writes the low `bytes` bytes of `value`, least significant first, whatever the host's byte
// order: 44100 (0xAC44) in two bytes becomes 44 AC.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A canonical 44-byte-header PCM WAV.
std::vector<std::uint8_t> EncodeWav16(const std::vector<std::int16_t>& pcm, int channels, int frequency) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte tag and size field, hence 44 - 8 = 36 plus the data.
  PutLE(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, static_cast<std::uint32_t>(channels), 2);
  PutLE(out, static_cast<std::uint32_t>(frequency), 4);
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  PutLE(out, static_cast<std::uint32_t>(frequency * channels * 2), 4);
  PutLE(out, static_cast<std::uint32_t>(channels * 2), 2);
  PutLE(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLE(out, dataBytes, 4);
  // The cast to unsigned 16 bits keeps the two's complement pattern, so -1 is written as FF FF.
  for (std::int16_t s : pcm) PutLE(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<std::uint8_t> wav) {
  if (wav.empty()) throw std::runtime_error("'" + name + "' is empty: a WAV file needs at least its header");
  // SDL decodes from memory without its audio subsystem running.
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  if (!rw) throw std::runtime_error("'" + name + "': " + SDL_GetError());
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  // The 1 makes SDL close `rw` on success and on failure alike. `rw` reads straight from `wav`
  // without copying, so `wav` may be moved only after this call.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &bytes))
    throw std::runtime_error("'" + name + "' is not a readable WAV: " + SDL_GetError());
  // Only the decoded size and format are needed from here on, and `bytes` still holds the size.
  SDL_FreeWAV(buffer);
  // Bytes per sample frame as decoded, 4 for 16-bit stereo. Rejecting zero here protects the
  // division below.
  const int frameBytes = (SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) throw std::runtime_error("'" + name + "' has no usable audio format");

  std::shared_ptr<AudioClip> clip(new AudioClip());
  // `name` is moved only now because the error messages above still use it.
  clip->name_ = std::move(name);
  clip->wav_ = std::move(wav);
  clip->frequency_ = spec.freq;
  clip->channels_ = spec.channels;
  // Counted from decoded bytes, so compressed encodings measure correctly too: 176400 bytes of
  // 16-bit stereo are 44100 frames.
  clip->frames_ = static_cast<int>(bytes / static_cast<Uint32>(frameBytes));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const std::vector<float>& samples, int channels,
                                             int frequency) {
  if (channels < 1 || frequency < 1) throw std::invalid_argument("AudioClip::Create: bad channels or frequency");
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  for (float s : samples) {
    // NaN and infinities become silence, since clamp would let NaN through to lround. The scale is
    // symmetric: 1 gives 32767 and -1 gives -32767.
    const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    pcm.push_back(static_cast<std::int16_t>(std::lround(clamped * 32767.0f)));
  }
  // Seven stereo samples become six, that is three frames; the unpaired last one is dropped.
  pcm.resize(pcm.size() - pcm.size() % static_cast<std::size_t>(channels));  // whole frames only
  return FromWav(std::move(name), EncodeWav16(pcm, channels, frequency));
}

std::shared_ptr<AudioClip> LoadAudioClip(const std::filesystem::path& file) {
  // The clip is named after the file without folder or extension: "sounds/btn.wav" gives "btn".
  return AudioClip::FromWav(file.stem().string(), ReadFile(file));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  try {
    return LoadAudioClip(file);
  } catch (const std::exception& e) {
    Log::Error(std::string("AudioClip: ") + file.string() + ": " + e.what());
    return nullptr;
  }
}

}  // namespace engine
