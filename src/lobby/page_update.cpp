#include "lobby/page_update.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "lobby/character_choice.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_commands.hpp"
#include "lobby/register_submit.hpp"
#include "net/lobby_wire.hpp"
#include "rules/classes.hpp"
#include "ui/cfg.hpp"
#include "ui/dispatch.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {

namespace update_detail {

constexpr std::uint32_t kInfoColour = 0xFFD3D3D3;

struct RegisterLabel {
    std::string_view name;
    std::uint32_t edit_id;
};
constexpr std::array<RegisterLabel, 9> kRegisterLabels = {{{"USER", 6},
                                                           {"PASSWORD", 7},
                                                           {"PASSWORD2", 8},
                                                           {"PIN", 9},
                                                           {"PIN2", 10},
                                                           {"MAIL", 11},
                                                           {"SA", 12},
                                                           {"SA2", 13},
                                                           {"CAPTCHA", 14}}};
constexpr std::uint32_t kCaptchaEditId = 14;
constexpr std::uint32_t kPointerInsideFlag = 0x40;


bool is_active(const OuterStage& stage, std::size_t page_node) { return stage.active_page == page_node; }

void update_login(OuterStage& stage, std::size_t page_node) {
    if (outer_disconnected(stage) && !outer_message_box_visible(stage) && !stage.login.reconnect)
        show_outer_message_box(stage, extra_text(stage, "LOGINSTAGE_1", 0), 2, 3);
    if (is_active(stage, page_node) && take_outer_key(stage, kKeyTab))
        edit_manager_next_field(stage, stage.login.edit_manager);
}

void update_server(OuterStage& stage) {
    if (stage.server.list_built) return;
    net::NetSession& net = stage.net;
    if (net.demo || net::agent_open(net)) {
        if (net.list_complete) {
            stage.server.list_built = true;
            build_server_list(stage);
        } else if (!outer_message_box_visible(stage)) {
            show_outer_message_box(stage, extra_text(stage, "SERVERSTAGE_1", 0), 2, 2);
        }
    }
    if (outer_disconnected(stage) && !outer_message_box_visible(stage)) {
        if (!stage.login.reconnect)
            show_outer_message_box(stage, extra_text(stage, "SERVERSTAGE_4", 0), 0, 1);
        else if (!reconnect_login_server(net))
            show_outer_message_box(stage, extra_text(stage, "SERVERSTAGE_3", 0), 0, 1);
    }
}

// The field whose label or line the pointer is on takes the focus.
void focus_clicked_register_field(OuterStage& stage, std::size_t page_node) {
    const ui::UiTree& tree = stage.tree;
    const ui::UiRect page = tree.node(page_node).placed_rect;
    const auto x = tree.input.cursor[0], y = tree.input.cursor[1];
    const std::size_t manager = stage.registration.edit_manager;
    for (const RegisterLabel& field : kRegisterLabels) {
        const ui::ControlCfg* label = ui::find_ui_control(tree.config, fmt::format("KYN_REGISTER_PAGE_STATIC_{}", field.name));
        const ui::ControlCfg* line = ui::find_ui_control(tree.config, fmt::format("KYN_REGISTER_PAGE_LINE_{}", field.name));
        if (!label || !line) return;
        ui::UiRect span;
        span.left = label->rect.left + page.left;
        span.top = label->rect.top + page.top;
        span.right = line->rect.right + page.left;
        span.bottom = line->rect.bottom + page.top;
        if (!ui::rect_contains_inclusive(span, x, y)) continue;
        const std::optional<std::size_t> box = find_edit_box(stage, manager, field.edit_id);
        if (box && !edit_box_of(stage, *box).focused) edit_manager_focus(stage, manager, field.edit_id);
        return;
    }
}

void update_register(OuterStage& stage, std::size_t page_node) {
    if (outer_disconnected(stage) && !outer_message_box_visible(stage) && !stage.login.reconnect) {
        stage.message.leave_page = kRegisterPage;
        show_outer_message_box(stage, extra_text(stage, "LOGINSTAGE_1", 0), 2, 3);
    }
    if (!is_active(stage, page_node)) return;
    const std::size_t manager = stage.registration.edit_manager;
    if (take_outer_key(stage, kKeyTab)) edit_manager_next_field(stage, manager);
    if (take_outer_key(stage, kKeyReturn) || take_outer_key(stage, kKeyPadEnter)) {
        const std::optional<std::size_t> focused = edit_manager_of(stage, manager).focused;
        const bool on_captcha = focused && stage.tree.node(*focused).numeric_id == kCaptchaEditId;
        if (on_captcha) {
            submit_register_page(stage);
        } else {
            edit_manager_next_field(stage, manager);
        }
    }
    if (stage.tree.input.left & ui::kButtonPressed) focus_clicked_register_field(stage, page_node);
}

const net::CharacterRecord* find_record(const OuterStage& stage, std::uint32_t character_id) {
    for (const net::CharacterRecord& r : stage.select.character_records)
        if (r.character_id == character_id) return &r;
    return nullptr;
}

std::string class_name_of(const OuterStage& stage, std::uint32_t class_bits) {
    const std::size_t index = rules::class_index_of_mask(class_bits);
    return index < stage.select.class_names.size() ? stage.select.class_names[index] : std::string();
}

void update_character_info(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    CharacterSelect& c = stage.select;
    const net::CharacterRecord* record =
        stage.select.selected_character ? find_record(stage, *stage.select.selected_character) : nullptr;
    if (record) {
        if (c.shown.info == record->character_id) return;
        ui::text_box_set_text(tree, c.info_texts[0], fmt::format("{} Lv.{}", record->name, record->level), kInfoColour);
        ui::text_box_set_text(tree, c.info_texts[1],
                              fmt::format("{}/{}", word_text(stage, "ACADEMY_NAME", record->school),
                                          class_name_of(stage, record->class_bits)),
                              kInfoColour);
        ui::text_box_set_text(tree, c.info_texts[2], fmt::format("{}:", word_text(stage, "SELECT_CHARACTER_STATIC", 2)),
                              kInfoColour);
        const double maximum = record->experience_max == 0 ? 1.0 : static_cast<double>(record->experience_max);
        const double fraction = static_cast<double>(record->experience) / maximum;
        set_gauge_fill(stage, c.exp_bar, static_cast<float>(fraction));
        const double percent = record->experience == 0 ? 0.0 : fraction * 100.0;
        ui::text_box_set_text(tree, c.exp_text, fmt::format("{:.2f}%", percent), kWhite);
        const std::int64_t dark = std::clamp<std::int64_t>(-static_cast<std::int64_t>(record->brightness), -100, 100);
        set_brightness_thumb(stage, static_cast<float>(dark + 100) / 200.0f);
        c.shown.info = record->character_id;
    } else if (c.shown.info) {
        for (std::size_t text : c.info_texts) ui::text_box_clear(tree, text);
        ui::text_box_clear(tree, c.exp_text);
        set_gauge_fill(stage, c.exp_bar, 0.0f);
        set_brightness_thumb(stage, 0.5f);
        c.shown.info.reset();
    }
}

void update_slots(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    // The rows' commands ran before this update and showed the highlight of
    // the row under the pointer; every other highlight goes.
    for (std::size_t i = 0; i < kCharacterRows; ++i) {
        const CharacterRow& row = stage.select.rows[i];
        const bool hovered = (tree.node(row.row).input_flags & kPointerInsideFlag) &&
                             stage.select.first_slot + i < stage.select.character_records.size();
        if (!hovered) tree.node(row.highlight).visible = false;
    }
    for (std::size_t i = 0; i < kCharacterRows; ++i) {
        CharacterRow& row = stage.select.rows[i];
        std::optional<SlotShown>& shown = stage.select.shown.slots[i];
        const std::size_t index = stage.select.first_slot + i;
        if (index >= stage.select.character_records.size()) {
            if (row.character_index >= 0 || shown) apply_outer_page_texts(stage, i);
            shown.reset();
            continue;
        }
        const net::CharacterRecord& record = stage.select.character_records[index];
        const SlotShown now{record.character_id, stage.select.selected_character};
        if (shown && shown->character_id == now.character_id && shown->selected == now.selected) continue;
        for (std::size_t k = 0; k < kClassCount; ++k) {
            tree.node(row.on_pictures[k]).visible = false;
            tree.node(row.off_pictures[k]).visible = false;
        }
        for (std::size_t picture : row.select_pictures) tree.node(picture).visible = false;
        const bool selected = stage.select.selected_character == record.character_id;
        const std::size_t class_number = rules::class_index_of_mask(record.class_bits);
        if (class_number < kClassCount)
            tree.node(selected ? row.on_pictures[class_number] : row.off_pictures[class_number]).visible = true;
        if (selected) tree.node(row.select_pictures[0]).visible = true;
        ui::text_box_set_text(tree, row.class_text, class_name_of(stage, record.class_bits), kLabelColour);
        ui::text_box_set_text(tree, row.level_text, fmt::format("Lv. {}", record.level), kLabelColour);
        ui::text_box_set_text(tree, row.name_text, record.name, kLabelColour);
        row.character_index = static_cast<std::int32_t>(index);
        shown = now;
    }
}

void clamp_first_slot(OuterStage& stage) {
    const std::size_t records = stage.select.character_records.size();
    const std::size_t last = records > kCharacterRows ? records - kCharacterRows : 0;
    stage.select.first_slot = std::min(stage.select.first_slot, last);
}

void update_char_list(OuterStage& stage, std::size_t page_node) {
    const ui::UiTree& tree = stage.tree;
    const std::int32_t wheel = tree.input.wheel;
    if (wheel != 0 && ui::rect_contains_inclusive(tree.node(page_node).placed_rect, tree.input.cursor[0], tree.input.cursor[1])) {
        if (wheel > 0) {
            if (stage.select.first_slot > 0) --stage.select.first_slot;
        } else {
            ++stage.select.first_slot;
        }
    }
    clamp_first_slot(stage);
    update_character_info(stage);
    update_slots(stage);
}

void update_server_label(OuterStage& stage, std::optional<ServerShown>& shown,
                         std::size_t label) {
    const ServerShown now{stage.server.group_number, stage.server.channel_number};
    if (shown == now) return;
    ui::text_box_set_text(stage.tree, label, format_server_label(stage), kLabelColour);
    shown = now;
}

void update_char_buttons(OuterStage& stage) {
    if (stage.select.shown.remain != stage.select.cha_remain) {
        stage.select.shown.remain = stage.select.cha_remain;
        set_button_caption(stage, stage.select.new_button,
                           fmt::format("{}({})", word_text(stage, "SELECT_CHARACTER_PAGE_BUTTON", 0), stage.select.cha_remain));
    }
    update_server_label(stage, stage.select.shown.server_label, stage.select.select_server_text);
}

void update_appearance(OuterStage& stage) {
    if (outer_disconnected(stage) && !outer_message_box_visible(stage))
        show_outer_message_box(stage, extra_text(stage, "CHARACTERSTAGE_2", 0), 2, 8);
    ui::UiTree& tree = stage.tree;
    const Appearance p = appearance_of(stage);
    CreateShown& r = stage.create.shown;
    const auto appearance_text = [&](std::size_t entry, std::uint16_t value) {
        return fmt::format("{} :{}", word_text(stage, "CREATE_CHARACTER_PAGE_STATIC", entry), value);
    };
    if (r.face != p.face) {
        ui::text_box_set_text(tree, stage.create.face_type_text, appearance_text(2, p.face), kWhite);
        r.face = p.face;
    }
    if (r.hair != p.hair_style) {
        ui::text_box_set_text(tree, stage.create.hair_type_text, appearance_text(3, p.hair_style), kWhite);
        if (p.hair_style <= 19) p.hair_colour_index = p.hair_style;
        r.hair = p.hair_style;
    }
    const std::uint32_t word = static_cast<std::uint32_t>(p.hair_colour) | static_cast<std::uint32_t>(p.face) << 16;
    if (r.colour != word) {
        r.swatch_colour = hair_swatch_colour(p.hair_colour);
        // The frame's body is the swatch.
        const std::size_t frame = stage.create.hair_colour_frame;
        tree.node(frame).colour = r.swatch_colour;
        if (!tree.node(frame).children.empty()) tree.node(tree.node(frame).children.front()).colour = r.swatch_colour;
        r.colour = word;
    }
    if (r.scale != p.scale) {
        stage.create.preview.model_scale = p.scale;
        set_gauge_fill(stage, stage.create.scale_bar, (p.scale - kMinCreateScale) / (kMaxCreateScale - kMinCreateScale));
        r.scale = p.scale;
    }
}

}  // namespace update_detail

