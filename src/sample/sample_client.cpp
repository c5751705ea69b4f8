#include "sample/sample_npc.hpp"
#include "sample/sample_preview_items.hpp"
#include "sample/sample_shop.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_quick.hpp"
#include "rules/logic.hpp"
#include "sample/sample_character.hpp"

#include <openssl/evp.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sample/picture_out.hpp"
#include "settings/legacy_settings.hpp"
#include "platform/files.hpp"
#include "render/mtf.hpp"
#include "rules/classes.hpp"
#include "skin/files.hpp"
#include "sample/sample_gameworld.hpp"
#include "sample/sample_hud.hpp"
#include "sample/sample_info.hpp"
#include "sample/sample_land.hpp"
#include "sample/sample_level.hpp"
#include "sample/sample_create.hpp"
#include "sample/sample_loading.hpp"
#include "sample/sample_lobby.hpp"
#include "sample/sample_maps.hpp"
#include "sample/sample_account.hpp"
#include "sample/sample_effskin.hpp"
#include "sample/sample_club.hpp"
#include "sample/sample_battle.hpp"
#include "sample/sample_battle_pass.hpp"
#include "sample/sample_club_war.hpp"
#include "sample/sample_effects.hpp"
#include "sample/sample_friends.hpp"
#include "sample/sample_particles.hpp"
#include "sample/sample_plates.hpp"
#include "sample/sample_ground.hpp"
#include "sample/sample_model.hpp"
#include "sample/sample_vehicle.hpp"
#include "sample/sample_quest.hpp"
#include "sample/sample_game.hpp"
#include "sample/sample_summons.hpp"
#include "sample/sample_tables.hpp"
#include "sample/sample_ranking.hpp"
#include "sample/sample_textures.hpp"
#include "sample/sample_visuals.hpp"
#include "sample/sample_sounds.hpp"
#include "sample/sample_destiny_box.hpp"
#include "sample/sample_touch.hpp"
#include "sample/sample_tooltip.hpp"
#include "sample/sample_mall.hpp"
#include "sample/sample_codex.hpp"
#include "sample/sample_pandora.hpp"
#include "sample/sample_product.hpp"
#include "sample/sample_trade.hpp"
#include "sample/sample_locker.hpp"
#include "sample/sample_workshop.hpp"
#include "sample/sample_market.hpp"
#include "sample/sample_skill_window.hpp"
#include "sample/sample_party.hpp"
#include "sample/sample_battle_hud.hpp"
#include "sample/sample_widgets.hpp"
#include "sample/sample_worldmap.hpp"
#include "sample/sample_x.hpp"
#include "sample/sample_cards.hpp"
#include "ui/cfg.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {
namespace sample_detail {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// splitmix64: a fixed sequence, so every sample root is byte-identical.
struct Sequence {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

std::array<std::uint8_t, 256> permutation(Sequence& seq) {
    std::array<std::uint8_t, 256> p{};
    std::iota(p.begin(), p.end(), 0);
    for (std::size_t i = p.size() - 1; i > 0; --i) std::swap(p[i], p[seq.next() % (i + 1)]);
    return p;
}

Result<void> write(const fs::path& root, std::string_view relative, std::span<const std::uint8_t> bytes) {
    return write_under(root, relative, bytes);
}

Result<void> write(const fs::path& root, std::string_view relative, std::string_view text) {
    return write(root, relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// The enciphered data-file form: the u32 key number, then the zero-padded body
// under AES-ECB with that key.
Result<Bytes> encipher(const data::DataKeys& keys, std::uint32_t number, std::string_view plain) {
    auto key = data::data_key_bytes(keys, number);
    if (!key) return fail(key.error());
    Bytes body(plain.begin(), plain.end());
    body.resize((body.size() + 15) / 16 * 16, 0);
    const EVP_CIPHER* cipher = key->size() == 16 ? EVP_aes_128_ecb() : key->size() == 24 ? EVP_aes_192_ecb()
                                                                                         : EVP_aes_256_ecb();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(4 + body.size() + 16);
    int len1 = 0, len2 = 0;
    bool ok = ctx && EVP_EncryptInit_ex(ctx, cipher, nullptr, key->data(), nullptr) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_EncryptUpdate(ctx, out.data() + 4, &len1, body.data(), static_cast<int>(body.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx, out.data() + 4 + len1, &len2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    std::fill(key->begin(), key->end(), 0);
    if (!ok) return fail("sample client: AES encryption failed");
    out.resize(4 + static_cast<std::size_t>(len1 + len2));
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(number >> (8 * i));
    return out;
}

using Colour = std::array<std::uint8_t, 3>;

Bytes encode_picture(int w, int h, const Bytes& rgba, bool bmp) {
    Bytes out;
    if (bmp) {
        out = bmp_bytes(w, h, 4, rgba.data());
    } else {
        out = tga_bytes(w, h, 4, rgba.data());
    }
    return out;
}

// Paints a w x h square at (x0, y0) of a `stride`-wide picture: a vertical
// gradient of `top` to `bottom` with a light border.
void paint_square(Bytes& px, int stride, int x0, int y0, int w, int h, Colour top, Colour bottom) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>(((y0 + y) * stride + x0 + x) * 4)];
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (int c = 0; c < 3; ++c) {
                p[c] = edge ? 230 : static_cast<std::uint8_t>(top[c] + (bottom[c] - top[c]) * y / std::max(h - 1, 1));
            }
            p[3] = 255;
        }
    }
}

// A small picture: a vertical gradient of `top` to `bottom` with a light border.
Bytes picture(int w, int h, Colour top, Colour bottom, bool bmp) {
    Bytes px(static_cast<std::size_t>(w * h * 4));
    paint_square(px, w, 0, 0, w, h, top, bottom);
    return encode_picture(w, h, px, bmp);
}

// One colour with one opacity; a `border` keeps only the edge of that width
// and leaves the middle see-through.
Bytes flat_picture(int w, int h, Colour colour, std::uint8_t alpha, int border) {
    Bytes px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            const bool inside = border > 0 && x >= border && y >= border && x < w - border && y < h - border;
            for (int c = 0; c < 3; ++c) p[c] = colour[c];
            p[3] = inside ? 0 : alpha;
        }
    }
    return encode_picture(w, h, px, false);
}

// The icon sheet: sixteen 32 x 32 squares, each its own colour, so the class,
// school and sex pictures can be told apart.
Bytes icon_sheet(int w, int h, int cell) {
    static constexpr std::array<Colour, 16> kColours = {{
        {200, 70, 60},  {70, 120, 200}, {80, 170, 80},  {170, 90, 190}, {220, 160, 40}, {60, 180, 180},
        {120, 120, 130}, {210, 110, 150}, {180, 60, 50}, {50, 90, 170},  {60, 140, 70},  {90, 140, 220},
        {220, 120, 170}, {150, 150, 60}, {100, 70, 40},  {40, 40, 40},
    }};
    Bytes px(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < (w / cell) * (h / cell); ++i) {
        const Colour c = kColours[static_cast<std::size_t>(i) % kColours.size()];
        const Colour dark = {static_cast<std::uint8_t>(c[0] / 2), static_cast<std::uint8_t>(c[1] / 2),
                             static_cast<std::uint8_t>(c[2] / 2)};
        paint_square(px, w, (i % (w / cell)) * cell, (i / (w / cell)) * cell, cell, cell, c, dark);
    }
    return encode_picture(w, h, px, false);
}

// A button face with a dark triangle pointing left or right.
Bytes arrow_picture(bool right, Colour top, Colour bottom) {
    constexpr int kSize = 32;
    Bytes px(static_cast<std::size_t>(kSize * kSize * 4));
    paint_square(px, kSize, 0, 0, kSize, kSize, top, bottom);
    for (int y = 8; y < kSize - 8; ++y) {
        const int reach = std::min(y - 8, kSize - 9 - y);  // 0 at the tips, widest in the middle
        for (int d = 0; d <= reach; ++d) {
            const int x = right ? 11 + d : kSize - 12 - d;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = 50, p[1] = 35, p[2] = 10;
        }
    }
    return encode_picture(kSize, kSize, px, false);
}

// A control of the interface configuration. Positions of children are inside
// their parents; a `cell` picks one 32 x 32 square of the icon sheet.
struct Layout {
    std::string id;
    float x, y, w, h;
    std::uint16_t flags = ui::ALIGN_TOP;
    std::string_view texture = {};
    int cell = -1;
    bool whole_picture = false;  // the texture is exactly w x h: no stretching
};

using Layouts = std::vector<Layout>;

// The generated pictures the layouts use.
constexpr std::string_view kBand = "outer_band.tga";
constexpr std::string_view kPanel = "outer_panel.tga";
constexpr std::string_view kButton = "outer_button.tga";
constexpr std::string_view kFrame = "login_frame.tga";
constexpr std::string_view kLogo = "outer_logo.bmp";
constexpr std::string_view kPressed = "sample_pressed.tga";
constexpr std::string_view kHollow = "sample_hollow.tga";   // a frame with a see-through middle
constexpr std::string_view kHover = "sample_hover.tga";     // half see-through
constexpr std::string_view kGauge = "sample_gauge.tga";
constexpr std::string_view kIcons = "sample_icons.tga";     // 8 x 2 coloured squares of 32 x 32
constexpr std::string_view kArrowLeft = "sample_arrow_left.tga";
constexpr std::string_view kArrowRight = "sample_arrow_right.tga";
constexpr std::string_view kArrowLeftPressed = "sample_arrow_left_f.tga";
constexpr std::string_view kArrowRightPressed = "sample_arrow_right_f.tga";
constexpr int kIconSheetWidth = 256, kIconSheetHeight = 64, kIconCell = 32;

