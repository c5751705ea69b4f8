#pragma once
// The character-select page (the account's characters, the selection, the
// pending deletion and the join) and the character-create pages (the school,
// sex and class choice, the new-character record and its preview).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lobby/outer_shared.hpp"
#include "net/event.hpp"
#include "net/lobby_wire.hpp"

namespace vanto::lobby {

inline constexpr std::size_t kClassCount = 16;
inline constexpr std::size_t kCharacterRows = 4;

struct CharacterRow {
    std::size_t row = 0;
    std::size_t class_text = 0, level_text = 0, name_text = 0;
    std::array<std::size_t, kClassCount> on_pictures{}, off_pictures{};
    std::array<std::size_t, 2> select_pictures{};
    std::size_t highlight = 0;  // the row's frame, shown while the pointer is over it
    std::int32_t character_index = -1;  // the record the row shows
};

// What one character row of the select page was last drawn with.
struct SlotShown {
    std::uint32_t character_id = 0;
    std::optional<std::uint32_t> selected;
};

// A server's group and channel as a page's label last showed them.
using ServerShown = std::pair<std::int32_t, std::uint32_t>;

// What the select page's per-frame update last wrote, so a frame rewrites a
// text only when what it shows has changed; none = never written.
struct SelectShown {
    std::optional<std::uint32_t> info;  // the character whose information is on the page
    std::array<std::optional<SlotShown>, kCharacterRows> slots{};
    std::optional<std::int16_t> remain;  // creations left, on the new-character button
    std::optional<ServerShown> server_label;
};

struct CharacterSelect {
    std::size_t select_root = 0;
    std::array<std::size_t, 3> info_texts{};
    ProgressBar exp_bar;
    std::size_t exp_text = 0;
    std::size_t bright_bar = 0, bright_thumb = 0;
    std::size_t char_list = 0;
    std::array<CharacterRow, kCharacterRows> rows{};
    std::size_t button_group = 0, new_button = 0, select_server_text = 0;

    std::vector<net::CharacterRecord> character_records;
    std::vector<std::uint32_t> character_ids;
    bool character_ids_received = false;  // the account's character list was announced
    std::optional<std::uint32_t> selected_character;
    std::size_t first_slot = 0;
    std::vector<std::string> class_names;  // by class index
    std::int16_t cha_remain = 0;            // creations left
    std::optional<std::uint32_t> pending_delete;
    SelectShown shown;

    // The information panel as the helpers address it.
    std::array<std::optional<std::size_t>, 3> info_panel_texts{};
    std::array<std::optional<std::size_t>, 8> info_controls{};
    std::uint64_t panel_character = UINT64_MAX;
    std::uint32_t panel_character_slot = UINT32_MAX;

    // Entering the game.
    bool join_pending = false;
    std::unique_ptr<net::JoinRecord> game_join;
    std::vector<net::Event> pending_game_events;
};

inline constexpr std::uint64_t kNoClass = 16;
inline constexpr std::uint32_t kMaxColourIndex = 19;
inline constexpr float kMinCreateScale = 0.88f;
inline constexpr float kMaxCreateScale = 1.12f;
inline constexpr float kCreateScaleStep = 0.015f;

// One choice item of the create screen: K_OFF, K_ON, K_BOX and the clickable K_FOCUS.
struct ChoiceItem {
    std::size_t off = 0, on = 0, box = 0, focus = 0;
};

// A school, sex and class choice; -1 = none.
struct CreateChoice {
    std::int32_t school = -1, sex = -1, class_number = -1;
    friend bool operator==(const CreateChoice&, const CreateChoice&) = default;
};

// The one new-character record: the school, sex and class choice fills it
// (draw_new_character_choice), the appearance arrows and the touch taps change
// it, the create preview is drawn from it and the create request is sent from
// it. The appearance numbers are kept in their stored order: school, hair
// style, hair colour (15 bits: red 10-14, green 5-9, blue 0-4), face, male.
// The point a freshly set-up look turns towards.
inline constexpr std::array<float, 3> kCreateFacing{0.1f, 0.097f, 2.0f};
inline constexpr std::size_t kLookSchool = 0, kLookHair = 1, kLookHairColour = 2, kLookFace = 3, kLookMale = 4;
struct NewCharacter {
    std::uint64_t class_number = kNoClass;
    std::array<std::uint16_t, 5> looks{0, 0, 0x4658, 0, 0};
    float scale = 1.0f;  // kMinCreateScale..kMaxCreateScale
    // The point the preview turns towards (x and z move while a turn button is held).
    std::array<float, 3> facing = kCreateFacing;
    // A complete choice of a class the account may create; the preview shows it.
    bool valid = false;
};

// How the create preview is turned; its face, hair and scale are those of
// the creation record the create request is built from.
struct CharacterPreview {
    float rotation = 0.0f;       // -4..4
    float rotation_rate = 1.0f;  // not below 0.5
    float model_scale = 1.0f;    // the scale the preview model is drawn with
};

// What the create page's per-frame update last wrote; none = never written.
struct CreateShown {
    std::optional<std::uint16_t> face, hair;
    std::optional<std::uint32_t> colour;  // hair colour | face index << 16
    std::optional<float> scale;
    std::uint32_t swatch_colour = 0;  // the hair colour swatch, 0xAARRGGBB
    std::optional<ServerShown> server_label;
};

struct CharacterCreate {
    std::size_t create_window = 0, panel_a = 0, panel_b = 0;
    std::size_t create_button = 0, game_start_button = 0, create_server_text = 0;
    std::array<ChoiceItem, 3> schools{};  // SM, HA, BH
    std::array<ChoiceItem, 2> sexes{};    // MALE, FEMALE
    std::array<ChoiceItem, kClassCount> classes{};
    std::size_t face_type_text = 0, hair_type_text = 0, hair_colour_frame = 0;
    ProgressBar scale_bar;
    std::size_t name_edit = 0;
    std::size_t info_page = 0;
    std::size_t school_window = 0, sex_window = 0, class_window = 0;
    std::size_t school_name_text = 0, school_info_text = 0;
    std::array<std::size_t, 3> school_pictures{};  // BH, HA, SM
    std::size_t sex_name_text = 0;
    std::array<std::size_t, 2> sex_pictures{};  // MALE, FEMALE
    std::size_t class_name_text = 0, class_info_text = 0;
    std::array<std::size_t, kClassCount> class_pictures{};
    std::size_t rotate_window = 0;

    CreateChoice choice, last_processed_choice, last_shown_choice;
    std::array<bool, 3> class_switches{true, false, false};  // scientist, assassin, tricker
    std::uint32_t extreme_m = 0, extreme_w = 0;              // the account's creatable extra classes
    NewCharacter new_character;
    bool ready = true;  // no create request is out
    CharacterPreview preview;
    CreateShown shown;

    bool running = false;
    bool choice_step = false;
    std::uint32_t colour_index = 0;
    // The creation page's stepper positions: the hair colour entry (-1: none
    // picked yet, the first tap picks entry 0) and the size the size steppers
    // work on. Both start again whenever the look is set up anew.
    std::int32_t style_colour_index = -1;
    float size_setting = 1.0f;
    // Per class: how many choices the fourth and the second appearance number have.
    std::vector<std::uint32_t> fourth_choices, second_choices;
};

}  // namespace vanto::lobby
