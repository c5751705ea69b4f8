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

std::string control(std::string_view id, float x, float y, float w, float h, std::string_view texture = {},
                    std::string_view parent = {}) {
    std::string body = fmt::format("<WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>", x, y, w, h);
    if (!parent.empty()) body += fmt::format("<PARENT_CONTROL Id=\"{}\"/>", parent);
    if (!texture.empty()) {
        body += fmt::format("<TEXTURE SizeX=\"64\" SizeY=\"64\">{}</TEXTURE><TEXTURE_POS X=\"0\" Y=\"0\" W=\"64\" "
                            "H=\"64\"/>",
                            texture);
    }
    return fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\">{}</CONTROL>\n", id, body);
}

// The outer pages' layouts on the 800 x 600 design screen.
std::string outer_layouts() {
    std::string c;
    c += control("OUTER_WINDOW", 0, 0, 800, 600, "outer_back.tga");
    c += control("OUTER_UP_IMAGE", 0, 0, 800, 60, "outer_band.tga");
    c += control("OUTER_DN_IMAGE", 0, 540, 800, 60, "outer_band.tga");
    c += control("OUTER_LOBBY_TITLE", 250, 20, 300, 30);
    c += control("OUTER_LOBBY_TITLE_TEXT", 250, 20, 300, 30);
    c += control("COPYRIGHT", 200, 560, 400, 20);
    c += control("LOGIN_MARK", 330, 70, 140, 60, "outer_logo.bmp");
    c += control("SELECT_SERVER_PAGE", 250, 150, 300, 320, "outer_panel.tga");
    c += control("SELECT_SERVER", 260, 160, 280, 20);
    c += control("SELECT_SERVER_LIST", 260, 190, 260, 200);
    c += control("SELECT_SERVER_LIST_STATE", 500, 190, 20, 200);
    c += control("SERVER_SCROLLBAR", 522, 190, 16, 200);
    c += control("SELECT_CHANNEL_CONNECT", 560, 150, 200, 320, "outer_panel.tga");
    c += control("SELECT_SERVER_CONNECT", 280, 420, 110, 30, "outer_button.tga");
    c += control("SELECT_SERVER_QUIT", 410, 420, 110, 30, "outer_button.tga");
    c += control("SELECT_SERVER_BOTTOM", 250, 470, 300, 10);
    c += control("LOGIN_PAGE", 250, 200, 300, 200, "outer_panel.tga");
    c += control("LOGIN_PAGE_IDPW", 260, 210, 280, 20);
    c += control("LOGIN_PAGE_ID", 260, 240, 80, 22);
    c += control("LOGIN_PAGE_ID_BACK", 340, 240, 190, 22, "login_frame.tga");
    c += control("LOGIN_EDIT_ID", 344, 242, 182, 18);
    c += control("LOGIN_PAGE_PW", 260, 270, 80, 22);
    c += control("LOGIN_PAGE_PW_BACK", 340, 270, 190, 22, "login_frame.tga");
    c += control("LOGIN_EDIT_PW", 344, 272, 182, 18);
    c += control("LOGIN_CARRAT", 344, 242, 2, 18);
    c += control("LOGIN_PAGE_IDSAVE_BACK", 260, 302, 16, 16);
    c += control("LOGIN_PAGE_IDSAVE_BUTTON", 260, 302, 16, 16, "outer_button.tga");
    c += control("LOGIN_PAGE_IDSAVE_BUTTON_F", 260, 302, 16, 16, "outer_button.tga");
    c += control("LOGIN_PAGE_OKCANCEL", 260, 340, 280, 40);
    c += control("LOGIN_PAGE_OK", 300, 345, 90, 28, "outer_button.tga");
    c += control("LOGIN_PAGE_CANCEL", 410, 345, 90, 28, "outer_button.tga");
    c += control("LOGIN_PAGE_REG", 260, 380, 120, 16);
    c += control("LOGIN_PAGE_FORGOT", 420, 380, 120, 16);
    c += control("WAITSERVER", 275, 250, 250, 100, "outer_panel.tga");
    c += control("WAITSERVER_TEXTBOX", 285, 260, 230, 50);
    c += control("WAITSERVER_OK", 355, 315, 90, 26, "outer_button.tga");
    c += control("FULLSCREEN_OUTER", 760, 10, 30, 30, "outer_button.tga");
    return c;
}

