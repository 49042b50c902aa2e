// The sky pass: one triangle over the screen whose pixels turn their point back into a world direction.
#include "host/render/sky.hpp"

#include <glm/gtc/type_ptr.hpp>

namespace host::render {
namespace {

// One triangle over the whole screen, so a software rasteriser meets no edge inside it. The direction through
// a pixel, before normalising, is affine across the screen, so interpolated it is exact; the tones that depend
// on the background alone are worked out once a corner and passed on flat, and each pixel only blends them.
constexpr const char* kSkyVertex = "#version 330 core\n" QV_SKY_GLSL R"(
uniform mat4 uInverseViewProj;
out vec3 vDir;
flat out vec3 vHaze, vBack, vUp, vDown;
void main() {
    vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 nearP = uInverseViewProj * vec4(ndc, -1.0, 1.0);
    vec4 farP = uInverseViewProj * vec4(ndc, 1.0, 1.0);
    vDir = farP.xyz / farP.w - nearP.xyz / nearP.w;
    SkyTones(uFogColor, vHaze, vUp, vDown);
    vBack = uFogColor;
    gl_Position = vec4(ndc, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

constexpr const char* kSkyFragment = "#version 330 core\n" QV_SKY_GLSL R"(
in vec3 vDir;
flat in vec3 vHaze, vBack, vUp, vDown;
out vec4 oColor;
void main() {
    oColor = vec4(min(SkyBlend(vHaze, vBack, vUp, vDown, normalize(vDir)), vec3(1.0)), 1.0);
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

void SkyPass::Draw(const glm::mat4& inverseViewProj, const glm::vec3& background, const glm::vec3& sunDir) {
    if (!program_) return;
    glUseProgram(program_);
    glUniformMatrix4fv(inverseViewProj_, 1, GL_FALSE, glm::value_ptr(inverseViewProj));
    glUniform3fv(fogColor_, 1, glm::value_ptr(background));
    glUniform3fv(sunDir_, 1, glm::value_ptr(sunDir));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // where the depth is still the cleared far plane
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace host::render
