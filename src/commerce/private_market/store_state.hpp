#pragma once
// The personal store's record: the own store (title, listings, open flag),
// the copies of other sellers' stores the server announced, what the store
// window shows and the state of its dialogs, and the store signs drawn last
// frame. The store feature owns it; the game state only mirrors "own store
// open" for the movement and attack code.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "math/math.hpp"
#include "net/item_record.hpp"
#include "rules/items.hpp"
#include "ui/draw_list.hpp"
#include "ui/pointer_tests.hpp"

namespace vanto::game {
struct GameState;
}

namespace vanto::commerce {

inline constexpr std::uint16_t kStoreColumns = 6;
inline constexpr std::uint16_t kStoreRows = 4;
inline constexpr std::size_t kMaxStoreListings = std::size_t{kStoreColumns} * kStoreRows;
// Other sellers' stores kept at once: the server names the sellers, so the
// map is bounded; a title or listing for one more new seller is dropped.
inline constexpr std::size_t kMaxSellerStores = 1024;

inline constexpr std::uint8_t kViewSeller = 0;
inline constexpr std::uint8_t kViewOwn = 1;
inline constexpr std::uint8_t kViewNone = 2;

inline constexpr std::uint16_t kNoConfirm = 0xFFFF;
inline constexpr std::uint16_t kConfirmClose = 0;
inline constexpr std::uint16_t kConfirmBuy = 1;
inline constexpr std::uint16_t kConfirmBuyAmount = 2;

inline constexpr std::uint8_t kNoField = 255;
inline constexpr std::uint8_t kTitleField = 0;
inline constexpr std::uint8_t kPriceField = 1;
inline constexpr std::uint8_t kQuantityField = 2;
inline constexpr std::uint8_t kBuyAmountField = 3;

inline constexpr std::uint32_t kStorePermitType = 21;

// A cell key; keys compare by column first, then row.
struct StoreCell {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend auto operator<=>(const StoreCell&, const StoreCell&) = default;
};

inline bool is_store_grid_cell(StoreCell c) { return c.x < kStoreColumns && c.y < kStoreRows; }

inline constexpr std::uint16_t kTargetStore = 0;
inline constexpr std::uint16_t kTargetBag = 1;
inline constexpr std::uint16_t kTargetNone = 2;

// A cell of the store windows packed in 64 bits: kind in bits 0-15, x in
// 16-31, y in 32-47. Bit 0 tells a bag cell from a store cell.
struct StoreTarget {
    std::uint64_t packed = kTargetNone;

    static StoreTarget make(std::uint16_t kind, std::uint16_t x, std::uint16_t y) {
        return {std::uint64_t{kind} | (std::uint64_t{x} << 16) | (std::uint64_t{y} << 32)};
    }
    static StoreTarget none() { return make(kTargetNone, 0, 0); }
    std::uint16_t kind() const { return static_cast<std::uint16_t>(packed & 0xFFFF); }
    std::uint16_t x() const { return static_cast<std::uint16_t>((packed >> 16) & 0xFFFF); }
    std::uint16_t y() const { return static_cast<std::uint16_t>((packed >> 32) & 0xFFFF); }
    bool is_bag() const { return (packed & 1u) != 0; }
    StoreCell cell() const { return {x(), y()}; }
    friend bool operator==(const StoreTarget&, const StoreTarget&) = default;
};

struct StoreListing {
    net::ItemRecord item;
    std::uint64_t unit_price = 0;
    StoreCell bag_cell;
    std::uint32_t quantity = 0;
    bool sold = false;
};
using StoreListings = std::map<StoreCell, StoreListing>;

struct SellerStore {
    std::uint32_t seller = 0;
    std::string title;
    StoreListings listings;
    bool open = false;  // its title arrived
};

struct RegisterForm {
    std::string price_text;
    std::string quantity_text;
    StoreCell bag_cell;
    bool stackable = false;
};

struct SignHit {
    std::uint32_t seller = 0;
    ui::UiRect rect;
};

// The signs drawn last frame. The list is lent out for one use at a time: a
// second use while one runs is a broken invariant.
class SignHitList {
public:
    class Lease {
    public:
        explicit Lease(SignHitList& list);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { list_.held_ = false; }
        std::vector<SignHit>& operator*() const { return list_.hits_; }
        std::vector<SignHit>* operator->() const { return &list_.hits_; }

