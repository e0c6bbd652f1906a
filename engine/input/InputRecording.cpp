/*
 * Writes and reads input recordings as text, one record per line: a magic line, then field, step,
 * dt, ev and cp records, and a closing end line. Writing checks that free text fits on one line,
 * formats the whole recording in memory, and puts it in place through a temporary file and a
 * rename. Reading limits the file size, loads the file whole and parses it strictly: the first bad
 * line ends the parse with a "name:line: reason" message. Formatter and parser must change
 * together, since both spell out the record layout.
 */
#include "engine/input/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// Compared with the whole first line, so a different number or a trailing carriage return is
// refused.
constexpr std::string_view kMagic = "arena-input 1";
// Tested before the file is loaded into memory; the error message spells the limit out, so change
// both.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr std::size_t kMaxLineBytes = 4096;
// Screen positions beyond this are not a screen.
constexpr float kMaxCoordinate = 1.0e6f;

// Reading the text back with ParseFloat gives the same float bit for bit, so a replay sees the
// recorded positions and times. The format ignores the locale, so the decimal sign stays a point.
std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);  // shortest exact form
  return std::string(buffer, result.ptr);
}

// Splits on single spaces; `rest` receives what follows the first `count` words (for labels).
std::vector<std::string_view> Words(std::string_view line, std::size_t count, std::string_view* rest) {
  // A `count` of 0 means no limit. "120 ab12 Level 1" with a count of 2 gives "120" and "ab12" and
  // leaves "Level 1" in `rest`. Two spaces in a row produce an empty word, which the callers'
  // checks then refuse. The words are views into `line` and must not outlive it.
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size() && (count == 0 || words.size() < count)) {
    const std::size_t space = line.find(' ', at);
    const std::size_t end = space == std::string_view::npos ? line.size() : space;
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  if (rest) *rest = at < line.size() ? line.substr(at) : std::string_view();
  return words;
}

