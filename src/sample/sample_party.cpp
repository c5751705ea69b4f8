#include "sample/sample_party.hpp"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/files.hpp"

namespace vanto::sample {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPartyButtonPicture = "outer_button.tga";
constexpr std::string_view kFramePicture = "login_frame.tga";
// Pictures that stand out from the white line boxes of the member rows.
constexpr std::string_view kClassPicture = "sample_wood.tga";
constexpr std::string_view kGonePicture = "sample_hollow.tga";
constexpr std::string_view kMarkPicture = "sample_icons.tga";
constexpr std::string_view kBarPicture = "sample_gauge.tga";

struct PartyPart {
    std::string id;
    float x = 0, y = 0, w = 0, h = 0;  // 0 × 0: the built-in place
    std::string_view texture;
};

std::string party_control(const PartyPart& p) {
    return fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\"><WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>"
                       "<WINDOW_ALIGN X=\"LEFT\" Y=\"TOP\"/><TEXTURE SizeX=\"64\" SizeY=\"64\">{}</TEXTURE>"
                       "<TEXTURE_POS X=\"0\" Y=\"0\" W=\"64\" H=\"64\"/></CONTROL>\n",
                       p.id, p.x, p.y, p.w, p.h, p.texture);
}

constexpr std::string_view kClasses[] = {"FIGHTER_M", "ARMS_M",    "ARCHER_W",  "SPIRIT_W",  "EXTREME_M", "EXTREME_W",
                                         "FIGHTER_W", "ARMS_W",    "ARCHER_M",  "SPIRIT_M",  "SCIENCE_M", "SCIENCE_W",
                                         "ASSASIN_M", "ASSASIN_W", "TESTING_M", "TESTING_W"};

std::vector<PartyPart> party_parts() {
    std::vector<PartyPart> out;
    // The window frame at fixed places; the parts only need their pictures. The
    // body, the region and the selection have none: the ground shows through.
    for (std::string_view id : {"BASIC_WINDOW_TITLE_LEFT", "BASIC_WINDOW_TITLE_MID", "BASIC_WINDOW_TITLE_RIGHT",
                                "BASIC_WINDOW_BODY_LEFT", "BASIC_WINDOW_BODY_UP", "BASIC_WINDOW_BODY_DOWN",
                                "BASIC_WINDOW_BODY_RIGHT"})
        out.push_back({std::string(id), 0, 0, 0, 0, kFramePicture});
    out.push_back({"BASIC_WINDOW_CLOSE", 0, 0, 0, 0, kPartyButtonPicture});
    out.push_back({"BASIC_WINDOW_CLOSE_OVER", 0, 0, 0, 0, kFramePicture});
    for (std::string_view id : {"BASIC_TEXT_BUTTON_IMAGE_LEFT_F23", "BASIC_TEXT_BUTTON_IMAGE_CENTER_F23",
                                "BASIC_TEXT_BUTTON_IMAGE_RIGHT_F23"})
        out.push_back({std::string(id), 0, 0, 0, 0, kPartyButtonPicture});
    out.push_back({"PARTY_WINDOW_CHECKBOX_ON", 0, 0, 0, 0, kPartyButtonPicture});
    out.push_back({"PARTY_WINDOW_CHECKBOX_OFF", 0, 0, 0, 0, kFramePicture});
    // Width and height 0: the built-in place (2, 12, 16, 16) holds, not this one.
    out.push_back({"PARTY_INFO_SLOT_MASTER", 50, 50, 0, 0, kMarkPicture});
    out.push_back({"PARTY_INFO_DIE", 280, 8, 18, 18, kGonePicture});
    // Only a height: taken as configured (the row number centres on x 10).
    out.push_back({"PARTY_INFO_SLOT_TEXT", 10, 0, 0, 40, kFramePicture});
    for (std::string_view id : {"PARTY_INFO_OV", "PARTY_INFO_VL", "PARTY_INFO_TS"})
        out.push_back({std::string(id), 0, 0, 0, 0, kMarkPicture});
    for (std::string_view id : {"PARTY_INFO_VIEW_BUTTON", "PARTY_INFO_ADD_BUTTON"}) {
        out.push_back({std::string(id), 0, 0, 0, 0, kMarkPicture});
        out.push_back({fmt::format("{}_OVER", id), 0, 0, 0, 0, kFramePicture});
    }
    for (std::string_view cls : kClasses) {
        out.push_back({fmt::format("PARTY_SLOT_CLASS_{}", cls), 0, 0, 0, 0, kClassPicture});
        out.push_back({fmt::format("PARTY_SLOT_CLASS_{}_DIE", cls), 0, 0, 0, 0, kGonePicture});
        out.push_back({fmt::format("PARTYDISPLAY_SLOT_CLASS_{}", cls), 0, 0, 0, 0, kClassPicture});
        out.push_back({fmt::format("PARTYDISPLAY_PROGRESSBAR_SLOT_CLASS_{}", cls), 0, 0, 0, 0, kBarPicture});
    }
    for (int school = 0; school < 3; ++school)
        out.push_back({fmt::format("PARTYDISPLAY_SLOT_SCHOOL{}", school), 0, 0, 0, 0, kMarkPicture});
    out.push_back({"PARTYDISPLAY_REDLINEBOX", 0, 0, 0, 0, kFramePicture});
    out.push_back({"PARTYDISPLAY_NUMBER_M", 0, 0, 0, 0, kMarkPicture});
    // The buttons' background: the rectangle holds the border sizes in texels.
    out.push_back({"KNBUTTON_DEFAULT_TEXTURE", 4, 4, 4, 4, kPartyButtonPicture});
    out.push_back({"KNBUTTON_OVER_TEXTURE", 4, 4, 4, 4, kFramePicture});
    // The party finder: one school logo and one class picture (the others
    // missing, so their fallbacks show) and the two page buttons.
    out.push_back({"PARTYFINDER_SCHOOL_LOGO_1", 0, 0, 0, 0, kMarkPicture});
    out.push_back({"PARTYFINDER_CLASS_IMAGE0", 0, 0, 0, 0, kClassPicture});
    out.push_back({"PARTYFINDER_PRE_PAGE_BUTTON", 0, 0, 0, 0, kPartyButtonPicture});
    out.push_back({"PARTYFINDER_NEXT_PAGE_BUTTON", 0, 0, 0, 0, kPartyButtonPicture});
    return out;
}

