// Renders the gallery offscreen into a temp folder (QV_ART_GALLERY overrides it) and checks the pictures:
// every sheet written and not blank, the avatars all visible, each world's blocks lighter on top than on the
// side, and the saws standing out in red.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/art/art.hpp"
#include "gallery.hpp"
#include "host/render/renderer.hpp"

namespace {

std::string GalleryDir() {
    if (const char* d = std::getenv("QV_ART_GALLERY")) return d;
    return (std::filesystem::temp_directory_path() / "qv-art-gallery").string();
}

class Gallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        renderer_ = new host::render::Renderer();
        if (!art_gallery::InitRenderer(*renderer_)) return;
        paths_ = art_gallery::RenderAll(*renderer_, GalleryDir());
    }
    static void TearDownTestSuite() {
        delete renderer_;
        renderer_ = nullptr;
    }
    static host::render::Renderer* renderer_;
    static std::vector<std::string> paths_;
};
host::render::Renderer* Gallery::renderer_ = nullptr;
std::vector<std::string> Gallery::paths_;

TEST_F(Gallery, WritesEverySheet) {
    ASSERT_TRUE(renderer_ && renderer_->IsReady()) << "no offscreen GL";
    EXPECT_EQ(paths_.size(), art_gallery::SheetNames().size());
    for (const std::string& p : paths_) {
        EXPECT_TRUE(std::filesystem::exists(p)) << p;
        EXPECT_GT(std::filesystem::file_size(p), 20000u) << p << " looks blank";
    }
    std::printf("gallery: %s\n", GalleryDir().c_str());
}

TEST_F(Gallery, PixelChecks) {
    ASSERT_TRUE(renderer_ && renderer_->IsReady());
    for (const art_gallery::Check& c : art_gallery::PixelChecks(*renderer_)) EXPECT_TRUE(c.passed) << c.what;
}

}  // namespace