std::string extra_text(const OuterStage& stage, std::string_view key, std::size_t index) {
    return data::get_game_text(stage.texts[2], key, index);
}

std::string ingame_text(const OuterStage& stage, std::string_view key, std::size_t index) {
    return data::get_game_text(stage.texts[1], key, index);
}

bool outer_disconnected(const OuterStage& stage) { return !stage.net.demo && !net::agent_open(stage.net); }

bool reconnect_login_server(net::NetSession& net) {
    return !net::agent_connect_failed(net) && net::connect_login_server(net);
}

bool take_outer_key(OuterStage& stage, std::uint8_t scan_code) {
    return ui::key_pressed_once(stage.layers.handled_keys, stage.tree.input, scan_code);
}

std::string format_server_label(const OuterStage& stage) {
    const std::size_t group = static_cast<std::size_t>(std::max(stage.server.group_number, 0));
    return fmt::format("{} {} {}", extra_text(stage, "SERVER_NAME", group), extra_text(stage, "SERVER_CHANNEL", 0),
                       stage.server.channel_number);
}

void reset_pending_deletion(OuterStage& stage, bool forget_character) {
    if (stage.wait.kind == kDeleteCountdownKind) {
        stage.wait.kind = 0;
        stage.wait.time_left = 0.0f;
        if (forget_character) hide_outer_page(stage, kWaitPage);
    }
    if (forget_character) stage.select.pending_delete.reset();
}