std::string party_text(std::string_view id, const std::vector<std::string_view>& values) {
    std::string body;
    for (std::size_t i = 0; i < values.size(); ++i)
        body += fmt::format("<VALUE Lang=\"Common\" Index=\"{}\">{}</VALUE>", i, values[i]);
    return fmt::format("  <SENTENSE Ver=\"1\" Id=\"{}\">{}</SENTENSE>\n", id, body);
}

// The finder's texts: the names of its nineteen areas, the two headers, the
// slot labels up to Join (OK and Cancel stay built in) and two of the join
// results.
std::string finder_texts() {
    return party_text("PARTYFINDER_AREAS",
                      {"All Areas", "Marketplace", "Sacred Gate Campus", "Mystic Peak Campus", "Phoenix Campus",
                       "Ashen Road", "Reed Marsh", "Old Quarry", "Lantern Bay", "Frost Steps", "Hollow Wood",
                       "Salt Flats", "Red Cliffs", "Sunken Hall", "Iron Gate", "Moss Caves", "Tide Caves",
                       "Sky Garden", "Twin Spires"}) +
           party_text("PARTYFINDER_WINDOW", {"Areas", "Search Result"}) +
           party_text("PARTYFINDER_SLOT", {"Leader", "Map", "Items", "Money", "Members", "Join"}) +
           party_text("PARTY_LURE_FULL", {"The party of %s is full."}) +
           party_text("PARTY_LURE_REFUSE_AUTO", {"%s asked to join your party and was turned down: another request waits."});
}

Result<std::string> read_party_file(const fs::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::unexpected(bytes.error());
    return std::string(bytes->begin(), bytes->end());
}

// Adds the entries before the text file's closing tag.
Result<void> add_party_texts(const fs::path& path, const std::string& entries) {
    auto text = read_party_file(path);
    if (!text) return std::unexpected(text.error());
    const std::size_t end = text->rfind("</TEXT>");
    if (end == std::string::npos) return std::unexpected(Error(fmt::format("{}: no </TEXT>", path.string())));
    text->insert(end, entries);
    return platform::write_file_atomic(path, *text);
}

}  // namespace

Result<void> write_sample_party(const fs::path& root) {
    std::string layout = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<INTERFACE>\n";
    for (const PartyPart& p : party_parts()) layout += party_control(p);
    layout += "</INTERFACE>\n";
    if (auto r = platform::write_file_atomic(root / "data/gui" / kSamplePartyLayoutFile, layout); !r) return r;
    auto list = read_party_file(root / "data/gui/xmllist.ini");
    if (!list) return std::unexpected(list.error());
    if (auto r = platform::write_file_atomic(root / "data/gui/xmllist.ini",
                                             *list + fmt::format("NOR={}\r\n", kSamplePartyLayoutFile));
        !r)
        return r;
    if (auto r = add_party_texts(root / "data/gui/gameintext.xml",
                                 party_text("PARTY_NAME_STATIC", {"Party"}) + party_text("MAP_HAVE_NO_PARTY", {"Not in a party"}) +
                                     finder_texts());
        !r)
        return r;
    // Not plain ASCII: the window shows its built-in "No party" instead.
    return add_party_texts(root / "data/gui/lang/tr/gameintext.xml",
                           party_text("MAP_HAVE_NO_PARTY", {"Parti yok \xC3\xA7"}));
}

}  // namespace vanto::sample
