// Renderer: window/context, resources, render targets and the frame passes (see renderer.hpp).
// With MSAA the 3D pass draws into a multisampled target that is resolved into a plain one; UI draws on top of
// that, and Present blits it to the window. Without MSAA (software GL) every pass draws straight into the
// window's back buffer and Present only swaps: no copy of the frame. Screenshots read the frame as drawn; after
// a swap has taken the back buffer, the last frame is drawn again for them.
#include "host/render/renderer.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif
#include <SDL2/SDL.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/render/fog_cut.hpp"
#include "host/render/font_cache.hpp"
#include "host/render/gl.hpp"
#include "host/render/mipmaps.hpp"
#include "host/render/shaders.hpp"
#include "host/render/sky.hpp"
#include "host/render/sky_rows.hpp"
#include "host/render/ui_geometry.hpp"
#include "host/render/view.hpp"

namespace host::render {
namespace {

void Log(const char* what, const char* detail = "") { std::fprintf(stderr, "[render] %s%s\n", what, detail); }

// The software rasteriser (llvmpipe) starts one raster thread per core this process may use. While those
// threads shade a frame the game thread waits, and a thread that loses its core for a moment holds the whole
// frame back: on two cores a third of the frames took half as long again. More threads than cores even the
// tiles out: one more took the p90 on two cores from 18.6 to 11.8 ms, and twice as many took it on to 9.5-9.7
// (the longest frame of 12000 from 18.7-22.1 to 16.2-18.0). Only read by that rasteriser, and only when not
// set already.
void TuneSoftwareRasterThreads() {
#ifdef __linux__
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return;
    const int threads = std::min(CPU_COUNT(&set) * 2, 16);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
#endif
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0.0f};  // bounding box (centre, half size) and sphere in mesh space, for culling
    glm::vec3 half{0.0f};
    float radius = 0.0f;
    std::shared_ptr<const FogCutMesh> fogCut;  // its corners, for a mesh big enough to reach past the fog
};

// A mesh this big (its bounding sphere's radius) can lie partly past the fog's end and keeps its corners to leave
// the fogged triangles out; smaller ones are left out or drawn whole.
constexpr float kFogCutRadius = 10.0f;

// An opaque item drawn with only its triangles short of the fog's end, from `first` in the frame's cut indices.
struct FogCutDraw {
    int item = 0;
    std::size_t first = 0, count = 0;
};

// Takes the box centre from the extreme corners, then a second pass finds the farthest vertex from
// that centre. Reads vertices[0] unchecked, so the mesh must not be empty; Upload refuses empty
// ones before calling. Vertices spanning (0,0,0) to (2,4,0) give centre (1,2,0) and half (1,2,0).
void ComputeBounds(const MeshData& mesh, GpuMesh& m) {
    glm::vec3 lo(mesh.vertices[0].position), hi(lo);
    for (const Vertex& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    m.centre = (lo + hi) * 0.5f;
    m.half = (hi - lo) * 0.5f;
    float r2 = 0.0f;
    for (const Vertex& v : mesh.vertices) r2 = std::max(r2, glm::dot(v.position - m.centre, v.position - m.centre));
    m.radius = std::sqrt(r2);
}

// The six planes of the view frustum (inside: dot(n, p) + d >= 0), normalised.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProj) {
    // glm matrices are column-major, so after the transpose t[i] is row i of viewProj. A point is
    // inside when -w <= x <= w and likewise for y and z, which turns into the six sums and
    // differences of row 3 with the other rows.
    const glm::mat4 t = glm::transpose(viewProj);
    std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // The whole vec4 is divided by the length of its xyz, so dot(n, p) + d becomes a distance in
    // world units. The lower limit keeps a degenerate matrix from dividing by zero.
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return planes;
}

// The mesh's box placed in the world: centre and three half-axes (the model's columns times the half size).
struct WorldBox {
    glm::vec3 centre;
    glm::vec3 axis[3];
};

// Whether the box reaches the inside of every plane (exact for a box under any model matrix).
bool InsideAll(const WorldBox& b, const std::array<glm::vec4, 6>& planes) {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // How far the box extends from its centre along the plane normal. With n = (1,0,0) and
        // half-axes (2,0,0), (0,1,0), (0,0,1) the reach is 2: a centre 1.5 behind the plane still
        // keeps the box, one 2.5 behind drops it.
        const float reach = std::abs(glm::dot(n, b.axis[0])) + std::abs(glm::dot(n, b.axis[1])) + std::abs(glm::dot(n, b.axis[2]));
        if (glm::dot(n, b.centre) + p.w < -reach) return false;
    }
    // A box near a frustum corner can be outside the view and still not lie wholly behind a single
    // plane. It is then kept, which costs a draw but never loses a visible item.
    return true;
}

// Distance from `eye` to the nearest point of the box, or a lower bound of it when the axes are not square to
// each other (a sheared box): then the distance to its centre less its circumscribed radius.
float NearestDistance(const WorldBox& b, const glm::vec3& eye) {
    const glm::vec3 d = eye - b.centre;
    float len[3];
    for (int i = 0; i < 3; ++i) len[i] = glm::length(b.axis[i]);
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // The tolerance scales with the axis lengths, so it measures the angle and not the size.
        // The strict comparison matters for flat boxes: with a zero axis both sides are 0, the
        // test is false, and the box goes on to the exact path. The value returned for a sheared
        // box may be negative when the eye is close.
        if (std::abs(glm::dot(b.axis[i], b.axis[j])) > 1e-4f * len[i] * len[j])
            return glm::length(d) - (len[0] + len[1] + len[2]);
    }
    glm::vec3 outside(0.0f);  // how far beyond the box along each axis
    for (int i = 0; i < 3; ++i) {
        // A zero axis has no direction, and dividing by its length would give NaN. Its entry in
        // `outside` stays 0 and the part of d along it is picked up by `rest` below.
        if (len[i] <= 0.0f) {
            continue;
        }
        // Signed position of the eye along this axis, in world units. With a half length of 2, t =
        // 5 gives 3 outside, while t = -1 lies within the box's extent and gives 0.
        const float t = glm::dot(d, b.axis[i]) / len[i];
        outside[i] = std::max(std::abs(t) - len[i], 0.0f);
    }
    // A flat box (a zero axis) measures along the remaining ones plus what sticks out of their plane.
    float along2 = 0.0f;
    // Starts as the full offset and loses its part along each real axis, so for a box with three
    // square axes it ends near zero. For a flat box with axes (1,0,0) and (0,0,1) and d = (4,3,0),
    // outside.x is 3, rest is (0,3,0), and the distance is sqrt(9 + 9), about 4.24.
    glm::vec3 rest = d;
    for (int i = 0; i < 3; ++i) {
        if (len[i] <= 0.0f) continue;
        const glm::vec3 u = b.axis[i] / len[i];
        rest -= u * glm::dot(d, u);
        along2 += outside[i] * outside[i];
    }
    // `rest` is the part of d along the zero axes (the box has no extent there).
    return std::sqrt(along2 + glm::dot(rest, rest));
}

