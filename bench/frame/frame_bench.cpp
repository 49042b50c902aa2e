// frame_bench: what a frame of the run costs, beside the same frame drawn bare. A run is played by the bot
// (seed 5) to level 0 and to level 3; at each, the frame is recorded (meshes, transforms, colours, light, fog)
// and then drawn, frame after frame, by the game (scene bridge, renderer, present) and by a bare replay: one
// shader lit per vertex with the same fog, one draw call an object, straight into the window, no culling, no
// particles or UI. Each frame is timed to glFinish; ours and the replay take turns so load on the machine hits
// both alike. 540x960 offscreen (software GL without a GPU).
// Then, for each layer of the picture (the track's blocks, the hills, the clouds, the UI ...), the recorded frame
// is drawn by the renderer with and without that layer, taking turns, to print what the layer costs; and once
// with no meshes at all (the sky, the UI and the clear alone), the part of a frame that no mesh can take off.
// Usage: taskset -c 0,1 frame_bench [frames a side, default 400]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

// This has to stand above the include of SDL_opengl.h: that header declares the shader, buffer and
// vertex array functions called below only when it is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "content/run/run.hpp"
#include "host/render/renderer.hpp"
#include "host/render/view.hpp"
#include "host/scene3d.hpp"
#include "host/view/scene_view.hpp"
#include "run/control.hpp"
#include "../../tests/run/run_fixture.hpp"

namespace hr = host::render;
using Clock = std::chrono::steady_clock;

namespace {

struct Recorded {
    hr::FrameDesc frame;
    std::vector<std::shared_ptr<const hr::MeshData>> meshes;  // one per frame.items entry
    std::vector<std::string> layers;                          // the same: the layer each item belongs to
};

// The layer of the picture an object belongs to, by the run's object under the root and the root itself.
const char* LayerOf(const std::string& root, const std::string& part) {
    if (root == "bgground") return "hills";
    if (root == "bghorizon") return "mountains";
    if (root == "cloud") return "clouds";
    if (root == "bgPlane") return "far plane";
    if (root == "roadsideScenery") return "roadside islands";
    if (root == "characterHolder" || root == "avatarShadow") return "avatar";
    if (root.rfind("ground", 0) == 0) return part == "look" ? "track blocks" : part == "saw" ? "saws" : "track decorations";
    return "other";
}

// The same walk as the scene bridge, keeping each item's mesh data for the replay and its layer (`root` and
// `part`: the names of the root above and of the object under it, once the walk is that deep).
void CollectMeshes(const host::GameObject* o, Recorded& rec, const std::string& root = {}, const std::string& part = {}) {
    if (!o->activeInHierarchy() || o->destroyed()) return;
    const std::string& r = root.empty() ? o->name() : root;
    const std::string& p = !root.empty() && part.empty() ? o->name() : part;
    for (const auto& c : o->components())
        if (auto* mr = dynamic_cast<const host::MeshRenderer*>(c.get()); mr && mr->visible && mr->mesh) {
            rec.meshes.push_back(mr->mesh);
            rec.layers.push_back(LayerOf(r, p));
        }
    for (const host::Transform* child : o->transform().children()) CollectMeshes(child->gameObject(), rec, r, p);
}

// Lights each vertex once. Normals go through the inverse transpose of the model matrix, so they
// stay perpendicular to the surface under uneven scaling. uLightDir is the way the light travels,
// hence the minus sign: a normal of (0,1,0) under light going (0,-1,0) gives a dot of 1, so
// ambient plus the full light colour. Alpha is left unlit.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uColor;
uniform vec3 uLightDir, uLightColor, uAmbient;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(uModel))) * aNormal);
    vec4 c = aColor * uColor;
    vColor = vec4(c.rgb * (uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0)), c.a);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";
// uFog holds on/off, start and end. Fog grows with the straight distance from the camera: with
// start 50 and end 100, a point 75 away is half fog colour. The 1e-3 floor avoids a division by
// zero when start and end are equal. The result is capped at 1.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPos, uFogColor, uFog;
out vec4 oColor;
void main() {
    float f = uFog.x > 0.5 ? clamp((length(uCameraPos - vWorld) - uFog.y) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0) : 0.0;
    oColor = vec4(min(mix(vColor.rgb, uFogColor, f), vec3(1.0)), vColor.a);
}
)";

