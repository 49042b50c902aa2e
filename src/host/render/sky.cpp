// The sky pass: one full-screen triangle whose fragments turn their pixel back into a world direction.
#include "host/render/sky.hpp"

#include <glm/gtc/type_ptr.hpp>

namespace host::render {
namespace {

constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = "#version 330 core\n" QV_SKY_GLSL R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;
out vec4 oColor;
void main() {
    vec4 nearP = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    oColor = vec4(min(SkyColor(d), vec3(1.0)), 1.0);
}
)";

}  // namespace

bool SkyPass::Init() {
    program_ = gl::BuildProgram("sky", kSkyVertex, kSkyFragment);
    if (!program_) return false;
    inverseViewProj_ = glGetUniformLocation(program_, "uInverseViewProj");
    fogColor_ = glGetUniformLocation(program_, "uFogColor");
    sunDir_ = glGetUniformLocation(program_, "uSunDir");
    glGenVertexArrays(1, &vao_);
    return true;
}

void SkyPass::Destroy() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    program_ = vao_ = 0;
}

void SkyPass::Draw(const glm::mat4& viewProj, const glm::vec3& background, const glm::vec3& sunDir) {
    if (!program_) return;
    glUseProgram(program_);
    const glm::mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(inverseViewProj_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(fogColor_, 1, glm::value_ptr(background));
    glUniform3fv(sunDir_, 1, glm::value_ptr(sunDir));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace host::render
