#pragma once
// JSON forms of the math types in authored data: vectors and colours as arrays of numbers.
#include "engine/core/JsonNumber.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace glm {

template <int N>
void ReadVector(const nlohmann::json& j, float* out) {
  if (!j.is_array() || j.size() != static_cast<std::size_t>(N))
    throw nlohmann::json::type_error::create(302, "expected an array of " + std::to_string(N) + " numbers", &j);
  for (int i = 0; i < N; ++i) out[i] = engine::JsonNumber<float>(j.at(static_cast<std::size_t>(i)));
}

inline void from_json(const nlohmann::json& j, vec2& v) { ReadVector<2>(j, &v.x); }
inline void from_json(const nlohmann::json& j, vec3& v) { ReadVector<3>(j, &v.x); }
inline void from_json(const nlohmann::json& j, vec4& v) {
  // Colours may leave out alpha.
  if (j.is_array() && j.size() == 3) {
    ReadVector<3>(j, &v.x);
    v.w = 1.0f;
    return;
  }
  ReadVector<4>(j, &v.x);
}
inline void to_json(nlohmann::json& j, const vec2& v) { j = {v.x, v.y}; }
inline void to_json(nlohmann::json& j, const vec3& v) { j = {v.x, v.y, v.z}; }
inline void to_json(nlohmann::json& j, const vec4& v) { j = {v.x, v.y, v.z, v.w}; }

}  // namespace glm
