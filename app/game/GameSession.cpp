/*
 * Drives a watched run through BeginFrame(), called before every engine step, and sums it up in
 * Finish(). BeginFrame() first judges what the previous step left behind, then tests the reasons
 * to stop, and only then lets the bot or the replay supply input. Whatever ends the session sets
 * `over_`, after which BeginFrame() keeps returning false. The counters and the flags `diverged_`
 * and `timedOut_` carry the outcome to Finish(), which turns them into the exit status.
 */
#include "GameSession.h"

#include "GameSdk.h"
#include "RunIdentity.h"
#include "bot/AutoplayBot.h"
#include "bot/NoviceBot.h"

#include "engine/core/Time.h"
#include "engine/input/PointerStream.h"

#include <cstdio>

namespace {

// Longest game time one level may take before the session gives up on it (and on the start
// of the next one): far beyond any level of the shipped content.
constexpr int kLevelFrameBudget = 60 * 60 * 10;
// The bot skips to its start level before the first one: each skip may take this long on top.
constexpr int kSkipFrameBudget = 60 * 10;
// Longest wait for the SDK's answers before a frame.
constexpr int kSdkAnswerTimeoutMs = 5000;

std::string CheckpointText(const engine::InputCheckpoint& c) {
  return "\"" + c.label + "\" at frame " + std::to_string(c.frame) + " (state " + c.digest + ")";
}

}  // namespace

// The argument has been moved from by the time the body runs, so everything below reads `setup_`.
// The novice case is tested first because `bot` is set for both kinds of player.
GameSession::GameSession(GameSessionSetup setup, std::FILE* out) : setup_(std::move(setup)), out_(out) {
  if (setup_.bot && setup_.novice) {
    bot_ = std::make_unique<NoviceBot>(BotFinger(), setup_.startLevel, setup_.seed);
  } else if (setup_.bot) {
    bot_ = std::make_unique<AutoplayBot>(BotFinger(), setup_.startLevel);
  }
  if (setup_.recordPath) {
    recorder_ = std::make_unique<engine::InputRecorder>();
    recorder_->Attach(engine::PointerStream::current());
  }
  if (setup_.replay) setup_.replay->Attach(engine::PointerStream::current());
  if (setup_.fightSizes) gauge_.emplace();
}

// Defined here because the header only declares BotPlayer, and destroying `bot_` needs the
// complete type.
GameSession::~GameSession() = default;

bool GameSession::BeginFrame() {
  if (over_) return false;
  if (lingerLeft_ >= 0) {
    // With framesAfterEnd 3 the counter starts at 2 and the call that sets it already allows one
    // frame; the calls finding 2 and 1 allow two more, and the one finding 0 ends the session.
    if (lingerLeft_-- == 0) {
      over_ = true;
      return false;
    }
    return true;
  }
  const int frame = engine::Time::frameCount();
  // This runs before the step, so the delta time belongs to the frame before; at frame 0 there is
  // none to note.
  if (recorder_ && frame > 0) recorder_->NoteFrameTime(frame - 1, engine::Time::unscaledDeltaTime());

  if (std::optional<LevelResult> result = watcher_.Poll()) {
    // The digest is taken before this frame's input, at the same point when recording and when
    // replaying, so the two can be compared.
    const engine::InputCheckpoint reached{frame, StateDigest(), result->Label()};
    if (setup_.replay) {
      // Checked before Report(), so a level end that differs from the recording is neither counted
      // nor printed as a result.
      if (auto d = setup_.replay->Check(reached)) {
        Diverged(*d);
        return false;
      }
    }
    if (recorder_) recorder_->AddCheckpoint(reached);
    Report(*result);
    levelStartFrame_ = frame;
    if (setup_.levels > 0 && levelsDone_ >= setup_.levels) {
      if (setup_.framesAfterEnd > 0) {
        lingerLeft_ = setup_.framesAfterEnd - 1;
        return true;
      }
      over_ = true;
      return false;
    }
  }
  if (setup_.replay) {
    // Comes after the poll, so a level ending on this very frame has had its check, and before the
    // end test, so a missed level end is reported as a divergence.
    if (auto d = setup_.replay->CheckMissed(frame)) {
      Diverged(*d);
      return false;
    }
    if (frame >= setup_.replay->endFrame()) {
      over_ = true;
      return false;
    }
  }
  // Starting at level 3 allows 36000 + 2 * 600 = 37200 frames for the first level, printed as 620
  // s; later levels get 36000. A person playing without bot or replay has no such limit.
  const int budget = kLevelFrameBudget + (levelsDone_ == 0 ? (setup_.startLevel - 1) * kSkipFrameBudget : 0);
  if ((setup_.bot || setup_.replay) && frame - levelStartFrame_ > budget) {
    std::fprintf(out_, "level %d: not over after %d s of game time; giving up\n", levelsDone_ + 1, budget / 60);
    timedOut_ = true;
    over_ = true;
    return false;
  }
  if (setup_.maxFrames > 0 && frame >= setup_.maxFrames) {
    over_ = true;
    return false;
  }

  if (gauge_) gauge_->Sample();
  WaitForSdkAnswers(kSdkAnswerTimeoutMs);
  if (bot_) bot_->Act();
  if (setup_.replay) setup_.replay->FeedFrame(frame);
  ++frames_;
  return true;
}

