#include "sample/sample_widgets.hpp"

#include <fmt/format.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.hpp"

namespace vanto::sample {

namespace {

namespace fs = std::filesystem;

// Pictures the rest of the sample client already writes.
constexpr std::string_view kPanelPicture = "outer_panel.tga";
constexpr std::string_view kButtonPicture = "outer_button.tga";

struct Part {
    std::string id;
    int x, y, w, h;
    std::string_view texture;
};

std::string control(const Part& p) {
    return fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\"><WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>"
                       "<WINDOW_ALIGN X=\"LEFT\" Y=\"TOP\"/><TEXTURE SizeX=\"64\" SizeY=\"64\">{}</TEXTURE>"
                       "<TEXTURE_POS X=\"0\" Y=\"0\" W=\"64\" H=\"64\"/></CONTROL>\n",
                       p.id, p.x, p.y, p.w, p.h, p.texture);
}

std::vector<Part> parts() {
    std::vector<Part> out;
    // The admin message box: body and eight edges, four pixels thick, in a 200 x 80 template.
    const std::pair<std::string_view, std::array<int, 4>> box[] = {
        {"BODY", {4, 4, 192, 72}},       {"LEFT", {0, 4, 4, 72}},        {"RIGHT", {196, 4, 4, 72}},
        {"TOP", {4, 0, 192, 4}},         {"BOTTOM", {4, 76, 192, 4}},    {"LEFTTOP", {0, 0, 4, 4}},
        {"RIGHTTOP", {196, 0, 4, 4}},    {"LEFTBOTTOM", {0, 76, 4, 4}},  {"RIGHTBOTTOM", {196, 76, 4, 4}},
    };
    for (const auto& [name, r] : box) {
        out.push_back({fmt::format("BASIC_LINE_BOX_EX_{}_CHAT", name), r[0], r[1], r[2], r[3],
                       name == "BODY" ? kPanelPicture : kButtonPicture});
    }
    // Where the admin message box stands (right of the HUD's left column) and
    // how wide its lines wrap.
    out.push_back({"ADMIN_MESSAGE_DISPLAY", 130, 95, 343, 40, kPanelPicture});
    out.push_back({"BASIC_ADMIN_MESSAGE_DUMMY", 44, 95, 343, 40, kPanelPicture});
    // The duel's start and outcome images.
    for (std::string_view id : {"CONFT_START", "CONFT_WIN", "CONFT_LOSE", "CONFT_DRAW"}) {
        out.push_back({std::string(id), 300, 200, 200, 60, kPanelPicture});
    }
    return out;
}

std::string text_entry(std::string_view id, const std::vector<std::string_view>& values) {
    std::string body;
    for (std::size_t i = 0; i < values.size(); ++i) {
        body += fmt::format("<VALUE Lang=\"Common\" Index=\"{}\">{}</VALUE>", i, values[i]);
    }
    return fmt::format("  <SENTENSE Ver=\"1\" Id=\"{}\">{}</SENTENSE>\n", id, body);
}

using Texts = std::vector<std::pair<std::string_view, std::vector<std::string_view>>>;

Texts game_texts() {
    return {
        // Index 5 is blank: "Kick" is the window's own.
        {"PARTY_RENEWAL_INFO_TEXT",
         {"Item", "Money", "  ", "Disband party", "Buff", " ", "Delegate", "", "Leave", "", "", "", "Member"}},
        // Index 3 is blank: the window falls back to its built-in name.
        {"PARTY_MODAL_ITEM_OPTION", {"Killer", "Free", "Leader", " "}},
        {"PARTY_MODAL_MONEY_OPTION", {"Killer", "Free", "Leader", "Even Share"}},
        {"ITEM_ADVANCED_INFO_SPECIAL_ADD_VOL", {"Attack bonus", "Defense bonus", "Speed bonus"}},
        {"ITEM_EXPIRE_DATE", {kSampleExpireDate}},
        {"BATTLEFIELD_PLAYERS", {"%d Players/School"}},
        {"BATTLEFIELD_POINTS", {"%I64d Points or higher"}},
        {"BATTLEFIELD_MATCH", {"Match : %s vs %s"}},
    };
}

Result<std::string> read_text(const fs::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::unexpected(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

Result<void> write(const fs::path& root, std::string_view rel, std::string_view text) {
    const fs::path p = root / rel;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) return std::unexpected(Error(fmt::format("{}: {}", p.parent_path().string(), ec.message())));
    return platform::write_file_atomic(p, text);
}

}  // namespace

Result<void> write_sample_widgets(const fs::path& root) {
    std::string layout = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<INTERFACE>\n";
    for (const Part& p : parts()) layout += control(p);
    layout += "</INTERFACE>\n";
    if (auto r = write(root, fmt::format("data/gui/{}", kSampleWidgetsLayoutFile), layout); !r) return r;

    auto list = read_text(root / "data/gui/xmllist.ini");
    if (!list) return std::unexpected(list.error());
    if (auto r = write(root, "data/gui/xmllist.ini", *list + fmt::format("NOR={}\r\n", kSampleWidgetsLayoutFile)); !r) {
        return r;
    }

    auto in_text = read_text(root / "data/gui/gameintext.xml");
    if (!in_text) return std::unexpected(in_text.error());
    const std::size_t end = in_text->rfind("</TEXT>");
    if (end == std::string::npos) return std::unexpected(Error("gameintext.xml: no </TEXT> to add the window texts before"));
    std::string entries;
    for (const auto& [id, values] : game_texts()) entries += text_entry(id, values);
    in_text->insert(end, entries);
    if (auto r = write(root, "data/gui/gameintext.xml", *in_text); !r) return r;
    // The Turkish overlay's expiry date has no directive: the fixed form is used.
    return write(root, "data/gui/lang/tr/gameintext.xml",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TEXT>\n" +
                     text_entry("ITEM_EXPIRE_DATE", {"Son kullanma"}) + "</TEXT>\n");
}

}  // namespace vanto::sample
