// Shader compile/link with readable errors (see gl.hpp).
#include "host/render/gl.hpp"

#include <cstdio>
#include <string>

namespace host::render::gl {
namespace {

#ifdef __EMSCRIPTEN__
// WebGL 2 speaks GLSL ES 3.00: the sources' first line "#version 330 core" becomes its header with precisions.
std::string ForThisGl(const char* source) {
    std::string text = source;
    // Matched only at the very start of the source; text that begins otherwise, even with a blank
    // line, passes through unchanged.
    const std::string desktop = "#version 330 core";
    if (text.compare(0, desktop.size(), desktop) == 0)
        text.replace(0, desktop.size(), "#version 300 es\nprecision highp float;\nprecision highp int;");
    return text;
}
#else
// Desktop GL takes the source as it is, so no copy is made.
const char* ForThisGl(const char* source) { return source; }
#endif

// Returns a shader the caller must delete, or 0 once the driver's log has been printed.
GLuint Compile(const char* name, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    const auto text = ForThisGl(source);
    // Taking the address of the first character works for both return types of ForThisGl. The
    // local keeps the text alive until glShaderSource has copied it.
    const char* sources[] = {&text[0]};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log still prints as a valid string.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    std::fprintf(stderr, "[render] %s %s shader: %s\n", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                 log.c_str());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// Both stages are compiled before either is checked, so one run reports the errors of both.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
            glGetProgramInfoLog(program, length, nullptr, log.data());
            std::fprintf(stderr, "[render] %s program link: %s\n", name, log.c_str());
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader attached to a live program is only marked for deletion and goes away with that
    // program; an unattached one is freed at once.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

}  // namespace host::render::gl