void update_wait_page(OuterStage& stage) {
    if (stage.wait.kind == 0) {
        hide_outer_page(stage, kWaitPage);
        return;
    }
    stage.wait.time_left -= stage.tree.input.frame_time;
    if (stage.wait.kind == kDeleteCountdownKind && stage.wait.time_left < 1.0f) {
        stage.wait.kind = 0;
        net::send_delete_character(stage.net, stage.select.pending_delete);
        return;
    }
    ui::UiTree& tree = stage.tree;
    const std::size_t box = stage.wait.text_box;
    ui::text_box_clear(tree, box);
    ui::text_box_add_paragraph(tree, box, stage.wait.text, kWaitTextColour);
    // A plain wait can outlast its time; it shows 0 rather than a negative count.
    const auto seconds = static_cast<std::int64_t>(std::floor(std::max(stage.wait.time_left, 0.0f)));
    ui::text_box_add_paragraph(tree, box, fmt::format("{}{}", seconds, word_text(stage, "WAITSERVER_TIMELEFT_UNIT", 0)),
                               kWaitTextColour);
}

std::vector<std::uint32_t> server_listing_order(const net::NetSession& session) {
    struct Group {
        std::uint32_t number;
        std::int64_t users;
        bool open;
    };
    std::array<Group, kServerGroupCount> groups{};
    for (std::uint32_t g = 0; g < kServerGroupCount; ++g) {
        groups[g] = {g, 0, false};
        for (std::uint32_t c = 0; c < kChannelCount; ++c) {
            const net::ServerEntry& e = session.servers[net::server_index(g, c)];
            if (e.listed == 0) continue;
            groups[g].users += e.current_users;
            groups[g].open = true;
        }
    }
    // Adjacent swaps only when the left sum is greater: equal sums keep their order.
    for (std::size_t pass = 0; pass < kServerGroupCount; ++pass)
        for (std::size_t i = 0; i + 1 < groups.size(); ++i)
            if (groups[i].users > groups[i + 1].users) std::swap(groups[i], groups[i + 1]);
    std::vector<std::uint32_t> order;
    for (const Group& g : groups)
        if (g.open) order.push_back(g.number);
    return order;
}

