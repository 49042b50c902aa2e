// The sky pass: a full-screen grid whose vertices turn their point of the screen back into a world direction.
#include "host/render/sky.hpp"

#include <glm/gtc/type_ptr.hpp>

namespace host::render {
namespace {

// The sky changes slowly across the screen, so its colour is worked out once a vertex of a coarse grid and
// blended across each cell: a software rasteriser then shades the whole screen for the cost of a flat fill.
constexpr int kSkyColumns = 12, kSkyRows = 32;  // the same as kColumns and kRows in the shader
constexpr const char* kSkyVertex = "#version 330 core\n" QV_SKY_GLSL R"(
uniform mat4 uInverseViewProj;
out vec3 vColor;
const int kColumns = 12;
const int kRows = 32;
void main() {
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;  // two triangles a cell: (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1)
    float cx = (corner == 1 || corner == 2 || corner == 4) ? 1.0 : 0.0;
    float cy = (corner == 2 || corner == 4 || corner == 5) ? 1.0 : 0.0;
    vec2 uv = vec2(float(cell - (cell / kColumns) * kColumns) + cx, float(cell / kColumns) + cy) /
              vec2(float(kColumns), float(kRows));
    vec2 ndc = uv * 2.0 - 1.0;
    vec4 nearP = uInverseViewProj * vec4(ndc, -1.0, 1.0);
    vec4 farP = uInverseViewProj * vec4(ndc, 1.0, 1.0);
    vec3 d = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    vColor = min(SkyColor(d), vec3(1.0));
    gl_Position = vec4(ndc, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() {
    oColor = vec4(vColor, 1.0);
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
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // where the depth is still the cleared far plane
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, kSkyColumns * kSkyRows * 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace host::render
