#pragma once
// Builds a java.util.HashMap<String, String> from a C++ string map.
#include "engine/java/JObject.h"

#include <map>
#include <string>
#include <unordered_map>

namespace engine {

/// A new HashMap holding every entry, key and value as Java strings. Throws JavaException.
JObject NewJavaHashMap(const std::map<std::string, std::string>& entries);
JObject NewJavaHashMap(const std::unordered_map<std::string, std::string>& entries);

}  // namespace engine