// The number must fill the whole text: "12x", "+5", an empty text and a value too large for int
// fail.
bool ParseInt(std::string_view text, int& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// from_chars also accepts "inf" and "nan". NaN has to be stopped here, because the callers' range
// tests are comparisons that would be false for it.
bool ParseFloat(std::string_view text, float& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

// A word can be written between single spaces and come back as one piece from Words.
bool IsWord(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') return false;
  return true;
}

// Looser than IsWord: spaces and an empty text are fine, because such text stands last on its
// line.
bool IsLineText(std::string_view text) { return text.find_first_of("\n\r") == std::string_view::npos; }

}  // namespace

// An absent field gives nullopt, which differs from a field with an empty value.
std::optional<std::string> InputRecording::Field(const std::string& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return std::nullopt;
}

// Replaces in place, so a name set this way keeps its position and is not duplicated.
void InputRecording::SetField(const std::string& name, std::string value) {
  for (auto& [key, old] : fields) {
    if (key == name) {
      old = std::move(value);
      return;
    }
  }
  fields.emplace_back(name, std::move(value));
}

float InputRecording::FrameTime(int frame) const {
  // frameTimes is short and sorted; a binary search keeps long window sessions cheap.
  auto it = std::lower_bound(frameTimes.begin(), frameTimes.end(), frame,
                             [](const std::pair<int, float>& entry, int f) { return entry.first < f; });
  // The search finds the first entry at or after `frame`, so a frame without its own entry falls
  // back to `step`.
  return it != frameTimes.end() && it->first == frame ? it->second : step;
}

// Does not check the texts it inserts; WriteInputRecording does that first. The end line must come
// last, because the parser refuses records after it.
std::string FormatInputRecording(const InputRecording& r) {
  std::string out;
  out.reserve(64 + r.events.size() * 32);
  out += kMagic;
  out += '\n';
  for (const auto& [key, value] : r.fields) out += "field " + key + " " + value + "\n";
  out += "step " + FloatText(r.step) + "\n";
  for (const auto& [frame, seconds] : r.frameTimes) out += "dt " + std::to_string(frame) + " " + FloatText(seconds) + "\n";
  for (const PointerEvent& e : r.events) {
    out += "ev " + std::to_string(e.frame) + " " + std::string(PointerActionName(e.action)) + " " +
           std::to_string(e.pointerId) + " " + FloatText(e.position.x) + " " + FloatText(e.position.y);
    // A down event has six words after "ev", the others five; the parser demands exactly these
    // counts.
    if (e.action == PointerAction::Down) out += " " + std::to_string(e.button);
    out += "\n";
  }
  for (const InputCheckpoint& c : r.checkpoints)
    out += "cp " + std::to_string(c.frame) + " " + c.digest + " " + c.label + "\n";
  out += "end " + std::to_string(r.endFrame) + "\n";
  return out;
}

bool WriteInputRecording(const std::string& path, const InputRecording& recording, std::string& error) {
  // Checked before the disk is touched. A line break inside a value would start a new record, and
  // an empty or spaced name would be split differently when read.
  for (const auto& [key, value] : recording.fields) {
    if (!IsWord(key) || !IsLineText(value)) {
      error = "field '" + key + "' cannot be written on one line";
      return false;
    }
  }
  for (const InputCheckpoint& c : recording.checkpoints) {
    if (!IsWord(c.digest) || !IsLineText(c.label)) {
      error = "checkpoint at frame " + std::to_string(c.frame) + " cannot be written on one line";
      return false;
    }
  }
  namespace fs = std::filesystem;
  const fs::path target(path);
  // Same folder, so the rename stays on one file system and replaces the target in one step.
  fs::path temp = target;
  // The process id keeps two processes that save to the same path from sharing a temporary file.
  temp += ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    if (!file) {
      error = "cannot create " + temp.string();
      return false;
    }
    const std::string text = FormatInputRecording(recording);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes buffered data out so that a full disk shows in the test below, before the rename can
    // replace a good file. The enclosing block closes the file ahead of the rename.
    file.flush();
    if (!file) {
      file.close();
      // The non-throwing overload is used and its result dropped: the failed write is the error to
      // report.
      std::error_code ignored;
      fs::remove(temp, ignored);
      error = "cannot write " + temp.string();
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  // On failure the old target is left as it was and the temporary file is removed.
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    error = "cannot rename " + temp.string() + " to " + path + ": " + ec.message();
    return false;
  }
  return true;
}

std::optional<InputRecording> ReadInputRecording(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    error = path + ": cannot read: " + ec.message();
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {
    error = path + ": larger than 256 MiB";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open";
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseInputRecording(text.str(), path, error);
}

std::optional<InputRecording> ParseInputRecording(const std::string& text, const std::string& name,
                                                  std::string& error) {
  // The fields are cleared so that the result holds those of the text alone.
  InputRecording r;
  r.fields.clear();
  int lineNumber = 0;
  bool sawMagic = false, sawEnd = false, sawStep = false;
  // The starting values fit the tests below. Frame times must strictly rise, so -1 lets frame 0 in
  // and a repeated frame is refused; events and checkpoints may share a frame with the one before.
  int lastEventFrame = 0, lastTimeFrame = -1, lastCheckpointFrame = -1;
  auto fail = [&](const std::string& what) {
    error = name + ":" + std::to_string(lineNumber) + ": " + what;
    return std::nullopt;
  };
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t newline = text.find('\n', at);
    // A last line without a line break is still parsed.
    if (newline == std::string::npos) newline = text.size();
    const std::string_view line(text.data() + at, newline - at);
    at = newline + 1;
    ++lineNumber;
    if (line.size() > kMaxLineBytes) return fail("line longer than 4096 bytes");
    if (!sawMagic) {
      if (line != kMagic) return fail("not an input recording (expected \"arena-input 1\")");
      sawMagic = true;
      continue;
    }
    // Blank lines are skipped but counted, so error messages keep the right line number; they may
    // also follow the end line.
    if (line.empty()) continue;
    if (sawEnd) return fail("text after \"end\"");
    std::string_view rest;
    const std::vector<std::string_view> head = Words(line, 1, &rest);
    const std::string_view kind = head[0];
    if (kind == "field") {
      std::string_view value;
      // Only the name is split off, so the value may contain spaces or be empty. A repeated name
      // overwrites the earlier value.
      const auto words = Words(rest, 1, &value);
      if (words.empty() || !IsWord(words[0])) return fail("field without a name");
      r.SetField(std::string(words[0]), std::string(value));
    } else if (kind == "step") {
      float seconds = 0;
      if (!ParseFloat(rest, seconds) || seconds <= 0.0f || seconds > 1.0f) return fail("step must be a time in (0, 1] s");
      r.step = seconds;
      sawStep = true;
    } else if (kind == "dt") {
      // Splits without a limit, so that surplus words show up in the count and are refused.
      const auto words = Words(rest, 0, nullptr);
      int frame = 0;
      float seconds = 0;
      if (words.size() != 2 || !ParseInt(words[0], frame) || frame < 0 || !ParseFloat(words[1], seconds) ||
          seconds < 0.0f || seconds > 1.0f)
        return fail("expected \"dt FRAME SECONDS\" with a frame of 0 or more and 0 to 1 s");
      if (frame <= lastTimeFrame) return fail("frame times out of order");
      lastTimeFrame = frame;
      r.frameTimes.emplace_back(frame, seconds);
    } else if (kind == "ev") {
      const auto words = Words(rest, 0, nullptr);
      PointerEvent e;
      // The size test comes first and guards the indexing after it. The exact count can be tested
      // only once the action is known.
      if (words.size() < 5 || !ParseInt(words[0], e.frame) || !ParsePointerAction(words[1], e.action) ||
          !ParseInt(words[2], e.pointerId) || !ParseFloat(words[3], e.position.x) ||
          !ParseFloat(words[4], e.position.y))
        return fail("expected \"ev FRAME down|move|up POINTER X Y [BUTTON]\"");
      const std::size_t expected = e.action == PointerAction::Down ? 6 : 5;
      if (words.size() != expected) return fail("expected \"ev FRAME down|move|up POINTER X Y [BUTTON]\"");
      if (e.action == PointerAction::Down && (!ParseInt(words[5], e.button) || e.button < 0 || e.button > 2))
        return fail("button must be 0, 1 or 2");
      if (e.frame < 0) return fail("negative frame");
      if (e.frame < lastEventFrame) return fail("events out of frame order");
      if (e.pointerId < -3 || e.pointerId > 63) return fail("pointer id must be -3 to 63");
      if (std::fabs(e.position.x) > kMaxCoordinate || std::fabs(e.position.y) > kMaxCoordinate)
        return fail("position off any screen");
      lastEventFrame = e.frame;
      r.events.push_back(e);
    } else if (kind == "cp") {
      std::string_view label;
      // The label is the rest of the line, spaces included. IsWord refuses the empty digest that a
      // double space would produce.
      const auto words = Words(rest, 2, &label);
      InputCheckpoint c;
      if (words.size() != 2 || !ParseInt(words[0], c.frame) || c.frame < 0 || !IsWord(words[1]))
        return fail("expected \"cp FRAME DIGEST LABEL\"");
      if (c.frame < lastCheckpointFrame) return fail("checkpoints out of frame order");
      lastCheckpointFrame = c.frame;
      c.digest = std::string(words[1]);
      c.label = std::string(label);
      r.checkpoints.push_back(std::move(c));
    } else if (kind == "end") {
      if (!ParseInt(rest, r.endFrame) || r.endFrame < 0) return fail("expected \"end FRAMES\"");
      sawEnd = true;
    } else {
      return fail("unknown record \"" + std::string(kind) + "\"");
    }
  }
  if (!sawMagic) {
    error = name + ": empty file, not an input recording";
    return std::nullopt;
  }
  // Without this test a recording cut off between two lines would pass as a shorter session.
  if (!sawEnd) {
    error = name + ": incomplete (no \"end\" line)";
    return std::nullopt;
  }
  // A text without a step line gets 1/60 s, whatever a new InputRecording starts with.
  if (!sawStep) r.step = 1.0f / 60.0f;
  // Frames count from 0, so an end of 100 allows events up to frame 99. Looking at the last event
  // is enough, because the order was enforced above.
  if (!r.events.empty() && r.events.back().frame >= r.endFrame) {
    error = name + ": an event comes after the last frame";
    return std::nullopt;
  }
  return r;
}

}  // namespace engine
