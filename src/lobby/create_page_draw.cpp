// The creation page's drawing: panel, header, tabs, the step's controls, the
// summary card, the entry sheet and the turn buttons, in stacking order.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/game_text.hpp"
#include "data/text.hpp"
#include "lobby/character_choice.hpp"
#include "lobby/create_page.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_helpers.hpp"
#include "ui/cfg.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/touch_widgets.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace create_draw_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGold = 0xFFECB04A;
constexpr std::uint32_t kSelectedText = 0xFFD5B479;
constexpr std::uint32_t kLightText = 0xFFE9E4D8;
constexpr std::uint32_t kGreyText = 0xFFA8ACAC;
constexpr std::uint32_t kDimmed = 0xFF808080;
constexpr std::uint32_t kCaptionLight = 0xFFF0F0F0;
constexpr std::uint32_t kSelectionFill = 0x24ECB04A;
// Class cells at least this high carry a caption strip of kCaptionBand pixels.
constexpr float kCaptionCellHeight = 44.0f;
constexpr float kCaptionBand = 14.0f;
// "hold to turn" needs a gap wider than this between the turn buttons.
constexpr float kTurnHintMinGap = 40.0f;

constexpr ui::UiRect kActiveTabCell{0.5f, 0.75f, 0.5f, 0.75f, 0.25f, 0.25f};
constexpr ui::UiRect kCardCell{0.25f, 0.5f, 0.0f, 0.25f, 0.25f, 0.25f};
constexpr std::string_view kIconAtlas = "@field-actions.png";
constexpr float kIconAtlasSize = 1254.0f;
constexpr ui::UiRect icon_uv(float u0, float u1, float v0, float v1) {
    return {u0 / kIconAtlasSize, u1 / kIconAtlasSize, v0 / kIconAtlasSize, v1 / kIconAtlasSize,
            (u1 - u0) / kIconAtlasSize, (v1 - v0) / kIconAtlasSize};
}
constexpr ui::UiRect kMinusIcon = icon_uv(285, 493, 285, 493);
constexpr ui::UiRect kPlusIcon = icon_uv(44, 252, 285, 493);

constexpr std::array<std::string_view, 3> kSchoolCodes = {"OV", "VK", "TM"};
constexpr std::array<std::string_view, 3> kSchoolFallbacks = {"Orvane", "Velkar", "Tesmir"};
constexpr std::array<std::string_view, 4> kStepTitles = {"Select a school", "Select your character gender",
                                                         "Select Desired Class", "Character Customization"};
constexpr std::array<std::string_view, 16> kClassCodes = {
    "BRAWLER_MALE",    "SWORDMAN_MALE",   "ARCHER_FEMALE",     "SHAMAN_FEMALE",    "EXTREME_MALE",  "EXTREME_FEMALE",
    "BRAWLER_FEMALE",  "SWORDMAN_FEMALE", "ARCHER_MALE",       "SHAMAN_MALE",      "SCIENTIST_MALE", "SCIENTIST_FEMALE",
    "ASSASSIN_MALE",   "ASSASSIN_FEMALE", "TRICKER_MALE",      "TRICKER_FEMALE"};

using ui::ltrb;

// Neither drawn nor tested: no width, or wholly off the screen.
bool drawable(const ui::UiRect& r, float W, float H) {
    return r.width > 0.0f && r.height > 0.0f && r.right > 0.0f && r.bottom > 0.0f && r.left < W && r.top < H;
}

std::string trimmed(std::string_view s) { return std::string(data::trim_white_space(s)); }

std::string extra_text(const OuterStage& stage, std::string_view key, std::size_t index) {
    return trimmed(data::get_game_text(stage.texts[2], key, index));
}

std::string class_name(const OuterStage& stage, std::uint32_t class_number) {
    return extra_text(stage, "NEW_CHAR_SELECT_CLASS_NAME", class_description_number(class_number));
}

