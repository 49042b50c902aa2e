// The art gallery's scenes: avatar grid, run views, decoration close-ups, effects and backdrop (see gallery.hpp).
#include "gallery.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "content/art/art.hpp"
#include "host/anim/system.hpp"
#include "host/particles.hpp"
#include "host/render/renderer.hpp"
#include "host/render/view.hpp"
#include "host/scene3d.hpp"
#include "host/view/scene_view.hpp"

namespace art_gallery {

namespace art = content::art;
using host::Vec3;

namespace {

// Indexed by the skin number that BuildSkinModel takes, so the order must follow it. A name too
// many does not compile, but one too few leaves a null pointer, which the std::string of a Label
// must not be given.
constexpr const char* kSkinNames[art::kSkins] = {
    "Blue Bird", "Gray Bird",  "Apple",    "Ball",     "Skinny Man",    "Mushroom", "Slime",   "Yellow Bird",
    "Stickman",  "Car",        "Tortoise", "Dirt",     "Claw machine",  "Rainbow",  "White Bird", "Diduridi",
    "Vornik",    "Good Observer", "Pyramid", "Building", "Hades' envoy", "Photon"};

struct Label {
    std::string text;
    Vec3 world;       // the point labelled
    // Canvas y grows downwards, so a positive value moves the text down. It is added after
    // projection and stays the same size at any distance.
    float below = 0;  // canvas units under that point
};

// One scene: a runtime with the animator and particle systems, a camera and a light.
struct Stage {
    // The runtime comes first because the two systems are constructed with a reference to it, and
    // members are destroyed in reverse order, so it also outlives them.
    host::Runtime rt;
    host::anim::AnimatorSystem animators{rt};
    host::ParticleSystem particles{rt};
    host::GameObject* camera = nullptr;
    host::Camera* cam = nullptr;
    host::Light* light = nullptr;
    std::vector<Label> labels;

    Stage() {
        camera = rt.NewObject("camera");
        camera->SetTag("MainCamera");
        cam = camera->AddComponent<host::Camera>();
        light = rt.NewObject("light")->AddComponent<host::Light>();
    }
    // The body runs before the members are destroyed, so the shutdown happens while both systems
    // are still there.
    ~Stage() { rt.Shutdown(); }
    // The two points must differ, as the view direction is their difference.
    void Look(Vec3 from, Vec3 at) {
        camera->transform().SetPosition(from);
        camera->transform().SetRotation(host::render::LookRotation(at - from));
    }
    host::GameObject* Put(const host::GameObject* tpl, Vec3 at, float yaw = 0) {
        return rt.Instantiate(tpl, at, host::Euler(0, yaw, 0));
    }
    // Plays whole frames until the time is reached, so it rounds up: 0.18 s at 1/60 takes 11
    // frames. The step must be above 0 or the loop does not end.
    void Run(float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds; t += step) rt.Frame(step);
    }
};

// Where a world point lands on the canvas (540 x 960 units) for a frame's camera.
glm::vec2 ToCanvas(const host::render::FrameDesc& frame, Vec3 world) {
    // The aspect ratio is that of the window InitRenderer opens; with another one the labels and
    // pixel samples would miss their objects.
    const glm::mat4 viewProj = host::render::ProjectionMatrix(frame.camera, static_cast<float>(kWidth) / kHeight) *
                               host::render::ViewMatrix(frame.camera);
    glm::vec4 clip = viewProj * glm::vec4(world, 1);
    // The perspective divide needs a point in front of the camera, where w is above 0. The centre
    // of the view, (0, 0), becomes (270, 480), and y is flipped because the canvas counts down
    // from its top edge.
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * host::render::kCanvasSize.x, (1 - ndc.y) * 0.5f * host::render::kCanvasSize.y};
}

