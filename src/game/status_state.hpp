#pragma once
// What the game stage keeps about the own character's standing beyond the
// fields every feature reads: brightness and living points, PK settings,
// attributes, the badge, the death screen's revive state, the kill-streak
// announcement, the latency measurement, the bonus-time record, the
// workshop's item request, the character-info answers and the preview
// figures of the character, inspect, style-card and wear windows. The
// status handlers (own_status.hpp) and the preview step (previews.hpp) own it.
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "net/character_look.hpp"
#include "net/status_wire.hpp"
#include "platform/clock.hpp"
#include "skin/char.hpp"
#include "skin/mesh_draw.hpp"

namespace vanto::game {

// The ring of the last ids whose character data was asked for.
inline constexpr std::size_t kInfoRequestRing = 32;

// Where the map-mark texts read the map's level file and minimap file.
struct MapMarkSource {
    std::filesystem::path root;
    const data::DataKeys* keys = nullptr;
    // The lent texture index, or the one indexed for this stage.
    const data::TextureIndex* textures = nullptr;
    std::shared_ptr<const data::TextureIndex> own_textures;
};

struct KillStreakAnnouncement {
    float value = 0;
    std::uint32_t count = 0;
    std::uint8_t byte = 0;
};

struct LatencyRecord {
    std::uint8_t valid = 0;
    std::uint64_t round_trip_ms = 0;
    std::optional<platform::SteadyClock::time_point> probe_sent;
};

struct BonusTimeRecord {
    std::int64_t clock_offset = 0;
    std::uint16_t level_min = 0;
    std::uint16_t level_max = 0;
    std::uint32_t active = 0;
    std::uint8_t byte_before = 0;  // its inverse becomes `entered_flag` on entry
    std::uint8_t in_range = 0;
    std::uint8_t entered = 0;
    std::uint8_t entered_flag = 0;
    float timer = 0;
    std::array<std::uint8_t, 8> values{};  // the 12 bytes of variant 23
    float value = 0;
};

// The workshop's pending item request and the reply that answered it.
struct WorkshopItemRequest {
    bool pending = false;
    std::uint32_t value_a = 0, value_b = 0;
    std::uint16_t small_a = 0, small_b = 0;
    std::uint32_t id = 0;
    std::optional<net::WorkshopItemReply> reply;
    std::optional<platform::SteadyClock::time_point> wait_since;
};

// A preview figure: its model and the render data the renderer keeps.
struct PreviewFigure {
    std::optional<skin::SkinnedModel> model;
    std::optional<std::vector<skin::MeshDrawRecord>> draw_cache;
    void release() {
        model.reset();
        draw_cache.reset();
    }
};

struct OwnPreview {
    // The character window's display flags, kept by that window.
    struct {
        std::uint8_t shown = 0;
        std::uint8_t bag_panel = 0;
        std::uint8_t side_panel = 0;
    } char_window;
    PreviewFigure figure;
    std::uint8_t asked = 0;
    std::uint8_t hold = 0;
    std::uint8_t active = 0;
    // A look that gave no model is tried again only when the window reopens.
    std::uint8_t build_tried = 0;
};

inline constexpr std::uint8_t kInspectNothingSent = 0;
inline constexpr std::uint8_t kInspectAsked = 1;
inline constexpr std::uint8_t kInspectGivenUp = 2;

struct InspectPreview {
    std::uint32_t mode = 0;  // 1: an inspect by id is under way
    std::uint32_t id = 0;
    std::uint32_t retry = 0;  // 1: a retry is scheduled
    float retry_at = 0;
    std::unique_ptr<net::CharacterInfoRecord> record;
    std::string name;
    float clock = 0;
    float sent_at = 0;
    std::uint8_t open = 0;
    std::uint8_t status = kInspectNothingSent;
    std::uint8_t tries = 0;
    std::optional<std::uint64_t> look_key;
    PreviewFigure figure;
    // A look that gave no model is tried again only after it changes.
    std::uint8_t build_tried = 0;
};

inline constexpr std::uint8_t kNoCardPreview = 255;

// A look with the fourth style value the style card changes.
struct PreviewLook {
    net::CharacterLook look;
    std::uint16_t style3 = 0;
};

struct CardPreview {
    PreviewFigure figure;
    std::uint8_t open = 0;
    std::uint8_t mode = kNoCardPreview;
    std::array<std::uint16_t, 3> current{};   // style 1, style 2, style 4 of the own look
    std::uint16_t own_style3 = 0;
    std::array<std::uint16_t, 3> previewed{};  // P0, P1, P2
    struct Key {
        std::uint8_t valid = 0;
        std::uint32_t class_bits = 0;
        std::uint16_t style2 = 0, style1 = 0, style4 = 0;
    } built;
    std::optional<PreviewLook> last;  // the look the model was built from
};

struct WearPreview {
    PreviewFigure figure;
    std::uint8_t open = 0;
    std::uint8_t built = 0;
    std::optional<net::CharacterLook> look;
};

struct StatusState {
    std::uint32_t brightness = 0;
    std::uint32_t living = 0;
    std::uint8_t free_pk_other_schools = 0;
    std::uint8_t free_pk = 0;
    std::array<std::uint16_t, net::info_layout::kAttributes> attributes{};
    std::uint16_t banner_level = 0;
    std::string badge_text;
    float skill_learn_wait = 0;
    MapMarkSource marks_source;
    // The shell's clock (none: the system's), for the latency measurement
    // and the workshop wait.
    const platform::Clock* clock = nullptr;

    // The death screen.
    std::string death_message;
    float revive_wait = 0;
    std::uint8_t revive_button_allowed = 0;
    std::uint32_t death_timer = 0;
    // The revive under way: time since death, the request waiting for its
    // answer and its age, the battlefield's automatic-revive timer and the
    // flag that makes the next automatic revive a plain one.
    float since_death = 0;
    std::uint32_t revive_pending = 0;
    float revive_pending_age = 0;
    float auto_revive_timer = 0;
    bool plain_revive_request = false;

    KillStreakAnnouncement streak;
    LatencyRecord latency;
    BonusTimeRecord bonus_time;
    WorkshopItemRequest workshop_item_request;

    // Character info and previews.
    std::deque<std::uint32_t> info_request_ring;
    std::unique_ptr<net::CharacterInfoRecord> own_info_record;
    OwnPreview own_preview;
    InspectPreview inspect;
    CardPreview card_preview;
    WearPreview wear_preview;
};

}  // namespace vanto::game