// The bare program: its own window and context, one VAO a mesh with a normal per triangle corner.
class Replay {
public:
    // Attributes have to be set before the window and context are made, since SDL reads them then.
    // On success the new context is left current in place of the game's, which main has to undo
    // before the game uploads anything.
    bool Init() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("replay", 0, 0, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_) return false;
        context_ = SDL_GL_CreateContext(window_);
        // SDL's attributes are global and would carry over to later windows, so the depth request
        // is dropped once this context has been made.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        if (!context_) return false;
        // Works on the current context, so it follows its creation. With vsync on, the swap could
        // wait for the display and the wait would be timed as drawing.
        SDL_GL_SetSwapInterval(0);
        program_ = glCreateProgram();
        for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, kVertex}, std::pair{GL_FRAGMENT_SHADER, kFragment}}) {
            GLuint s = glCreateShader(type);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            glAttachShader(program_, s);
        }
        glLinkProgram(program_);
        GLint ok = 0;
        // The compile results need no check of their own: a shader that failed to compile makes
        // the link fail, and Init then returns false.
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        return ok != 0;
    }
    void Draw(const Recorded& rec) {
        // The game and the replay have a context each on this one thread. Without this, the calls
        // below would go to whichever was current last.
        SDL_GL_MakeCurrent(window_, context_);
        const hr::FrameDesc& f = rec.frame;
        const glm::mat4 viewProj = hr::ProjectionMatrix(f.camera, 540.0f / 960.0f) * hr::ViewMatrix(f.camera);
        glViewport(0, 0, 540, 960);
        glClearColor(f.camera.background.r, f.camera.background.g, f.camera.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // GL takes counter-clockwise faces as front by default. These meshes wind the other way on
        // screen, so without this line the culling would drop the faces turned to the camera.
        glFrontFace(GL_CW);
        glUseProgram(program_);
        auto u = [&](const char* n) { return glGetUniformLocation(program_, n); };
        glUniformMatrix4fv(u("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        // Normalised here because the shader uses the direction in its dot product as it comes.
        glUniform3fv(u("uLightDir"), 1, glm::value_ptr(glm::normalize(f.light.direction)));
        glUniform3fv(u("uLightColor"), 1, glm::value_ptr(f.light.color));
        glUniform3fv(u("uAmbient"), 1, glm::value_ptr(f.light.ambient));
        glUniform3fv(u("uCameraPos"), 1, glm::value_ptr(f.camera.position));
        glUniform3fv(u("uFogColor"), 1, glm::value_ptr(glm::vec3(f.camera.background)));
        glUniform3f(u("uFog"), f.fog.enabled ? 1.0f : 0.0f, f.fog.start, f.fog.end);
        const GLint model = u("uModel"), color = u("uColor");
        // Opaque items go first and fill the depth buffer. Transparent ones are then tested
        // against it but do not write to it, so they are hidden by solid objects in front and do
        // not cut each other out. Within a pass the recorded order is kept.
        for (int pass = 0; pass < 2; ++pass) {  // opaque, then transparent blended
            if (pass == 1) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            for (std::size_t i = 0; i < f.items.size(); ++i) {
                if (f.items[i].material.transparent != (pass == 1)) continue;
                const Mesh& m = MeshOf(*rec.meshes[i]);
                glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(f.items[i].model));
                glUniform4fv(color, 1, glm::value_ptr(f.items[i].material.color));
                glBindVertexArray(m.vao);
                glDrawArrays(GL_TRIANGLES, 0, m.count);
            }
        }
        glDisable(GL_BLEND);
        // glClear obeys the depth mask, so if it stayed off, the next frame would start with this
        // frame's depths.
        glDepthMask(GL_TRUE);
        SDL_GL_SwapWindow(window_);
        // The swap can return while drawing is still under way. Waiting here puts the whole cost
        // inside the caller's timing.
        glFinish();
    }
    int Vertices(const Recorded& rec) {
        long n = 0;
        for (std::size_t i = 0; i < rec.frame.items.size(); ++i) n += MeshOf(*rec.meshes[i]).count;
        return static_cast<int>(n);
    }

private:
    // count is in vertices, three for each triangle, as glDrawArrays takes it.
    struct Mesh {
        GLuint vao = 0;
        GLsizei count = 0;
    };
    // Uploads a mesh the first time it is met and finds it by address afterwards. The replay's
    // context has to be current, since vertex arrays are not shared between contexts. The returned
    // reference stays valid as more meshes are added, because a std::map does not move its
    // entries.
    const Mesh& MeshOf(const hr::MeshData& data) {
        auto it = meshes_.find(&data);
        if (it != meshes_.end()) return it->second;
        std::vector<float> v;
        // Leftover indices that make no full triangle are ignored: with 7 indices, t takes 0 and 3
        // and the last index is dropped. An empty list gives a count of 0.
        for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
            const glm::vec3 a = data.vertices[data.indices[t]].position, b = data.vertices[data.indices[t + 1]].position,
                            c = data.vertices[data.indices[t + 2]].position;
            // One normal for the whole face, so corners cannot be shared between triangles and the
            // indices are unrolled into separate vertices.
            const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            for (int k = 0; k < 3; ++k) {
                const hr::Vertex& x = data.vertices[data.indices[t + static_cast<std::size_t>(k)]];
                v.insert(v.end(), {x.position.x, x.position.y, x.position.z, n.x, n.y, n.z, x.color.r, x.color.g,
                                   x.color.b, x.color.a});
            }
        }
        Mesh m;
        m.count = static_cast<GLsizei>(v.size() / 10);
        GLuint vbo = 0;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        // Ten floats a vertex make 40 bytes: position at byte 0, normal at 12, colour at 24.
        // Attribute numbers 0, 1 and 2 match the layout locations in kVertex, so the insert above,
        // these offsets and the shader have to change together.
        const GLsizei stride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        return meshes_[&data] = m;
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint program_ = 0;
    std::map<const hr::MeshData*, Mesh> meshes_;
};

struct Figures {
    double median, p90, p99, max;
};
// Takes a copy, so the caller's times keep their order. The index is p times the count, rounded
// down: for 400 frames the median is entry 200, p90 entry 360 and p99 entry 396 of the sorted
// list. The list must not be empty, which the minimum of 10 frames in main ensures.
Figures Of(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    auto at = [&](double p) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))]; };
    return {at(0.5), at(0.9), at(0.99), ms.back()};
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// What each layer of the recorded frame costs: the frame drawn by the renderer whole and without the layer, taking
// turns (the renderer alone, so without the scene bridge's walk that the game's figure includes). Without the
// hills their ground cover goes too, so the sky is drawn where they were: the figure is what the picture would
// save without them. "no meshes" leaves the sky, the UI and the clear.
void PrintLayerCosts(hr::Renderer& renderer, const Recorded& rec, int frames) {
    auto time = [&](const hr::FrameDesc& f) {
        const auto t0 = Clock::now();
        renderer.Draw(f);
        renderer.Present();
        glFinish();
        return Ms(t0, Clock::now());
    };
    auto without = [&](const std::string& layer) {  // "" for every mesh
        hr::FrameDesc f = rec.frame;
        f.items.clear();
        for (std::size_t i = 0; i < rec.frame.items.size(); ++i)
            if (!layer.empty() && rec.layers[i] != layer) f.items.push_back(rec.frame.items[i]);
        if (layer.empty() || layer == "hills") f.grounds.clear();
        return f;
    };
    std::vector<std::string> layers;
    for (const std::string& l : rec.layers)
        if (std::find(layers.begin(), layers.end(), l) == layers.end()) layers.push_back(l);
    std::vector<std::pair<std::string, hr::FrameDesc>> cases;
    for (const std::string& l : layers) cases.push_back({l, without(l)});
    hr::FrameDesc noUi = rec.frame;
    noUi.ui.clear();
    cases.push_back({"UI", noUi});
    cases.push_back({"no meshes", without("")});
    for (const auto& [name, f] : cases) {
        std::vector<double> whole, less;
        for (int i = -10; i < frames; ++i) {
            const double a = time(rec.frame), b = time(f);
            if (i >= 0) whole.push_back(a), less.push_back(b);
        }
        const int fewer = renderer.LastStats().meshTriangles;  // the last frame timed was `f`
        renderer.Draw(rec.frame);
        const double w = Of(whole).median, l = Of(less).median;
        if (name == "no meshes")
            std::printf("         %-26s %6.2f ms of %5.2f (%4.1f %%): the sky, the UI and the clear alone\n", name.c_str(), l, w,
                        100 * l / w);
        else
            std::printf("         without %-18s %6.2f ms, saves %5.2f of %5.2f (%4.1f %%), %6d triangles fewer\n",
                        name.c_str(), l, w - l, w, 100 * (w - l) / w, renderer.LastStats().meshTriangles - fewer);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 400;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    runtest::RunWorld w({.seed = 5});
    hr::Renderer renderer;
    if (!renderer.Init({.title = "frame bench", .vsync = false, .hidden = true})) {
        std::printf("frame_bench: no GL context here\n");
        return 0;
    }
    host::SceneView view(renderer);
    Replay replay;
    if (!replay.Init()) {
        std::printf("frame_bench: the bare replay has no GL context\n");
        return 1;
    }
    renderer.Present();  // the game's context current again: the scene bridge uploads meshes into it
    content::SetRunAutoplay(w.rt(), true);
    w.RunUntil([&] { return w.Control()->isStart; }, 5);
    std::printf("frame_bench: 540x960 offscreen, %d frames a side, ours and the replay taking turns\n", frames);
    std::printf("%-8s %-10s %8s %8s %8s %8s %7s %7s %9s %8s\n", "level", "drawn by", "median", "p90", "p99", "max", "items",
                "culled", "triangles", "sky rows");
    for (int level : {0, 3}) {
        if (level == 0)
            w.Seconds(5);
        else {
            w.RunUntil([&] { return w.Control()->level >= 3; }, 240);
            w.Seconds(8);
        }
        if (w.Control()->isEnd || w.Control()->level != level) {
            std::printf("  (the bot did not reach level %d: at level %d, ended %d)\n", level, w.Control()->level,
                        w.Control()->isEnd);
            continue;
        }
        Recorded rec;
        renderer.Present();
        view.Build(w.rt(), rec.frame);
        for (const host::GameObject* r : w.rt().roots()) CollectMeshes(r, rec);
        if (rec.meshes.size() != rec.frame.items.size()) {
            std::printf("frame_bench: recorded %zu meshes for %zu items\n", rec.meshes.size(), rec.frame.items.size());
            return 1;
        }
        std::vector<double> ours, bare;
        for (int i = -20; i < frames; ++i) {  // 20 warm-up frames a side
            auto t0 = Clock::now();
            view.Draw(w.rt());
            renderer.Present();
            glFinish();
            auto t1 = Clock::now();
            replay.Draw(rec);
            auto t2 = Clock::now();
            if (i >= 0) {
                ours.push_back(Ms(t0, t1));
                bare.push_back(Ms(t1, t2));
            }
        }
        const hr::FrameStats& st = renderer.LastStats();
        const Figures a = Of(ours), b = Of(bare);
        std::printf("%-8d %-10s %8.2f %8.2f %8.2f %8.2f %7d %7d %9d %8d\n", level, "game", a.median, a.p90, a.p99, a.max,
                    st.items, st.culledItems, st.meshTriangles, st.skyRows);
        std::printf("%-8d %-10s %8.2f %8.2f %8.2f %8.2f %7zu %7d %9d %8s\n", level, "replay", b.median, b.p90, b.p99, b.max,
                    rec.frame.items.size(), 0, replay.Vertices(rec) / 3, "-");
        std::printf("%-8d ratio      %8.2fx   (goal <= 1.3x; on 2 cores also median <= 4.0 ms, p99 <= 8.3 ms)\n", level,
                    a.median / b.median);
        PrintLayerCosts(renderer, rec, std::max(10, frames / 4));
    }
    return 0;
}
