#pragma once
// The party finder: a player without a party lists the parties that look for
// members, area by area and page by page, and asks to join one; a party
// leader answers the join requests of other players in a prompt. The server's
// replies fill the listings and the pending request; the interface guards only
// spare requests the server would refuse, the server decides.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/party_finder_wire.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/frame_input.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct GameState;
class StageHost;
}  // namespace vanto::game
namespace vanto::ui {
class FontCell;
}

namespace vanto::social {

using PartyListing = net::PartyListing;

// Another player's request to join the own party, as the server sent it.
using JoinRequestPrompt = net::PartyJoinAsked;

inline constexpr std::size_t kFinderAreas = 19;
inline constexpr float kAskedPartySeconds = 10.0f;
inline constexpr float kFinderListSeconds = 6.0f;
inline constexpr float kFinderErrorSeconds = 6.0f;
inline constexpr std::uint16_t kFinderMaxMembers = 8;
inline constexpr std::size_t kFinderMaxSlots = 64;

inline constexpr std::string_view kFinderSearchingText = "Searching for parties...";
inline constexpr std::string_view kFinderListFailedText = "The party list couldn't be loaded. Try again.";
inline constexpr std::string_view kFinderNoPartyText = "No party is looking for members here.";
inline constexpr std::string_view kFinderCooldownText = "Party Search cooldown time.";
inline constexpr std::string_view kFinderInPartyText = "You are in a party.";
inline constexpr std::string_view kFinderTitle = "Party Search";

// One entry of the area list: its built-in name and the map it filters on
// (none: every map).
struct FinderArea {
    std::string_view name;
    std::optional<std::uint16_t> map;
};
extern const std::array<FinderArea, kFinderAreas> kFinderAreaTable;

// What the pointer can be on.
enum class FinderTarget : std::uint8_t {
    none,
    hud_button,
    close_box,
    search,
    previous_page,
    next_page,
    area_row,
    join,
    slot,
    prompt_ok,
    prompt_cancel,
    inert,  // the window or the prompt, on no control
};
struct FinderHit {
    FinderTarget target = FinderTarget::none;
    std::size_t index = 0;
    friend bool operator==(const FinderHit&, const FinderHit&) = default;
};

struct AskedParty {
    std::uint32_t party_id = 0;
    float age = 0;
};

// The window's and the prompt's texts as drawn, kept between frames so a
// steady frame composes nothing: the game texts (looked up once per text
// table, game state and map list, which also says a missing text once rather
// than every frame), and per shown slot its listing's marked leader name and
// its classes and school, made again when the slot shows another listing.
struct FinderDrawnTexts {
    struct Words {
        bool made = false;
        const data::GameTextTable* texts = nullptr;
        const void* state = nullptr;
        const void* logic = nullptr;
        std::size_t maps = 0;
        std::string leader_label, map_label, item_label, money_label, members_label, join;
        std::string search_party, search_result;
        std::string prompt_line, name_label, level_label, ok, cancel;
        std::array<std::string, kFinderAreas> areas;
        std::array<std::string, 4> item_options, money_options;
    };
    struct Person {
        bool made = false;
        std::string name;  // as the server sent it
        std::uint32_t class_mask = 0;
        std::uint16_t school = 0;
        std::string marked_name;
        std::string classes_and_school;
    };
    Words words;
    std::array<Person, kFinderMaxSlots> slots;
    Person prompt;
    // Where the area rows are drawn and clipped; its room serves the next frame.
    ui::UiDrawList area_rows;
};

struct PartyFinderState {
    bool open = false;
    std::uint32_t search_state = 0;  // 1 while the party list is awaited
    float search_timer = 0;
    std::size_t selected_area = 0;
    float area_scroll = 0;
    std::uint64_t page = 1;  // from 1; 0 shows as 1
    FinderHit pressed;
    std::optional<std::size_t> selected_slot;
    std::vector<PartyListing> listings;  // by the reply's slots
    std::vector<PartyListing> results;   // filtered, highest party id first
    bool loaded = false;                 // a list has arrived once
    std::vector<AskedParty> asked_parties;
    std::optional<std::string> error_text;
    float error_age = 0;
    std::optional<JoinRequestPrompt> pending_request;
    std::array<float, 2> pointer{};
    // The parties of every school are listed; nothing sets it yet, so only
    // parties of the own school show.
    bool all_schools = false;
    // Messages for the agent connection, sent at the start of the next frame.
    std::vector<net::NetMessage> outgoing;
    // The HUD button is held down (drawn tinted).
    bool button_held = false;
    // What the drawing keeps; drawing changes nothing else here.
    mutable FinderDrawnTexts drawn;
};

// What the finder reads of the rest of the game: the own character, the own
// party. Made per call from the game state and the party's view.
struct FinderOwn {
    std::uint32_t id = 0;
    std::uint16_t school = 0;
    bool in_party = false;
    std::uint32_t party_id = 0;
    std::array<std::uint32_t, 2> loot_rules{};
};
FinderOwn finder_own(const game::GameState& state);

// ---- Layout ----

struct PartyFinderLayout {
    float s = 1;
    bool touch = false;
    ui::UiRect window, title, close_box, area_header, area_list, search, results_header;
    std::array<ui::UiRect, kFinderMaxSlots> slots{};
    std::size_t slot_count = 0;
    ui::UiRect previous_page, page_label, next_page;
    std::uint32_t text_size = 9;
    float row_height = 19;
};
PartyFinderLayout party_finder_layout(std::uint32_t w, std::uint32_t h, bool touch);
// The Join area of a result slot.
ui::UiRect finder_join_rect(const PartyFinderLayout& l, const ui::UiRect& slot);
// The width of the area rows (the list less the scroll bar's room).
float finder_area_row_width(const PartyFinderLayout& l);

struct JoinPromptLayout {
    float p = 1;
    ui::UiRect prompt, ok, cancel;
};
JoinPromptLayout join_prompt_layout(std::uint32_t w, std::uint32_t h, bool touch);

// ---- Rules ----

// Rebuilds the results from the listings: one per party id (the later
// listing wins), in the selected area, with members, of the own school
// unless all schools are listed; highest party id first. Page 1, no slot.
void filter_party_listings(PartyFinderState& f, std::uint16_t own_school);
std::size_t finder_pages(std::size_t results, std::size_t per_page);
// The results shown on the page: first index and count.
std::pair<std::size_t, std::size_t> finder_page_span(const PartyFinderState& f, std::size_t per_page);
bool party_asked(const PartyFinderState& f, std::uint32_t party_id);

// The per-frame upkeep: asked parties age out, the list request times out,
// the error text ages out; in a party nobody is left asked.
void party_finder_upkeep(PartyFinderState& f, float dt, bool in_party);

// What the frame's input did: whether it took the input, and whether the
// keys were part of it (only the Escape it acted on is; a pointer on the
// button or the window takes the pointer and leaves the keys to the frame).
struct FinderInputResult {
    bool taken = false;
    bool keys = false;
};
// The window's and the prompt's input of one frame. Requests go to `send`.
// `button` is the HUD button's rectangle while it is shown.
FinderInputResult party_finder_input(PartyFinderState& f, const ui::FrameInput& in, std::uint32_t w,
                                     std::uint32_t h, bool touch, const std::optional<ui::UiRect>& button,
                                     const FinderOwn& own, const std::function<void(const net::NetMessage&)>& send);
// Whether the finder covers the point (the world must not take it).
bool party_finder_window_contains(const PartyFinderState& f, float x, float y, std::uint32_t w, std::uint32_t h,
                                  bool touch);
// The frame's exclusive path: a pending request, or the window open in the touch layout.
bool party_finder_exclusive(const PartyFinderState& f, bool touch);

// ---- Replies ----

void apply_party_list_reply(game::GameState& state, PartyFinderState& f, const net::PartyListReply& r);
// A second request while one waits is refused through the outgoing queue.
void apply_party_join_asked(game::GameState& state, PartyFinderState& f, const data::GameTextTable* texts,
                            net::PartyJoinAsked r);
void apply_party_join_result(game::GameState& state, const data::GameTextTable* texts, const net::PartyJoinResult& r);

// ---- Drawing ----

struct FinderLook {
    const ui::UiConfig* config = nullptr;
    const data::GameTextTable* texts = nullptr;
    ui::FontCell* fonts = nullptr;
};
// The school's name: "ACADEMY_NAME", else the game's school names, else "Campus".
std::string finder_school_name(const game::GameState& state, const data::GameTextTable* texts, std::uint16_t school);
void draw_school_and_class_icons(ui::UiDrawList& list, const ui::UiConfig* config, std::string_view prefix,
                                 std::uint16_t school, std::uint32_t class_mask, const ui::UiRect& logo,
                                 const ui::UiRect& class_rect, ui::FontCell& fonts);
// The window when open, then the prompt when a request is pending.
void draw_party_finder_window(ui::UiDrawList& list, const PartyFinderState& f, const game::GameState& state,
                              const FinderLook& look, std::uint32_t w, std::uint32_t h, bool touch);
void draw_party_finder_button(ui::UiDrawList& list, const PartyFinderState& f, const ui::UiRect& button);

// ---- On the stage ----

// What the finder borrows: the look, and the HUD button's rectangle at a screen size.
struct FinderLoan {
    FinderLook look;
    std::function<std::optional<ui::UiRect>(std::uint32_t, std::uint32_t)> button;
};

// The pending join request, for whoever shows the HUD's badge.
class PartyFinderRequests {
public:
    virtual ~PartyFinderRequests() = default;
    virtual bool join_request_pending() const = 0;
};

// The finder's owner on the stage.
class PartyFinderBook final : public PartyFinderRequests {
public:
    PartyFinderBook();
    ~PartyFinderBook() override;
    PartyFinderBook(const PartyFinderBook&) = delete;
    PartyFinderBook& operator=(const PartyFinderBook&) = delete;
    PartyFinderState& state() { return finder_; }
    const PartyFinderState& state() const { return finder_; }
    bool join_request_pending() const override { return finder_.pending_request.has_value(); }

private:
    class Step;
    friend void attach_party_finder(game::StageHost&, PartyFinderBook&, FinderLoan, std::string_view);
    PartyFinderState finder_;
    FinderLoan loan_;
    std::unique_ptr<Step> step_;
};

// Registers the finder's step, path, gate entry, draw rows, reply rows and services.
void attach_party_finder(game::StageHost& host, PartyFinderBook& book, FinderLoan loan, std::string_view owner);

}  // namespace vanto::social
