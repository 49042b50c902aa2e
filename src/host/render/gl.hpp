// GL 3.3 core entry points without a loader (Mesa exports them; in the browser, WebGL 2) and small shader helpers.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <SDL2/SDL_opengl.h>
#endif

namespace host::render::gl {

// Compiles and links a vertex + fragment program; 0 (with the driver's log printed) on failure.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace host::render::gl