// A text made only of "*" and spaces counts as none.
std::string step_title(const OuterStage& stage, std::uint32_t step) {
    const std::string text = data::get_game_text(stage.texts[2], "NEW_CHAR_SELECT_STAGE_DEC", step);
    std::string_view t = data::trim_white_space(text);
    while (!t.empty() && t.front() == '*') t.remove_prefix(1);
    while (!t.empty() && t.back() == '*') t.remove_suffix(1);
    t = data::trim_white_space(t);
    for (char c : t)
        if (c != '*' && c != ' ') return std::string(t);
    return std::string(kStepTitles[std::min<std::size_t>(step, 3)]);
}

float text_width(ui::FontCell& fonts, std::uint32_t point_size, std::string_view text) {
    const std::size_t style = ui::game_text_style(fonts, point_size);
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

void push_emblem(const OuterStage& stage, ui::UiDrawList& list, std::string_view id, const ui::UiRect& dest,
                 std::uint32_t tint) {
    const ui::ControlCfg* cfg = ui::find_ui_control(stage.tree.config, id);
    if (!cfg || cfg->texture.empty()) return;
    ui::push_sprite_quad(list, cfg->texture, dest, cfg->texture_rect, tint);
}

void push_icon(ui::UiDrawList& list, const ui::UiRect& button, float size, const ui::UiRect& uv, std::uint32_t tint) {
    const ui::UiRect r = ui::UiRect::from_xywh(button.left + (button.width - size) / 2.0f,
                                               button.top + (button.height - size) / 2.0f, size, size);
    ui::push_sprite_quad(list, kIconAtlas, r, uv, tint);
}

// Each 5-bit channel c becomes the integer part of c x 8.225806.
std::uint32_t colour_of(std::uint16_t v) {
    const auto ch = [](std::uint32_t c) { return static_cast<std::uint32_t>(static_cast<float>(c) * 8.225806f); };
    return 0xFF000000u | ch((v >> 10) & 0x1F) << 16 | ch((v >> 5) & 0x1F) << 8 | ch(v & 0x1F);
}

struct Frame {
    OuterStage& stage;
    ui::FontCell& fonts;
    ui::UiDrawList& list;
    const CreatePageLayout& L;
    float W, H;
    bool ready;
};

void draw_header(const Frame& f, std::uint32_t step) {
    const ui::UiRect& h = f.L.panel_header;
    ui::draw_left_label(f.fonts, f.list, ui::UiRect::from_xywh(h.left + 14.0f, h.top, h.width - 130.0f, h.height),
                        step_title(f.stage, step), 14, kWhite);
    ui::push_sprite_quad(f.list, ui::kTouchAtlas, f.L.header_button, ui::kTouchButtonCell, f.ready ? kWhite : kDimmed);
    draw_centered_caption(f.fonts, f.list, f.L.header_button,
                          create_page_text(f.stage, "CHARACTER_CREATE_PAGE_BUTTON", 3, "Server Select"), 10,
                          f.ready ? kCaptionLight : kGreyText);
}

void draw_tabs(const Frame& f, std::uint32_t step) {
    const std::array<std::string, 4> captions = {create_page_text(f.stage, "CREATE_CHARACTER_PAGE_STATIC", 0, "School"),
                                                 create_page_text(f.stage, "CREATE_CHARACTER_PAGE_STATIC", 6, "Gender"),
                                                 create_page_text(f.stage, "CREATE_CHARACTER_PAGE_STATIC", 1, "Class"),
                                                 "Style"};
    for (std::uint32_t i = 0; i < 4; ++i) {
        const ui::UiRect& r = f.L.step_tabs[i];
        if (!drawable(r, f.W, f.H)) continue;
        if (i < step) {
            ui::push_sprite_quad(f.list, ui::kTouchAtlas, r, ui::kTouchButtonCell, kWhite);
            draw_centered_caption(f.fonts, f.list, r, "\xE2\x9C\x93 " + captions[i], 10, 0xFFFFE3A8);
        } else if (i == step) {
            ui::push_sprite_quad(f.list, ui::kTouchAtlas, r, kActiveTabCell, kWhite);
            draw_centered_caption(f.fonts, f.list, r, fmt::format("{}  {}", i + 1, captions[i]), 10, kWhite);
        } else {
            ui::push_sprite_quad(f.list, ui::kTouchAtlas, r, ui::kTouchButtonCell, kDimmed);
            draw_centered_caption(f.fonts, f.list, r, fmt::format("{}  {}", i + 1, captions[i]), 10, 0xFF7C8082);
        }
    }
}

void draw_selection(ui::UiDrawList& list, const ui::UiRect& r, bool chosen) {
    ui::push_sprite_quad(list, ui::kTouchAtlas, r, kCardCell, kWhite);
    if (chosen) ui::push_bordered_rect(list, r, kSelectionFill, kGold);
}

void draw_back_button(const Frame& f, std::string_view caption) {
    ui::push_sprite_quad(f.list, ui::kTouchAtlas, f.L.back_button, ui::kTouchButtonCell, f.ready ? kWhite : kDimmed);
    draw_centered_caption(f.fonts, f.list, f.L.back_button, caption, 12, f.ready ? kCaptionLight : kGreyText);
}

void draw_choice_step(const Frame& f) {
    const OuterStage& stage = f.stage;
    const CreateChoice& choice = stage.create.choice;
    const std::array<std::string, 3> sections = {create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 0, "School"),
                                                 create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 6, "Gender"),
                                                 create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 1, "Class")};
    for (std::size_t i = 0; i < 3; ++i) {
        const ui::UiRect& r = f.L.section_labels[i];
        if (!drawable(r, f.W, f.H)) continue;
        ui::draw_left_label(f.fonts, f.list, ui::UiRect::from_xywh(r.left + 2.0f, r.top, r.width, r.height), sections[i],
                            11, 0xFFC8CACC);
        const float tw = text_width(f.fonts, 11, sections[i]);
        if (r.width - tw - 12.0f > 10.0f) {
            const float y = std::round(r.top + r.height / 2.0f);
            ui::push_quad_command(f.list, ltrb(r.left + tw + 10.0f, y, r.right - 2.0f, y + 1.0f), 0xFF2A2C2E);
        }
    }

    for (std::int32_t j = 0; j < 3; ++j) {
        const ui::UiRect& r = f.L.school_cards[static_cast<std::size_t>(j)];
        if (!drawable(r, f.W, f.H)) continue;
        const bool chosen = choice.school == j;
        draw_selection(f.list, r, chosen);
        push_emblem(stage, f.list,
                    fmt::format("CREATE_CHAR_MARK_{}_{}", kSchoolCodes[static_cast<std::size_t>(j)], chosen ? "ON" : "OFF"),
                    ltrb(r.left + 3.0f, r.top + 3.0f, r.right - 3.0f, r.bottom - 3.0f), kWhite);
        std::string name = extra_text(stage, "NEW_CHAR_SELECT_SCHOOL_NAME", static_cast<std::size_t>(j));
        if (name.empty()) name = kSchoolFallbacks[static_cast<std::size_t>(j)];
        draw_centered_caption(f.fonts, f.list, ui::UiRect::from_xywh(r.left - 4.0f, r.bottom + 1.0f, r.width + 8.0f, 15.0f),
                              name, 10, chosen ? kSelectedText : kGreyText);
    }

    const bool has_school = static_cast<std::uint32_t>(choice.school) <= 2;
    const std::uint32_t emblem_tint = has_school ? kWhite : 0x80FFFFFF;
    const std::uint32_t base_text = has_school ? kLightText : kGreyText;
    for (std::int32_t m = 0; m < 2; ++m) {
        const ui::UiRect& r = f.L.gender_buttons[static_cast<std::size_t>(m)];
        if (!drawable(r, f.W, f.H)) continue;
        const bool chosen = choice.sex == m;
        draw_selection(f.list, r, chosen);
        push_emblem(stage, f.list,
                    fmt::format("CREATE_CHAR_SEX_{}_{}", m == 0 ? "MALE" : "FEMALE", chosen ? "ON" : "OFF"),
                    ui::UiRect::from_xywh(r.left + 4.0f, r.top + 4.0f, r.height - 8.0f, r.height - 8.0f), emblem_tint);
        std::string name = extra_text(stage, "NEW_CHAR_SELECT_SEX_NAME", static_cast<std::size_t>(m));
        if (name.empty()) name = m == 0 ? "Male" : "Female";
        const float text_left = r.left + 4.0f + (r.height - 8.0f) + 8.0f;
        ui::draw_left_label(f.fonts, f.list, ltrb(text_left, r.top, r.right - 4.0f, r.bottom), name, 13,
                            chosen ? kSelectedText : base_text);
    }

    const bool has_gender = static_cast<std::uint32_t>(choice.sex) <= 1;
    const CreatableClasses classes = creatable_classes(stage);
    for (std::size_t i = 0; i < classes.count; ++i) {
        const ui::UiRect& r = f.L.class_cells[i];
        if (!drawable(r, f.W, f.H)) continue;
        const std::uint32_t n = classes.numbers[i];
        const bool chosen = choice.class_number == static_cast<std::int32_t>(n);
        draw_selection(f.list, r, chosen);
        const float b = r.height >= kCaptionCellHeight ? kCaptionBand : 0.0f;
        const std::string id = fmt::format("CREATE_CHAR_CLASS_{}_{}", kClassCodes[n], chosen ? "ON" : "OFF");
        if (const ui::ControlCfg* cfg = ui::find_ui_control(stage.tree.config, id); cfg && !cfg->texture.empty()) {
            const float aspect = std::clamp(cfg->rect.width / std::max(cfg->rect.height, 1.0f), 1.0f, 4.0f);
            const float iw = std::min(r.width - 6.0f, (r.height - b - 6.0f) * aspect);
            const float ih = iw / aspect;
            const ui::UiRect dest = ui::UiRect::from_xywh(r.left + (r.width - iw) / 2.0f,
                                                          r.top + (r.height - b - ih) / 2.0f, iw, ih);
            ui::push_sprite_quad(f.list, cfg->texture, dest, cfg->texture_rect, has_gender ? kWhite : 0x70FFFFFF);
        }
        if (b > 0.0f) {
            ui::push_quad_command(f.list, ltrb(r.left + 2.0f, r.bottom - b - 1.0f, r.right - 2.0f, r.bottom - 1.0f),
                                  chosen ? 0xC0463A22 : 0xA0080A0C);
            std::string name = class_name(stage, n);
            if (const auto cut = name.find(" Class"); cut != std::string::npos) name.resize(cut);
            draw_centered_caption(f.fonts, f.list, ltrb(r.left + 2.0f, r.bottom - b - 1.0f, r.right - 2.0f, r.bottom - 1.0f),
                                  name, 9, chosen ? kSelectedText : kLightText);
        }
    }

    draw_back_button(f, create_page_text(stage, "CHARACTER_CREATE_PAGE_BUTTON", 2, "Char Select"));
    const bool has_class = static_cast<std::uint32_t>(choice.class_number) < kClassCount;
    draw_create_action_button(
        f.fonts, f.list, f.L.next_button,
        fmt::format("{}  \xE2\x96\xB8", create_page_text(stage, "CHARACTER_CREATE_PAGE_BUTTON_TEXT", 1, "Next")),
        has_class && f.ready, has_class);
}

