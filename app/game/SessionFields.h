#pragma once
// The options a recorded session carries in its named fields, so that its replay runs as it
// was recorded: the seed, scene, levels, start level and SDK script ("java.0", "java.1", ...
// in command-line order), plus the build and content it was recorded with.
#include "GameOptions.h"

#include "engine/input/InputRecording.h"

#include <string>

/// Writes the fields of `o` (and this run's build and content hashes) into `r`.
void WriteSessionFields(engine::InputRecording& r, const GameOptions& o);
/// Takes the options recorded in `r` into `o`. Numbers are checked like the command line's;
/// false, with the reason in `error`, when one is not a number in its range.
bool TakeRecordedOptions(const engine::InputRecording& r, GameOptions& o, std::string& error);
/// What differs between the recording's build and content and this run's ("" when nothing).
std::string Mismatch(const engine::InputRecording& r);
