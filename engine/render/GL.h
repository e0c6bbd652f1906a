#pragma once
// OpenGL 3.3 core through the system library (Mesa exports every entry point, so no loader).
// Internal to engine/render.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>

#include <string>

namespace engine::gl {

/// Compiles and links a program from GLSL 3.30 sources; 0 and the log in `error` on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine::gl
