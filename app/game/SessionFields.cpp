/*
 * Moves the session's options between GameOptions and a recording's named text fields, and
 * compares the recording's hashes with this run's. Writer and reader must agree on field names and
 * text forms: plain decimal numbers, "true" or "false", and SDK settings numbered from java.0
 * without gaps.
 */
#include "SessionFields.h"

#include "RunIdentity.h"

#include <charconv>
#include <optional>

// All three numbers are checked before the first is stored, so a false return leaves the options
// untouched. A missing number or scene keeps the caller's value, while a missing no-java means
// false and the SDK settings are replaced as a whole.
bool TakeRecordedOptions(const engine::InputRecording& r, GameOptions& o, std::string& error) {
  auto number = [&](const char* name, long long low, long long high, long long& into) {
    const std::optional<std::string> text = r.Field(name);
    if (!text) return true;
    long long value = 0;
    const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be consumed: "12x" parses as 12 but stops at the x and is refused.
    if (result.ec != std::errc() || result.ptr != text->data() + text->size() || value < low || value > high) {
      error = std::string("field ") + name + " is not a number from " + std::to_string(low) + " to " +
              std::to_string(high);
      return false;
    }
    into = value;
    return true;
  };
  long long seed = o.seed, levels = o.autoplayLevels, startLevel = o.startLevel;
  if (!number("seed", 0, 4294967295LL, seed) || !number("levels", 0, 100000, levels) ||
      !number("start-level", 1, kMaxStartLevel, startLevel))
    return false;
  o.seed = static_cast<unsigned>(seed);
  o.autoplayLevels = static_cast<int>(levels);
  o.startLevel = static_cast<int>(startLevel);
  if (auto scene = r.Field("scene")) o.scene = *scene;
  o.noJava = r.Field("no-java").value_or("false") == "true";
  o.javaSettings.clear();
  // Reading stops at the first gap: with java.0, java.1 and java.3 recorded, two settings are
  // taken.
  for (int i = 0;; ++i) {
    auto setting = r.Field("java." + std::to_string(i));
    if (!setting) break;
    o.javaSettings.push_back(*setting);
  }
  return true;
}

void WriteSessionFields(engine::InputRecording& r, const GameOptions& o) {
  r.SetField("build", BuildHash());
  r.SetField("content", ContentHash());
  r.SetField("seed", std::to_string(o.seed));
  r.SetField("scene", o.scene);
  r.SetField("levels", std::to_string(o.autoplayLevels));
  r.SetField("start-level", std::to_string(o.startLevel));
  r.SetField("no-java", o.noJava ? "true" : "false");
  for (std::size_t i = 0; i < o.javaSettings.size(); ++i) r.SetField("java." + std::to_string(i), o.javaSettings[i]);
}

// A recording without a hash field counts as different. When both differ the text reads "recorded
// with another build and with other content".
std::string Mismatch(const engine::InputRecording& r) {
  std::string out;
  if (r.Field("build").value_or("") != BuildHash()) out += "recorded with another build";
  if (r.Field("content").value_or("") != ContentHash())
    out += std::string(out.empty() ? "recorded" : " and") + " with other content";
  return out;
}

