// The renderer: owns the SDL window and GL 3.3 core context, the uploaded meshes and textures, and draws a
// FrameDesc: lit flat-shaded meshes with fog (instanced by mesh + material), particles, then UI on top.
// With SDL_VIDEODRIVER=offscreen it runs headless (hidden window on a pbuffer). Backend::Null does no GL at
// all (handles and stats only) for tests of code that drives the renderer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "host/render/frame.hpp"
#include "host/render/mesh.hpp"

struct SDL_Window;

namespace host::render {

struct WindowDesc {
    enum class Backend { OpenGL, Null };
    std::string title = "Quorvanta";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;
    // Samples for the 3D pass: 0 or 1 = off, clamped to what GL offers; kAutoMsaa = 4 on a GPU, off on a
    // software rasteriser (llvmpipe), where it costs several milliseconds a frame.
    static constexpr int kAutoMsaa = -1;
    int msaa = kAutoMsaa;
    // glibc only: keep freed heap memory instead of handing it back to the system at once. llvmpipe allocates
    // and frees large buffers on every draw; without this each frame pays for fresh zeroed pages. Process-wide.
    bool tuneAllocator = true;
    std::string fontPath{};    // empty = the game's rounded font, falling back to DejaVu Sans Bold
    Backend backend = Backend::OpenGL;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Opens the window and context. False (with a logged reason) on failure; the renderer stays unusable.
    bool Init(const WindowDesc& desc);
    void Shutdown();
    bool IsReady() const;

    // Invalid handle (logged) for an empty mesh or out-of-range indices. Shading takes each triangle's own plane
    // as its normal (flat, exact under any scale), lit once a vertex; corners with equal position, colour and
    // plane are merged on upload, so MeshData normals serve CPU-side uses. Release ignores unknown handles.
    MeshHandle Upload(const MeshData& mesh);
    void Release(MeshHandle mesh);
    // rgba: w*h*4 bytes, rows top to bottom.
    TextureHandle UploadTexture(int width, int height, const std::uint8_t* rgba);
    void ReleaseTexture(TextureHandle texture);

    void Draw(const FrameDesc& frame);  // opaque, transparent back to front, particles, then UI
    void Present();                     // show the last drawn frame (swap)
    // The last drawn frame at framebuffer size. ReadPixels gives RGBA rows top to bottom.
    bool Screenshot(const std::string& pngPath);
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size);

    void ToggleFullscreen();
    glm::ivec2 FramebufferSize();
    glm::ivec2 WindowSize();
    // Window pixel (SDL mouse/touch coordinates) to logical canvas coordinates.
    glm::vec2 WindowToCanvas(glm::vec2 windowPixel);
    float MeasureText(std::string_view text, float fontSize);  // logical width of the widest line

    const FrameStats& LastStats() const;
    SDL_Window* Window() const;  // for the app's event handling; null when headless-null

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top to bottom) as a PNG. False on failure.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace host::render
