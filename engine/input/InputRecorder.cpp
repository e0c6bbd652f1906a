/*
 * Collects a pointer stream's events through its listener, and checks a weak life token before
 * touching the stream again.
 */
#include "engine/input/InputRecorder.h"

#include "engine/input/PointerStream.h"

namespace engine {

void InputRecorder::Attach(PointerStream& stream) {
  Detach();
  stream_ = &stream;
  streamLife_ = stream.lifeToken();
  // The callback holds `this`, so the recorder must stay in place until Detach clears it.
  stream.SetListener([this](const PointerEvent& event) { recording_.events.push_back(event); });
}

void InputRecorder::Detach() {
  if (PointerStream* stream = Stream()) stream->SetListener({});
  stream_ = nullptr;
  streamLife_.reset();
}

void InputRecorder::NoteFrameTime(int frame, float seconds) {
  if (seconds != recording_.step) recording_.frameTimes.emplace_back(frame, seconds);
}

}  // namespace engine
