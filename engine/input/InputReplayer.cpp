/*
 * Two cursors walk the recording independently: FeedFrame moves one through the events and Check
 * the other through the checkpoints. Neither goes back, so frames have to be fed in rising order.
 * CheckMissed only looks at the pending checkpoint and leaves it pending.
 */
#include "engine/input/InputReplayer.h"

#include "engine/input/PointerStream.h"

namespace engine {

void InputReplayer::Attach(PointerStream& stream) {
  // Reopens a stream attached earlier, which would otherwise stay closed to live input.
  Detach();
  stream_ = &stream;
  streamLife_ = stream.lifeToken();
  stream.SetLiveInputClosed(true);
}

void InputReplayer::Detach() {
  if (PointerStream* stream = Stream()) stream->SetLiveInputClosed(false);
  stream_ = nullptr;
  streamLife_.reset();
}

void InputReplayer::FeedFrame(int frame) {
  const auto& events = recording_.events;
  while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame) {
    if (PointerStream* stream = Stream()) stream->Replay(events[nextEvent_]);
    // Moves on even when Stream() is null, so events fed while detached are skipped for good.
    ++nextEvent_;
  }
}

std::optional<ReplayDivergence> InputReplayer::Check(const InputCheckpoint& checkpoint) {
  if (nextCheckpoint_ >= recording_.checkpoints.size()) {
    InputCheckpoint none;
    none.frame = recording_.endFrame;
    none.label = "end of the recording";
    return ReplayDivergence{none, checkpoint};
  }
  const InputCheckpoint& expected = recording_.checkpoints[nextCheckpoint_++];
  if (expected == checkpoint) return std::nullopt;
  return ReplayDivergence{expected, checkpoint};
}

std::optional<ReplayDivergence> InputReplayer::CheckMissed(int frame) const {
  if (nextCheckpoint_ >= recording_.checkpoints.size()) return std::nullopt;
  const InputCheckpoint& expected = recording_.checkpoints[nextCheckpoint_];
  if (expected.frame < frame) return ReplayDivergence{expected, std::nullopt};
  return std::nullopt;
}

}  // namespace engine