void draw_style_step(const Frame& f) {
    OuterStage& stage = f.stage;
    const NewCharacter& look = stage.create.new_character;
    const std::array<std::string, 4> captions = {
        create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 2, "Face Style"),
        create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 3, "Hair Style"),
        create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 7, "Hair Color"),
        create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 5, "Character Size")};
    const auto count = [&](const std::vector<std::uint32_t>& counts) -> std::uint32_t {
        if (look.class_number >= counts.size()) return 1;
        return std::max<std::uint32_t>(counts[look.class_number], 1);
    };
    for (std::size_t row = 0; row < 4; ++row) {
        const ui::UiRect& label = f.L.style_rows[row * 4 + kStyleRowLabel];
        const ui::UiRect& minus = f.L.style_rows[row * 4 + kStyleRowMinus];
        const ui::UiRect& value = f.L.style_rows[row * 4 + kStyleRowValue];
        const ui::UiRect& plus = f.L.style_rows[row * 4 + kStyleRowPlus];
        ui::push_quad_command(f.list, ltrb(label.left - 4.0f, label.top, plus.right + 4.0f, label.bottom), 0xFF141415);
        ui::push_quad_command(f.list, ltrb(label.left - 4.0f, label.top, label.left - 2.0f, label.bottom), 0xFF3E4042);
        ui::draw_left_label(f.fonts, f.list, ui::UiRect::from_xywh(label.left + 6.0f, label.top, label.width - 10.0f, label.height),
                            captions[row], 12, kLightText);
        for (const auto& [button, icon] : {std::pair{minus, kMinusIcon}, std::pair{plus, kPlusIcon}}) {
            if (!drawable(button, f.W, f.H)) continue;
            ui::push_sprite_quad(f.list, ui::kTouchAtlas, button, ui::kTouchButtonCell, f.ready ? kWhite : kDimmed);
            push_icon(f.list, button, 22.0f, icon, kLightText);
        }
        if (!drawable(value, f.W, f.H)) continue;
        ui::push_sprite_quad(f.list, ui::kTouchAtlas, value, ui::kTouchFieldCell, kWhite);
        if (row == kStyleFaceRow) {
            draw_centered_caption(f.fonts, f.list, value,
                                  fmt::format("{} / {}", look.looks[kLookFace] + 1, count(stage.create.fourth_choices)), 14,
                                  kWhite);
        } else if (row == kStyleHairRow) {
            draw_centered_caption(f.fonts, f.list, value,
                                  fmt::format("{} / {}", look.looks[kLookHair] + 1, count(stage.create.second_choices)), 14,
                                  kWhite);
        } else if (row == kStyleColourRow) {
            const ui::UiRect swatch =
                ui::UiRect::from_xywh(value.left + 8.0f, value.top + 7.0f, value.width - 16.0f, value.height - 14.0f);
            ui::push_quad_command(f.list, swatch, colour_of(look.looks[kLookHairColour]));
            ui::push_bordered_rect(f.list, swatch, 0x00000000, 0x80FFFFFF);
        } else {
            const float p = std::clamp((look.scale - kMinCreateScale) / (kMaxCreateScale - kMinCreateScale), 0.0f, 1.0f);
            const float track_top = value.top + value.height / 2.0f - 4.0f;
            const ui::UiRect track = ui::UiRect::from_xywh(value.left + 10.0f, track_top, value.width - 20.0f, 8.0f);
            ui::push_quad_command(f.list, track, 0xFF2A2F33);
            const float fill = (value.width - 20.0f) * p;
            ui::push_quad_command(f.list, ui::UiRect::from_xywh(track.left, track_top, fill, 8.0f), 0xFFE0A030);
            ui::push_quad_command(f.list, ui::UiRect::from_xywh(track.left + fill - 5.0f, track_top - 4.0f, 10.0f, 16.0f),
                                  0xFFF3E2B8);
        }
    }

    // The name row.
    const ui::UiRect& nl = f.L.name_label;
    const ui::UiRect& nb = f.L.name_box;
    ui::push_quad_command(f.list, ltrb(nl.left - 4.0f, nl.top, nb.right + 4.0f, nl.bottom), 0xFF141415);
    ui::push_quad_command(f.list, ltrb(nl.left - 4.0f, nl.top, nl.left - 2.0f, nl.bottom), kGold);
    ui::draw_left_label(f.fonts, f.list, ui::UiRect::from_xywh(nl.left + 6.0f, nl.top, nl.width - 10.0f, nl.height),
                        create_page_text(stage, "CREATE_CHARACTER_PAGE_STATIC", 4, "Name"), 12, kSelectedText);
    if (drawable(nb, f.W, f.H)) {
        ui::push_sprite_quad(f.list, ui::kTouchAtlas, nb, ui::kTouchFieldCell, kWhite);
        const ui::EditBox& box = ui::edit_box_payload(stage.tree, stage.create.name_edit);
        const std::string text = box.focused ? ui::edit_box_display_text(stage.tree.editing) : box.text;
        const ui::UiRect text_rect = ui::UiRect::from_xywh(nb.left + 10.0f, nb.top, nb.width - 20.0f, nb.height);
        if (box.focused) {
            ui::push_bordered_rect(f.list, nb, 0x00000000, kGold);
            ui::draw_left_label(f.fonts, f.list, text_rect, ui::mark_untranslated(text + "|"), 13, kWhite);
        } else if (!text.empty()) {
            ui::draw_left_label(f.fonts, f.list, text_rect, ui::mark_untranslated(text), 13, kWhite);
        } else {
            ui::draw_left_label(f.fonts, f.list, text_rect, "Tap to type a name (any language)", 13, 0xFF8A8A8A);
        }
        if (!text.empty()) {
            const std::size_t n = data::trim_white_space(text).size();
            const std::string counter = fmt::format("{}/{}", n, kMaxNameBytes);
            const float w = text_width(f.fonts, 9, counter);
            f.list.emplace_back(ui::TextCmd{counter, ui::game_text_style(f.fonts, 9), nb.right - w - 6.0f,
                                            nb.bottom - 13.0f,
                                            n >= kMinNameBytes && n <= kMaxNameBytes ? 0xFF9CE89Au : 0xFFE07A6Au});
        }
    }

    draw_back_button(f, create_page_text(stage, "CHARACTER_CREATE_PAGE_BUTTON_TEXT", 0, "Back"));
    draw_create_action_button(f.fonts, f.list, f.L.next_button,
                              create_page_text(stage, "CHARACTER_CREATE_PAGE_BUTTON", 1, "Done"), f.ready, true);
}