void build_server_list(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    const std::size_t list = stage.server.list;
    ui::text_box_clear(tree, list);
    stage.server.list_values.clear();
    for (std::uint32_t g : server_listing_order(stage.net)) {
        const std::string name = extra_text(stage, "SERVER_NAME", g);
        if (name.empty()) break;
        ui::text_box_add_paragraph(tree, list, name, kLabelColour);
        stage.server.list_values.push_back(static_cast<std::int32_t>(g));
    }
}

void fill_server_list_page(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    ServerSelect& s = stage.server;
    ui::text_box_clear(tree, s.channel_list);
    ui::text_box_clear(tree, s.channel_state_list);
    ui::text_box_of(tree, s.channel_list).selected_paragraph = -1;
    stage.server.channel_list_values.clear();
    stage.server.channel_states = {};
    stage.server.selected_channel = -1;
    const std::int32_t row = stage.server.selected_group;
    if (row < 0 || static_cast<std::size_t>(row) >= stage.server.list_values.size()) return;
    const auto group = static_cast<std::uint32_t>(stage.server.list_values[static_cast<std::size_t>(row)]);
    const std::string channel_word = extra_text(stage, "SERVER_CHANNEL", 0);
    for (std::uint32_t c = 0; c < kChannelCount; ++c) {
        const net::ServerEntry& e = stage.net.servers[net::server_index(group, c)];
        if (e.listed == 0) continue;
        stage.server.channel_states[stage.server.channel_list_values.size()] = e.state;
        ui::text_box_add_paragraph(tree, s.channel_list, fmt::format("{} {}", channel_word, c), kLabelColour);
        ui::text_box_add_paragraph(tree, s.channel_state_list, fmt::format("{}/{}", e.current_users, e.max_users),
                                   kLabelColour);
        stage.server.channel_list_values.push_back(static_cast<std::int32_t>(c));
    }
    tree.node(s.channel_pane).visible = true;
}

std::uint32_t hair_swatch_colour(std::uint16_t colour) {
    // 31 x 8.225806f is exactly 255 in single precision.
    const auto channel = [](std::uint32_t v) {
        return static_cast<std::uint32_t>(static_cast<float>(v & 31u) * 8.225806f);
    };
    const std::uint32_t b = channel(colour), g = channel(colour >> 5u), r = channel(colour >> 10u);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void handle_outer_input(OuterStage& stage, std::uint8_t group, std::size_t page_node) {
    using namespace update_detail;
    switch (group) {
    case kGroupLogin: update_login(stage, page_node); break;
    case kGroupServer: update_server(stage); break;
    case kGroupWait: update_wait_page(stage); break;
    case kGroupRegister: update_register(stage, page_node); break;
    case kGroupCharList: update_char_list(stage, page_node); break;
    case kGroupCharButtons: update_char_buttons(stage); break;
    case kGroupCreate: update_server_label(stage, stage.create.shown.server_label, stage.create.create_server_text); break;
    case kGroupChoice: draw_new_character_choice(stage); break;
    case kGroupAppearance: update_appearance(stage); break;
    default: break;
    }
}

}  // namespace vanto::lobby