void GameSession::Report(const LevelResult& result) {
  ++levelsDone_;
  (result.won ? won_ : lost_)++;
  std::fprintf(out_, "%s\n", result.Line().c_str());
  // Flushed at every level, so a program reading the output through a pipe sees the line at once.
  std::fflush(out_);
}

void GameSession::Diverged(const engine::ReplayDivergence& d) {
  diverged_ = true;
  over_ = true;
  std::string line = "replay diverged: recorded " + CheckpointText(d.expected) + ", ";
  line += d.reached ? "reached " + CheckpointText(*d.reached) : "not reached by then";
  line += setup_.replayMismatch.empty() ? "; same build and content" : "; " + setup_.replayMismatch;
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

int GameSession::Finish() {
  int status = 0;
  // A level count of 0 sets no target, so such a session is never called interrupted.
  const bool allPlayed = setup_.levels <= 0 || levelsDone_ >= setup_.levels;
  if (recorder_) {
    recorder_->Detach();
    if (!allPlayed) {
      // A reason given through NoteInterrupted() wins over a timeout; "ended early" covers the
      // rest, such as reaching the frame limit.
      const std::string why = interrupted_.empty() ? (timedOut_ ? "a level did not end" : "ended early") : interrupted_;
      recorder_->recording().SetField("interrupted", why);
      std::fprintf(out_, "recording: interrupted (%s) after %d of %d levels; the recording ends there\n", why.c_str(),
                   levelsDone_, setup_.levels);
    }
    recorder_->Finish(engine::Time::frameCount());
    std::string error;
    if (!recorder_->Save(*setup_.recordPath, error)) {
      std::fprintf(stderr, "game: recording not written: %s\n", error.c_str());
      status = 1;
    }
  }
  if (setup_.replay) setup_.replay->Detach();
  if (setup_.bot || setup_.replay) {
    std::fprintf(out_, "autoplay: %d levels, %d won, %d lost\n", levelsDone_, won_, lost_);
    if (gauge_) std::fprintf(out_, "%s", gauge_->Table().c_str());
    // A replay that gave up on a level did not reach its end: it matches nothing.
    if (setup_.replay && !diverged_ && !timedOut_) {
      // Level ends still waiting mean the replay fell short even though each one it reached
      // agreed. Setting `diverged_` here makes the status below a failure.
      if (setup_.replay->checkpointsLeft() > 0) {
        std::fprintf(out_, "replay diverged: the recording ended with %zu level ends not reached\n",
                     setup_.replay->checkpointsLeft());
        diverged_ = true;
      } else if (setup_.replayInterrupted) {
        std::fprintf(out_, "replay: matches the recording up to its interruption (%s): %d levels, %d frames\n",
                     setup_.replayInterrupted->c_str(), levelsDone_, engine::Time::frameCount());
      } else {
        std::fprintf(out_, "replay: matches the recording (%d levels, %d frames)\n", levelsDone_,
                     engine::Time::frameCount());
      }
    }
  }
  // A matched replay of an interrupted session has played all there was to play.
  const bool replayedAll = setup_.replay && setup_.replayInterrupted && !diverged_;
  // A replay of a session interrupted after 6 of 1000 levels leaves `allPlayed` false, and
  // `replayedAll` excuses it. A lost level or a timeout still gives 1.
  if (diverged_ || timedOut_ || lost_ > 0 || ((setup_.bot || setup_.replay) && !allPlayed && !replayedAll)) status = 1;
  std::fflush(out_);
  return status;
}
