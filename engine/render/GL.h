#pragma once
// OpenGL 3.3 core through the system library (Mesa exports every entry point, so no loader).
// Internal to engine/render.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>

#include <string>

namespace engine::gl {

/// Draw calls made through engine/render since the process started (the frame statistics
/// take the difference): every glDraw* below this header goes through the counter.
inline long long drawCalls = 0;

/// Compiles and links a program from GLSL 3.30 sources; 0 and the log in `error` on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace engine::gl

#define glDrawArrays(...) (++::engine::gl::drawCalls, ::glDrawArrays(__VA_ARGS__))
#define glDrawElements(...) (++::engine::gl::drawCalls, ::glDrawElements(__VA_ARGS__))
#define glDrawArraysInstanced(...) (++::engine::gl::drawCalls, ::glDrawArraysInstanced(__VA_ARGS__))
#define glDrawElementsInstanced(...) (++::engine::gl::drawCalls, ::glDrawElementsInstanced(__VA_ARGS__))
