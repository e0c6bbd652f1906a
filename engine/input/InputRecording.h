#pragma once
// A recorded session: what is needed to play it again (named fields such as the seed and the
// build and content the recording was made with, the frame time of every frame that did not
// use the default step, every pointer event with its frame) and checkpoints to compare a replay
// against (frame, a label and a digest of the state at that frame).
//
// The file is text, one record a line, so a person can read and edit it:
//
//   arena-input 1
//   field seed 7
//   step 0.0166666675             default frame time
//   dt 120 0.0212                 frame 120 stepped 0.0212 s instead
//   ev 12 down -1 270 480 0       frame, action, pointer, x, y, button
//   ev 13 move -1 275.5 480
//   cp 812 9f3c01d2e4b5a6c7 level 1 won
//   end 1234                      frames the session ran
//
// Reading trusts nothing: every number is checked, frames may not go backwards, and a file
// over 256 MiB or a line over 4 KiB is refused; an error names the line. Writing goes to a
// temporary file in the same folder that is renamed over the target once complete, so a
// crash never leaves a half-written recording under the real name.
#include "engine/input/PointerEvent.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct InputCheckpoint {
  int frame = 0;
  /// Hexadecimal digest of the state (no spaces).
  std::string digest;
  /// What happened, e.g. "level 1 won" (may contain spaces).
  std::string label;

  bool operator==(const InputCheckpoint&) const = default;
};

struct InputRecording {
  /// Named values in the order written; names are single words, values may contain spaces.
  std::vector<std::pair<std::string, std::string>> fields;
  /// Frame time used unless `frameTimes` says otherwise.
  float step = 1.0f / 60.0f;
  /// (frame, seconds) for every frame stepped with another time, by frame.
  std::vector<std::pair<int, float>> frameTimes;
  /// By frame, in the order they were sent.
  std::vector<PointerEvent> events;
  std::vector<InputCheckpoint> checkpoints;
  /// Frames the session ran.
  int endFrame = 0;

  /// The value of field `name`, or nullopt.
  std::optional<std::string> Field(const std::string& name) const;
  void SetField(const std::string& name, std::string value);
  /// The time frame `frame` was stepped with.
  float FrameTime(int frame) const;
};

/// Writes `recording` to `path` through a temporary file renamed into place. False, with the
/// reason in `error`, when it could not be written (the target is then left as it was).
bool WriteInputRecording(const std::string& path, const InputRecording& recording, std::string& error);
/// The text form (what the file holds).
std::string FormatInputRecording(const InputRecording& recording);
/// Reads a recording; nullopt with the reason ("FILE:LINE: what") in `error`.
std::optional<InputRecording> ReadInputRecording(const std::string& path, std::string& error);
/// Parses the text form; `name` is used in errors.
std::optional<InputRecording> ParseInputRecording(const std::string& text, const std::string& name,
                                                  std::string& error);

}  // namespace engine
