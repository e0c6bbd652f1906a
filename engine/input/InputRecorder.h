#pragma once
// Records a session into an InputRecording: every pointer event that reaches the event system
// through the stream (as its listener), the frame time of frames that did not use the default
// step, and the checkpoints the application adds. Save() writes it through a temporary file.
//
//   engine::InputRecorder recorder;
//   recorder.recording().SetField("seed", "7");
//   recorder.Attach(engine::PointerStream::current());
//   ... each frame: recorder.NoteFrameTime(frame, dt); at a level end: recorder.AddCheckpoint(...)
//   recorder.Finish(frames); recorder.Save("run.rec", error);
#include "engine/input/InputRecording.h"

#include <memory>

namespace engine {

class PointerStream;

class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder() { Detach(); }
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Becomes `stream`'s listener.
  void Attach(PointerStream& stream);
  /// Stops listening (also done by the destructor).
  void Detach();

  /// Frame `frame` was stepped with `seconds`; kept only when it differs from the step.
  void NoteFrameTime(int frame, float seconds);
  void AddCheckpoint(InputCheckpoint checkpoint) { recording_.checkpoints.push_back(std::move(checkpoint)); }
  /// The session ran `frames` frames.
  void Finish(int frames) { recording_.endFrame = frames; }
  bool Save(const std::string& path, std::string& error) const {
    return WriteInputRecording(path, recording_, error);
  }

  InputRecording& recording() { return recording_; }
  const InputRecording& recording() const { return recording_; }

 private:
  InputRecording recording_;
  /// The stream attached to, while it lives (an Engine::Shutdown may free it first).
  PointerStream* Stream() const { return streamLife_.expired() ? nullptr : stream_; }
  PointerStream* stream_ = nullptr;
  std::weak_ptr<const void> streamLife_;
};

}  // namespace engine
