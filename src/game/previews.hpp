#pragma once
// The turning figures of the character, inspect, style-card and wear
// windows: the tick builds each model when it is missing or its look changed
// and poses it every frame; the renderer draws them into the windows'
// pictures. Also the request for a player's character data, with the ring of
// the last ids asked for, and the look fingerprint that tells when a
// player's look changed.
#include <array>
#include <cstdint>
#include <optional>

#include "game/status_state.hpp"
#include "net/character_look.hpp"
#include "net/session.hpp"

namespace vanto::game {

struct GameState;

// Waits and limits of the inspect request.
inline constexpr float kInspectResendAfter = 6.0f;
inline constexpr std::uint8_t kInspectMaxTries = 2;
// Below this width a portrait view with the bag panel and no side panel has
// no room for the character window's figure.
inline constexpr std::int32_t kNarrowCharacterView = 759;
// Equipment slots of the previews.
inline constexpr std::size_t kHeadSlot = 0;
inline constexpr std::array<std::size_t, 2> kFirstSetWeapons{5, 6};
inline constexpr std::array<std::size_t, 2> kSecondSetWeapons{11, 12};
inline constexpr std::array<std::size_t, 4> kFurtherWornSlots{14, 15, 16, 17};

// Appends the id to the ring (the oldest goes past kInfoRequestRing) and
// asks the field server for that player's data.
void request_entity_info(GameState& state, net::NetSession& session, std::uint32_t id);

// A fingerprint of the known player's equipment and grade lists; none for a
// player not in view or without a look.
std::optional<std::uint64_t> ensure_entity_name_hash(const GameState& state, std::uint32_t id);

// A look as a preview shows it: with the second weapon set active, its
// weapons in the first set's slots; the weapons of slots 5 and 6 taken off.
net::CharacterLook preview_look(const net::CharacterLook& look, bool second_weapon_set);

// The style card's look: the own look without weapons (and, except for a
// gender change, without the head and further worn pieces), with the
// current styles and the previewed ones of the card's mode.
PreviewLook style_card_look(const net::CharacterLook& own, std::uint16_t own_style3, bool second_weapon_set,
                            const CardPreview& card);

// The fields of that look the card's figure is built by (class, face, hair,
// hair colour), worked out without copying the look.
CardPreview::Key style_card_key(const net::CharacterLook& own, const CardPreview& card);

// Whether the character window keeps its figure at this view size.
bool character_figure_fits(const OwnPreview& preview, std::int32_t view_width, std::int32_t view_height);

// The own character window's framing of its figure, offered by that window:
// while it is open, the turn its drag gave, whether it shows the close view
// instead of the full outfit, and whether its narrow layout shows the stats
// tab (no figure box then). None offered, or the window closed: the figure
// turns by the clock.
class CharacterPreviewView {
public:
    virtual ~CharacterPreviewView() = default;
    struct Framing {
        float turn = 0;
        bool close_view = false;
        bool stats_page = false;
    };
    virtual std::optional<Framing> character_preview_framing(const GameState& state) const = 0;
};

// The inspect window's turn of its figure, offered by that window: while it
// is open, the turn its drag gave. None offered, or the window closed: the
// figure turns by the clock.
class InspectPreviewView {
public:
    virtual ~InspectPreviewView() = default;
    virtual std::optional<float> inspect_preview_yaw(const GameState& state) const = 0;
    // Where the open window's page stands: how far its equipment column is
    // scrolled (the figure's box scrolls with it), and whether the narrow
    // layout shows its second page, which has no figure box.
    struct Page {
        float scroll = 0;
        bool second_page = false;
    };
    virtual std::optional<Page> inspect_preview_page(const GameState& state) const = 0;
};

// The inspect window opens on a player, in front of the other windows (the
// common close goes first), titled with the name of the player in view; it
// asks for the player's data once.
void open_inspect(GameState& state, net::NetSession& session, std::uint32_t id);

// Stands a figure in the pose of its clip's current time.
void pose_preview_model(skin::SkinnedModel& model, float dt);

// The tick's preview step.
void update_previews(GameState& state, net::NetSession& session, float dt, std::int32_t view_width,
                     std::int32_t view_height);

}  // namespace vanto::game