void draw_summary(const Frame& f) {
    const OuterStage& stage = f.stage;
    const CreateChoice& choice = stage.create.choice;
    if (static_cast<std::uint32_t>(choice.school) > 2) return;
    const std::string school = extra_text(stage, "NEW_CHAR_SELECT_SCHOOL_NAME", static_cast<std::size_t>(choice.school));
    const std::string gender = static_cast<std::uint32_t>(choice.sex) <= 1
                                   ? extra_text(stage, "NEW_CHAR_SELECT_SEX_NAME", static_cast<std::size_t>(choice.sex))
                                   : std::string();
    const std::string cls = static_cast<std::uint32_t>(choice.class_number) < kClassCount
                                ? class_name(stage, static_cast<std::uint32_t>(choice.class_number))
                                : std::string();
    std::string line1, line2;
    if (!cls.empty()) {
        line1 = cls;
        line2 = school;
        if (!gender.empty()) line2 = line2.empty() ? gender : line2 + "  \xC2\xB7  " + gender;
    } else {
        line1 = school;
        line2 = gender;
    }
    const ui::UiRect& c = f.L.summary_card;
    if (!drawable(c, f.W, f.H)) return;
    const float h = line2.empty() ? 40.0f : 60.0f;
    ui::push_quad_command(f.list, ui::UiRect::from_xywh(c.left, c.top, c.width, h), 0xC0070708);
    ui::push_quad_command(f.list, ui::UiRect::from_xywh(c.left, c.top, 3.0f, h), 0xFF961A1A);
    ui::draw_left_label(f.fonts, f.list, ui::UiRect::from_xywh(c.left + 14.0f, c.top + 6.0f, c.width - 20.0f, 26.0f), line1,
                        16, kWhite);
    if (!line2.empty())
        ui::draw_left_label(f.fonts, f.list, ui::UiRect::from_xywh(c.left + 14.0f, c.top + 32.0f, c.width - 20.0f, 20.0f),
                            line2, 11, kLightText);
}