// An upper bound of the distance from `eye` to the farthest point of the box: to its centre plus its
// circumscribed radius.
float FarthestDistance(const WorldBox& b, const glm::vec3& eye) {
    return glm::length(eye - b.centre) + glm::length(b.axis[0]) + glm::length(b.axis[1]) + glm::length(b.axis[2]);
}

struct GpuTexture {
    GLuint id = 0;
};

// One record of the instance buffer, copied there byte for byte. BindInstanceAttributes describes
// this layout to GL, so a new field needs an attribute there, an enabled slot in Upload and an
// input in the shader.
struct InstanceData {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};
// 64 bytes for the matrix plus 16 for the colour, with no padding in between.
static_assert(sizeof(InstanceData) == 80);

// What the GPU keeps per vertex: the normal is that of the vertex's own face, for light per vertex.
struct GpuVertex {
    // These three fields feed attributes 0, 1 and 2 in that order; Upload takes their offsets from
    // this struct.
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

// Gives every triangle corner the normal of its triangle's plane, cross(b - a, c - a) (see mesh.hpp), and
// merges corners with the same position, colour and normal: the triangles of one flat face share vertices,
// faces meeting at an edge do not. MeshData normals are not used; the plane is exact for any mesh.
void Weld(const MeshData& mesh, std::vector<GpuVertex>& vertices, std::vector<std::uint32_t>& indices) {
    struct Key {
        std::array<float, 10> v;
        bool operator==(const Key&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = 1469598103934665603ull;  // FNV-1a, 64-bit on every target
            for (float f : k.v) {
                std::uint32_t bits = 0;
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
            return static_cast<std::size_t>(h ^ (h >> 32));
        }
    };
    std::unordered_map<Key, std::uint32_t, Hash> seen;
    vertices.clear();
    indices.resize(mesh.indices.size());
    // Normals rounded for the key, so the triangles of one plane agree despite rounding in the cross product.
    auto quantise = [](float f) { return std::round(f * 4096.0f) / 4096.0f + 0.0f; };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[t]].position, b = mesh.vertices[mesh.indices[t + 1]].position,
                        c = mesh.vertices[mesh.indices[t + 2]].position;
        glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        n = len > 1e-20f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
        for (std::size_t k = 0; k < 3; ++k) {
            const Vertex& v = mesh.vertices[mesh.indices[t + k]];
            const Key key{{v.position.x + 0.0f, v.position.y + 0.0f, v.position.z + 0.0f, v.color.r, v.color.g, v.color.b,
                           v.color.a, quantise(n.x), quantise(n.y), quantise(n.z)}};
            auto [it, inserted] = seen.try_emplace(key, static_cast<std::uint32_t>(vertices.size()));
            if (inserted) vertices.push_back({v.position, n, v.color});
            indices[t + k] = it->second;
        }
    }
    indices.resize(mesh.indices.size() / 3 * 3);
}

// One instance of the particle quad: position in xyz and size in w, then the colour. InitGl binds
// the two vec4s as attributes 1 and 2.
struct ParticleData {
    glm::vec4 positionSize{0.0f};
    glm::vec4 color{1.0f};
};

// Where the light travels, normalised (straight down for a zero vector).
glm::vec3 SunDirection(const LightDesc& light) {
    return glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : glm::vec3(0.0f, -1.0f, 0.0f);
}

// The values go to the shader as uMode and also fill the low two bits of the grouping key in
// DrawScene, so they must stay below 4 unless that shift grows.
enum class ShadeMode : int { Lit = 0, Unlit = 1, Emissive = 2 };

// One instanced draw call, covering `count` records of the instance buffer from firstInstance on.
// The mesh pointer refers into the mesh map and is rebuilt each frame, so it must not be kept past
// a Release.
struct Batch {
    const GpuMesh* mesh = nullptr;
    ShadeMode mode = ShadeMode::Lit;
    int firstInstance = 0;
    int count = 0;
};

// Unlit wins when a material is both unlit and emissive.
ShadeMode ModeOf(const Material& m) {
    if (m.unlit) return ShadeMode::Unlit;
    return m.emissive ? ShadeMode::Emissive : ShadeMode::Lit;
}

