#include "pet/pet_window.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/movement.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "net/wire.hpp"
#include "pet/pets.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"
#include "ui/cfg_widgets.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::pet {

namespace window_detail {

constexpr float kMostWidth = 630.0f;
constexpr float kWideHeight = 335.0f;
constexpr float kStackedHeight = 580.0f;
constexpr std::uint32_t kStackedBelow = 660;
constexpr std::uint32_t kFrameFill = 0xFF26292Cu, kFrameBorder = 0xFFA1A4A7u, kTitleFill = 0xFF43484Bu;
constexpr std::uint32_t kPreviewFill = 0xFF15191Bu, kBoxBorder = 0xFF777A7Du, kInfoFill = 0xFF25282Bu;
constexpr std::uint32_t kText = 0xFFF1F1EDu;
constexpr std::uint32_t kTextPoints = 9;
constexpr float kRowHeight = 28.0f, kRowStep = 31.0f, kRowTop = 62.0f;
constexpr float kChooserRow = 27.0f, kChooserStep = 30.0f;

bool inside(const ui::UiRect& r, float x, float y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

constexpr std::uint32_t kSlotFill = 0xFF222629u, kSlotBorder = 0xFF818181u;
constexpr float kAccessorySize = 35.0f, kAccessoryStep = 41.0f;

// The window's buttons: flat text buttons in 9-point game text.
struct Buttons {
    ui::UiDrawList& list;
    ui::FontCell& fonts;
    std::size_t style = 0;
    void operator()(const ui::UiRect& r, std::string_view label) const {
        ui::draw_flat_text_button(list, fonts, style, r, label, true);
    }
};

// A control with a picture to draw: a texture and a positive size.
const ui::ControlCfg* pictured(const ui::UiConfig* config, std::string_view id) {
    const ui::ControlCfg* c = config ? ui::find_ui_control(*config, id) : nullptr;
    return c && !c->texture.empty() && c->rect.width > 0 && c->rect.height > 0 ? c : nullptr;
}

// The control's picture in the rectangle, or the text button in its place.
void picture_or_button(const Buttons& button, const ui::UiConfig* config, std::string_view id, const ui::UiRect& r,
                       std::string_view label) {
    if (const ui::ControlCfg* c = pictured(config, id))
        ui::push_sprite_quad(button.list, c->texture, r, c->texture_rect, 0xFFFFFFFFu);
    else
        button(r, label);
}

std::string_view skill_name(const game::GameState& state, std::int32_t id, std::string_view none) {
    if (id < 0 || !state.logic) return none;
    const rules::SkillData* d = rules::find_skill_data(state.logic->skills, static_cast<std::uint32_t>(id));
    return d ? std::string_view(d->name) : none;
}

std::int32_t slot_skill(const game::PetRecord& pet, std::uint8_t slot) {
    return static_cast<std::int32_t>(slot == 0 ? pet.skill_a : pet.skill_b);
}

ui::UiRect chooser_row(const PetWindowLayout& l, std::size_t i) {
    return ui::xywh(l.info.left + 8.0f, l.info.top + 7.0f + static_cast<float>(i) * kChooserStep,
                    l.info.width - 16.0f, kChooserRow);
}

void close(PetWindowState& window) { window = PetWindowState{}; }

}  // namespace window_detail

PetWindowLayout pet_window_layout(std::uint32_t w, std::uint32_t h) {
    using namespace window_detail;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    PetWindowLayout l;
    l.stacked = w < kStackedBelow;
    const float iw = std::min(W - 24.0f, kMostWidth);
    const float L = (W - iw) / 2.0f, R = L + iw;
    const float ih = std::min(H - 20.0f, l.stacked ? kStackedHeight : kWideHeight);
    const float T = (H - ih) / 2.0f, C = T + 42.0f;
    l.frame = ui::ltrb(L, T, R, T + ih);
    l.close = ui::ltrb(R - 40.0f, T + 1.0f, R - 2.0f, T + 39.0f);
    float Pb = 0;
    if (l.stacked) {
        Pb = C + std::max(ih - 224.0f, 62.0f);
        l.preview = ui::ltrb(L + 6.0f, C, R - 6.0f, Pb);
        l.info = ui::ltrb(L + 6.0f, Pb + 3.0f, R - 6.0f, T + ih - 6.0f);
    } else {
        const float Pr = L + 6.0f + iw * 0.54f - 8.0f;
        Pb = T + ih - 6.0f;
        l.preview = ui::ltrb(L + 6.0f, C, Pr, Pb);
        l.info = ui::ltrb(Pr + 3.0f, C, R - 6.0f, T + ih - 6.0f);
    }
    l.left_arrow = ui::xywh(l.preview.left + 10.0f, Pb - 43.0f, 32.0f, 34.0f);
    l.right_arrow = ui::xywh(l.preview.right - 42.0f, Pb - 43.0f, 32.0f, 34.0f);
    for (std::size_t i = 0; i < 2; ++i)
        l.accessories[i] = ui::xywh(static_cast<float>(i) * kAccessoryStep + l.preview.left + l.preview.width / 2.0f - 38.0f,
                                    Pb - 44.0f, kAccessorySize, kAccessorySize);
    for (std::size_t s = 0; s < 2; ++s)
        l.slots[s] = ui::xywh(l.info.left + 8.0f, l.info.top + kRowTop + static_cast<float>(s) * kRowStep,
                              l.info.width - 16.0f, kRowHeight);
    l.ret = ui::ltrb(l.info.left + 8.0f, l.info.bottom - 39.0f, l.info.right - 8.0f, l.info.bottom - 7.0f);
    return l;
}

std::vector<std::int32_t> ids_with_sentinel(const std::vector<std::uint32_t>& learned) {
    std::vector<std::int32_t> out{net::kNoPetSkill};
    for (const std::uint32_t id : learned) out.push_back(static_cast<std::int32_t>(id));
    return out;
}

std::size_t chooser_rows(float info_height) {
    return static_cast<std::size_t>(std::max(1.0f, std::floor((info_height - 49.0f) / 30.0f)));
}

void request_pet_skill_change(game::GameState& state, net::NetSession& session, std::uint8_t slot,
                              std::int32_t skill) {
    auto& pet = state.own_pet;
    if (!pet || slot > 1) return;
    const auto alert = [&](std::string_view text) {
        game::push_notice(state.player_state.notices, std::nullopt, text, true);
    };
    const bool b_open = (pet->slot_b_unlocked & 1u) != 0;
    if (slot == 1 && !b_open) return alert("Use a Pet Dual Skill Card to unlock skill B");
    if (skill != net::kNoPetSkill) {
        const auto id = static_cast<std::uint32_t>(skill);
        if (std::ranges::find(pet->learned_skills, id) == pet->learned_skills.end())
            return alert("Your pet must learn this skill first");
        const std::uint8_t other = slot == 0 ? 1 : 0;
        if ((other == 0 || b_open) && window_detail::slot_skill(*pet, other) == skill)
            return alert("That skill is already active in the other slot");
    }
    if (state.offline) {
        (slot == 0 ? pet->skill_a : pet->skill_b) = static_cast<std::uint32_t>(skill);
        return;
    }
    net::MessageBuilder b(slot == 0 ? kPetSkillChangeA : kPetSkillChangeB, kPetSkillChangeSize);
    b.u32(8, static_cast<std::uint32_t>(skill)).u32(12, 1);
    net::send_field(session, b.view());
}

bool handle_pet_window_actions(game::GameState& state, net::NetSession& session, PetWindowState& window,
                               const ui::FrameInput& input, std::uint32_t w, std::uint32_t h,
                               std::optional<ui::UiRect> button) {
    using namespace window_detail;
    const bool l_key = (input.keys[kPetWindowKey] & ui::kKeyReleased) != 0;
    if (!state.own_pet) {
        close(window);
        return false;
    }
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    if (!window.open) {
        const bool over_button = button && inside(*button, x, y);
        if (!l_key && !(over_button && (input.left & ui::kButtonReleased))) return over_button;
        game::close_game_windows(state);
        window = PetWindowState{};
        window.open = true;
        window.preview.model = load_pet_model(state, pet_info_of(*state.own_pet));
        return true;
    }
    if (l_key || (input.keys[kEscapeKey] & ui::kKeyPressed)) {
        close(window);
        return true;
    }
    if (!(input.left & ui::kButtonReleased)) return true;
    const PetWindowLayout l = pet_window_layout(w, h);
    if (inside(l.close, x, y)) {
        close(window);
        return true;
    }
    if (inside(l.left_arrow, x, y)) window.yaw -= kPetTurnStep;
    if (inside(l.right_arrow, x, y)) window.yaw += kPetTurnStep;
    if (!window.chooser_open) {
        if (inside(l.ret, x, y)) {
            request_pet_return(state, session);
            return true;
        }
        for (std::uint8_t s = 0; s < 2; ++s) {
            if (!inside(l.slots[s], x, y)) continue;
            if (s == 1 && !(state.own_pet->slot_b_unlocked & 1u)) return true;
            window.chooser_open = true;
            window.chooser_slot = s;
            window.first_row = 0;
        }
        return true;
    }
    if (!inside(l.info, x, y)) {
        window.chooser_open = false;
        return true;
    }
    const auto ids = ids_with_sentinel(state.own_pet->learned_skills);
    const std::size_t n = chooser_rows(l.info.height);
    if (inside(l.ret, x, y)) {
        window.first_row += n;
        if (window.first_row >= ids.size()) window.first_row = 0;
        return true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t row = window.first_row + i;
        if (row >= ids.size() || !inside(chooser_row(l, i), x, y)) continue;
        request_pet_skill_change(state, session, window.chooser_slot, ids[row]);
        window.chooser_open = false;
        return true;
    }
    return true;
}

void draw_pet_window(ui::UiDrawList& list, const game::GameState& state, const PetWindowState& window,
                     ui::FontCell& fonts, const ui::UiConfig* config, std::uint32_t w, std::uint32_t h) {
    using namespace window_detail;
    if (!window.open || !state.own_pet) return;
    const game::PetRecord& pet = *state.own_pet;
    const PetWindowLayout l = pet_window_layout(w, h);
    std::size_t style = 0;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, "GameText", kTextPoints, ui::kStandardStyleWord);
    }
    const Buttons button{list, fonts, style};
    ui::push_bordered_rect(list, l.frame, kFrameFill, kFrameBorder);
    ui::push_quad_command(list, ui::ltrb(l.frame.left + 1, l.frame.top + 1, l.frame.right - 1, l.frame.top + 39),
                          kTitleFill);
    ui::push_text_at(list, fonts, kTextPoints + 2, l.frame.left + 12, l.frame.top + 12, kText, "Pet");
    button(l.close, "X");
    ui::push_bordered_rect(list, l.preview, kPreviewFill, kBoxBorder);
    if (window.preview.model)
        ui::push_sprite_quad(list, kPetPreviewImage, l.preview, ui::ltrb(0, 0, 1, 1), 0xFFFFFFFFu);
    picture_or_button(button, config, kPetArrowLeftControl, l.left_arrow, "<");
    picture_or_button(button, config, kPetArrowRightControl, l.right_arrow, ">");
    for (std::size_t i = 0; i < l.accessories.size(); ++i) {
        const ui::UiRect& cell = l.accessories[i];
        if (const ui::ControlCfg* c = pictured(config, fmt::format("KN_PET_SLOT_IMAGE{}", i)))
            ui::push_sprite_quad(list, c->texture, cell, c->texture_rect, 0xFFFFFFFFu);
        else
            ui::push_bordered_rect(list, cell, kSlotFill, kSlotBorder);
        const rules::ItemData* d =
            state.logic ? rules::find_item_data(state.logic->items, pet.accessories[i]) : nullptr;
        if (d) ui::push_item_icon(list, d->icon_sheet, {d->icon_col, d->icon_row}, cell, 0xFFFFFFFFu);
    }
    ui::push_bordered_rect(list, l.info, kInfoFill, kBoxBorder);
    const rules::PetKind* kind = state.logic ? state.logic->pet_kinds.find(pet.pet_kind) : nullptr;
    ui::push_text_at(list, fonts, kTextPoints, l.info.left + 8, l.info.top + 6, kText, "Name");
    ui::push_text_at(list, fonts, kTextPoints, l.info.left + 70, l.info.top + 6, kText, pet.name);
    ui::push_text_at(list, fonts, kTextPoints, l.info.left + 8, l.info.top + 22, kText, "Type");
    ui::push_text_at(list, fonts, kTextPoints, l.info.left + 70, l.info.top + 22, kText,
                     kind ? std::string_view(kind->name) : std::string_view("Pet"));
    const float full = static_cast<float>(std::clamp(pet.satiety, 0, kFullSatiety)) / 10.0f;
    const ui::UiRect bar = ui::xywh(l.info.left + 66, l.info.top + 41, l.info.width - 74, 13);
    ui::push_text_at(list, fonts, kTextPoints, l.info.left + 8, bar.top, kText, "Satiety");
    static const ui::UiConfig kNoControls;
    ui::draw_progress_bar_cfg(list, config ? *config : kNoControls, bar, pet.satiety);
    ui::push_text_centered_in_rect(list, fonts, kTextPoints, bar, kText, fmt::format("{:.2f}%", full));
    if (!window.chooser_open) {
        for (std::uint8_t s = 0; s < 2; ++s) {
            const bool locked = s == 1 && !(pet.slot_b_unlocked & 1u);
            button(l.slots[s],
                   locked ? std::string_view("Slot B locked") : skill_name(state, slot_skill(pet, s), "Select skill"));
        }
        button(l.ret, state.pet.return_clock ? "Returning..." : "Return pet");
        return;
    }
    const auto ids = ids_with_sentinel(pet.learned_skills);
    const std::size_t n = chooser_rows(l.info.height);
    for (std::size_t i = 0; i < n && window.first_row + i < ids.size(); ++i)
        button(chooser_row(l, i), skill_name(state, ids[window.first_row + i], "No skill"));
    button(l.ret, "More skills");
}

}  // namespace vanto::pet