// Draws the stage (with its labels) and keeps the frame for projections.
void Draw(host::render::Renderer& renderer, Stage& stage, host::render::FrameDesc& frame) {
    host::SceneView view(renderer);
    // Build has to come first: it fills in the frame's camera, which ToCanvas needs to place the
    // labels.
    view.Build(stage.rt, frame);
    for (const Label& l : stage.labels) {
        glm::vec2 at = ToCanvas(frame, l.world);
        at.y += l.below;
        host::render::UIItem item;
        item.kind = host::render::UIItem::Kind::Text;
        // A box of 140 x 24 centred on the point: for (270, 480) it runs from 200 to 340 across
        // and from 468 to 492 down.
        item.rect = {at.x - 70, at.y - 12, 140, 24};
        item.text = l.text;
        item.fontSize = 17;
        item.outline = true;
        frame.ui.push_back(item);
    }
    renderer.Draw(frame);
}

bool Shoot(host::render::Renderer& renderer, Stage& stage, const std::string& path) {
    host::render::FrameDesc frame;
    Draw(renderer, stage, frame);
    return renderer.Screenshot(path);
}

// The pixels of the last frame and a reader of the colour at a canvas point.
struct Pixels {
    // Four bytes a pixel, row after row. At treats the first row as the top of the canvas.
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    glm::vec3 At(glm::vec2 canvas) const {
        // Scales from canvas units to pixels. The clamp keeps a point on or past the edge inside
        // the buffer: x = 540 would give size.x and becomes size.x - 1. A frame must have been
        // read before, as a size of 0 leaves no valid range.
        int x = std::clamp(static_cast<int>(canvas.x / host::render::kCanvasSize.x * size.x), 0, size.x - 1);
        int y = std::clamp(static_cast<int>(canvas.y / host::render::kCanvasSize.y * size.y), 0, size.y - 1);
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * size.x + x) * 4;
        return {p[0], p[1], p[2]};
    }
};
// The weights add up to 1, so the result keeps the range of its input: white at 255 per channel
// gives 255.
float Luma(glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// The run's numbers (the run scene and its ground templates): block depths, the camera rig and the light.
constexpr float kBlockDepth = 3.0f;
constexpr float kSideDepth = 4.5f;
const Vec3 kCameraOffset{0, 27, -30};
constexpr float kCameraPitch = 38;
// The light travels down and away from the camera. After normalising, an upward face gets about
// 0.82 of it and a face towards the camera about 0.29, which is why PixelChecks can expect the top
// of a block to be the lighter one.
const Vec3 kLightDirection = glm::normalize(Vec3(0.5f, -0.85f, 0.3f));

// Sets the fog distances but not whether fog is on, which stays with the caller. The middle of the
// view meets the avatar's height 27 / tan(38), about 34.6 units ahead, so roughly 4.6 past the
// avatar.
void RunCamera(Stage& s, Vec3 avatar) {
    s.camera->transform().SetPosition(avatar + kCameraOffset);
    s.camera->transform().SetRotation(host::Euler(kCameraPitch, 0, 0));
    s.cam->fieldOfView = 40;
    s.cam->nearClip = 1;
    s.cam->farClip = 420;
    s.cam->fogStart = 90;
    s.cam->fogEnd = 190;
    s.light->direction = kLightDirection;
}

// A piece of track: its block look with the root at `root` (the walking surface at root.y + 3.5).
host::GameObject* Piece(Stage& s, int level, Vec3 root, float depth = kBlockDepth, float x0 = -5, float x1 = 5,
                        float z0 = -5, float z1 = 5) {
    host::GameObject* piece = s.rt.NewObject("piece");
    piece->transform().SetPosition(root);
    // The box is given relative to the root and hangs from the walking surface: a depth of 3 fills
    // y 0.5 to 3.5 and a depth of 4.5 fills -1 to 3.5, so a deeper piece grows downwards.
    art::AddBlockLook(s.rt, piece, level, Vec3((x0 + x1) / 2, 3.5f - depth / 2, (z0 + z1) / 2),
                      Vec3(x1 - x0, depth, z1 - z0));
    return piece;
}

// Lays the avatars on a grid in the plane that faces the camera, so that they are all seen from
// the same angle. The 22 skins in 4 columns fill five rows and two slots of the sixth.
void AvatarSheet(Stage& s) {
    host::TemplateLibrary& lib = s.rt.templates();
    s.cam->background = art::LevelPalette(0).background;
    s.cam->fog = false;
    s.cam->fieldOfView = 30;
    // Three-quarter view of the avatars' faces (they look along -x).
    const Vec3 toCamera = glm::normalize(Vec3(-1.0f, 0.45f, -0.75f));
    // The order of the factors matters: up x forward gives right here, and forward x right gives
    // up. Swapping them would mirror the grid.
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), -toCamera));
    const Vec3 up = glm::cross(-toCamera, right);
    constexpr int kCols = 4;
    constexpr float kSpacing = 3.1f;
    for (int i = 0; i < art::kSkins; ++i) {
        int col = i % kCols, row = i / kCols;
        // Subtracting 1.5 and 2.5 centres 4 columns and 6 rows on the origin: the columns stand at
        // -4.65, -1.55, 1.55 and 4.65, and row 0 is 8.68 up.
        Vec3 at = right * ((col - 1.5f) * kSpacing) - up * ((row - 2.5f) * kSpacing * 1.12f);
        s.Put(art::BuildSkinModel(lib, i), at);
        s.labels.push_back({kSkinNames[i], at - up * 1.0f, 16});
    }
    // The question mark for skins not owned yet, in the last free slot.
    s.Put(art::BuildQuestionMark(lib), right * (2 * kSpacing - 1.5f * kSpacing) - up * ((5 - 2.5f) * kSpacing * 1.12f));
    // Column 2 of row 5, written out by hand: a 23rd skin would land on the same slot.
    s.labels.push_back({"(not owned)", right * (0.5f * kSpacing) - up * ((5 - 2.5f) * kSpacing * 1.12f) - up * 1.0f, 16});
    s.Look(toCamera * 43.0f, Vec3(0));
    s.Run(0.5f);
}