std::string control(const Layout& l) {
    std::string body = fmt::format("<WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>", l.x, l.y, l.w, l.h);
    const char* ax = (l.flags & ui::ALIGN_RIGHT) ? "RIGHT" : (l.flags & ui::ALIGN_CENTER_X) ? "CENTER" : "LEFT";
    const char* ay = (l.flags & ui::ALIGN_BOTTOM) ? "BOTTOM" : (l.flags & ui::ALIGN_CENTER_Y) ? "CENTER" : "TOP";
    body += fmt::format("<WINDOW_ALIGN X=\"{}\" Y=\"{}\"/>", ax, ay);
    if (l.flags & (ui::SIZE_X | ui::SIZE_Y)) {
        body += fmt::format("<WINDOW_CHANGE X=\"{}\" Y=\"{}\"/>", (l.flags & ui::SIZE_X) ? "SIZE" : "NONE",
                            (l.flags & ui::SIZE_Y) ? "SIZE" : "NONE");
    }
    if (l.cell >= 0) {
        const int per_row = kIconSheetWidth / kIconCell;
        body += fmt::format("<TEXTURE SizeX=\"{}\" SizeY=\"{}\">{}</TEXTURE><TEXTURE_POS X=\"{}\" Y=\"{}\" W=\"{}\" "
                            "H=\"{}\"/>",
                            kIconSheetWidth, kIconSheetHeight, kIcons, (l.cell % per_row) * kIconCell,
                            (l.cell / per_row) * kIconCell, kIconCell, kIconCell);
    } else if (l.whole_picture) {
        body += fmt::format("<TEXTURE SizeX=\"{0}\" SizeY=\"{1}\">{2}</TEXTURE><TEXTURE_POS X=\"0\" Y=\"0\" W=\"{0}\" "
                            "H=\"{1}\"/>",
                            l.w, l.h, l.texture);
    } else if (!l.texture.empty()) {
        body += fmt::format("<TEXTURE SizeX=\"64\" SizeY=\"64\">{}</TEXTURE><TEXTURE_POS X=\"0\" Y=\"0\" W=\"64\" "
                            "H=\"64\"/>",
                            l.texture);
    }
    return fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\">{}</CONTROL>\n", l.id, body);
}

std::string controls(std::span<const Layout> layouts) {
    std::string out;
    for (const Layout& l : layouts) out += control(l);
    return out;
}

// -- Shared templates ------------------------------------------------------------
// Templates are laid out at (0, 0) in their own size: the page builders stretch
// them onto a page's sizing control, keeping the edges.

// A framed box "<group>" with body and sides "BASIC_LINE_BOX_<PART>_<suffix>"
// in a w x h template, the sides `edge` units thick.
void line_box(Layouts& rows, std::string_view group, std::string_view suffix, float w, float h, float edge,
              std::string_view body, std::string_view side) {
    rows.push_back({std::string(group), 0, 0, w, h, ui::SIZE_X | ui::SIZE_Y});
    rows.push_back({fmt::format("BASIC_LINE_BOX_BODY_{}", suffix), edge, edge, w - 2 * edge, h - 2 * edge,
                    ui::SIZE_X | ui::SIZE_Y, body});
    rows.push_back({fmt::format("BASIC_LINE_BOX_LEFT_{}", suffix), 0, 0, edge, h, ui::SIZE_Y, side});
    rows.push_back({fmt::format("BASIC_LINE_BOX_RIGHT_{}", suffix), w - edge, 0, edge, h, ui::SIZE_Y | ui::ALIGN_RIGHT,
                    side});
    rows.push_back({fmt::format("BASIC_LINE_BOX_TOP_{}", suffix), 0, 0, w, edge, ui::SIZE_X, side});
    rows.push_back({fmt::format("BASIC_LINE_BOX_BOTTOM_{}", suffix), 0, h - edge, w, edge,
                    ui::SIZE_X | ui::ALIGN_BOTTOM, side});
}

// The text-button templates by number (size classes 0, 3, 4 and 6), with
// their natural size.
struct ButtonTemplate {
    int number;
    float w, h;
};
constexpr std::array<ButtonTemplate, 4> kButtonTemplates = {{{14, 50, 22}, {18, 60, 22}, {19, 70, 22}, {22, 90, 24}}};

Layouts shared_layouts() {
    Layouts rows = {
        // The outer window frame, stretched onto each page's own frame id;
        // `BASIC_WINDOW` is a bare window of the same size.
        {"OUTER_WINDOW", 0, 0, 300, 200, ui::SIZE_X | ui::SIZE_Y},
        {"BASIC_WINDOW", 0, 0, 300, 200},
        {"OUTER_WINDOW_TITLE", 0, 0, 300, 22, ui::SIZE_X},
        {"OUTER_WINDOW_TITLE_LEFT", 0, 0, 8, 22, ui::ALIGN_TOP, kBand},
        {"OUTER_WINDOW_TITLE_MID", 8, 0, 284, 22, ui::SIZE_X, kBand},
        {"OUTER_WINDOW_TITLE_RIGHT", 292, 0, 8, 22, ui::ALIGN_RIGHT, kBand},
        {"OUTER_WINDOW_TEXTBOX", 10, 4, 280, 16, ui::SIZE_X},
        {"OUTER_WINDOW_BODY", 0, 22, 300, 178, ui::SIZE_X | ui::SIZE_Y},
        {"OUTER_WINDOW_BODY_LEFT", 0, 0, 4, 178, ui::SIZE_Y, kFrame},
        {"OUTER_WINDOW_BODY_UP", 4, 0, 292, 4, ui::SIZE_X, kFrame},
        {"OUTER_WINDOW_BODY_MAIN", 4, 4, 292, 170, ui::SIZE_X | ui::SIZE_Y, kPanel},
        {"OUTER_WINDOW_BODY_DOWN", 4, 174, 292, 4, ui::SIZE_X | ui::ALIGN_BOTTOM, kFrame},
        {"OUTER_WINDOW_BODY_RIGHT", 296, 0, 4, 178, ui::SIZE_Y | ui::ALIGN_RIGHT, kFrame},
        // The list scroll bar and the line under the pointer in a list.
        {"BASIC_SCROLLBAR", 0, 0, 12, 100, ui::SIZE_Y},
        {"BASIC_TEXTBOX_MOUSEOVER_LINE", 0, 0, 10, 10, ui::SIZE_X | ui::SIZE_Y, kHover},
    };
    line_box(rows, "BASIC_LINE_BOX_OUTER", "OUTER", 10, 10, 1, kFrame, kHollow);
    line_box(rows, "BASIC_LINE_BOX_OUTER_FAT", "OUTER_FAT", 12, 12, 2, kPanel, kFrame);
    line_box(rows, "BASIC_LINE_BOX_QUEST_LIST", "QUEST_LIST", 10, 10, 1, kFrame, kHollow);
    line_box(rows, "BASIC_LINE_BOX_EDIT", "EDIT", 10, 10, 1, kFrame, kHollow);
    line_box(rows, "BASIC_LINE_BOX_WAITSERVER", "WAITSERVER", 10, 10, 2, kPanel, kFrame);
    // The message frame: one set of sides serves the message strip, which
    // keeps the frame's own size, and the message box, which stretches it; so
    // both groups share the strip's size.
    constexpr float kStripW = 400, kStripH = 56, kEdge = 2;
    for (std::string_view group : {"BASIC_LINE_BOX_MESSAGE", "BASIC_LINE_BOX_SYSTEM_MESSAGE"})
        rows.push_back({std::string(group), 0, 0, kStripW, kStripH, ui::SIZE_X | ui::SIZE_Y});
    rows.push_back({"BASIC_SYSTEM_BODY_MAIN_LIGHTGRAY", kEdge, kEdge, kStripW - 2 * kEdge, kStripH - 2 * kEdge,
                    ui::SIZE_X | ui::SIZE_Y, kPanel});
    rows.push_back({"BASIC_LINE_BOX_LEFT_SYSTEM_MESSAGE", 0, 0, kEdge, kStripH, ui::SIZE_Y, kFrame});
    rows.push_back({"BASIC_LINE_BOX_RIGHT_SYSTEM_MESSAGE", kStripW - kEdge, 0, kEdge, kStripH,
                    ui::SIZE_Y | ui::ALIGN_RIGHT, kFrame});
    rows.push_back({"BASIC_LINE_BOX_TOP_SYSTEM_MESSAGE", 0, 0, kStripW, kEdge, ui::SIZE_X, kFrame});
    rows.push_back({"BASIC_LINE_BOX_BOTTOM_SYSTEM_MESSAGE", 0, kStripH - kEdge, kStripW, kEdge,
                    ui::SIZE_X | ui::ALIGN_BOTTOM, kFrame});
    rows.push_back({"BASIC_LINE_BOX_MINIPARTY", 0, 0, 10, 10, ui::SIZE_X | ui::SIZE_Y});
    rows.push_back({"BASIC_LINE_BOX_BODY_MINIPARTY", 0, 0, 10, 10, ui::SIZE_X | ui::SIZE_Y, kFrame});

    // The in-game widget kit: combo and button frames, the modal frame, the
    // combo arrow, the scroll bar pieces, two toggles (one without its flipped
    // image), the pet satiety bar and the pet window's left arrow.
    line_box(rows, "BASIC_LINE_BOX_COMBO", "COMBO", 10, 10, 1, kPanel, kFrame);
    line_box(rows, "BASIC_LINE_BOX_BUTTON", "BUTTON", 10, 10, 1, kButton, kFrame);
    line_box(rows, "BASIC_LINE_BOX_MODAL", "MODAL", 12, 12, 2, kPanel, kFrame);
    const Layouts widget_kit = {
        {"BASIC_COMBOBOX_BUTTON_DOWN_IMAGE", 0, 0, 7, 14, ui::ALIGN_TOP, {}, 4},
        {"BASIC_COMBOBOX_BUTTON_DOWN_IMAGE_F", 0, 0, 7, 14, ui::ALIGN_TOP, {}, 5},
        {"BASIC_SCROLLBAR_BUTTONUP", 0, 0, 9, 19, ui::ALIGN_TOP, kButton},
        {"BASIC_SCROLLBAR_BUTTONDN", 0, 0, 9, 19, ui::ALIGN_TOP, kButton},
        {"BASIC_SCROLLBAR_THUMB_UP", 0, 0, 9, 9, ui::ALIGN_TOP, kPressed},
        {"BASIC_SCROLLBAR_THUMB_BODY", 0, 0, 9, 9, ui::ALIGN_TOP, kBand},
        {"BASIC_SCROLLBAR_THUMB_DN", 0, 0, 9, 9, ui::ALIGN_TOP, kPressed},
        {"KN_PET_AUTO_FEED", 0, 0, 16, 16, ui::ALIGN_TOP, {}, 1},
        {"KN_PET_AUTO_FEED_FLIP", 0, 0, 16, 16, ui::ALIGN_TOP, {}, 2},
        {"KN_PET_AUTO_LOOT", 0, 0, 16, 16, ui::ALIGN_TOP, {}, 3},
        {"KN_PET_SATIETY_PROGRESSBAR", 0, 0, 100, 8, ui::ALIGN_TOP, kPanel},
        {"KN_PET_SATIETY_PROGRESSBAR_OVERIMAGE", 0, 0, 100, 8, ui::ALIGN_TOP, {}, 6},
        // Of the pet window's pictures only the left turn arrow: the right
        // one and the accessory cells fall back to their drawn stand-ins.
        {"KN_PET_ARROW_TURN_LEFT_DEFAULT", 0, 0, 32, 34, ui::ALIGN_TOP, kPressed},
    };
    rows.insert(rows.end(), widget_kit.begin(), widget_kit.end());

    for (const ButtonTemplate& b : kButtonTemplates) {
        const float end = 5, mid = b.w - 2 * end;
        rows.push_back({fmt::format("BASIC_TEXT_BUTTON{}", b.number), 0, 0, b.w, b.h, ui::SIZE_X});
        rows.push_back({fmt::format("BASIC_TEXT_BUTTON_IMAGE{}", b.number), 0, 0, b.w, b.h, ui::SIZE_X});
        for (std::string_view pressed : {"", "_F"}) {
            const std::string_view look = pressed.empty() ? kButton : kPressed;
            rows.push_back({fmt::format("BASIC_TEXT_BUTTON_IMAGE_LEFT{}{}", pressed, b.number), 0, 0, end, b.h,
                            ui::ALIGN_TOP, kFrame});
            rows.push_back({fmt::format("BASIC_TEXT_BUTTON_IMAGE_CENTER{}{}", pressed, b.number), end, 0, mid, b.h,
                            ui::SIZE_X, look});
            rows.push_back({fmt::format("BASIC_TEXT_BUTTON_IMAGE_RIGHT{}{}", pressed, b.number), end + mid, 0, end,
                            b.h, ui::ALIGN_RIGHT, kFrame});
        }
        // Captions are centred in this box: it spans the button between its end pieces.
        rows.push_back({fmt::format("BASIC_TEXT_BUTTON_IMAGE_TEXTBOX{}", b.number), end, (b.h - 16) / 2, mid, 16,
                        ui::SIZE_X});
    }
    return rows;
}