void draw_turn_buttons(const Frame& f) {
    const auto& t = f.L.turn_buttons;
    for (std::size_t i = 0; i < 2; ++i) {
        if (!drawable(t[i], f.W, f.H)) continue;
        ui::push_sprite_quad(f.list, ui::kTouchAtlas, t[i], ui::kTouchButtonCell, kWhite);
        push_icon(f.list, t[i], 26.0f, i == 0 ? kMinusIcon : kPlusIcon, kLightText);
    }
    const float gap = std::max(t[1].left - t[0].right, 0.0f);
    if (gap > kTurnHintMinGap)
        draw_centered_caption(f.fonts, f.list, ui::UiRect::from_xywh(t[0].right, t[0].top, gap, t[0].height),
                              "hold to turn", 10, 0xC0E9E4D8);
}

}  // namespace create_draw_detail

std::string create_page_text(const OuterStage& stage, std::string_view key, std::size_t index,
                             std::string_view fallback) {
    std::string text = create_draw_detail::trimmed(data::get_game_text(stage.texts[0], key, index));
    return text.empty() ? std::string(fallback) : text;
}

void draw_centered_caption(ui::FontCell& fonts, ui::UiDrawList& list, const ui::UiRect& rect, std::string_view text,
                           std::uint32_t point_size, std::uint32_t colour) {
    ui::DrawString shown = ui::ellipsize_text(fonts, point_size, text, rect.width - 6.0f);
    const std::size_t style = ui::game_text_style(fonts, point_size);
    ui::TextSize s;
    {
        auto held = fonts.hold();
        s = ui::measure_ui_text(*held, style, shown);
    }
    const float x = std::round(rect.left + (rect.width - static_cast<float>(s.width)) / 2.0f);
    const float y = std::round(rect.top + (rect.height - static_cast<float>(s.height)) / 2.0f);
    list.emplace_back(ui::TextCmd{std::move(shown), style, x, y, colour});
}