void RunView(Stage& s, int level) {
    host::TemplateLibrary& lib = s.rt.templates();
    s.cam->background = art::LevelPalette(level).background;
    auto deco = art::BuildDecorations(lib, level);
    // Steps across and along the piece, with every second tuft pushed 0.7 sideways: three of them
    // stand at x - 2.6, x + 0.7 and x + 2.6.
    auto grass = [&](float x, float z, int n) {
        for (int g = 0; g < n; ++g) s.Put(deco[0], Vec3(x + 2.6f * g - 2.6f + (g % 2) * 0.7f, 3.6f, z - 2 + 1.9f * g));
    };
    for (int i = -2; i < 16; ++i) {
        const float z = i * 10.0f;
        // The first lip covers z -5 to -2.5 and the second 2.5 to 5, which leaves a gap of 5.
        // Piece makes one box, so the second is added to the same object. The continue keeps
        // scenery off the gap.
        if (i == 5) {  // jump piece: two lips, blades in the gap
            host::GameObject* piece = Piece(s, level, Vec3(0, 0, z), kBlockDepth, -5, 5, -5, -2.5f);
            art::AddBlockLook(s.rt, piece, level, Vec3(0, 3.5f - kBlockDepth / 2, 3.75f), Vec3(10, kBlockDepth, 2.5f));
            for (float x : {-3.0f, 0.0f, 3.0f}) art::AddSawLook(s.rt, piece, Vec3(x, 3.5f - 1.6f, 0), 1.3f);
            continue;
        }
        host::GameObject* piece = Piece(s, level, Vec3(0, 0, z));
        if (i == 9) {  // saw piece
            for (float x : {-3.2f, 0.0f, 3.2f}) art::AddSawLook(s.rt, piece, Vec3(x, 3.5f - 0.15f, 0), 1.5f);
            continue;
        }
        // One to three tufts. The + 3 keeps the remainder from going negative for the first
        // pieces: i = -2 gives 1 + 1 = 2.
        grass(0, z, 1 + (i + 3) % 3);
        if (i % 3 == 1) s.Put(deco[1], Vec3(i % 2 ? 4.2f : -4.2f, 3.6f, z + 1));
        if (i == 3 || i == 12) s.Put(deco[5], Vec3(-1.5f, 5.0f, z + 2), 40.0f * i);
        // True for 1, 5, 9 and 13, but 5 and 9 have already left the loop. That puts one side
        // piece on the left at z = 10 and, as 13 % 8 is 5, one on the right at z = 130.
        if (i % 4 == 1) {  // a side piece with scenery
            const float x = (i % 8 == 1) ? -35.0f : 35.0f;
            Piece(s, level, Vec3(x, 0, z), kSideDepth);
            s.Put(deco[3], Vec3(x - 2, 4.0f, z - 1));
            s.Put(deco[2], Vec3(x + 1, 9.0f, z + 1), x > 0 ? 180.0f : 0.0f);
            if (level < 2) s.Put(deco[4], Vec3(x + 2, 3.5f, z - 3));
            else s.Put(deco[4], Vec3(x, 3.85f, z + 5));
        }
    }
    // A fork's big scenery on the lane that ends.
    Piece(s, level, Vec3(20, 0, 120));
    Piece(s, level, Vec3(20, 0, 130));
    s.Put(deco[2], Vec3(20, 14.56f, 120), 180);
    const Vec3 avatar(0, 4.5f, 8);
    // Shows a different skin from level to level, wrapping at the end of the list. The avatars
    // look along -x, so a yaw of 90 turns this one along the track, its back to the camera.
    s.Put(art::BuildSkinModel(lib, (level * 5) % art::kSkins), avatar, 90);
    RunCamera(s, avatar);
    s.Run(0.3f);
}