// -- The outer pages ------------------------------------------------------------

// Page 1: the server list, and the channel pane beside it (same frame).
Layouts server_page_layouts() {
    return {
        {"SELECT_SERVER_PAGE", 80, 120, 260, 360},
        {"SELECT_SERVER_LIST", 14, 34, 216, 270},
        // The channel pane shows the load on the left, the channel on the right.
        {"SELECT_SERVER_LIST_STATE", 24, 34, 100, 270},
        {"SERVER_SCROLLBAR", 236, 34, 12, 270},
        // A rule above the buttons (drawn after them, so it must not cover them).
        {"SELECT_SERVER_BOTTOM", 14, 314, 232, 2, ui::ALIGN_TOP, kFrame},
        {"SELECT_CHINA_AREA_BACK", 14, 324, 70, 22},
        {"SELECT_CHANNEL_CONNECT", 95, 324, 70, 22},
        {"SELECT_SERVER_QUIT", 176, 324, 70, 22},
    };
}

// Page 5: the login form.
Layouts login_page_layouts() {
    return {
        {"LOGIN_PAGE", 250, 190, 300, 200},
        {"LOGIN_PAGE_ID", 20, 48, 70, 16},
        {"LOGIN_PAGE_PW", 20, 80, 64, 16},
        {"LOGIN_PAGE_ID_BACK", 96, 44, 180, 22},
        {"LOGIN_PAGE_PW_BACK", 96, 76, 180, 22},
        {"LOGIN_EDITMAN", 0, 0, 300, 200},
        {"LOGIN_EDIT_ID", 100, 48, 170, 16},
        {"LOGIN_EDIT_PW", 100, 80, 170, 16},
        {"LOGIN_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, kButton},
        {"LOGIN_PAGE_IDSAVE_BUTTON", 22, 116, 12, 12, ui::ALIGN_TOP, kFrame},
        {"LOGIN_PAGE_IDSAVE_BUTTON_F", 2, 2, 8, 8, ui::ALIGN_TOP, kButton},
        {"LOGIN_PAGE_IDSAVE_BACK", 40, 114, 150, 16},
        {"LOGIN_PAGE_OK", 20, 150, 60, 22},
        {"LOGIN_PAGE_CANCEL", 88, 150, 60, 22},
        {"LOGIN_PAGE_REG", 156, 150, 60, 22},
        {"LOGIN_PAGE_FORGOT", 224, 150, 60, 22},
    };
}

// Page 23: account registration, one row per field.
Layouts register_page_layouts() {
    struct Field {
        std::string_view name;
        bool show_button;
    };
    static constexpr std::array<Field, 9> kFields = {{{"USER", false},
                                                      {"PASSWORD", true},
                                                      {"PASSWORD2", true},
                                                      {"PIN", true},
                                                      {"PIN2", true},
                                                      {"MAIL", false},
                                                      {"SA", true},
                                                      {"SA2", true},
                                                      {"CAPTCHA", false}}};
    constexpr float kTop = 36, kPitch = 30;
    Layouts rows = {
        {"KYN_REGISTER_PAGE", 190, 100, 420, 400},
        {"KYN_REGISTER_PAGE_EDITMAN", 0, 0, 420, 400},
        {"KYN_REGISTER_PAGE_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, kButton},
        {"KYN_REGISTER_PAGE_RANDOM_CAPTCHA", 318, kTop + 8 * kPitch + 3, 86, 16},
        {"KYN_REGISTER_PAGE_STATIC_INFO", 16, kTop + 9 * kPitch, 388, 16},
        {"KYN_REGISTER_PAGE_INFO_STATUS", 16, kTop + 9 * kPitch + 22, 388, 16},
        {"KYN_REGISTER_PAGE_BUTTON_REGISTER", 60, 356, 80, 22},
        {"KYN_REGISTER_PAGE_BUTTON_RESET", 170, 356, 80, 22},
        {"KYN_REGISTER_PAGE_BUTTON_CANCEL", 280, 356, 80, 22},
    };
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        const float y = kTop + kPitch * static_cast<float>(i);
        const std::string_view f = kFields[i].name;
        rows.push_back({fmt::format("KYN_REGISTER_PAGE_STATIC_{}", f), 16, y + 3, 110, 16});
        rows.push_back({fmt::format("KYN_REGISTER_PAGE_LINE_{}", f), 130, y, 180, 22});
        rows.push_back({fmt::format("KYN_REGISTER_PAGE_TEXT_{}", f), 134, y + 3, 172, 16});
        if (kFields[i].show_button) rows.push_back({fmt::format("KYN_REGISTER_PAGE_SHOW_{}", f), 318, y, 70, 22});
    }
    return rows;
}

// Page 6: the soft keyboard, which the lobby keeps under the login form or
// the message box. Its keys carry no words: three see-through pictures over
// them hold the digits and the small and capital letters (`key_label_picture`).
constexpr float kKeyboardWidth = 400, kKeyboardHeight = 108;
constexpr std::string_view kDigitLabels = "sample_keys_digits.tga";
constexpr std::string_view kLowerLabels = "sample_keys_lower.tga";
constexpr std::string_view kUpperLabels = "sample_keys_upper.tga";

struct KeyPlace {
    std::string_view name;  // KEY_BUTTON_<name>
    float x, y, w, h;
};

// The keys in rows: digits and Backspace, Tab and A-J, Caps Lock and K-T, U-Z.
std::vector<KeyPlace> keyboard_keys() {
    constexpr float kKey = 27, kWide = 48, kHigh = 22, kPitch = 30, kRowPitch = 25, kLeft = 8, kTop = 6;
    struct KeyRow {
        std::string_view lead;  // a wide key before the row, or none
        std::string_view keys;
        std::string_view tail;  // a key after the row, or none
    };
    static constexpr std::array<KeyRow, 4> kRows = {{{"", "1234567890", "BACK"},
                                                     {"TAB", "ABCDEFGHIJ", ""},
                                                     {"CAPSL", "KLMNOPQRST", ""},
                                                     {"", "UVWXYZ", ""}}};
    std::vector<KeyPlace> keys;
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        const float y = kTop + kRowPitch * static_cast<float>(r);
        if (!kRows[r].lead.empty()) keys.push_back({kRows[r].lead, kLeft, y, kWide, kHigh});
        float x = kLeft + kWide + 4;
        for (std::size_t i = 0; i < kRows[r].keys.size(); ++i, x += kPitch)
            keys.push_back({kRows[r].keys.substr(i, 1), x, y, kKey, kHigh});
        if (!kRows[r].tail.empty()) keys.push_back({kRows[r].tail, x, y, kKey, kHigh});
    }
    return keys;
}

Layouts keyboard_layouts() {
    Layouts rows = {
        {"PASS_KEYBOARD", 200, 413, kKeyboardWidth, kKeyboardHeight},
        {"PASS_KEYBOARD_FORM", 0, 0, kKeyboardWidth, kKeyboardHeight, ui::ALIGN_TOP, kPanel},
        {"PASS_KEYBOARD_NUMBER", 0, 0, kKeyboardWidth, kKeyboardHeight, ui::ALIGN_TOP, kDigitLabels, -1, true},
        {"PASS_KEYBOARD_LOW_CHAR", 0, 0, kKeyboardWidth, kKeyboardHeight, ui::ALIGN_TOP, kLowerLabels, -1, true},
        {"PASS_KEYBOARD_UP_CHAR", 0, 0, kKeyboardWidth, kKeyboardHeight, ui::ALIGN_TOP, kUpperLabels, -1, true},
        {"KEY_BUTTON_FLIP", 0, 0, 27, 22, ui::ALIGN_TOP, kPressed},
        {"KEY_BUTTON_L_FLIP", 0, 0, 48, 22, ui::ALIGN_TOP, kPressed},
        {"KEY_BUTTON_CAPSL_LED_FLIP", 2, 2, 6, 6, ui::ALIGN_TOP, kGauge},
    };
    for (const KeyPlace& k : keyboard_keys())
        rows.push_back({fmt::format("KEY_BUTTON_{}", k.name), k.x, k.y, k.w, k.h, ui::ALIGN_TOP, kButton});
    // The caps-lock lamp under the caps key.
    rows.push_back({"KEY_BUTTON_CAPSL_LED", 27, 87, 10, 10, ui::ALIGN_TOP, kFrame});
    return rows;
}

