#include "client/sample_client.hpp"

#include <openssl/evp.h>
#include <stb_image_write.h>

#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "client/legacy_settings.hpp"
#include "platform/files.hpp"
#include "render/mtf.hpp"
#include "rules/classes.hpp"
#include "rules/sample_tables.hpp"
#include "ui/cfg.hpp"

namespace vanto::client {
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
    fs::path p = root / fs::path(relative);
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) return fail(fmt::format("{}: {}", p.parent_path().string(), ec.message()));
    return platform::write_file_atomic(p, bytes);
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

void append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// A small picture: a vertical gradient of `top` to `bottom` with a light border.
Bytes picture(int w, int h, std::array<std::uint8_t, 3> top, std::array<std::uint8_t, 3> bottom, bool bmp) {
    Bytes px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (int c = 0; c < 3; ++c) {
                p[c] = edge ? 230 : static_cast<std::uint8_t>(top[c] + (bottom[c] - top[c]) * y / std::max(h - 1, 1));
            }
            p[3] = 255;
        }
    }
    Bytes out;
    if (bmp) {
        stbi_write_bmp_to_func(&append, &out, w, h, 4, px.data());
    } else {
        stbi_write_tga_to_func(&append, &out, w, h, 4, px.data());
    }
    return out;
}

struct Layout {
    std::string_view id;
    float x, y, w, h;
    std::uint16_t flags;
    std::string_view texture;
};