// The pieces stand side by side without overlapping: x -15.5 to -5.5, -5 to 5 and 5.5 to 15.5. The
// heights of the scenery repeat those in RunView and have to be changed together with them.
void DecoCloseup(Stage& s, int level) {
    host::TemplateLibrary& lib = s.rt.templates();
    const art::Palette& p = art::LevelPalette(level);
    s.cam->background = p.background;
    s.cam->fog = false;
    auto deco = art::BuildDecorations(lib, level);
    // Left: a side piece with the side scenery; right: the fork's big scenery on its piece; front: small ones.
    s.light->direction = kLightDirection;
    Piece(s, level, Vec3(-10.5f, 0, 0), kSideDepth);
    s.Put(deco[3], Vec3(-13, 4.0f, -2));
    if (level < 2) s.Put(deco[4], Vec3(-8.5f, 3.5f, 2));
    else s.Put(deco[4], Vec3(-10.5f, 3.85f, 5));
    s.Put(deco[2], Vec3(-10.5f, 9.0f, 1));
    Piece(s, level, Vec3(10.5f, 0, 0));
    s.Put(deco[2], Vec3(10.5f, 14.56f, 0), 180);
    Piece(s, level, Vec3(0, 0, -10));
    s.Put(deco[0], Vec3(-3, 3.6f, -12));
    s.Put(deco[0], Vec3(-1.5f, 3.6f, -11));
    s.Put(deco[1], Vec3(4, 3.6f, -12));
    s.Put(deco[5], Vec3(1, 5.0f, -9), 30);
    s.Look(Vec3(-4, 30, -76), Vec3(0, 8, 0));
    s.Run(0.2f);
}