// Uploads per-frame data into a dynamic buffer, growing it when needed. No orphaning each frame: the driver
// copies on write if the buffer is still in use, and a fresh allocation every frame costs more on llvmpipe.
void Stream(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    // Grows at least twofold so a slowly rising load does not reallocate each frame: with 100
    // bytes of room, a need of 120 allocates 200 and a need of 500 allocates 500. The buffer never
    // shrinks, and `capacity` must be the variable that belongs to this buffer.
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    // The data always goes to the start of the buffer, replacing the previous frame's. The buffer
    // is left bound to `target`.
    if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

struct Renderer::Impl {
    WindowDesc desc;
    // Set as the last step of a successful Init; the uploading, drawing and reading methods do
    // nothing without it.
    bool ready = false;
    bool null = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set once SDL's video subsystem has started, so Shutdown quits it exactly as often as Init
    // started it.
    bool videoStarted = false;
    glm::ivec2 nullSize{540, 960};

    GLuint meshProgram = 0, particleProgram = 0;
    GLuint uiPrograms[kUiPrograms] = {};  // by UiProgram
    GLint uiProjection[kUiPrograms] = {-1, -1, -1, -1};
    struct {
        GLint viewProj, mode, lightDir, lightColor, ambient, rim, cameraPos, fogColor, fog;
    } meshU{};
    struct {
        GLint viewProj, right, up, cameraPos, fogColor, fog;
    } particleU{};
    GLint meshSunDir = -1, particleSunDir = -1;
    SkyPass sky;

    std::unordered_map<std::uint32_t, GpuMesh> meshes;
    std::unordered_map<std::uint32_t, GpuTexture> textures;
    // Ids count up from 1, and a released id is not handed out again until Shutdown resets the
    // counters. Handles must be dropped at a Shutdown, because the ids start over and may then
    // name other resources.
    std::uint32_t nextMesh = 1, nextTexture = 1;

    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    GLuint fogCutBuffer = 0;
    std::size_t fogCutCapacity = 0;
    GLuint particleVao = 0, particleCorners = 0, particleBuffer = 0;
    std::size_t particleCapacity = 0;
    GLuint uiVao = 0, uiBuffer = 0;
    std::size_t uiCapacity = 0;
    GLuint whiteTexture = 0, glyphTexture = 0;

    // Targets: multisampled colour+depth (when samples > 1) resolved into a plain colour+depth target.
    glm::ivec2 targetSize{0};
    int samples = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    bool direct = false;      // no MSAA and the window has depth: draw into the window itself
    bool unpaced = false;     // hidden or offscreen: no display paces the swaps
    bool hasFrame = false;
    bool sceneWarm = false;   // the 3D pass has been drawn once (its shaders are prepared)
    // The driver prepares the particles' shaders at their first draw, some 5 ms on a software rasteriser. Unless
    // particles have been drawn by then, the kWarmParticlesIn-th frame the UI hides the whole 3D pass in (the
    // start's closed curtain, a light frame) draws one that shows nowhere, so the first puffs of a run, in its
    // heaviest frames, do not pay for it.
    static constexpr int kWarmParticlesIn = 10;
    int hiddenFrames = 0;
    bool particlesWarm = false;
    // A frame's time for making glyphs ahead; a large glyph takes about half of it, opening a font size more.
    static constexpr std::chrono::microseconds kUpcomingGlyphsShare{400};
    bool presented = false;   // direct: the back buffer was swapped away since the last Draw
    FrameDesc lastFrame;      // direct: the last frame, to draw again for a screenshot after Present

    FontCache fonts;
    FrameStats stats;

    // Per-frame scratch, kept to avoid reallocating.
    std::vector<InstanceData> instances;
    std::vector<Batch> batches;
    std::vector<int> opaqueOrder, transparentOrder, itemGroup, groupCounts;
    std::vector<const GpuMesh*> itemMesh;
    std::unordered_map<std::uint64_t, int> groupOf;
    std::vector<float> depths;
    std::vector<FogCutDraw> fogCutDraws;
    std::vector<std::uint32_t> fogCutIndices;
    std::vector<std::uint8_t> fogCutScratch;
    std::vector<ParticleData> particles;
    std::vector<int> particleOrder;
    UiGeometry ui;

    bool InitGl();
    void DestroyTargets();
    bool EnsureTargets();
    void BindInstanceAttributes(std::size_t byteOffset) const;
    // `sceneRect`: where the pass draws (pixels x0, y0, x1, y1, rows from the top), the scissor it is given.
    void DrawScene(const FrameDesc& frame, const glm::ivec4& sceneRect);
    // Limits drawing to `rect` (pixels x0, y0, x1, y1, rows from the top), or lifts the limit for the whole target.
    void ScissorTo(const glm::ivec4& rect);
    void ClearTarget(GLuint target, const glm::vec4& background);  // colour and depth, the whole target
    // `warm`: with no particles, draws one that shows nowhere, so the driver prepares the shaders now.
    void DrawParticles(const FrameDesc& frame, const glm::mat4& view, const glm::mat4& viewProj, bool warm);
    // The frame's particles, or the one that shows nowhere, in the state the 3D pass draws them in.
    void WarmParticles(const FrameDesc& frame);
    void DrawUi(const FrameDesc& frame);
    void UploadGlyphs();
    glm::ivec2 Framebuffer() const;
    GLuint FrameTarget() const { return direct ? 0 : fbo; }  // where the resolved frame and the UI go
    void DrawFrame(const FrameDesc& frame);
};

glm::ivec2 Renderer::Impl::Framebuffer() const {
    if (null || !window) return nullSize;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    // At least 1 by 1, since a window may report a zero size. DrawScene divides by the height, and
    // the targets are allocated with this size.
    return {std::max(w, 1), std::max(h, 1)};
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() { Shutdown(); }

bool Renderer::IsReady() const { return impl_->ready; }
const FrameStats& Renderer::LastStats() const { return impl_->stats; }
SDL_Window* Renderer::Window() const { return impl_->window; }

bool Renderer::Init(const WindowDesc& desc) {
    Shutdown();
    Impl& r = *impl_;
    r.desc = desc;
    r.nullSize = {std::max(desc.width, 1), std::max(desc.height, 1)};
    if (desc.backend == WindowDesc::Backend::Null) {
        r.null = true;
        r.fonts.Open(desc.fontPath);
        r.ready = true;
        return true;
    }

#ifdef __GLIBC__
    if (desc.tuneAllocator) {
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
    }
#endif
    TuneSoftwareRasterThreads();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log("video init failed: ", SDL_GetError());
        return false;
    }
    r.videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    r.unpaced = desc.hidden || (driver && std::strcmp(driver, "offscreen") == 0);
#ifdef __EMSCRIPTEN__
    constexpr int kGlVersion = 30;  // WebGL 2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    constexpr int kGlVersion = 33;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlVersion / 10);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlVersion % 10);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // for drawing straight into the window when there is no MSAA
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
    r.window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(desc.width, 1), std::max(desc.height, 1), flags);
    if (!r.window) {
        Log("window creation failed: ", SDL_GetError());
        Shutdown();
        return false;
    }
    r.context = SDL_GL_CreateContext(r.window);
    if (!r.context) {
        Log("GL 3.3 core context failed: ", SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(r.window, r.context);
    if (desc.vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive if offered
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < kGlVersion) {
        Log("GL 3.3 needed, got ", reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        Shutdown();
        return false;
    }
    if (!r.InitGl()) {
        Shutdown();
        return false;
    }
    r.fonts.Open(desc.fontPath);  // no font is not fatal: text just does not draw
    r.ready = true;
    return true;
}

bool Renderer::Impl::InitGl() {
    meshProgram = gl::BuildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment);
    particleProgram = gl::BuildProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment);
    // By UiProgram.
    const std::array<std::pair<const char*, const char*>, kUiPrograms> uiFragments = {{
        {"ui shape", shaders::kUiShapeFragment},
        {"ui image", shaders::kUiImageFragment},
        {"ui glyph", shaders::kUiGlyphFragment},
        {"ui plain", shaders::kUiPlainFragment},
    }};
    bool built = meshProgram && particleProgram;
    for (int p = 0; p < kUiPrograms; ++p) {
        uiPrograms[p] = gl::BuildProgram(uiFragments[p].first, shaders::kUiVertex, uiFragments[p].second);
        built = built && uiPrograms[p];
    }
    if (!built) {
        Log("shader build failed");
        return false;
    }
    auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    meshU = {loc(meshProgram, "uViewProj"), loc(meshProgram, "uMode"),      loc(meshProgram, "uLightDir"),
             loc(meshProgram, "uLightColor"), loc(meshProgram, "uAmbient"), loc(meshProgram, "uRim"),
             loc(meshProgram, "uCameraPos"), loc(meshProgram, "uFogColor"), loc(meshProgram, "uFog")};
    particleU = {loc(particleProgram, "uViewProj"), loc(particleProgram, "uRight"),
                 loc(particleProgram, "uUp"),       loc(particleProgram, "uCameraPos"),
                 loc(particleProgram, "uFogColor"), loc(particleProgram, "uFog")};
    meshSunDir = loc(meshProgram, "uSunDir");
    particleSunDir = loc(particleProgram, "uSunDir");
    if (!sky.Init()) {
        Log("sky shader build failed");
        return false;
    }
    for (int p = 0; p < kUiPrograms; ++p) {
        uiProjection[p] = loc(uiPrograms[p], "uProjection");
        glUseProgram(uiPrograms[p]);
        glUniform1i(loc(uiPrograms[p], "uImage"), 0);
        glUniform1i(loc(uiPrograms[p], "uGlyphs"), 1);
    }

    glGenBuffers(1, &instanceBuffer);
    glGenBuffers(1, &fogCutBuffer);

    // Particles: one quad, instanced.
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleCorners);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleVao);
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData),
                              reinterpret_cast<const void*>((a - 1) * sizeof(glm::vec4)));
        glVertexAttribDivisor(a, 1);
    }

    // UI: a stream of quads.
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    const struct {
        GLint size;
        std::size_t offset;
    } uiAttributes[] = {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, local)},
                        {2, offsetof(UiVertex, half)},     {2, offsetof(UiVertex, uv)},
                        {4, offsetof(UiVertex, color)},    {4, offsetof(UiVertex, params)}};
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, uiAttributes[a].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(uiAttributes[a].offset));
    }
    glBindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &glyphTexture);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontCache::kAtlasSize, FontCache::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int wanted = desc.msaa;
    if (wanted == WindowDesc::kAutoMsaa) {
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string renderer = name ? name : "";
        const bool software = renderer.find("llvmpipe") != std::string::npos ||
                              renderer.find("softpipe") != std::string::npos ||
                              renderer.find("Software") != std::string::npos ||
                              renderer.find("SwiftShader") != std::string::npos;
        wanted = software ? 0 : 4;
    }
    samples = wanted > 1 ? std::min(wanted, static_cast<int>(maxSamples)) : 0;
    if (samples < 2) samples = 0;
    GLint windowDepth = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &windowDepth);
    direct = samples == 0 && windowDepth >= 16;
    glGetError();  // a window without a depth attachment may answer with an error: then not direct

    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        std::fprintf(stderr, "[render] GL error 0x%x while setting up\n", error);
        return false;
    }
    return EnsureTargets();
}

