#pragma once
// What a replay compares: which build and which content a session ran with, and a digest of
// the game's state at a moment. All are 64-bit FNV-1a hashes written as 16 hex digits.
#include <cstdint>
#include <string>

/// Hash of the running executable's bytes.
std::string BuildHash();
/// Hash of every file below the assets folder (relative path and bytes, in path order).
std::string ContentHash();
/// Hash of the active scene: every object's name, activity and world pose, in tree order.
/// The same input on the same build and content gives the same digest at the same frame.
std::string StateDigest();