void EffectsSheet(Stage& s) {
    host::TemplateLibrary& lib = s.rt.templates();
    s.cam->background = art::LevelPalette(0).background;
    s.cam->fog = false;
    art::Effects fx = art::BuildEffects(lib);
    struct Item {
        host::GameObject* tpl;
        const char* name;
    };
    const Item items[] = {
        {fx.deathParticle, "death"},        {fx.clawDeathParticle, "claw"},   {fx.fbDeathParticle, "Diduridi"},
        {fx.yellowDeathParticle, "yellow"}, {fx.vornikDeathParticle, "Vornik"}, {fx.grayDeathParticle, "gray"},
        {fx.glassDeathParticle, "glass"},   {fx.purpleDeathParticle, "purple"}, {fx.whiteDeathParticle, "white"},
        {fx.dirtDeathParticle, "dirt"},     {fx.rainbowDeathParticle, "rainbow"}, {fx.appleDeathParticle, "apple"},
        {fx.moveParticle, "move x30"},      {fx.whitemoveParticle, "white move"}, {fx.purplemoveParticle, "purple move"},
        {fx.dirtmoveParticle, "dirt move"}, {fx.coinModel, "coin"},         {fx.coinGetParticle, "coin get"},
        {fx.envoyFork, "envoy fork"},       {fx.snow, "snow"},
    };
    constexpr int kCols = 4;
    constexpr float kSpacing = 6.5f;
    int i = 0;
    for (const Item& it : items) {
        int col = i % kCols, row = i / kCols;
        // The 20 items make 5 rows, so subtracting 2 puts the middle row at height 0.
        Vec3 at((col - 1.5f) * kSpacing, -(row - 2.0f) * kSpacing * 1.1f, 0);
        // Picks the four trail puffs by their place in the table, so an item added before them
        // must move this range too.
        int copies = (i >= 12 && i < 16) ? 30 : 1;  // a take-off spawns 30 trail puffs at once
        for (int c = 0; c < copies; ++c) s.Put(it.tpl, at);
        s.labels.push_back({it.name, at - Vec3(0, 2.4f, 0), 0});
        ++i;
    }
    s.Look(Vec3(0, 0, -60), Vec3(0));
    // Short on purpose of the picture: puffs live for half a second at most and would be gone from
    // a later frame.
    s.Run(0.18f);
}

void BackdropSheet(Stage& s, int level, bool fog) {
    host::TemplateLibrary& lib = s.rt.templates();
    s.cam->background = art::LevelPalette(level).background;
    art::Backdrop b = art::BuildBackdrop(lib);
    // Where the run scene's layers put the looks, relative to the camera holder at the avatar.
    const Vec3 holder(0, 4.5f, 0);
    // The holder's 4.5 is taken off again, so the plane lies at y = -40.
    s.Put(b.bgPlane, holder + Vec3(0, -40 - 4.5f, 320));
    s.Put(b.bgGround, holder + Vec3(0, -115, 170));
    s.Put(b.cloud, Vec3(0, holder.y + 65 - 80, holder.z + 140));
    s.Put(b.horizon, holder + Vec3(0, -75, 230));
    for (int i = -2; i < 8; ++i) Piece(s, level, Vec3(0, 0, 10.0f * i));
    // Along the view the plane's centre is about 320 deep, past the fog's end at 190 but within
    // the far clip at 420. The cloud, at about 160, is still inside the fog's range.
    RunCamera(s, holder);
    s.cam->fog = fog;  // the run's fog hides what lies past its end; without it the sheet shows the looks
    s.Run(0.1f);
}

}  // namespace

bool InitRenderer(host::render::Renderer& renderer) {
    // Has to be set before Init, because SDL reads it when its video starts. It replaces a value
    // already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return renderer.Init(
        {.title = "art gallery", .width = kWidth, .height = kHeight, .vsync = false, .hidden = true, .msaa = 4});
}

// Repeats by hand the names and order that RenderAll uses, so a sheet added there must be added
// here as well.
std::vector<std::string> SheetNames() {
    std::vector<std::string> names{"avatars"};
    for (int level = 0; level < art::kLevels; ++level) {
        names.push_back("level" + std::to_string(level));
        names.push_back("decorations" + std::to_string(level));
    }
    names.insert(names.end(), {"effects", "backdrop", "backdrop_nofog"});
    return names;
}

