#pragma once
// OpenGL 3.3 core, or OpenGL ES 3.0, through the system library (Mesa exports every entry
// point, so no loader). The renderer keeps to what both have; its shaders are written for
// GLSL 3.30 and BuildProgram gives them the GLSL ES 3.00 header on an ES context, nothing else
// changed. Internal to engine/render.
#if defined(__ANDROID__) || defined(ARENA_GLES_HEADERS)
#include <GLES3/gl3.h>  // a phone, or the ES-only desktop build (ARENA_GLES_ONLY)
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL_opengl.h>
#endif

#include <initializer_list>
#include <string>

namespace engine::gl {

/// Draw calls made through engine/render since the process started (the frame statistics
/// take the difference): every glDraw* below this header goes through the counter.
inline long long drawCalls = 0;

/// Compiles and links a program from GLSL 3.30 sources ("#version 330 core" first); 0 and the
/// log in `error` on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
/// Makes a vertex array over one buffer of interleaved float attributes: attribute i has
/// `components[i]` floats, in order, with no gaps. Leaves nothing bound.
void MakeInterleavedVertexArray(GLuint& vao, GLuint& vbo, std::initializer_list<int> components);
/// Whether the current context is OpenGL ES.
bool IsES();
/// The shading-language header of the current context: "#version 330 core" or "#version 300 es".
const char* GlslVersion();
/// `source` with its "#version 330 core" line replaced by the header the current context
/// takes (on ES also the default float precision, which GLSL ES requires of fragment shaders).
std::string ForContext(const char* source);

}  // namespace engine::gl

#define glDrawArrays(...) (++::engine::gl::drawCalls, ::glDrawArrays(__VA_ARGS__))
#define glDrawElements(...) (++::engine::gl::drawCalls, ::glDrawElements(__VA_ARGS__))
#define glDrawArraysInstanced(...) (++::engine::gl::drawCalls, ::glDrawArraysInstanced(__VA_ARGS__))
#define glDrawElementsInstanced(...) (++::engine::gl::drawCalls, ::glDrawElementsInstanced(__VA_ARGS__))