// Works on half-built targets too, since GL ignores the name 0 when deleting. Resetting targetSize
// makes the next EnsureTargets build again.
void Renderer::Impl::DestroyTargets() {
    const GLuint fbos[] = {msFbo, fbo};
    const GLuint buffers[] = {msColor, msDepth, depth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, buffers);
    glDeleteTextures(1, &color);
    msFbo = msColor = msDepth = fbo = color = depth = 0;
    targetSize = {0, 0};
    hasFrame = false;
}

// Called at the start of each frame, so the targets follow the window's size without a resize
// event. Returns false if the plain target cannot be made; the frame is then dropped, and the next
// one tries again.
bool Renderer::Impl::EnsureTargets() {
    const glm::ivec2 size = Framebuffer();
    if (direct) {  // the window's own buffers, which follow its size
        if (size != targetSize) hasFrame = false;
        targetSize = size;
        return true;
    }
    if (size == targetSize && fbo) return true;
    DestroyTargets();
    auto check = [](const char* which) {
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) return true;
        std::fprintf(stderr, "[render] %s target incomplete (0x%x)\n", which, status);
        return false;
    };
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // The resolve copies colour only, so this depth buffer serves the case where the scene is
    // drawn into the plain target directly, without MSAA.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = check("frame");
    if (ok && samples > 1) {
        glGenFramebuffers(1, &msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
        glGenRenderbuffers(1, &msColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
        glGenRenderbuffers(1, &msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
        // Setting samples to 0 sends DrawScene to the plain target and skips the resolve. It lasts
        // until the renderer is initialised again: later resizes do not try multisampling anew.
        if (!check("multisampled")) {  // fall back to no MSAA rather than failing
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &msFbo);
            const GLuint rbs[] = {msColor, msDepth};
            glDeleteRenderbuffers(2, rbs);
            msFbo = msColor = msDepth = 0;
            samples = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        DestroyTargets();
        return false;
    }
    // Recorded only after success, so a failed attempt is not mistaken for finished targets of
    // this size.
    targetSize = size;
    return true;
}

void Renderer::Shutdown() {
    Impl& r = *impl_;
    if (r.context) {
        SDL_GL_MakeCurrent(r.window, r.context);
        for (auto& [id, m] : r.meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : r.textures) glDeleteTextures(1, &t.id);
        r.DestroyTargets();
        const GLuint buffers[] = {r.instanceBuffer, r.fogCutBuffer, r.particleCorners, r.particleBuffer, r.uiBuffer};
        glDeleteBuffers(5, buffers);
        const GLuint vaos[] = {r.particleVao, r.uiVao};
        glDeleteVertexArrays(2, vaos);
        const GLuint tex[] = {r.whiteTexture, r.glyphTexture};
        glDeleteTextures(2, tex);
        r.sky.Destroy();
        glDeleteProgram(r.meshProgram);
        glDeleteProgram(r.particleProgram);
        for (GLuint p : r.uiPrograms) glDeleteProgram(p);
        SDL_GL_DeleteContext(r.context);
    }
    if (r.window) SDL_DestroyWindow(r.window);
    if (r.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    r.fonts.Close();
    impl_ = std::make_unique<Impl>();
}

MeshHandle Renderer::Upload(const MeshData& mesh) {
    Impl& r = *impl_;
    if (!r.ready || mesh.vertices.empty() || mesh.indices.empty()) return {};
    const std::size_t count = mesh.vertices.size();
    if (std::any_of(mesh.indices.begin(), mesh.indices.end(), [&](std::uint32_t i) { return i >= count; })) {
        Log("mesh upload refused: index out of range");
        return {};
    }
    const MeshHandle handle{r.nextMesh++};
    if (r.null) {
        GpuMesh m;
        m.indexCount = static_cast<GLsizei>(mesh.indices.size());
        r.meshes[handle.id] = m;
        return handle;
    }
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    try {
        Weld(mesh, vertices, indices);
    } catch (const std::exception& e) {
        Log("mesh upload failed: ", e.what());
        return {};
    }
    GpuMesh m;
    m.indexCount = static_cast<GLsizei>(indices.size());
    ComputeBounds(mesh, m);
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    if (m.radius >= kFogCutRadius) {
        try {
            auto cut = std::make_shared<FogCutMesh>();
            cut->positions.reserve(vertices.size());
            for (const GpuVertex& v : vertices) cut->positions.push_back(v.position);
            cut->indices = std::move(indices);
            m.fogCut = std::move(cut);
        } catch (const std::exception&) {  // without it the mesh is just drawn whole
        }
    }
    r.meshes[handle.id] = std::move(m);
    return handle;
}

void Renderer::Release(MeshHandle mesh) {
    Impl& r = *impl_;
    auto it = r.meshes.find(mesh.id);
    // An unknown id is ignored, so releasing the same handle twice does nothing the second time.
    if (it == r.meshes.end()) return;
    if (!r.null) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
    }
    r.meshes.erase(it);
}

TextureHandle Renderer::UploadTexture(int width, int height, const std::uint8_t* rgba) {
    Impl& r = *impl_;
    if (!r.ready || width <= 0 || height <= 0 || !rgba) return {};
    const TextureHandle handle{r.nextTexture++};
    GpuTexture t;
    if (!r.null) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Every level down to 1x1, made here (see mipmaps.hpp).
        std::vector<std::uint8_t> level;
        int w = width, h = height, n = 0;
        while (w > 1 || h > 1) {
            level = HalveRgba(n == 0 ? rgba : level.data(), w, h, &w, &h);
            glTexImage2D(GL_TEXTURE_2D, ++n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, n);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    r.textures[handle.id] = t;
    return handle;
}

void Renderer::ReleaseTexture(TextureHandle texture) {
    Impl& r = *impl_;
    auto it = r.textures.find(texture.id);
    if (it == r.textures.end()) return;
    if (!r.null) glDeleteTextures(1, &it->second.id);
    r.textures.erase(it);
}

// Points the per-instance attributes at the first record of a batch, because GL 3.3 has no draw
// call that takes a starting instance. A batch starting at instance 3 has an offset of 240 bytes,
// so its third matrix column is read at 272 and its colour at 304. Changes the bound vertex array,
// so the mesh's own must be bound first.
void Renderer::Impl::BindInstanceAttributes(std::size_t byteOffset) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(byteOffset + offsetof(InstanceData, model) + c * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(byteOffset + offsetof(InstanceData, color)));
}

void Renderer::Draw(const FrameDesc& frame) {
    Impl& r = *impl_;
    // Counters cover one Draw call and are cleared even if nothing can be drawn.
    r.stats = {};
    if (!r.ready) return;
    if (r.null) {
        for (const DrawItem& item : frame.items) {
            (r.meshes.count(item.mesh.id) ? r.stats.items : r.stats.skippedItems)++;
        }
        return;
    }
    SDL_GL_MakeCurrent(r.window, r.context);
    r.DrawFrame(frame);
    if (r.direct && r.hasFrame) {
        try {
            r.lastFrame = frame;
        } catch (const std::exception&) {
            // Copying the frame allocates memory and may fail part way; an empty frame replaces
            // the partial copy.
            r.lastFrame = {};
        }
    }
}

void Renderer::Impl::DrawFrame(const FrameDesc& frame) {
    hasFrame = false;
    presented = false;
    if (!EnsureTargets()) return;
    try {
        // Opaque UI over part of the frame (a curtain) spares the 3D pass there; over all of it, the pass is
        // left out. The first time it is still drawn, into a single pixel, so the driver prepares its shaders
        // now and not in the frame the curtain opens.
        const glm::ivec4 shows = SceneShowsIn(frame.ui, CanvasFit::For(glm::vec2(targetSize)));
        const bool hidden = shows.x >= shows.z || shows.y >= shows.w;
        if (hidden && sceneWarm) {
            ClearTarget(FrameTarget(), frame.camera.background);
            if (!particlesWarm && ++hiddenFrames >= kWarmParticlesIn) WarmParticles(frame);
        } else {
            const glm::ivec4 sceneRect = hidden ? glm::ivec4(0, 0, 1, 1) : shows;
            ScissorTo(sceneRect);
            DrawScene(frame, sceneRect);
            ScissorTo({0, 0, targetSize.x, targetSize.y});
            if (hidden) ClearTarget(FrameTarget(), frame.camera.background);
            sceneWarm = true;
        }
        const std::uint64_t glyphsMade = fonts.Made();
        DrawUi(frame);
        // Glyphs texts will show later, a share at a time, in frames whose own text made none.
        if (fonts.Made() == glyphsMade && !frame.upcomingText.empty()) {
            const auto start = std::chrono::steady_clock::now();
            MakeUpcomingGlyphs(frame.upcomingText, CanvasFit::For(glm::vec2(targetSize)), fonts,
                               [&] { return std::chrono::steady_clock::now() - start >= kUpcomingGlyphsShare; });
        }
        hasFrame = true;
    } catch (const std::exception& e) {  // out of memory for the scratch buffers: drop the frame
        Log("frame dropped: ", e.what());
        glBindVertexArray(0);
    }
}

void Renderer::Impl::ScissorTo(const glm::ivec4& rect) {
    if (rect == glm::ivec4(0, 0, targetSize.x, targetSize.y)) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, targetSize.y - rect.w, std::max(rect.z - rect.x, 0), std::max(rect.w - rect.y, 0));  // GL rows bottom-up
}

void Renderer::Impl::ClearTarget(GLuint target, const glm::vec4& background) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, targetSize.x, targetSize.y);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::Impl::DrawScene(const FrameDesc& frame, const glm::ivec4& sceneRect) {
    const CameraDesc& camera = frame.camera;
    const glm::vec2 size(targetSize);
    const glm::mat4 view = ViewMatrix(camera);
    const glm::mat4 viewProj = ProjectionMatrix(camera, size.x / size.y) * view;

    ClearTarget(samples > 1 ? msFbo : FrameTarget(), camera.background);
    const glm::vec3 sunDir = SunDirection(frame.light);

    // Opaque items go front to back, so the depth test rejects hidden pixels before they are shaded: grouped
    // by mesh + shading, groups in order of their nearest item, nearest first inside a group. Transparent
    // items go back to front, merging neighbours that share mesh + shading. Stable sorts keep frames repeatable.
    instances.clear();
    batches.clear();
    opaqueOrder.clear();
    transparentOrder.clear();
    groupOf.clear();
    groupCounts.clear();
    depths.assign(frame.items.size(), 0.0f);
    itemGroup.assign(frame.items.size(), -1);
    itemMesh.assign(frame.items.size(), nullptr);
    fogCutDraws.clear();
    fogCutIndices.clear();
    // Skip what cannot show: outside the view, or wholly beyond the fog's end (it would be background colour),
    // judged by the nearest point of each item's box. Of a big opaque item that reaches past the fog's end, only
    // the triangles short of it are drawn (see fog_cut.hpp).
    const std::array<glm::vec4, 6> planes = FrustumPlanes(viewProj);
    const float fogEnd = frame.fog.enabled ? std::max(frame.fog.end, frame.fog.start) : -1.0f;
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        auto it = meshes.find(item.mesh.id);
        if (it == meshes.end()) {
            ++stats.skippedItems;
            continue;
        }
        ++stats.items;
        const GpuMesh& mesh = it->second;
        const glm::vec3 centre(item.model * glm::vec4(mesh.centre, 1.0f));
        WorldBox box{centre, {glm::vec3(item.model[0]) * mesh.half.x, glm::vec3(item.model[1]) * mesh.half.y,
                              glm::vec3(item.model[2]) * mesh.half.z}};
        const bool visible = (fogEnd < 0.0f || NearestDistance(box, camera.position) <= fogEnd) && InsideAll(box, planes);
        if (!visible) {
            ++stats.culledItems;
            continue;
        }
        itemMesh[i] = &mesh;
        depths[i] = (view * glm::vec4(centre, 1.0f)).z;
        if (mesh.fogCut && fogEnd >= 0.0f && !item.material.transparent && FarthestDistance(box, camera.position) > fogEnd) {
            const std::size_t first = fogCutIndices.size();
            const std::size_t kept = KeepWithinFog(*mesh.fogCut, item.model, camera.position, fogEnd, fogCutIndices,
                                                   fogCutScratch);
            if (kept == 0) {
                ++stats.culledItems;
                continue;
            }
            if (kept < static_cast<std::size_t>(mesh.indexCount)) {
                fogCutDraws.push_back({static_cast<int>(i), first, kept});
                continue;
            }
            fogCutIndices.resize(first);  // nothing to leave out: drawn with its batch
        }
        (item.material.transparent ? transparentOrder : opaqueOrder).push_back(static_cast<int>(i));
    }
    auto depthOf = [&](int i) { return depths[static_cast<std::size_t>(i)]; };
    std::stable_sort(opaqueOrder.begin(), opaqueOrder.end(), [&](int a, int b) { return depthOf(a) < depthOf(b); });
    std::stable_sort(transparentOrder.begin(), transparentOrder.end(), [&](int a, int b) { return depthOf(a) > depthOf(b); });

    for (int i : opaqueOrder) {
        const DrawItem& item = frame.items[static_cast<std::size_t>(i)];
        const std::uint64_t key = (std::uint64_t{item.mesh.id} << 2) | static_cast<std::uint64_t>(ModeOf(item.material));
        auto [g, inserted] = groupOf.try_emplace(key, static_cast<int>(batches.size()));
        if (inserted) {
            batches.push_back({itemMesh[static_cast<std::size_t>(i)], ModeOf(item.material), 0, 0});
            groupCounts.push_back(0);
        }
        ++groupCounts[static_cast<std::size_t>(g->second)];
        itemGroup[static_cast<std::size_t>(i)] = g->second;
    }
    int next = 0;
    for (std::size_t g = 0; g < batches.size(); ++g) {
        batches[g].firstInstance = next;
        next += groupCounts[g];
    }
    const std::size_t opaqueBatches = batches.size();
    instances.resize(static_cast<std::size_t>(next) + transparentOrder.size() + fogCutDraws.size());
    auto fill = [](InstanceData& d, const DrawItem& item) {
        d.model = item.model;
        d.color = item.material.color;
    };
    for (int i : opaqueOrder) {
        Batch& b = batches[static_cast<std::size_t>(itemGroup[static_cast<std::size_t>(i)])];
        fill(instances[static_cast<std::size_t>(b.firstInstance + b.count++)], frame.items[static_cast<std::size_t>(i)]);
    }
    for (int i : transparentOrder) {
        const DrawItem& item = frame.items[static_cast<std::size_t>(i)];
        const GpuMesh* mesh = itemMesh[static_cast<std::size_t>(i)];
        const ShadeMode mode = ModeOf(item.material);
        if (batches.size() == opaqueBatches || batches.back().mesh != mesh || batches.back().mode != mode) {
            batches.push_back({mesh, mode, next, 0});
        }
        fill(instances[static_cast<std::size_t>(next++)], item);
        ++batches.back().count;
    }
    const int firstCut = next;
    for (const FogCutDraw& d : fogCutDraws) fill(instances[static_cast<std::size_t>(next++)], frame.items[static_cast<std::size_t>(d.item)]);
    Stream(GL_ARRAY_BUFFER, instanceBuffer, instanceCapacity, instances.data(), instances.size() * sizeof(InstanceData));

    glUseProgram(meshProgram);
    glUniformMatrix4fv(meshU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 lightDir = glm::length(frame.light.direction) > 1e-6f ? glm::normalize(frame.light.direction)
                                                                           : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(meshU.lightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(meshU.lightColor, 1, glm::value_ptr(frame.light.color));
    glUniform3fv(meshU.ambient, 1, glm::value_ptr(frame.light.ambient));
    glUniform1f(meshU.rim, frame.light.rim);
    glUniform3fv(meshU.cameraPos, 1, glm::value_ptr(camera.position));
    glUniform3fv(meshU.fogColor, 1, glm::value_ptr(glm::vec3(camera.background)));
    glUniform3f(meshU.fog, frame.fog.enabled ? 1.0f : 0.0f, frame.fog.start, frame.fog.end);
    glUniform3fv(meshSunDir, 1, glm::value_ptr(sunDir));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // see mesh.hpp: clockwise seen from outside in the left-handed world
    glDisable(GL_BLEND);
    // One draw of the bound vertex array's mesh: `count` indices from `firstIndex` of its index buffer.
    auto drawMesh = [&](ShadeMode mode, int firstInstance, int instanceCount, std::size_t firstIndex, std::size_t count) {
        BindInstanceAttributes(static_cast<std::size_t>(firstInstance) * sizeof(InstanceData));
        glUniform1i(meshU.mode, static_cast<int>(mode));
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)), instanceCount);
        ++stats.meshDrawCalls;
        stats.meshTriangles += static_cast<int>(count / 3) * instanceCount;
    };
    auto drawBatches = [&](std::size_t from, std::size_t to) {
        for (std::size_t b = from; b < to; ++b) {
            const Batch& batch = batches[b];
            glBindVertexArray(batch.mesh->vao);
            drawMesh(batch.mode, batch.firstInstance, batch.count, 0, static_cast<std::size_t>(batch.mesh->indexCount));
        }
    };
    drawBatches(0, opaqueBatches);
    // The cut items come last of the opaque ones: they reach the farthest. The cut indices go through each
    // item's own vertex array (whose index buffer is then put back), as WebGL keeps index buffers to that use.
    for (std::size_t c = 0; c < fogCutDraws.size(); ++c) {
        const FogCutDraw& d = fogCutDraws[c];
        const GpuMesh& mesh = *itemMesh[static_cast<std::size_t>(d.item)];
        glBindVertexArray(mesh.vao);
        if (c == 0) {
            Stream(GL_ELEMENT_ARRAY_BUFFER, fogCutBuffer, fogCutCapacity, fogCutIndices.data(),
                   fogCutIndices.size() * sizeof(std::uint32_t));
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fogCutBuffer);
        }
        drawMesh(ModeOf(frame.items[static_cast<std::size_t>(d.item)].material), firstCut + static_cast<int>(c), 1,
                 d.first, d.count);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    }
    // A fogged scene stands in the open: its background is a sky whose colours the fog also fades into. It goes
    // after the opaque meshes, so it shades only the pixels they leave uncovered, and it leaves out the rows
    // that see only ground. That ground is met short of the fog's end by a margin: a triangle is drawn when a
    // corner is short of the end, and the middle of an edge comes at most a few units closer than its ends.
    if (frame.fog.enabled) {
        const glm::mat4 inverseViewProj = glm::inverse(viewProj);
        stats.skyRows = SkyRows(inverseViewProj, camera.position, targetSize, fogEnd - std::max(2.0f, 0.03f * fogEnd),
                                frame.grounds);
        const glm::ivec4 skyRect(sceneRect.x, sceneRect.y, sceneRect.z, std::min(sceneRect.w, stats.skyRows));
        if (skyRect.w > skyRect.y) {
            ScissorTo(skyRect);
            sky.Draw(inverseViewProj, glm::vec3(camera.background), sunDir);
            ScissorTo(sceneRect);
        }
        glUseProgram(meshProgram);
        glEnable(GL_CULL_FACE);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(opaqueBatches, batches.size());

    DrawParticles(frame, view, viewProj, false);

    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    if (samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, targetSize.x, targetSize.y, 0, 0, targetSize.x, targetSize.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
}

void Renderer::Impl::WarmParticles(const FrameDesc& frame) {
    const glm::mat4 view = ViewMatrix(frame.camera);
    const glm::mat4 viewProj = ProjectionMatrix(frame.camera, static_cast<float>(targetSize.x) / targetSize.y) * view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    DrawParticles(frame, view, viewProj, true);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Renderer::Impl::DrawParticles(const FrameDesc& frame, const glm::mat4& view, const glm::mat4& viewProj, bool warm) {
    if (frame.particles.empty() && !warm) return;
    const CameraDesc& camera = frame.camera;
    const glm::vec3 forward = CameraForward(camera);
    // Back to front so soft edges blend over what is behind them.
    particleOrder.resize(frame.particles.size());
    depths.resize(frame.particles.size());
    for (std::size_t i = 0; i < frame.particles.size(); ++i) {
        particleOrder[i] = static_cast<int>(i);
        depths[i] = glm::dot(frame.particles[i].position - camera.position, forward);
    }
    std::stable_sort(particleOrder.begin(), particleOrder.end(),
                     [&](int a, int b) { return depths[static_cast<std::size_t>(a)] > depths[static_cast<std::size_t>(b)]; });
    particles.clear();
    for (int i : particleOrder) {
        const ParticleInstance& p = frame.particles[static_cast<std::size_t>(i)];
        if (depths[static_cast<std::size_t>(i)] <= 0.0f || p.size <= 0.0f || p.color.a <= 0.0f) continue;
        particles.push_back({glm::vec4(p.position, p.size), p.color});
    }
    // Fully transparent, so the fragment shader discards it; a thousandth of a unit across, so it covers at
    // most a pixel.
    if (particles.empty() && warm)
        particles.push_back({glm::vec4(camera.position + forward * (2.0f * camera.nearZ + 1.0f), 1e-3f), glm::vec4(0.0f)});
    if (particles.empty()) return;
    particlesWarm = true;
    Stream(GL_ARRAY_BUFFER, particleBuffer, particleCapacity, particles.data(), particles.size() * sizeof(ParticleData));

    const glm::mat4 inverseView = glm::inverse(view);
    const glm::vec3 right(inverseView[0]), up(inverseView[1]);
    glUseProgram(particleProgram);
    glUniformMatrix4fv(particleU.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(particleU.right, 1, glm::value_ptr(right));
    glUniform3fv(particleU.up, 1, glm::value_ptr(up));
    glUniform3fv(particleU.cameraPos, 1, glm::value_ptr(camera.position));
    glUniform3fv(particleU.fogColor, 1, glm::value_ptr(glm::vec3(camera.background)));
    glUniform3f(particleU.fog, frame.fog.enabled ? 1.0f : 0.0f, frame.fog.start, frame.fog.end);
    const glm::vec3 sunDir = SunDirection(frame.light);
    glUniform3fv(particleSunDir, 1, glm::value_ptr(sunDir));
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
    ++stats.particleDrawCalls;
}

void Renderer::Impl::UploadGlyphs() {
    const glm::ivec2 rows = fonts.TakeDirtyRows();
    // The rows form a half-open range, so x >= y means nothing has changed.
    if (rows.x >= rows.y || !fonts.IsOpen()) return;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Uploads full-width rows only: a range of 10 to 14 sends 4 rows, starting 10 * kAtlasSize
    // bytes into the atlas at one byte per texel.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.x, FontCache::kAtlasSize, rows.y - rows.x, GL_RED, GL_UNSIGNED_BYTE,
                    fonts.AtlasPixels() + static_cast<std::size_t>(rows.x) * FontCache::kAtlasSize);
    // Back to unit 0, because the other texture code binds to whichever unit is active and expects
    // this one.
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::Impl::DrawUi(const FrameDesc& frame) {
    if (frame.ui.empty()) return;
    const CanvasFit fit = CanvasFit::For(glm::vec2(targetSize));
    ui.Clear();
    const std::uint32_t generation = fonts.Generation();
    BuildUi(frame.ui, fit, fonts, ui);
    if (fonts.Generation() != generation) {  // the atlas filled up and was wiped mid-way: lay out again
        ui.Clear();
        BuildUi(frame.ui, fit, fonts, ui);
    }
    if (ui.vertices.empty()) return;
    UploadGlyphs();
    Stream(GL_ARRAY_BUFFER, uiBuffer, uiCapacity, ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));

    // The canvas maps to its letterboxed place; beyond it (the bars) UI still draws, e.g. full-screen dimming.
    const glm::vec2 lo = fit.ToCanvas({0.0f, 0.0f}), hi = fit.ToCanvas(glm::vec2(targetSize));
    const glm::mat4 projection = glm::ortho(lo.x, hi.x, hi.y, lo.y, -1.0f, 1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, FrameTarget());
    glViewport(0, 0, targetSize.x, targetSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (int p = 0; p < kUiPrograms; ++p) {
        glUseProgram(uiPrograms[p]);
        glUniformMatrix4fv(uiProjection[p], 1, GL_FALSE, glm::value_ptr(projection));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    for (const UiBatch& batch : ui.batches) {
        glUseProgram(uiPrograms[static_cast<int>(batch.program)]);
        if (batch.program == UiProgram::Image || batch.program == UiProgram::Plain) {
            auto it = textures.find(batch.texture.id);
            glBindTexture(GL_TEXTURE_2D, it != textures.end() ? it->second.id : whiteTexture);
        }
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
        ++stats.uiDrawCalls;
    }
    stats.uiQuads = static_cast<int>(ui.vertices.size() / 6);
    glBindVertexArray(0);
}

void Renderer::Present() {
    Impl& r = *impl_;
    if (!r.ready || r.null) return;
    SDL_GL_MakeCurrent(r.window, r.context);
    if (r.hasFrame && r.direct) {
        // The swap below leaves the back buffer undefined, so ReadPixels must draw the frame again
        // from here on.
        r.presented = true;
    } else if (r.hasFrame) {
        // Asked anew, since the window may have been resized after Draw; the blit then stretches
        // the old frame to the new size.
        const glm::ivec2 size = r.Framebuffer();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, r.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, r.targetSize.x, r.targetSize.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SDL_GL_SwapWindow(r.window);
    // A hidden or offscreen window has no display to pace it: without waiting here for the frame, frames pile
    // up in the driver and every so often one waits for all of them (hundreds of ms on a software rasteriser).
    if (r.unpaced) glFinish();
}

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) {
    Impl& r = *impl_;
    if (!r.ready || r.null || !r.hasFrame) return false;
    SDL_GL_MakeCurrent(r.window, r.context);
    if (r.direct && r.presented) {  // the swap took the drawn frame: draw it again into the back buffer
        // DrawFrame adds to the counters without clearing them, so they are saved and put back to
        // keep describing the last real Draw.
        const FrameStats stats = r.stats;
        r.DrawFrame(r.lastFrame);
        r.stats = stats;
        r.presented = false;
        if (!r.hasFrame) return false;
    }
    // Read after the possible redraw, which updates targetSize if the window has changed size.
    size = r.targetSize;
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, r.FrameTarget());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    // Flips the picture so the first output row is the top one: with 3 rows, output row 0 comes
    // from raw row 2.
    for (int y = 0; y < size.y; ++y) {  // GL rows are bottom-up
        std::copy_n(raw.data() + static_cast<std::size_t>(size.y - 1 - y) * stride, stride,
                    rgba.data() + static_cast<std::size_t>(y) * stride);
    }
    // Makes the picture opaque regardless of the alpha left in the target.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::Screenshot(const std::string& pngPath) {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    if (!ReadPixels(rgba, size)) {
        Log("screenshot: nothing drawn yet");
        return false;
    }
    return WritePng(pngPath, size.x, size.y, rgba.data());
}

void Renderer::ToggleFullscreen() {
    Impl& r = *impl_;
    if (!r.window) return;
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so this test recognises
    // both kinds.
    const bool full = (SDL_GetWindowFlags(r.window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Desktop fullscreen keeps the display's resolution. The next Draw notices the new size
    // through EnsureTargets.
    if (SDL_SetWindowFullscreen(r.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log("fullscreen toggle failed: ", SDL_GetError());
    }
}

glm::ivec2 Renderer::FramebufferSize() { return impl_->Framebuffer(); }

// Size in the window system's units, which on a high-DPI display can be smaller than the pixel
// size from FramebufferSize. Never below 1, so WindowToCanvas can divide by it.
glm::ivec2 Renderer::WindowSize() {
    Impl& r = *impl_;
    if (!r.window) return r.nullSize;
    int w = 0, h = 0;
    SDL_GetWindowSize(r.window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::vec2 Renderer::WindowToCanvas(glm::vec2 windowPixel) {
    const glm::vec2 framebuffer(FramebufferSize());
    const glm::vec2 window(WindowSize());
    // Scales window units to framebuffer pixels before undoing the letterboxing: in a 400 by 800
    // window with an 800 by 1600 framebuffer, (100, 200) becomes pixel (200, 400).
    return CanvasFit::For(framebuffer).ToCanvas(windowPixel * framebuffer / window);
}

float Renderer::MeasureText(std::string_view text, float fontSize) {
    // Uses the font cache and canvas fit that DrawUi uses, so a measurement holds for the
    // framebuffer size at the time of the call.
    return render::MeasureText(impl_->fonts, CanvasFit::For(glm::vec2(FramebufferSize())), text, fontSize);
}

}  // namespace host::render
