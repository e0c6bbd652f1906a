#pragma once
// Plays an InputRecording back into the pointer stream: while attached the stream is closed to
// live input, and FeedFrame(frame) sends the events recorded for that frame, in their order.
// The application steps each frame with FrameTime(frame) and, where it would have added a
// checkpoint, asks Check() whether the replay still follows the recording:
//
//   engine::InputReplayer replay(std::move(recording));
//   replay.Attach(engine::PointerStream::current());
//   for (int f = 0; f < replay.endFrame(); ++f) {
//     replay.FeedFrame(f);
//     engine::Engine::Step(replay.FrameTime(f));
//     if (auto diverged = replay.CheckMissed(f + 1)) { ... }
//   }
//
// A replay diverges when a checkpoint is reached at another frame or with another digest than
// recorded, or when a recorded checkpoint's frame passes without it being reached.
#include "engine/input/InputRecording.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PointerStream;

/// Where a replay left its recording: what was recorded and what happened instead.
struct ReplayDivergence {
  /// The recorded checkpoint that was not matched (label, frame, digest).
  InputCheckpoint expected;
  /// What was reached instead; empty label when nothing was reached by the expected frame.
  std::optional<InputCheckpoint> reached;
};

class InputReplayer {
 public:
  explicit InputReplayer(InputRecording recording) : recording_(std::move(recording)) {}
  ~InputReplayer() { Detach(); }
  InputReplayer(const InputReplayer&) = delete;
  InputReplayer& operator=(const InputReplayer&) = delete;

  /// Closes `stream` to live input; FeedFrame sends into it.
  void Attach(PointerStream& stream);
  /// Reopens the stream (also done by the destructor).
  void Detach();

  /// Sends every recorded event of `frame` not sent yet (and any earlier one still pending).
  void FeedFrame(int frame);
  float FrameTime(int frame) const { return recording_.FrameTime(frame); }
  int endFrame() const { return recording_.endFrame; }

  /// The application reached `checkpoint`: compares it with the next recorded one and moves on.
  /// A divergence when it differs or when every recorded checkpoint was already reached.
  std::optional<ReplayDivergence> Check(const InputCheckpoint& checkpoint);
  /// Called as frame `frame` begins: a divergence when the next recorded checkpoint was due
  /// before `frame` and was not reached.
  std::optional<ReplayDivergence> CheckMissed(int frame) const;
  /// Recorded checkpoints not reached yet.
  std::size_t checkpointsLeft() const { return recording_.checkpoints.size() - nextCheckpoint_; }

  const InputRecording& recording() const { return recording_; }

 private:
  InputRecording recording_;
  /// The stream attached to, while it lives (an Engine::Shutdown may free it first).
  PointerStream* Stream() const { return streamLife_.expired() ? nullptr : stream_; }
  PointerStream* stream_ = nullptr;
  std::weak_ptr<const void> streamLife_;
  std::size_t nextEvent_ = 0;
  std::size_t nextCheckpoint_ = 0;
};

}  // namespace engine