void draw_create_action_button(ui::FontCell& fonts, ui::UiDrawList& list, const ui::UiRect& rect,
                               std::string_view caption, bool enabled, bool highlighted) {
    namespace d = create_draw_detail;
    std::uint32_t caption_colour = d::kGreyText;
    if (enabled) {
        ui::push_sprite_quad(list, ui::kTouchAtlas, rect, ui::kTouchButtonCell, d::kWhite);
        if (highlighted)
            ui::push_quad_command(list, d::ltrb(rect.left + 3.0f, rect.top + 2.0f, rect.right - 3.0f, rect.top + 4.0f), d::kGold);
        caption_colour = highlighted ? 0xFFFFE3A8 : d::kCaptionLight;
    } else {
        ui::push_sprite_quad(list, ui::kTouchAtlas, rect, ui::kTouchButtonCell, d::kDimmed);
    }
    if (!caption.empty()) draw_centered_caption(fonts, list, rect, caption, 12, caption_colour);
}

void draw_create_page(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) {
    namespace d = create_draw_detail;
    if (!create_page_shown(stage) || !stage.tree.fonts) return;
    ui::FontCell& fonts = *stage.tree.fonts;
    const float W = entry.screen_width, H = entry.screen_height;
    const CreatePageLayout L = create_page_layout(static_cast<std::uint16_t>(W), static_cast<std::uint16_t>(H));
    const d::Frame f{stage, fonts, list, L, W, H, stage.create.ready};
    const bool choosing = stage.create.choice_step;
    const std::uint32_t step = choosing ? create_step(stage) : 3;

    ui::push_quad_command(list, L.panel, 0xF2070708);
    ui::draw_frame_panel(list, L.panel, L.panel_header.height + 4.0f, 8.0f);
    d::draw_header(f, step);
    d::draw_tabs(f, step);
    if (choosing) d::draw_choice_step(f);
    else d::draw_style_step(f);
    d::draw_summary(f);

    const ui::EditBox& box = ui::edit_box_payload(stage.tree, stage.create.name_edit);
    if (box.focused && entry.sheet_mode) {
        const std::string text = ui::edit_box_display_text(stage.tree.editing);
        const std::string label = fmt::format("Character name   \xC2\xB7   {} / {} bytes (any language)",
                                              data::trim_white_space(text).size(), kMaxNameBytes);
        ui::draw_entry_sheet(fonts, list, W, H, ui::entry_sheet_layout(W, H, entry.keyboard_fraction), label, text,
                             create_page_text(stage, "CHARACTER_CREATE_PAGE_BUTTON", 1, "Create"), entry.wall);
        return;
    }
    if (stage.create.new_character.valid) d::draw_turn_buttons(f);
}

}  // namespace vanto::lobby