// Shared boxes of the message and modal windows (kept in the enciphered file).
std::string basic_layouts() {
    std::string c;
    c += control("BASIC_MODAL_WINDOW", 250, 230, 300, 140, "outer_panel.tga");
    c += control("BASIC_MODAL_TEXTBOX", 260, 240, 280, 70);
    c += control("BASIC_MODAL_1BUTTON", 355, 325, 90, 28, "outer_button.tga");
    c += control("BASIC_MODAL_2BUTTON_LEFT", 300, 325, 90, 28, "outer_button.tga");
    c += control("BASIC_MODAL_2BUTTON_RIGHT", 410, 325, 90, 28, "outer_button.tga");
    c += control("BASIC_MODAL_EDIT_BOX", 270, 295, 260, 22);
    c += control("BASIC_MODAL_EDIT_BOX_BACK", 268, 293, 264, 26, "login_frame.tga");
    c += control("BASIC_MESSAGE_DISPLAY", 200, 500, 400, 30);
    c += control("BASIC_SCROLLBAR", 0, 0, 16, 100);
    return c;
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
        {"SELECT_SERVER_CONNECT", {"Connect"}},
        {"SELECT_SERVER_QUIT", {"Quit"}},
        {"LOGIN_PAGE_OK", {"OK"}},
        {"LOGIN_PAGE_CANCEL", {"Cancel"}},
        {"OUTER_LOBBY_TITLE", {"Server select", "Login", "Character select"}},
    };
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> in_text{
        {"LOGIN_FAILED_VER_FILE", {"The client version file is missing."}},
        {"LOGIN_FAILED_INVALID_VER", {"The client is out of date. Please update it."}},
        {"LOGINSTAGE_INVALID_LOGIN", {"The account or password is wrong."}},
        {"LOGINSTAGE_FULL", {"The channel is full."}},
        {"SERVERSTAGE_5", {"Could not connect to the server."}},
        {"CHARACTERSTAGE_8", {"Choose a character first."}},
        {"CLOSE_GAME", {"Quit the game?"}},
        {"WAITSERVER_MESSAGE", {"Waiting for the server..."}},
    };
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> ex_text{
        {"SAMPLE_NOTE", {"This client root is generated sample data."}},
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
        {"SELECT_SERVER_CONNECT", {"Bağlan"}},
        {"SELECT_SERVER_QUIT", {"Çıkış"}},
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
    const auto back = picture(64, 64, {20, 30, 60}, {5, 8, 20}, false);
    const auto band = picture(64, 16, {60, 50, 30}, {30, 25, 15}, false);
    const auto panel = picture(64, 64, {40, 40, 48}, {20, 20, 28}, false);
    const auto button = picture(64, 64, {90, 70, 30}, {50, 40, 15}, false);
    const auto frame = picture(64, 64, {10, 10, 10}, {25, 25, 25}, false);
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
                       "bScrWndFullSize = 0\r\nbGameCursor = 1\r\n[GAME OPTION]\r\nbSAVE_USERID = 1\r\n"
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
    if (auto r = write(root, "data/gui/uioutercfg.xml", interface_file(outer_layouts())); !r) return r;
    auto ext = encipher(keys, 3, interface_file(basic_layouts()));
    if (!ext) return fail(ext.error());
    if (auto r = write(root, "data/gui/uiextcfg.xml", *ext); !r) return r;
    if (auto r = write_texts(root); !r) return r;
    if (auto r = write_rules(root, keys); !r) return r;
    return write_textures(root, keys);
}

}  // namespace vanto::client