// Draws small scenes, reads each frame back and samples it at projected world points. Results are
// collected rather than asserted, so a failed check does not stop the ones after it.
std::vector<Check> PixelChecks(host::render::Renderer& renderer) {
    std::vector<Check> checks;
    Pixels px;
    {
        // Every avatar shows: the middle of each differs from the background.
        Stage s;
        AvatarSheet(s);
        host::render::FrameDesc frame;
        Draw(renderer, s, frame);
        renderer.ReadPixels(px.rgba, px.size);
        // Scaled from 0..1 to the 0..255 of the pixels read.
        const glm::vec3 bg = glm::vec3(s.cam->background.r, s.cam->background.g, s.cam->background.b) * 255.0f;
        int i = 0;
        for (host::GameObject* o : s.rt.roots()) {
            // Keeps the roots whose name begins with "skin", which leaves out the camera and the
            // light. The question mark must not share that prefix, or the count below would be one
            // too high.
            if (o->name().rfind("skin", 0) != 0) continue;
            const glm::vec3 c = px.At(ToCanvas(frame, o->transform().position()));
            // The distance is over all three channels together: a difference of 18 in each gives
            // 31 and passes, 17 gives 29 and does not.
            checks.push_back({"avatar " + o->name() + " shows on its sheet", glm::length(c - bg) > 30});
            ++i;
        }
        checks.push_back({"22 avatars on the sheet", i == art::kSkins});
    }
    for (int level = 0; level < art::kLevels; ++level) {
        // A block under the run's camera and light: its top is lighter than its camera-facing side.
        Stage s;
        s.cam->background = art::LevelPalette(level).background;
        Piece(s, level, Vec3(0, 0, 14));
        RunCamera(s, Vec3(0, 4.5f, 0));
        s.Run(0.05f);
        host::render::FrameDesc frame;
        Draw(renderer, s, frame);
        renderer.ReadPixels(px.rgba, px.size);
        const float top = Luma(px.At(ToCanvas(frame, Vec3(1.25f, 3.5f, 14))));
        // The block spans z 9 to 19 and y 0.5 to 3.5, so this point is on the face towards the
        // camera and the one before it in the middle of the top.
        const float side = Luma(px.At(ToCanvas(frame, Vec3(1.25f, 1.0f, 9.0f))));
        const glm::vec3 bg = glm::vec3(s.cam->background.r, s.cam->background.g, s.cam->background.b) * 255.0f;
        checks.push_back({"level " + std::to_string(level) + " block: top lighter than side", top > side + 12});
        // One face standing out is enough, so a top close to the sky's brightness still passes if
        // the side differs by more than 40.
        checks.push_back({"level " + std::to_string(level) + " block reads against the sky",
                          std::abs(top - Luma(bg)) > 12 || std::abs(side - Luma(bg)) > 40});
    }
    {
        // The saw reads saturated red against the ground.
        Stage s;
        host::GameObject* piece = Piece(s, 0, Vec3(0, 0, 14));
        art::AddSawLook(s.rt, piece, Vec3(0, 3.35f, 0), 1.5f);
        RunCamera(s, Vec3(0, 4.5f, 0));
        s.Run(0.05f);
        host::render::FrameDesc frame;
        Draw(renderer, s, frame);
        renderer.ReadPixels(px.rgba, px.size);
        // The saw's centre is at (0, 3.35, 14). This point is about 1.1 away from it, clear of the
        // middle of the blade and 0.5 above the block's surface.
        const glm::vec3 c = px.At(ToCanvas(frame, Vec3(0.9f, 4.0f, 14)));
        checks.push_back({"the saw is red", c.r > c.g + 80 && c.r > c.b + 80});
    }
    return checks;
}

std::vector<std::string> RenderAll(host::render::Renderer& renderer, const std::string& dir) {
    std::filesystem::create_directories(dir);
    std::vector<std::string> written;
    // Each sheet gets a stage of its own, so no objects, labels or camera settings carry over. A
    // sheet that could not be saved is left out of the result, which can then be shorter than
    // SheetNames.
    auto shoot = [&](const std::string& name, const std::function<void(Stage&)>& build) {
        Stage stage;
        build(stage);
        std::string path = dir + "/" + name + ".png";
        if (Shoot(renderer, stage, path)) written.push_back(path);
    };
    shoot("avatars", AvatarSheet);
    for (int level = 0; level < art::kLevels; ++level) {
        shoot("level" + std::to_string(level), [level](Stage& s) { RunView(s, level); });
        shoot("decorations" + std::to_string(level), [level](Stage& s) { DecoCloseup(s, level); });
    }
    shoot("effects", EffectsSheet);
    shoot("backdrop", [](Stage& s) { BackdropSheet(s, 0, true); });
    shoot("backdrop_nofog", [](Stage& s) { BackdropSheet(s, 0, false); });
    return written;
}

}  // namespace art_gallery