// Page 11, the message box, and page 19, the message strip. The lobby puts
// the soft keyboard 13 units under the box, which is centred like the login
// form: at 176 units high or more, the keyboard clears the form.
Layouts message_layouts() {
    return {
        {"BASIC_MODAL_WINDOW", 250, 212, 300, 176},
        {"BASIC_MODAL_LINE_BOX", 0, 0, 300, 176},
        {"BASIC_MODAL_LINE_TEXTBOX", 12, 12, 276, 114},
        {"BASIC_MODAL_TEXTBOX", 20, 18, 260, 72},
        {"BASIC_MODAL_EDIT_BOX_BACK", 36, 98, 228, 22},
        {"BASIC_MODAL_EDIT_BOX", 40, 101, 220, 16},
        {"MODAL_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, kButton},
        {"BASIC_MODAL_1BUTTON", 115, 140, 70, 22},
        {"BASIC_MODAL_2BUTTON_LEFT", 60, 140, 70, 22},
        {"BASIC_MODAL_2BUTTON_RIGHT", 170, 140, 70, 22},
        {"MODAL_OK", 0, 0, 70, 22},
        {"MODAL_CANCEL", 0, 0, 70, 22},
        {"MODAL_YES", 0, 0, 70, 22},
        {"MODAL_NO", 0, 0, 70, 22},
        {"BASIC_MESSAGE_DISPLAY", 200, 70, 400, 56},
        {"BASIC_MESSAGE_LINE_TEXTBOX", 6, 6, 388, 44},
        {"BASIC_MESSAGE_TEXTBOX", 14, 10, 372, 36},
    };
}

// Pages 3, 12 to 16, 21 and 22: backdrops, notice lines, the full-screen
// button, the waiting page, the mark and the title.
Layouts backdrop_layouts() {
    return {
        {"OUTER_UP_IMAGE", 0, 0, 800, 60, ui::SIZE_X, kBand},
        {"OUTER_DN_IMAGE", 0, 540, 800, 60, ui::SIZE_X | ui::ALIGN_BOTTOM, kBand},
        {"COPYRIGHT", 0, 556, 800, 40},
        {"FULLSCREEN_OUTER", 770, 8, 22, 22, ui::ALIGN_RIGHT, kButton},
        // The page code centres the mark on the screen, behind the first pages:
        // the game's name on a plate.
        {"LOGIN_MARK", 320, 280, 160, 40, ui::ALIGN_TOP, kLogo},
        {"OUTER_LOBBY_TITLE", 0, 16, 800, 28},
        {"OUTER_LOBBY_TITLE_TEXT", 0, 4, 800, 20},
        {"WAITSERVER_DISPLAY", 250, 240, 300, 120},
        {"WAITSERVER_LINE_BOX", 0, 0, 300, 120},
        {"WAITSERVER_TEXTBOX", 14, 14, 272, 62},
        {"WAITSERVER_OK", 125, 86, 50, 22},
    };
}

// -- The character pages ----------------------------------------------------------

// The class names as the select screen spells them, index = class number; the
// create screen writes SWORDMAN. `slot` is the class's place in the create
// screen's grid, shared by its male and female forms.
struct ClassKey {
    std::string_view select;
    std::string_view create;
    int slot;
};
constexpr std::array<ClassKey, 16> kClassKeys = {{
    {"BRAWLER_MALE", "BRAWLER_MALE", 0},       {"SWORDSMAN_MALE", "SWORDMAN_MALE", 1},
    {"ARCHER_FEMALE", "ARCHER_FEMALE", 2},     {"SHAMAN_FEMALE", "SHAMAN_FEMALE", 3},
    {"EXTREME_MALE", "EXTREME_MALE", 4},       {"EXTREME_FEMALE", "EXTREME_FEMALE", 4},
    {"BRAWLER_FEMALE", "BRAWLER_FEMALE", 0},   {"SWORDSMAN_FEMALE", "SWORDMAN_FEMALE", 1},
    {"ARCHER_MALE", "ARCHER_MALE", 2},         {"SHAMAN_MALE", "SHAMAN_MALE", 3},
    {"SCIENTIST_MALE", "SCIENTIST_MALE", 5},   {"SCIENTIST_FEMALE", "SCIENTIST_FEMALE", 5},
    {"ASSASSIN_MALE", "ASSASSIN_MALE", 6},     {"ASSASSIN_FEMALE", "ASSASSIN_FEMALE", 6},
    {"TRICKER_MALE", "TRICKER_MALE", 7},       {"TRICKER_FEMALE", "TRICKER_FEMALE", 7},
}};
// Icon cells: 0-7 the classes (by grid slot), 8-10 the schools, 11-12 the sexes.
constexpr int kSchoolCell = 8, kSexCell = 11;

// Page 7: character select. The information and the buttons stand down the
// left side; the lobby moves the character list to the right edge, under the
// top band.
Layouts select_page_layouts() {
    constexpr float kRowTop = 6, kRowPitch = 46;
    Layouts rows = {
        {"SELECT_CHARACTER_PAGE", 16, 70, 250, 258},
        {"SELECT_CHARACTER_UPWINDOW", 0, 0, 250, 150},
        {"SELECT_CHARACTER_INFO_0", 14, 30, 222, 16},
        {"SELECT_CHARACTER_INFO_1", 14, 50, 222, 16},
        {"SELECT_CHARACTER_INFO_2", 14, 70, 222, 16},
        {"SELECT_CHARACTER_EXP_STATIC", 14, 92, 70, 16},
        {"SELECT_CHARACTER_EXP", 88, 95, 100, 10, ui::ALIGN_TOP, kFrame},
        {"SELECT_CHARACTER_EXP_OVERIMAGE", 0, 0, 100, 10, ui::ALIGN_TOP, kGauge},
        {"SELECT_CHARACTER_EXP_TEXT", 190, 92, 52, 16},
        {"SELECT_CHARACTER_BRIGHT_STATIC", 14, 116, 70, 16},
        {"SELECT_CHARACTER_BRIGHTBAR", 88, 120, 150, 8, ui::ALIGN_TOP, kFrame},
        {"SELECT_CHARACTER_BRIGHTBAR_THUMB", 158, 116, 10, 16, ui::ALIGN_TOP, kButton},
        {"SELECT_CHAR_WINDOW_CHAR_LIST", 532, 0, 250, 196},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_BACK", 0, 0, 250, 196},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_FOCUS", 0, 0, 238, 42},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_CLASS", 44, 4, 110, 16},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_LEVEL", 158, 4, 60, 16},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_NAME", 44, 22, 190, 16},
        {"SELECT_CHAR_WINDOW_SELECT", 222, 6, 12, 12, ui::ALIGN_TOP, kGauge},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON", 0, 156, 250, 102},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON_BACK", 0, 0, 250, 102},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON_SERVER_INFO_BACK", 6, 6, 238, 24},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON_SERVER_TEXT", 10, 10, 230, 16},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_NEW", 12, 40, 110, 24},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_DELETE", 128, 40, 110, 24},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_SERVER", 12, 70, 110, 24},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_GAME_START", 128, 70, 110, 24},
    };
    for (int i = 0; i < 4; ++i)
        rows.push_back({fmt::format("SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_{}", i), 6,
                        kRowTop + kRowPitch * static_cast<float>(i), 238, 42});
    // The class portraits of a row: bright when chosen, dim when not.
    for (const ClassKey& k : kClassKeys) {
        rows.push_back({fmt::format("SELECT_CHAR_WINDOW_{}_ON", k.select), 4, 4, 34, 34, ui::ALIGN_TOP, {}, k.slot});
        rows.push_back({fmt::format("SELECT_CHAR_WINDOW_{}_OFF", k.select), 4, 4, 34, 34, ui::ALIGN_TOP, kPanel});
    }
    return rows;
}

// A choice item of the create screen: its dim and lit pictures, its frame and
// the hidden focus control, all on one square.
void choice_item(Layouts& rows, std::string_view key, float x, float y, float w, float h, int cell) {
    rows.push_back({fmt::format("{}_OFF", key), x, y, w, h, ui::ALIGN_TOP, kPanel});
    rows.push_back({fmt::format("{}_ON", key), x, y, w, h, ui::ALIGN_TOP, {}, cell});
    rows.push_back({fmt::format("{}_BOX", key), x, y, w, h, ui::ALIGN_TOP, kHollow});
    rows.push_back({fmt::format("{}_FOCUS", key), x, y, w, h, ui::SIZE_X | ui::SIZE_Y, kHover});
}