    private:
        SignHitList& list_;
    };
    Lease lease() { return Lease(*this); }
    bool held() const { return held_; }

private:
    std::vector<SignHit> hits_;
    bool held_ = false;
};

// A sign of the frame, in the order the signs are drawn (farthest first).
struct StoreSignEntry {
    const std::string* owner = nullptr;
    const std::string* title = nullptr;
    float distance = 0;
    std::uint32_t seller = 0;
    math::Vec3 anchor;
    std::uint32_t order = 0;  // the place it was listed at, the last tie-breaker
};

struct PersonalStore {
    std::string own_title;
    StoreListings own_listings;
    bool own_open = false;
    std::string buy_amount_text;
    std::optional<RegisterForm> register_form;
    std::uint8_t view_mode = kViewNone;
    std::uint32_t viewed_seller = 0;
    std::unordered_map<std::uint32_t, SellerStore> seller_stores;
    std::set<std::uint32_t> visited_sellers;
    std::map<std::string, std::string, std::less<>> store_texts;  // looked up by view, every frame
    SignHitList sign_hits;
    // The frame's signs being put in order, kept so their room serves the next frame.
    std::vector<StoreSignEntry> sign_order;
    std::optional<std::uint32_t> hovered_sign;
    std::optional<StoreCell> pending_permit;
    StoreTarget selected_target = StoreTarget::none();
    StoreTarget hovered_target = StoreTarget::none();
    std::uint16_t confirm_dialog = kNoConfirm;
    StoreCell confirm_cell;
    std::uint16_t bag_scroll = 0;
    bool title_dialog_open = false;
    std::uint8_t focused_field = kNoField;
    std::uint8_t focus_request = kNoField;
    std::uint8_t keypad_field = kNoField;
    // The title the player is typing (the windows' text field).
    std::string title_text;
    // Where the left button went down (none after a release that acted on nothing).
    std::optional<ui::UiPoint> press_memo;
    // The last tap on a cell of the touch layout, for the double tap.
    std::optional<ui::CellTap> last_click;
};

// Back to the empty state (game-stage entry, log-out); the texts stay.
void reset_personal_store(PersonalStore& store);
// Own title, listings and open flag emptied.
void clear_own_store(PersonalStore& store);
// Register form removed, no confirm dialog, nothing selected.
void reset_store_dialogs(PersonalStore& store);
// The game state's copy of "own store open" (key movement and the automatic
// attack read it) set from the record; every change of the flag ends here.
void mirror_own_open(game::GameState& state, const PersonalStore& store);

// The listings the window shows: mode 1 the own, mode 0 the viewed seller's
// (none when he is absent), mode 2 none.
const StoreListings* shown_listings(const PersonalStore& store);
StoreListings* shown_listings(PersonalStore& store);

// Whether the target points at something shown.
bool find_personal_store_item(const game::GameState& state, const PersonalStore& store, StoreTarget target);

// The first bag item on the cell (bag order), or none.
const net::ItemRecord* store_bag_item_at(const game::GameState& state, StoreCell cell);
// Units of the item id in the bag; a stack count of 0 counts as 1.
std::uint64_t bag_total_of(const game::GameState& state, std::uint32_t item_id);
// A stack limit of at least 2 and a stack kind other than 2.
bool item_stackable(const rules::ItemData* item);
// A listing's stack count shows what is on sale.
void set_listing_count(net::ItemRecord& item, const rules::ItemData* def, std::uint32_t quantity);

}  // namespace vanto::commerce
