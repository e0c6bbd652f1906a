#include "engine/input/InputRecorder.h"

#include "engine/input/PointerStream.h"

namespace engine {

void InputRecorder::Attach(PointerStream& stream) {
  Detach();
  stream_ = &stream;
  stream.SetListener([this](const PointerEvent& event) { recording_.events.push_back(event); });
}

void InputRecorder::Detach() {
  if (stream_) stream_->SetListener({});
  stream_ = nullptr;
}

void InputRecorder::NoteFrameTime(int frame, float seconds) {
  if (seconds != recording_.step) recording_.frameTimes.emplace_back(frame, seconds);
}

}  // namespace engine