// Page 8: the create window, which the lobby keeps at the right edge under
// the top band; its two panels share one place.
Layouts create_window_layouts() {
    static constexpr std::array<std::string_view, 3> kSchools = {"SM", "HA", "BH"};
    static constexpr std::array<std::string_view, 2> kSexes = {"MALE", "FEMALE"};
    // The appearance rows of panel B: label, arrows and the value between them.
    static constexpr std::array<std::string_view, 4> kLooks = {"FACE", "HAIR", "HAIRCOLOR", "SCALE"};
    Layouts rows = {
        {"CREATE_CHAR_WINDOW", 548, 62, 250, 460},
        {"CREATE_CHAR_WINDOW_BACK", 0, 0, 250, 460},
        {"CHARACTER_CREATE_PAGE_SERVER_TEXT_BACK", 8, 8, 234, 24},
        {"CHARACTER_CREATE_PAGE_SERVER_TEXT", 12, 12, 226, 16},
        {"CREATE_CHAR_WINDOW_PAGE", 8, 38, 234, 336},
        // Panel A.
        {"CREATE_CHAR_SCHOOL_TEXT", 0, 0, 234, 22},
        {"CREATE_CHAR_SEX_TEXT", 0, 76, 234, 22},
        {"CREATE_CHAR_CLASS_TEXT", 0, 150, 234, 22},
        // Panel B.
        {"CREATE_CHAR_SET_TEXT", 0, 0, 234, 22},
        {"CREATE_CHAR_NAME_TEXT", 0, 160, 234, 22},
        {"CREATE_CHAR_NAME_EDIT_TEXT", 0, 186, 234, 22},
        {"CREATE_CHAR_NAME_EDIT_TEXT_LINE", 4, 205, 226, 1, ui::ALIGN_TOP, kButton},
        {"CREATE_CHAR_NAME_EDIT_TEXT_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, kButton},
        {"CREATE_CHAR_SCALE_BAR", 116, 141, 92, 10, ui::ALIGN_TOP, kFrame},
        {"CREATE_CHAR_SCALE_BAR_OVERIMAGE", 0, 0, 92, 10, ui::ALIGN_TOP, kGauge},
        // The buttons under the panels.
        {"CHARACTER_CREATE_PAGE_BUTTON_CHAR_CREATE", 12, 386, 110, 24},
        {"CHARACTER_CREATE_PAGE_BUTTON_GAME_START", 128, 386, 110, 24},
        {"CHARACTER_CREATE_PAGE_BUTTON_CHAR_SELECT", 12, 418, 110, 24},
        {"CHARACTER_CREATE_PAGE_BUTTON_SERVER_SELECT", 128, 418, 110, 24},
    };
    for (std::size_t i = 0; i < kSchools.size(); ++i)
        choice_item(rows, fmt::format("CREATE_CHAR_MARK_{}", kSchools[i]), 12 + 74 * static_cast<float>(i), 28, 62,
                    40, kSchoolCell + static_cast<int>(i));
    for (std::size_t i = 0; i < kSexes.size(); ++i)
        choice_item(rows, fmt::format("CREATE_CHAR_SEX_{}", kSexes[i]), 24 + 100 * static_cast<float>(i), 104, 86,
                    40, kSexCell + static_cast<int>(i));
    // The male forms take the upper two rows, the female forms the lower two:
    // with a female chosen both sets are offered, so they never share a square.
    for (const ClassKey& k : kClassKeys) {
        const int row = k.slot / 4 + (k.create.ends_with("_FEMALE") ? 2 : 0);
        choice_item(rows, fmt::format("CREATE_CHAR_CLASS_{}", k.create), 10 + 56 * static_cast<float>(k.slot % 4),
                    176 + 39 * static_cast<float>(row), 50, 36, k.slot);
    }
    // The creation page's own school emblems.
    for (auto& [id, cell] : creation_school_emblems(kSchoolCell)) rows.push_back({id, 0, 0, 62, 62, ui::ALIGN_TOP, {}, cell});
    for (std::size_t i = 0; i < kLooks.size(); ++i) {
        const float y = 32 + 34 * static_cast<float>(i);
        rows.push_back({fmt::format("CREATE_CHAR_{}_TEXT", kLooks[i]), 0, y, 86, 24});
        rows.push_back({fmt::format("CREATE_CHAR_{}_L", kLooks[i]), 90, y, 20, 24, ui::ALIGN_TOP, kArrowLeft});
        rows.push_back({fmt::format("CREATE_CHAR_{}_L_F", kLooks[i]), 0, 0, 20, 24, ui::ALIGN_TOP, kArrowLeftPressed});
        rows.push_back({fmt::format("CREATE_CHAR_{}_TYPE_TEXT", kLooks[i]), 112, y, 100, 24});
        rows.push_back({fmt::format("CREATE_CHAR_{}_R", kLooks[i]), 214, y, 20, 24, ui::ALIGN_TOP, kArrowRight});
        rows.push_back({fmt::format("CREATE_CHAR_{}_R_F", kLooks[i]), 0, 0, 20, 24, ui::ALIGN_TOP, kArrowRightPressed});
    }
    return rows;
}

// Page 9: the school, sex and class descriptions, which the lobby shows at the
// left edge when the screen has room beside the create window.
Layouts create_info_layouts() {
    Layouts rows = {
        {"CREATE_CHAR_INFO", 2, 62, 250, 460},
        {"CREATE_CHAR_SCHOOL_WINDOW", 0, 0, 250, 150},
        {"CREATE_CHAR_SCHOOL_WINDOW_BACK", 0, 0, 250, 150},
        {"CREATE_CHAR_SCHOOL_NAME_TEXT", 8, 8, 234, 26},
        {"CREATE_CHAR_SCHOOL_INFO_TEXT", 76, 40, 166, 102},
        {"CREATE_CHAR_SEX_WINDOW", 0, 156, 250, 84},
        {"CREATE_CHAR_SEX_WINDOW_BACK", 0, 0, 250, 84},
        {"CREATE_CHAR_SEX_NAME_TEXT", 8, 8, 234, 26},
        {"CREATE_CHAR_CLASS_WINDOW", 0, 246, 250, 214},
        {"CREATE_CHAR_CLASS_WINDOW_BACK", 0, 0, 250, 214},
        {"CREATE_CHAR_CLASS_NAME_TEXT", 8, 8, 234, 26},
        {"CREATE_CHAR_CLASS_INFO_TEXT", 76, 40, 166, 166},
    };
    static constexpr std::array<std::string_view, 3> kSchoolPictures = {"SM", "HA", "BH"};
    for (std::size_t i = 0; i < kSchoolPictures.size(); ++i)
        rows.push_back({fmt::format("CREATE_CHAR_SCHOOL_WINDOW_{}", kSchoolPictures[i]), 8, 40, 62, 62, ui::ALIGN_TOP,
                        {}, kSchoolCell + static_cast<int>(i)});
    rows.push_back({"CREATE_CHAR_SEX_WINDOW_MALE", 8, 40, 36, 36, ui::ALIGN_TOP, {}, kSexCell});
    rows.push_back({"CREATE_CHAR_SEX_WINDOW_FEMALE", 8, 40, 36, 36, ui::ALIGN_TOP, {}, kSexCell + 1});
    for (const ClassKey& k : kClassKeys)
        rows.push_back({fmt::format("CREATE_CHAR_CLASS_{}", k.create), 8, 40, 62, 62, ui::ALIGN_TOP, {}, k.slot});
    return rows;
}

// Page 10: the turn buttons, which the lobby keeps under the character
// preview, above the bottom band.
Layouts rotate_layouts() {
    return {
        {"ROTATE_CHAR_WINDOW", 350, 490, 140, 40},
        {"ROTATE_CHAR_LEFT", 0, 0, 40, 40, ui::ALIGN_TOP, kArrowLeft},
        {"ROTATE_CHAR_LEFT_F", 0, 0, 40, 40, ui::ALIGN_TOP, kArrowLeftPressed},
        {"ROTATE_CHAR_RIGHT", 100, 0, 40, 40, ui::ALIGN_RIGHT, kArrowRight},
        {"ROTATE_CHAR_RIGHT_F", 0, 0, 40, 40, ui::ALIGN_TOP, kArrowRightPressed},
    };
}

// The plain interface file: every page's table in turn.
Layouts outer_layouts() {
    Layouts rows;
    for (Layouts (*page)() : {&shared_layouts, &server_page_layouts, &login_page_layouts, &register_page_layouts,
                              &keyboard_layouts, &backdrop_layouts, &select_page_layouts, &create_window_layouts,
                              &create_info_layouts, &rotate_layouts}) {
        Layouts part = page();
        rows.insert(rows.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    return rows;
}

// The shared modal boxes, kept in the enciphered file.
Layouts basic_layouts() {
    Layouts rows = message_layouts();
    // Each window's controls, as the sample's interface files list them.
    for (std::vector<TouchControl> (*controls)() : {&touch_controls, &tooltip_controls, &duel_modal_controls,
                                                    &destiny_box_controls, &skill_tray_controls, &card_controls,
                                                    &battle_popup_controls, &product_controls})
        for (const TouchControl& c : controls())
            rows.push_back({std::string(c.id), c.x, c.y, c.w, c.h, ui::ALIGN_TOP, c.texture});
    return rows;
}

std::string interface_file(std::string_view controls) {
    return fmt::format("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<INTERFACE>\n{}</INTERFACE>\n", controls);
}

std::string text_entry(std::string_view id, std::vector<std::string_view> values) {
    std::string body;
    for (std::size_t i = 0; i < values.size(); ++i) {
        body += fmt::format("<VALUE Lang=\"Common\" Index=\"{}\">{}</VALUE>", i, values[i]);
    }
    return fmt::format("  <SENTENSE Ver=\"1\" Id=\"{}\">{}</SENTENSE>\n", id, body);
}

std::string text_file(const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& entries) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEXT>\n";
    for (const auto& [id, values] : entries) s += text_entry(id, values);
    return s + "</TEXT>\n";
}

using TextTable = std::vector<std::pair<std::string_view, std::vector<std::string_view>>>;

// The word table: every caption and name the outer pages show.
TextTable word_texts() {
    return {
        {"LOBY_BGM", {"lobby.ogg"}},
        // The game stage names its quest and duel sounds through these.
        {"QUEST_ALARM", {"quest_alarm.wav"}},
        {"CONFT_WAV_BEGIN", {"duel_go.wav", "duel_1.wav", "duel_2.wav", "duel_3.wav", "duel_4.wav", "duel_5.wav"}},
        {"CONFT_WAV_END", {"duel_win.wav", "duel_lose.wav", "duel_draw.wav"}},
        {"SERVER_NAME", {"Sample Realm"}},
        {"OUTER_LOBBY_TITLE_TEXT",
         {"Server", "Login", "unused 2", "unused 3", "Characters", "New character", "Register"}},
        {"SELECT_SERVER", {"Select server"}},
        {"SELECT_SERVER_CONNECT", {"Connect", "Quit"}},
        {"SELECT_CHINA_AREA", {"Area"}},
        {"LOGIN_PAGE", {"Login"}},
        {"LOGIN_PAGE_IDPW", {"ID", "Password"}},
        {"LOGIN_PAGE_IDSAVE_BACK", {"Remember my ID"}},
        {"LOGIN_PAGE_OKCANCEL", {"OK", "Cancel", "Register", "Forgot"}},
        {"KYN_REGISTER_WINDOW",
         {"Register", "User ID", "Password", "Password again", "PIN", "PIN again", "E-mail", "Secret answer",
          "Answer again", "Check code", "Show", "Hide", "Register", "Reset", "Cancel"}},
        {"MODAL_BUTTON", {"OK", "Cancel", "Yes", "No"}},
        {"COPYRIGHT_TITLE", {"Kyn Vastrelon"}},
        {"COPYRIGHT_COMPANY", {"Sample client"}},
        {"COPYRIGHT_COMPANY_LOAD", {"Sample client: generated art and texts, not the game's."}},
        {"WAITSERVER_OKBUTTON", {"OK"}},
        {"WAITSERVER_CANCELBUTTON", {"Cancel"}},
        {"WAITSERVER_TIMELEFT_UNIT", {" s left"}},
        {"WAITSERVER_DEL_CHARACTER", {"The character will be deleted.", "Press Cancel to keep it."}},
        {"SELECT_CHARACTER_PAGE", {"Characters"}},
        {"SELECT_CHARACTER_STATIC", {"EXP", "Brightness", "Info"}},
        {"SELECT_CHARACTER_PAGE_BUTTON", {"New", "Start", "Delete", "Server"}},
        // The create window's buttons 10 and 7 change with the step: choosing,
        // they read "Next" and "New(n)" (the creations left); styling,
        // "Create" and "Back". The touch page takes Done and its sheet's
        // Create from index 1 of the first key, Back and Next from the second,
        // its way back to the list from index 2.
        {"CHARACTER_CREATE_PAGE_BUTTON", {"Create", "Create", "Back", "Server"}},
        {"CHARACTER_CREATE_PAGE_BUTTON_TEXT", {"Back", "Next"}},
        {"CREATE_CHARACTER_PAGE", {"New character", "Appearance"}},
        {"CREATE_CHARACTER_PAGE_STATIC",
         {"School", "Class", "Face", "Hair", "Name", "Size", "Sex", "Hair colour"}},
        {"ACADEMY_NAME", {"Silver Moon", "Hollow Ash", "Black Heron"}},
        {"NEW_CHAR_SELECT_SCHOOL_NAME", {"Silver Moon", "Hollow Ash", "Black Heron"}},
        {"NEW_CHAR_SELECT_SCHOOL_DEC0", {"The school of the northern hills: patient, careful fighters."}},
        {"NEW_CHAR_SELECT_SCHOOL_DEC1", {"The school of the river towns: quick and clever traders."}},
        {"NEW_CHAR_SELECT_SCHOOL_DEC2", {"The school of the marshes: quiet and hard to find."}},
        {"NEW_CHAR_SELECT_SEX_NAME", {"Male", "Female"}},
        // Both by class number, as the create page reads them.
        // Names and descriptions by description number: both sexes of a class share one.
        {"NEW_CHAR_SELECT_CLASS_NAME",
         {"Extreme", "Brawler", "Swordsman", "Archer", "Shaman", "Scientist", "Assassin", "Tricker"}},
        {"NEW_CHAR_SELECT_CLASS_DEC0", {"A master of every weapon, opened by an old character."}},
        {"NEW_CHAR_SELECT_CLASS_DEC1", {"Fights with fists and feet, close to the enemy."}},
        {"NEW_CHAR_SELECT_CLASS_DEC2", {"Fights with a sword and takes a lot of punishment."}},
        {"NEW_CHAR_SELECT_CLASS_DEC3", {"Strikes from afar with bow and arrows."}},
        {"NEW_CHAR_SELECT_CLASS_DEC4", {"Heals friends and curses enemies."}},
        {"NEW_CHAR_SELECT_CLASS_DEC5", {"Fights with guns and machines."}},
        {"NEW_CHAR_SELECT_CLASS_DEC6", {"Strikes from the shadows with blades."}},
        {"NEW_CHAR_SELECT_CLASS_DEC7", {"Confuses enemies with tricks and magic."}},
        {"NEW_CHAR_SELECT_SCHOOL_ERROR", {"Choose a school first."}},
        {"NEW_CHAR_SELECT_SEX_ERROR", {"Choose the sex first."}},
        {"NEW_CHAR_SELECT_CLASS_ERROR", {"Choose a class first."}},
        {"CREATE_CHARACTER_NAME_ERROR", {"The name holds characters that are not allowed."}},
        {"CREATE_CHARACTER_NAME_ERROR_EMPTY", {"Type a name for the character."}},
        {"CHAR_DEL_SUCCEED", {"The character was deleted."}},
        {"CHAR_DEL_FAILED", {"The character could not be deleted."}},
        {"CHAR_DEL_CLUB_FAILED", {"Leave the club before deleting the character."}},
    };
}

// The in-game table: the register page's status lines and the quit question.
TextTable in_texts() {
    return {
        {"LOGIN_FAILED_VER_FILE", {"The client version file is missing."}},
        {"LOGIN_FAILED_INVALID_VER", {"The client is out of date. Please update it."}},
        {"CLOSE_GAME", {"Quit the game?"}},
        {"WAITSERVER_MESSAGE", {"Waiting for the server..."}},
        {"KYN_REGISTER_INFO_NOT_CASE_SENSITIVE", {"IDs and answers are not case sensitive."}},
        {"KYN_REGISTER_FB_ERROR_SERVER", {"The register server did not answer."}},
        {"KYN_REGISTER_FB_ERROR_NOTREG", {"Registration is closed."}},
        {"KYN_REGISTER_FB_ERROR_ONREGWAIT", {"A registration is already on its way."}},
        {"KYN_REGISTER_FB_GOOD_WAITING", {"Registering..."}},
        {"KYN_REGISTER_FB_RESULT_ERROR", {"The registration failed."}},
        {"KYN_REGISTER_FB_RESULT_TAKEN", {"That user ID is taken."}},
        {"KYN_REGISTER_FB_RESULT_DONE", {"Registered. You can log in now."}},
        {"KYN_REGISTER_FB_USER_SIZE", {"The user ID needs 4 to 14 characters."}},
        {"KYN_REGISTER_FB_PASS_SIZE", {"The password needs 4 to 14 characters."}},
        {"KYN_REGISTER_FB_PASS2_SIZE", {"The PIN needs 4 to 14 characters."}},
        {"KYN_REGISTER_FB_MAIL_SIZE", {"The e-mail address needs 6 to 49 characters."}},
        {"KYN_REGISTER_FB_SA_SIZE", {"The answer needs 4 to 19 characters."}},
        {"KYN_REGISTER_FB_USER_STRING", {"Use letters and digits in the user ID."}},
        {"KYN_REGISTER_FB_PASS_STRING", {"Use letters and digits in the password."}},
        {"KYN_REGISTER_FB_PASS2_STRING", {"Use letters and digits in the PIN."}},
        {"KYN_REGISTER_FB_MAIL_STRING", {"That is not an e-mail address."}},
        {"KYN_REGISTER_FB_SA_STRING", {"Use printable characters in the answer."}},
    };
}

// The extra table: the server names and the messages of the outer stages.
TextTable ex_texts() {
    return {
        {"SAMPLE_NOTE", {"This client root is generated sample data."}},
        {"SERVER_NAME", {"Sample Realm", "Quiet Vale"}},
        {"SERVER_CHANNEL", {"Channel"}},
        {"LOGIN_FAILED_VER_FILE", {"The client version file is missing."}},
        {"LOGIN_FAILED", {"Login failed."}},
        {"LOGIN_ALREADYOFFLINE", {"The account is already logged out."}},
        {"LOGIN_PAGE_ID_ERROR", {"Check the ID: letters and digits only."}},
        {"LOGIN_PAGE_PW_ERROR", {"Check the password: letters and digits only."}},
        {"LOGINSTAGE_1", {"The connection to the server was lost."}},
        {"LOGINSTAGE_5", {"Type your ID and password."}},
        {"LOGINSTAGE_6", {"Logging in..."}},
        {"LOGINSTAGE_8", {"The account or password is wrong."}},
        {"LOGINSTAGE_9", {"The account is in use."}},
        {"LOGINSTAGE_10", {"The account is logged in elsewhere."}},
        {"LOGINSTAGE_11", {"The account is not allowed on this server."}},
        {"LOGINSTAGE_12", {"The server is being serviced."}},
        {"LOGINSTAGE_13", {"Too many wrong logins: wait a moment."}},
        {"LOGINSTAGE_30", {"The login is not allowed now."}},
        {"LOGINSTAGE_BLOCK", {"The account is blocked."}},
        {"LOGINSTAGE_INVALID_LOGIN", {"The account or password is wrong."}},
        {"LOGINSTAGE_EXPIRED_USER", {"The account has expired."}},
        {"LOGINSTAGE_NOGID", {"The account has no game ID."}},
        {"LOGINSTAGE_NOUID", {"The account has no user ID."}},
        {"LOGINSTAGE_UNKNOWN_FAILED", {"The login failed for an unknown reason."}},
        {"LOGINSTAGE_SSN_FAILED", {"The identity check failed."}},
        {"LOGINSTAGE_ADULT_FAILED", {"The age check failed."}},
        {"LOGINSTAGE_FULL", {"The channel is full."}},
        {"LOGINSTAGE_18LESS_TIME_FAILED", {"Play time for the young is over for today."}},
        {"LOGINSTAGE_18LESS_FAILED", {"This server is for adults."}},
        {"LOGINSTAGE_18MORE_FAILED", {"This server is for the young."}},
        {"LOGINSTAGE_RANDOM_PASS_FAILED", {"The one-time password is wrong."}},
        {"SERVERSTAGE_1", {"Receiving the server list..."}},
        {"SERVERSTAGE_3", {"Could not reach the login server."}},
        {"SERVERSTAGE_4", {"The connection to the login server was lost."}},
        {"SERVERSTAGE_5", {"Could not connect to the server."}},
        {"CHARACTERSTAGE_2", {"The connection to the server was lost."}},
        {"CHARACTERSTAGE_6", {"Back to the server list?"}},
        {"CHARACTERSTAGE_8", {"Choose a character first."}},
        {"CHARACTERSTAGE_10", {"The game server is full."}},
        {"CHARACTERSTAGE_11", {"The game could not start."}},
        {"CHARACTERSTAGE_12", {"The character is already in the game."}},
        {"CHARACTERSTAGE_NOT_SELECTED", {"No character is chosen.", "Click one in the list."}},
        {"CHARACTER_THIS_SERVER_SLOT_FULL", {"This server holds no more characters of yours."}},
        {"CHARACTER_NOT_ENOUGH_CHARREMAIN", {"You cannot make more characters."}},
        {"CREATESTAGE_4", {"The character was created."}},
        {"CREATESTAGE_5", {"That name is taken."}},
        {"CREATESTAGE_6", {"You cannot make more characters."}},
        {"CREATESTAGE_7", {"The character could not be created."}},
        {"CREATESTAGE_9", {"That class is not open to you."}},
        {"CREATESTAGE_10", {"The server refused the character."}},
        {"NEWCHAR_NAME_TOO_SHORT", {"The name is too short."}},
        {"CHARACTER_BADNAME", {"That name is not allowed."}},
        {"CHARACTER_BADSCALE", {"That size is not allowed."}},
    };
}

Result<void> write_texts(const fs::path& root) {
    TextTable word = word_texts();
    for (auto& entry : codex_word_texts()) word.push_back(std::move(entry));
    for (auto& entry : card_word_texts()) word.push_back(std::move(entry));
    for (auto& entry : product_word_texts()) word.push_back(std::move(entry));
    TextTable in_text = in_texts();
    for (auto& entry : game_world_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : hud_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : touch_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : tooltip_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : trade_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : market_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : skill_window_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : friend_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : bonus_time_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : club_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : mall_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : codex_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : pandora_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : locker_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : club_war_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : battle_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : card_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : workshop_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : product_in_texts()) in_text.push_back(std::move(entry));
    for (auto& entry : ranking_in_texts()) in_text.push_back(std::move(entry));
    TextTable ex_text = ex_texts();
    for (auto& row : creation_extra_texts()) ex_text.push_back(std::move(row));
    const TextTable server_text{
        {"SERVER_STATE", {"Normal", "Busy", "Full"}},
    };
    if (auto r = write(root, "data/gui/gameword.xml", text_file(word)); !r) return r;
    if (auto r = write(root, "data/gui/gameintext.xml", text_file(in_text)); !r) return r;
    if (auto r = write(root, "data/gui/gameextext.xml", text_file(ex_text)); !r) return r;
    if (auto r = write(root, "data/gui/servertext.xml", text_file(server_text)); !r) return r;
    // A Turkish overlay and interface texts for language 1.
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> word_tr{
        {"SELECT_SERVER_CONNECT", {"Bağlan", "Çıkış"}},
    };
    if (auto r = write(root, "data/gui/lang/tr/gameword.xml", text_file(word_tr)); !r) return r;
    return write(root, "data/gui/lang/tr/ui_text.txt",
                 std::string("# Interface texts: English<TAB>translation\r\n"
                 "Connect\tBağlan\r\nCancel\tİptal\r\nLevel {}\tSeviye {}\r\n"
                 // The touch login page's captions.
                 "Account Login\tHesap Girişi\r\nLogin\tGiriş\r\nRegister\tKayıt\r\n"
                 "Server select\tSunucu seçimi\r\nSave ID\tKimliği kaydet\r\nPassword\tŞifre\r\n"
                 "Next\tİleri\r\nDone\tTamam\r\nHide keyboard\tKlavyeyi gizle\r\n") + std::string(account_panel_ui_texts()));
}

// The class with three faces whose data names 25 hair styles.
constexpr std::size_t kManyHairClass = 1;

Result<void> write_rules(const fs::path& root, const data::DataKeys& keys) {
    if (auto r = write(root, "data/glogic/default.charclass",
                       "// Game constants of the sample client\r\n"
                       "wGRADE_MAX 10\r\n"
                       "wUSE_GRADE_NUM { 2, 3 }\r\n"
                       "strSimpleWearM { sm_body.cps, sm_leg.cps }\r\n"
                       "strSimpleWearF { sw_body.cps, sw_leg.cps }\r\n" +
                           sample_skin_file_constants() + sample_duel_constants() + sample_battle_constants() +
                           sample_visual_constants() +
                           sample_plate_constants() + std::string(kSampleTooltipConstants) +
                           sample_club_constants() + sample_club_war_constants() + sample_school_constants() +
                           std::string(kSampleCharacterConstants) + std::string(sample_forge_constants()));
        !r) {
        return r;
    }
    for (std::size_t i = 0; i < rules::kClassCount; ++i) {
        std::string name = rules::class_file_name(i);
        std::size_t heads = 2 + i % 3, hairs = 3 + i % 2;
        std::string text = "strHEAD_CPS { ";
        for (std::size_t h = 0; h < heads; ++h) text += fmt::format("{}head{:02}.cps{}", h ? " " : "", h, h + 1 < heads ? "," : "");
        text += fmt::format(" }}\r\ndwHEADNUM {}\r\ndwHEADNUM_SELECT {}\r\nstrHAIR_CPS {{ ", heads, heads);
        for (std::size_t h = 0; h < hairs; ++h) text += fmt::format("{}hair{:02}.cps{}", h ? " " : "", h, h + 1 < hairs ? "," : "");
        // One class names more hair styles than the style card browses (25, used as 20).
        const std::size_t hair_styles = i == kManyHairClass ? 25 : hairs;
        text += fmt::format(" }}\r\ndwHAIRNUM {}\r\ndwHAIRNUM_SELECT {}\r\n", hair_styles, hairs);
        text += kSampleClassStatConstants;
        if (auto r = write(root, "data/glogic/" + name, text); !r) return r;
    }
    // A new character of every school and class is styled holding a blade.
    std::string creation = "; The items a new character is shown in while it is styled: per school, per class,\r\n"
                           "; (equipment slot, item id) pairs\r\n";
    for (std::size_t school = 0; school < 3; ++school) {
        creation += fmt::format("[SCHOOL{}]\r\n", school);
        for (std::string_view name : rules::kClassNames) {
            creation += fmt::format("{} = 5, {:#010x}\r\n", name, kSampleTwinBlade);
        }
    }
    if (auto r = write(root, fmt::format("data/glogic/{}", rules::kCreationItemsFile), creation); !r) return r;
    // comment.ini is enciphered, as the game ships it.
    auto comment = encipher(keys, 2,
                            "[CHARCLASS]\r\n; number = name, note\r\n0 = Brawler, M\r\n1 = Swordsman, M\r\n"
                            "2 = Archer, W\r\n3 = Shaman, W\r\n4 = Extreme, M\r\n5 = Extreme, W\r\n6 = Brawler, W\r\n"
                            "7 = Swordsman, W\r\n8 = Archer, M\r\n9 = Shaman, M\r\n10 = Scientist, M\r\n"
                            "11 = Scientist, W\r\n12 = Assassin, M\r\n13 = Assassin, W\r\n14 = Tricker, M\r\n"
                            "15 = Tricker, W\r\n" +
                                std::string(kSampleTooltipComments) + std::string(kSampleCharacterComments));
    if (!comment) return fail(comment.error());
    if (auto r = write(root, "data/glogic/comment.ini", *comment); !r) return r;
    if (auto r = write(root, fmt::format("data/glogic/{}", rules::kPetKindFile), kSamplePetKinds); !r) return r;
    if (auto r = write(root, "data/glogic/pet_01.charset", kSamplePetSettings01); !r) return r;
    if (auto r = write(root, "data/glogic/pet_AA.charset", kSamplePetSettingsAA); !r) return r;
    return write_sample_rule_tables(root, keys);
}

// A 5 x 7 pixel font for the key labels: five columns per character, bit 0
// the top row.
std::array<std::uint8_t, 5> glyph(char c) {
    static constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
        {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00}, {0x42, 0x61, 0x51, 0x49, 0x46},
        {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10}, {0x27, 0x45, 0x45, 0x45, 0x39},
        {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03}, {0x36, 0x49, 0x49, 0x49, 0x36},
        {0x06, 0x49, 0x49, 0x29, 0x1E},
    }};
    static constexpr std::array<std::array<std::uint8_t, 5>, 26> kUpper = {{
        {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
        {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x09, 0x01},
        {0x3E, 0x41, 0x49, 0x49, 0x7A}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
        {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
        {0x7F, 0x02, 0x0C, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
        {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
        {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
        {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x3F, 0x40, 0x38, 0x40, 0x3F}, {0x63, 0x14, 0x08, 0x14, 0x63},
        {0x07, 0x08, 0x70, 0x08, 0x07}, {0x61, 0x51, 0x49, 0x45, 0x43},
    }};
    static constexpr std::array<std::array<std::uint8_t, 5>, 26> kLower = {{
        {0x20, 0x54, 0x54, 0x54, 0x78}, {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20},
        {0x38, 0x44, 0x44, 0x48, 0x7F}, {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02},
        {0x0C, 0x52, 0x52, 0x52, 0x3E}, {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00},
        {0x20, 0x40, 0x44, 0x3D, 0x00}, {0x7F, 0x10, 0x28, 0x44, 0x00}, {0x00, 0x41, 0x7F, 0x40, 0x00},
        {0x7C, 0x04, 0x18, 0x04, 0x78}, {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38},
        {0x7C, 0x14, 0x14, 0x14, 0x08}, {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08},
        {0x48, 0x54, 0x54, 0x54, 0x20}, {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C},
        {0x1C, 0x20, 0x40, 0x20, 0x1C}, {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44},
        {0x0C, 0x50, 0x50, 0x50, 0x3C}, {0x44, 0x64, 0x54, 0x4C, 0x44},
    }};
    if (c >= '0' && c <= '9') return kDigits[static_cast<std::size_t>(c - '0')];
    if (c >= 'A' && c <= 'Z') return kUpper[static_cast<std::size_t>(c - 'A')];
    if (c >= 'a' && c <= 'z') return kLower[static_cast<std::size_t>(c - 'a')];
    return {};
}

// The mark the login pages show above the first page: the game's name in
// the key-label font at twice its size, dark on a gold plate of the mark's
// 160 x 40.
Bytes logo_picture() {
    constexpr int w = 160, h = 40, scale = 2;
    constexpr std::string_view name = "KYN VASTRELON";
    Bytes px(static_cast<std::size_t>(w * h * 4));
    paint_square(px, w, 0, 0, w, h, {200, 170, 90}, {120, 90, 40});
    const int text_w = (static_cast<int>(name.size()) * 6 - 1) * scale, text_h = 7 * scale;
    const int x0 = (w - text_w) / 2, y0 = (h - text_h) / 2;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto columns = glyph(name[i]);
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 7; ++row) {
                if (!(columns[static_cast<std::size_t>(col)] >> row & 1)) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = x0 + (static_cast<int>(i) * 6 + col) * scale + dx, y = y0 + row * scale + dy;
                        std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
                        p[0] = 60, p[1] = 40, p[2] = 12, p[3] = 255;
                    }
            }
    }
    return encode_picture(w, h, px, true);
}

enum class KeyLabels { digits, lower, upper };

// A see-through keyboard-sized picture with the labels of one set of keys,
// each centred on its key: single characters twice the font's size, the
// words of the wide keys at its size.
Bytes key_label_picture(KeyLabels set) {
    const int w = static_cast<int>(kKeyboardWidth), h = static_cast<int>(kKeyboardHeight);
    Bytes px(static_cast<std::size_t>(w * h * 4), 0);
    const auto label_of = [set](std::string_view name) -> std::string {
        const bool letter = name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z';
        switch (set) {
        case KeyLabels::digits:
            if (name == "BACK" || name == "TAB") return std::string(name);
            if (name == "CAPSL") return "CAPS";
            return letter ? "" : std::string(name);
        case KeyLabels::lower:
            return letter ? std::string(1, static_cast<char>(name[0] - 'A' + 'a')) : "";
        case KeyLabels::upper: return letter ? std::string(name) : "";
        }
        return "";
    };
    for (const KeyPlace& k : keyboard_keys()) {
        const std::string label = label_of(k.name);
        if (label.empty()) continue;
        const int scale = label.size() == 1 ? 2 : 1;
        const int text_w = (static_cast<int>(label.size()) * 6 - 1) * scale, text_h = 7 * scale;
        const int x0 = static_cast<int>(k.x) + (static_cast<int>(k.w) - text_w) / 2;
        const int y0 = static_cast<int>(k.y) + (static_cast<int>(k.h) - text_h) / 2;
        for (std::size_t i = 0; i < label.size(); ++i) {
            const auto columns = glyph(label[i]);
            for (int col = 0; col < 5; ++col)
                for (int row = 0; row < 7; ++row) {
                    if (!(columns[static_cast<std::size_t>(col)] >> row & 1)) continue;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx) {
                            const int x = x0 + (static_cast<int>(i) * 6 + col) * scale + dx, y = y0 + row * scale + dy;
                            if (x < 0 || y < 0 || x >= w || y >= h) continue;
                            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
                            p[0] = 40, p[1] = 28, p[2] = 8, p[3] = 255;
                        }
                }
        }
    }
    return encode_picture(w, h, px, false);
}

Result<void> write_textures(const fs::path& root, const data::DataKeys& keys) {
    render::MtfKeys mtf = render::mtf_keys_from(keys);
    const auto back = picture(64, 64, {70, 100, 160}, {20, 30, 70}, false);
    const auto band = picture(64, 16, {170, 140, 80}, {110, 85, 40}, false);
    const auto panel = picture(64, 64, {90, 95, 120}, {50, 55, 80}, false);
    const auto button = picture(64, 64, {200, 160, 70}, {140, 100, 30}, false);
    const auto frame = picture(64, 64, {30, 30, 35}, {60, 60, 70}, false);
    const auto logo = logo_picture();
    auto plain = render::scramble_mtf(back, render::MtfKind::tga, mtf);
    if (!plain) return fail(plain.error());
    auto signed_file = render::scramble_mtf_signed(button, mtf);
    if (!signed_file) return fail(signed_file.error());
    auto encoded = render::scramble_mtf_encoded(frame, render::MtfKind::tga, 7, mtf);
    if (!encoded) return fail(encoded.error());
    if (auto r = write(root, "textures/outer_back.mtf", *plain); !r) return r;
    if (auto r = write(root, "textures/outer_button.mtf", *signed_file); !r) return r;
    if (auto r = write(root, "textures/login_frame.mtf", *encoded); !r) return r;
    if (auto r = write(root, "textures/outer_band.tga", band); !r) return r;
    if (auto r = write(root, "textures/Outer_Panel.TGA", panel); !r) return r;
    if (auto r = write(root, "textures/outer_logo.bmp", logo); !r) return r;
    // The interface's own plain pictures.
    const std::array<std::pair<std::string_view, Bytes>, 12> interface_pictures = {{
        {kArrowLeft, arrow_picture(false, {200, 160, 70}, {140, 100, 30})},
        {kArrowRight, arrow_picture(true, {200, 160, 70}, {140, 100, 30})},
        {kArrowLeftPressed, arrow_picture(false, {230, 200, 120}, {180, 140, 60})},
        {kArrowRightPressed, arrow_picture(true, {230, 200, 120}, {180, 140, 60})},
        {kDigitLabels, key_label_picture(KeyLabels::digits)},
        {kLowerLabels, key_label_picture(KeyLabels::lower)},
        {kUpperLabels, key_label_picture(KeyLabels::upper)},
        {kPressed, picture(64, 64, {230, 200, 120}, {180, 140, 60}, false)},
        {kHollow, flat_picture(64, 64, {225, 215, 180}, 255, 2)},
        {kHover, flat_picture(8, 8, {255, 255, 255}, 70, 0)},
        {kGauge, picture(64, 8, {110, 200, 240}, {40, 120, 190}, false)},
        {kIcons, icon_sheet(kIconSheetWidth, kIconSheetHeight, kIconCell)},
    }};
    for (const auto& [name, bytes] : interface_pictures)
        if (auto r = write(root, fmt::format("textures/{}", name), bytes); !r) return r;
    return {};
}

}  // namespace sample_detail