std::string control(const Layout& l) {
    std::string body = fmt::format("<WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>", l.x, l.y, l.w, l.h);
    const char* ax = (l.flags & ui::ALIGN_RIGHT) ? "RIGHT" : (l.flags & ui::ALIGN_CENTER_X) ? "CENTER" : "LEFT";
    const char* ay = (l.flags & ui::ALIGN_BOTTOM) ? "BOTTOM" : (l.flags & ui::ALIGN_CENTER_Y) ? "CENTER" : "TOP";
    body += fmt::format("<WINDOW_ALIGN X=\"{}\" Y=\"{}\"/>", ax, ay);
    if (l.flags & (ui::SIZE_X | ui::SIZE_Y)) {
        body += fmt::format("<WINDOW_CHANGE X=\"{}\" Y=\"{}\"/>", (l.flags & ui::SIZE_X) ? "SIZE" : "NONE",
                            (l.flags & ui::SIZE_Y) ? "SIZE" : "NONE");
    }
    if (!l.texture.empty()) {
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

// The outer pages' layouts on the 800 x 600 design screen; positions of
// children are inside their parents.
const std::vector<Layout>& outer_layouts() {
    static const std::vector<Layout> rows = {
        // The outer window frame.
        {"OUTER_WINDOW", 0, 0, 300, 200, ui::ALIGN_TOP, ""},
        {"OUTER_WINDOW_TITLE", 0, 0, 300, 22, ui::SIZE_X, ""},
        {"OUTER_WINDOW_TITLE_LEFT", 0, 0, 8, 22, ui::ALIGN_TOP, "outer_band.tga"},
        {"OUTER_WINDOW_TITLE_MID", 8, 0, 284, 22, ui::SIZE_X, "outer_band.tga"},
        {"OUTER_WINDOW_TITLE_RIGHT", 292, 0, 8, 22, ui::ALIGN_RIGHT, "outer_band.tga"},
        {"OUTER_WINDOW_TEXTBOX", 10, 4, 280, 16, ui::SIZE_X, ""},
        {"OUTER_WINDOW_BODY", 0, 22, 300, 178, ui::SIZE_X | ui::SIZE_Y, ""},
        {"OUTER_WINDOW_BODY_LEFT", 0, 0, 4, 178, ui::SIZE_Y, "login_frame.tga"},
        {"OUTER_WINDOW_BODY_UP", 4, 0, 292, 4, ui::SIZE_X, "login_frame.tga"},
        {"OUTER_WINDOW_BODY_MAIN", 4, 4, 292, 170, ui::SIZE_X | ui::SIZE_Y, "outer_panel.tga"},
        {"OUTER_WINDOW_BODY_DOWN", 4, 174, 292, 4, ui::SIZE_X | ui::ALIGN_BOTTOM, "login_frame.tga"},
        {"OUTER_WINDOW_BODY_RIGHT", 296, 0, 4, 178, ui::SIZE_Y | ui::ALIGN_RIGHT, "login_frame.tga"},
        // Line boxes.
        {"BASIC_LINE_BOX_OUTER", 0, 0, 10, 10, ui::SIZE_X | ui::SIZE_Y, ""},
        {"BASIC_LINE_BOX_BODY_OUTER", 1, 1, 8, 8, ui::SIZE_X | ui::SIZE_Y, "outer_panel.tga"},
        {"BASIC_LINE_BOX_LEFT_OUTER", 0, 0, 1, 10, ui::SIZE_Y, "login_frame.tga"},
        {"BASIC_LINE_BOX_RIGHT_OUTER", 9, 0, 1, 10, ui::SIZE_Y | ui::ALIGN_RIGHT, "login_frame.tga"},
        {"BASIC_LINE_BOX_TOP_OUTER", 0, 0, 10, 1, ui::SIZE_X, "login_frame.tga"},
        {"BASIC_LINE_BOX_BOTTOM_OUTER", 0, 9, 10, 1, ui::SIZE_X | ui::ALIGN_BOTTOM, "login_frame.tga"},
        // Text buttons of size classes 0, 3, 4 and 6.
        {"BASIC_TEXT_BUTTON18", 0, 0, 60, 22, ui::SIZE_X, ""},
        {"BASIC_TEXT_BUTTON_IMAGE18", 0, 0, 60, 22, ui::SIZE_X, ""},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT18", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER18", 5, 0, 50, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT18", 55, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT_F18", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER_F18", 5, 0, 50, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT_F18", 55, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_TEXTBOX18", 0, 3, 60, 16, ui::SIZE_X, ""},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT19", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER19", 5, 0, 60, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT19", 65, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT_F19", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER_F19", 5, 0, 60, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT_F19", 65, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT14", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER14", 5, 0, 40, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT14", 45, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT_F14", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER_F14", 5, 0, 40, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT_F14", 45, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT22", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER22", 5, 0, 80, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT22", 85, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT_F22", 0, 0, 5, 22, ui::ALIGN_TOP, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER_F22", 5, 0, 80, 22, ui::SIZE_X, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT_F22", 85, 0, 5, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"BASIC_TEXT_BUTTON19", 0, 0, 70, 22, ui::SIZE_X, ""},
        {"BASIC_TEXT_BUTTON_IMAGE19", 0, 0, 70, 22, ui::SIZE_X, ""},
        {"BASIC_TEXT_BUTTON_IMAGE_TEXTBOX19", 0, 3, 70, 16, ui::SIZE_X, ""},
        {"BASIC_TEXT_BUTTON14", 0, 0, 50, 20, ui::SIZE_X, ""},
        {"BASIC_TEXT_BUTTON22", 0, 0, 90, 22, ui::SIZE_X, ""},
        // Page 1.
        {"SELECT_SERVER_PAGE", 80, 120, 260, 360, ui::ALIGN_TOP, ""},
        {"SELECT_CHINA_AREA_BACK", 20, 300, 70, 22, ui::ALIGN_TOP, ""},
        {"SELECT_SERVER_QUIT", 170, 330, 70, 22, ui::ALIGN_TOP, ""},
        {"SELECT_SERVER_LIST", 10, 30, 220, 260, ui::ALIGN_TOP, ""},
        {"SELECT_SERVER_LIST_STATE", 150, 30, 80, 260, ui::ALIGN_TOP, ""},
        {"SELECT_SERVER_BOTTOM", 0, 320, 260, 40, ui::ALIGN_TOP, ""},
        {"SELECT_CHANNEL_CONNECT", 90, 330, 60, 22, ui::ALIGN_TOP, ""},
        {"BASIC_SCROLLBAR", 0, 0, 12, 100, ui::SIZE_Y, ""},
        {"SERVER_SCROLLBAR", 236, 30, 12, 260, ui::ALIGN_TOP, ""},
        {"BASIC_TEXTBOX_MOUSEOVER_LINE", 0, 0, 10, 10, ui::SIZE_X | ui::SIZE_Y, "outer_panel.tga"},
        // Page 5.
        {"LOGIN_PAGE", 250, 190, 300, 200, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_ID", 20, 48, 64, 16, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_PW", 20, 80, 64, 16, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_ID_BACK", 96, 44, 180, 22, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_PW_BACK", 96, 76, 180, 22, ui::ALIGN_TOP, ""},
        {"LOGIN_EDITMAN", 0, 0, 300, 200, ui::ALIGN_TOP, ""},
        {"LOGIN_EDIT_ID", 100, 48, 170, 16, ui::ALIGN_TOP, ""},
        {"LOGIN_EDIT_PW", 100, 80, 170, 16, ui::ALIGN_TOP, ""},
        {"LOGIN_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, "login_frame.tga"},
        {"LOGIN_PAGE_IDSAVE_BUTTON", 22, 116, 12, 12, ui::ALIGN_TOP, "login_frame.tga"},
        {"LOGIN_PAGE_IDSAVE_BUTTON_F", 2, 2, 8, 8, ui::ALIGN_TOP, "outer_button.tga"},
        {"LOGIN_PAGE_IDSAVE_BACK", 40, 114, 150, 16, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_OK", 20, 150, 60, 22, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_CANCEL", 88, 150, 60, 22, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_REG", 156, 150, 60, 22, ui::ALIGN_TOP, ""},
        {"LOGIN_PAGE_FORGOT", 224, 150, 60, 22, ui::ALIGN_TOP, ""},
        // Backdrops, overlay, title, waiting page.
        {"OUTER_UP_IMAGE", 0, 0, 800, 60, ui::SIZE_X, "outer_band.tga"},
        {"OUTER_DN_IMAGE", 0, 540, 800, 60, ui::SIZE_X | ui::ALIGN_BOTTOM, "outer_band.tga"},
        {"COPYRIGHT", 0, 560, 800, 36, ui::ALIGN_TOP, ""},
        {"FULLSCREEN_OUTER", 770, 8, 22, 22, ui::ALIGN_RIGHT, "outer_button.tga"},
        {"LOGIN_MARK", 300, 80, 200, 60, ui::ALIGN_TOP, "outer_logo.bmp"},
        {"OUTER_LOBBY_TITLE", 0, 16, 800, 28, ui::ALIGN_TOP, ""},
        {"OUTER_LOBBY_TITLE_TEXT", 0, 4, 800, 20, ui::ALIGN_TOP, ""},
        {"WAITSERVER_DISPLAY", 0, 0, 260, 100, ui::ALIGN_TOP, ""},
        {"WAITSERVER_OK", 100, 70, 50, 20, ui::ALIGN_TOP, ""},
        // Character pages.
        {"SELECT_CHARACTER_PAGE", 10, 60, 220, 300, ui::ALIGN_TOP, ""},
        {"SELECT_CHARACTER_EXP", 10, 120, 200, 10, ui::ALIGN_TOP, ""},
        {"SELECT_CHARACTER_EXP_OVERIMAGE", 0, 0, 200, 10, ui::ALIGN_TOP, "outer_button.tga"},
        {"SELECT_CHARACTER_BRIGHTBAR", 10, 150, 200, 8, ui::ALIGN_TOP, ""},
        {"SELECT_CHARACTER_BRIGHTBAR_THUMB", 10, 146, 10, 16, ui::ALIGN_TOP, ""},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON", 0, 320, 220, 110, ui::ALIGN_TOP, ""},
    };
    return rows;
}

// The shared modal boxes (kept in the enciphered file).
const std::vector<Layout>& basic_layouts() {
    static const std::vector<Layout> rows = {
        // Page 11.
        {"BASIC_MODAL_WINDOW", 0, 0, 300, 140, ui::ALIGN_TOP, ""},
        {"BASIC_MODAL_TEXTBOX", 20, 20, 260, 60, ui::ALIGN_TOP, ""},
        {"BASIC_MODAL_1BUTTON", 115, 100, 70, 22, ui::ALIGN_TOP, ""},
        {"BASIC_MODAL_2BUTTON_LEFT", 60, 100, 70, 22, ui::ALIGN_TOP, ""},
        {"BASIC_MODAL_2BUTTON_RIGHT", 170, 100, 70, 22, ui::ALIGN_TOP, ""},
        {"MODAL_OK", 0, 0, 70, 22, ui::ALIGN_TOP, ""},
        {"MODAL_CANCEL", 0, 0, 70, 22, ui::ALIGN_TOP, ""},
        {"MODAL_YES", 0, 0, 70, 22, ui::ALIGN_TOP, ""},
        {"MODAL_NO", 0, 0, 70, 22, ui::ALIGN_TOP, ""},
        {"BASIC_MODAL_EDIT_BOX", 40, 76, 220, 16, ui::ALIGN_TOP, ""},
        {"MODAL_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, "login_frame.tga"},
    };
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

Result<void> write_texts(const fs::path& root) {
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> word{
        {"LOBY_BGM", {"lobby.ogg"}},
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
         {"Register", "User", "Password", "Again", "PIN", "PIN again", "E-mail", "Answer", "Answer again", "Code",
          "Show", "Hide", "Register", "Reset", "Cancel"}},
        {"MODAL_BUTTON", {"OK", "Cancel", "Yes", "No"}},
        {"COPYRIGHT_TITLE", {"Kyn Vastrelon"}},
        {"COPYRIGHT_COMPANY", {"Sample client"}},
        {"WAITSERVER_OKBUTTON", {"OK"}},
        {"SELECT_CHARACTER_PAGE", {"Characters"}},
        {"SELECT_CHARACTER_STATIC", {"EXP", "Brightness", "Info"}},
        {"SELECT_CHARACTER_PAGE_BUTTON", {"New", "Start", "Delete", "Server"}},
        {"CHARACTER_CREATE_PAGE_BUTTON", {"Create", "Start", "Back", "Server"}},
        {"NEW_CHAR_SELECT_CLASS_NAME",
         {"Brawler", "Swordsman", "Archer", "Shaman", "Extreme", "Extreme", "Brawler", "Swordsman", "Archer",
          "Shaman", "Scientist", "Scientist", "Assassin", "Assassin", "Tricker", "Tricker"}},
    };
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> in_text{
        {"LOGIN_FAILED_VER_FILE", {"The client version file is missing."}},
        {"LOGIN_FAILED_INVALID_VER", {"The client is out of date. Please update it."}},
        {"CLOSE_GAME", {"Quit the game?"}},
        {"WAITSERVER_MESSAGE", {"Waiting for the server..."}},
        {"KYN_REGISTER_INFO_NOT_CASE_SENSITIVE", {"Not case sensitive"}},
    };
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> ex_text{
        {"SAMPLE_NOTE", {"This client root is generated sample data."}},
        {"SERVER_NAME", {"Sample Realm"}},
        {"SERVER_CHANNEL", {"Channel"}},
        {"SERVERSTAGE_1", {"Receiving the server list..."}},
        {"SERVERSTAGE_3", {"Could not reach the login server."}},
        {"SERVERSTAGE_4", {"The connection to the login server was lost."}},
        {"SERVERSTAGE_5", {"Could not connect to the server."}},
        {"LOGINSTAGE_1", {"The connection to the server was lost."}},
        {"LOGIN_FAILED", {"Login failed."}},
        {"LOGINSTAGE_INVALID_LOGIN", {"The account or password is wrong."}},
        {"LOGINSTAGE_FULL", {"The channel is full."}},
        {"CHARACTERSTAGE_2", {"The connection to the server was lost."}},
        {"CHARACTERSTAGE_8", {"Choose a character first."}},
    };
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> server_text{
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
                 "# Interface texts: English<TAB>translation\r\n"
                 "Connect\tBağlan\r\nCancel\tİptal\r\nLevel {}\tSeviye {}\r\n");
}

Result<void> write_rules(const fs::path& root, const data::DataKeys& keys) {
    if (auto r = write(root, "data/glogic/default.charclass",
                       "// Game constants of the sample client\r\n"
                       "fEXP_RATE_TABLE 1.0 1.0 1.5\r\n"
                       "wGRADE_MAX 15\r\n"
                       "wUSE_GRADE_NUM { 2, 3 }\r\n"
                       "strSimpleWearM { sm_body.cps, sm_leg.cps }\r\n"
                       "strSimpleWearF { sw_body.cps, sw_leg.cps }\r\n");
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
        text += fmt::format(" }}\r\ndwHAIRNUM {}\r\ndwHAIRNUM_SELECT {}\r\nsBEGIN_STATS 5 5 5 5 5 5\r\n", hairs, hairs);
        if (auto r = write(root, "data/glogic/" + name, text); !r) return r;
    }
    // comment.ini is enciphered, as the game ships it.
    auto comment = encipher(keys, 2,
                            "[CHARCLASS]\r\n; number = name, note\r\n0 = Brawler, M\r\n1 = Swordsman, M\r\n"
                            "2 = Archer, W\r\n3 = Shaman, W\r\n4 = Extreme, M\r\n5 = Extreme, W\r\n6 = Brawler, W\r\n"
                            "7 = Swordsman, W\r\n8 = Archer, M\r\n9 = Shaman, M\r\n10 = Scientist, M\r\n"
                            "11 = Scientist, W\r\n12 = Assassin, M\r\n13 = Assassin, W\r\n14 = Tricker, M\r\n"
                            "15 = Tricker, W\r\n");
    if (!comment) return fail(comment.error());
    if (auto r = write(root, "data/glogic/comment.ini", *comment); !r) return r;
    return rules::write_sample_rule_tables(root, keys);
}

Result<void> write_textures(const fs::path& root, const data::DataKeys& keys) {
    render::MtfKeys mtf = render::mtf_keys_from(keys);
    const auto back = picture(64, 64, {70, 100, 160}, {20, 30, 70}, false);
    const auto band = picture(64, 16, {170, 140, 80}, {110, 85, 40}, false);
    const auto panel = picture(64, 64, {90, 95, 120}, {50, 55, 80}, false);
    const auto button = picture(64, 64, {200, 160, 70}, {140, 100, 30}, false);
    const auto frame = picture(64, 64, {30, 30, 35}, {60, 60, 70}, false);
    const auto logo = picture(32, 16, {200, 170, 90}, {120, 90, 40}, true);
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
    return write(root, "textures/outer_logo.bmp", logo);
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
                       "bFeatureCharacterDelete = 1\r\n");
        !r) {
        return r;
    }
    // cVer.bin: two signed 32-bit numbers, the game and patch versions.
    const std::array<std::uint8_t, kClientVersionSize> version{1, 0, 0, 0, 1, 0, 0, 0};
    if (auto r = write(root, kClientVersionFile, version); !r) return r;

    if (auto r = write(root, "data/gui/xmllist.ini", "; interface layouts\r\nNOR=uioutercfg.xml\r\nENC=uiextcfg.xml\r\n");
        !r) {
        return r;
    }
    if (auto r = write(root, "data/gui/uioutercfg.xml", interface_file(controls(outer_layouts()))); !r) return r;
    auto ext = encipher(keys, 3, interface_file(controls(basic_layouts())));
    if (!ext) return fail(ext.error());
    if (auto r = write(root, "data/gui/uiextcfg.xml", *ext); !r) return r;
    if (auto r = write_texts(root); !r) return r;
    if (auto r = write_rules(root, keys); !r) return r;
    return write_textures(root, keys);
}

}  // namespace vanto::client
