#pragma once
// An interface draw list as a picture: drawn by the program's interface
// renderer over a plain ground into an offscreen target of the list's own
// interface size, on the test process's shared headless device, and read back.
// The textures come from a client folder's texture files (with the key file's
// scrambling constants for its protected ones), as the program finds them, so
// a picture never shows a sprite the test forgot to supply as a white square.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "render/mtf.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::test {

// The ground most pictures of the game stage's interface stand on: a dark field green.
inline constexpr std::uint32_t kUiPictureGround = 0xFF1E2A22u;

// A client folder's texture files, indexed once, and their keys.
class FolderTextures {
public:
    FolderTextures(const std::filesystem::path& root, render::MtfKeys keys);
    render::UiTextureSource source() const { return {&files_, keys_}; }

private:
    render::IndexedTextureFiles files_;
    render::MtfKeys keys_;
};

// A run-time image the program registers with its interface renderer (a
// model preview such as "@character-preview"), as the program rendered it:
// tight RGBA rows, top row first.
struct RuntimeImage {
    std::string name;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Tight RGBA rows, top row first; empty, with the test failed, when the
// machine has no headless device or the picture cannot be read back. The
// run-time images stand under their names as the program's renderer holds
// them; without them such a name draws white.
std::vector<std::uint8_t> ui_picture(const ui::UiDrawList& list, std::uint32_t width, std::uint32_t height,
                                     const render::UiTextureSource& textures, ui::FontCell& fonts,
                                     std::uint32_t ground = kUiPictureGround,
                                     std::span<const RuntimeImage> images = {});

}  // namespace vanto::test