data::DataKeys sample_data_keys() {
    using namespace sample_detail;
    Sequence seq{0x5A4D504C45u};  // fixed: the sample root is the same on every run
    data::DataKeys keys;
    constexpr std::string_view kChars = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789";
    for (std::uint32_t n = 1; n <= data::kDataKeyCount; ++n) {
        std::string k;
        for (std::size_t i = 0; i < data::data_key_length(n); ++i) k += kChars[seq.next() % kChars.size()];
        keys.aes_keys[n - 1] = std::move(k);
    }
    keys.transform_mask = static_cast<std::uint8_t>(seq.next());
    keys.transform_addend = static_cast<std::uint8_t>(seq.next());
    for (std::size_t t = 1; t < data::kEncodeTypeCount; ++t) keys.encode_tables[t] = permutation(seq);
    render::MtfKeys mtf;
    mtf.addend = static_cast<std::uint8_t>(seq.next() | 1);
    mtf.mask = static_cast<std::uint8_t>(seq.next());
    mtf.signatures = std::array<std::uint32_t, 3>{static_cast<std::uint32_t>(seq.next()),
                                                  static_cast<std::uint32_t>(seq.next()),
                                                  static_cast<std::uint32_t>(seq.next())};
    mtf.table = permutation(seq);
    render::store_mtf_keys(mtf, keys);
    store_sample_land_keys(keys);
    skin::store_mxf_keys(skin::MxfKeys{static_cast<std::uint8_t>(seq.next()), static_cast<std::uint8_t>(seq.next())}, keys);
    return keys;
}

