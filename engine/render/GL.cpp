/*
 * Builds shader programs from GLSL source pairs and describes interleaved float vertex buffers to
 * GL. BuildProgram sends both stages through Compile, which first runs the text through
 * ForContext, so one source serves desktop and ES contexts. The functions talk to the current GL
 * context, so one must be current before they are called.
 */
#include "engine/render/GL.h"

#include <cstring>
#include <vector>

namespace engine::gl {

namespace {

constexpr const char* kDesktopHeader = "#version 330 core";

GLuint Compile(GLenum kind, const char* desktopSource, std::string& error) {
  const std::string text = ForContext(desktopSource);
  const char* source = text.c_str();
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The log length can be 0. One zeroed char keeps log.data() a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool IsES() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString gives null when it fails, and that counts as desktop GL.
  return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

const char* GlslVersion() { return IsES() ? "#version 300 es" : kDesktopHeader; }

std::string ForContext(const char* source) {
  std::string text = source;
  // The header must be the very first characters. Source with a leading newline or comment is
  // returned unchanged, even on ES.
  if (!IsES() || text.compare(0, std::strlen(kDesktopHeader), kDesktopHeader) != 0) return text;
  // The remaining text still begins with the newline that ended the old header, so the last
  // precision statement needs none.
  return "#version 300 es\nprecision highp float;\nprecision highp int;" + text.substr(std::strlen(kDesktopHeader));
}

void MakeInterleavedVertexArray(GLuint& vao, GLuint& vbo, std::initializer_list<int> components) {
  int floatsPerVertex = 0;
  for (int n : components) floatsPerVertex += n;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  // For components {3, 2, 4} the stride is 36 bytes and the attributes start at bytes 0, 12 and
  // 20.
  const GLsizei stride = floatsPerVertex * static_cast<GLsizei>(sizeof(float));
  GLuint index = 0;
  std::size_t offset = 0;
  for (int n : components) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    ++index;
    offset += static_cast<std::size_t>(n);
  }
  glBindVertexArray(0);
}

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go away with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

}  // namespace engine::gl