Result<void> write_sample_client(const std::filesystem::path& root) {
    using namespace sample_detail;
    const data::DataKeys keys = sample_data_keys();
    if (auto r = write(root, data::kDataKeysFileName, data::format_data_keys(keys)); !r) return r;

    // param.ini is enciphered; the other two settings files are plain.
    auto param = encipher(keys, 1,
                          "[SERVER SET]\r\nLoginAddress = 127.0.0.1\r\nnLoginPort = 5001\r\n"
                          "[TEXT FILE]\r\nstrCountry = Common\r\nstrGameWord = gameword.xml\r\n"
                          "strGameInText = gameintext.xml\r\nstrGameExText = gameextext.xml\r\n"
                          "[GUI OPTION]\r\nstrGDIFont = Tahoma\r\n");
    if (!param) return fail(param.error());
    if (auto r = write(root, "param.ini", *param); !r) return r;
    if (auto r = write(root, "option.ini",
                       "[SCREEN OPTION]\r\ndwScrWidth = 1024\r\ndwScrHeight = 768\r\nbScrWindowed = 1\r\n"
                       "bScrWndFullSize = 0\r\nbGameCursor = 1\r\n[GAME OPTION]\r\nbSAVE_USERID = 0\r\n"
                       "strUSERID = tester\r\n");
        !r) {
        return r;
    }
    if (auto r = write(root, "config.ini",
                       "[GAME_FEATURE]\r\nbFeatureRegister = 1\r\nbFeatureDisplayCP = 1\r\n"
                       "bFeatureCharacterDelete = 1\r\nbFeatureAccountService = 1\r\n"
                       "dwFeatureRegionalChatCost = 500\r\n");
        !r) {
        return r;
    }
    // cVer.bin: two signed 32-bit numbers, the game and patch versions.
    const std::array<std::uint8_t, settings::kClientVersionSize> version{1, 0, 0, 0, 1, 0, 0, 0};
    if (auto r = write(root, settings::kClientVersionFile, version); !r) return r;

    if (auto r = write(root, "data/gui/xmllist.ini", "; interface layouts\r\nNOR=uioutercfg.xml\r\nENC=uiextcfg.xml\r\nNOR=uiinfocfg.xml\r\n");
        !r) {
        return r;
    }
    if (auto r = write(root, "data/gui/uioutercfg.xml", interface_file(controls(outer_layouts()))); !r) return r;
    auto ext = encipher(keys, 3, interface_file(controls(basic_layouts()) + sample_plate_controls() + sample_battle_controls()));
    if (!ext) return fail(ext.error());
    if (auto r = write(root, "data/gui/uiextcfg.xml", *ext); !r) return r;
    if (auto r = write_texts(root); !r) return r;
    if (auto r = write_sample_widgets(root); !r) return r;
    if (auto r = write_sample_party(root); !r) return r;
    if (auto r = write_sample_battle_hud(root); !r) return r;
    if (auto r = write_rules(root, keys); !r) return r;
    if (auto r = write_sample_maps_list(root, keys); !r) return r;
    if (auto r = write_sample_levels(root, keys); !r) return r;
    if (auto r = write_sample_land(root, keys); !r) return r;
    if (auto r = write_sample_worldmap(root); !r) return r;
    if (auto r = write_sample_effect_skins(root); !r) return r;
    if (auto r = write_sample_effects(root, keys); !r) return r;
    if (auto r = write_sample_particles(root); !r) return r;
    if (auto r = write_sample_visual_effects(root); !r) return r;
    if (auto r = write_sample_coins(root); !r) return r;
    // One skinned bar in every .x form, and its skeleton.
    const XTestMesh bar = make_x_bar_mesh();
    if (auto r = write(root, kSampleBarText, bar.text); !r) return r;
    if (auto r = write(root, kSampleBarBinary, bar.binary); !r) return r;
    if (auto r = write(root, kSampleBarMszip, bar.mszip); !r) return r;
    if (auto r = write(root, kSampleBarSkeleton, bar.skeleton); !r) return r;
    if (auto r = write_sample_loading_pictures(root); !r) return r;
    if (auto r = write_sample_world_textures(root); !r) return r;
    if (auto r = write_sample_models(root, keys); !r) return r;
    if (auto r = write_sample_vehicle(root, keys); !r) return r;
    if (auto r = write_sample_decorations(root, keys); !r) return r;
    if (auto r = write_sample_model_textures(root); !r) return r;
    if (auto r = write_sample_player_settings(root); !r) return r;
    if (auto r = write_sample_info(root); !r) return r;
    if (auto r = write_sample_touch_textures(root); !r) return r;
    if (auto r = write_sample_destiny_box_textures(root); !r) return r;
    if (auto r = write_sample_battle_textures(root); !r) return r;
    if (auto r = write_sample_sounds(root); !r) return r;
    auto stations = encipher(keys, 2, sample_bus_stations_text());
    if (!stations) return fail(stations.error());
    if (auto r = write_sample_npc_files(root, keys, std::move(*stations)); !r) return r;
    if (auto r = write_sample_preview_files(root, keys); !r) return r;
    auto mirel_shop = encipher(keys, 1, sample_mirel_shop_text());
    if (!mirel_shop) return fail(mirel_shop.error());
    if (auto r = write_sample_shop_files(root, keys, std::move(*mirel_shop)); !r) return r;
    if (auto r = write_sample_card_textures(root); !r) return r;
    if (auto r = write_sample_product_textures(root); !r) return r;
    if (auto r = write_sample_ranking_textures(root); !r) return r;
    return write_textures(root, keys);
}

}  // namespace vanto::sample
