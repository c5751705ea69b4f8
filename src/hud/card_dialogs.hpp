#pragma once
// Two small steps of the frame, run one after the other after the personal
// store: the pending text notices (server feedback that other parts queue as a
// text key, a built-in fallback and arguments, shown as HUD notices on the
// next frame) and the modal card dialogs (rename card, school change card, and
// the message that ends a school change). While a card dialog is up it takes
// all of the frame's input.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/game_text.hpp"
#include "hud/client.hpp"
#include "hud/pending_text.hpp"
#include "platform/clock.hpp"
#include "ui/edit_state.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::hud {

// ---- Card dialogs ----

inline constexpr std::string_view kSchoolNotSelectedKey = "EMFB_CHANGE_SCHOOL_NOT_SELECTED";
inline constexpr std::string_view kSchoolNotSelectedText = "Select a school first.";
inline constexpr std::string_view kSameSchoolKey = "EMFB_CHANGE_SCHOOL_SAME_SCHOOL";
inline constexpr std::string_view kSameSchoolText = "That is already your school.";
// A typed name is cut to these many bytes, at a character boundary.
inline constexpr std::size_t kMaxCardNameBytes = 32;
inline constexpr std::size_t kMaxPetNameBytes = 12;
// A card request counts as waiting for this long.
inline constexpr std::chrono::seconds kCardRequestWait{15};
// The pending notices' float clock wraps at this many seconds.
inline constexpr float kNoticeClockPeriod = 60.0f;
// The rename dialog's base size, and the message dialog's.
inline constexpr float kRenameDialogWidth = 280.0f;
inline constexpr float kRenameDialogHeight = 130.0f;
inline constexpr float kMessageDialogHeight = 120.0f;

struct RenameCard {
    std::uint16_t x = 0, y = 0;
    bool pet = false;
};
struct SchoolChangeCard {
    bool chosen = false;
    std::uint8_t school = 0;  // 0..2
    std::uint16_t x = 0, y = 0;
};
struct MessageCard {};
using CardDialog = std::variant<RenameCard, SchoolChangeCard, MessageCard>;

// The checks and requests of the two cards, which the items subsystem makes.
class CardRequests {
public:
    virtual ~CardRequests() = default;
    // Asked before the rename dialog closes: false keeps the dialog and the
    // typed name (the refusal is queued as a notice).
    virtual bool check_card_name(bool pet, std::uint16_t x, std::uint16_t y, const std::string& name) = 0;
    virtual void submit_card_name(bool pet, std::uint16_t x, std::uint16_t y, const std::string& name) = 0;
    virtual void change_school_input(std::uint16_t x, std::uint16_t y, std::uint8_t school) = 0;
};

// What the step borrows from the game stage.
struct CardDialogEnv {
    const data::GameTextTable* texts = nullptr;                 // the interface text table
    FrameFeedback* feedback = nullptr;  // the game stage's; none: the step keeps its own
    std::function<void(std::string text, bool alert)> notice{};  // a HUD notice
    ui::EditState* entry = nullptr;                             // the shared text entry
    CardRequests* requests = nullptr;                           // none: nothing is sent
    std::function<bool()> own_dead{};
    std::function<std::uint16_t()> own_school{};
};

class CardDialogs final : public FrameStep {
public:
    explicit CardDialogs(CardDialogEnv env) : env_(std::move(env)) {}

    // Opened by the items subsystem when a card is used.
    void open_rename(std::uint16_t x, std::uint16_t y, bool pet);
    void open_school_change(std::uint16_t x, std::uint16_t y);
    void open_message();
    // The items subsystem's checks and requests, once it has joined the stage.
    void set_requests(CardRequests* requests) { env_.requests = requests; }

    void run(FramePass& pass) override;
    bool blocks_world() const override { return dialog_.has_value(); }

    const std::optional<CardDialog>& dialog() const { return dialog_; }
    PendingTextList& pending() { return feedback().pending_texts; }
    // The name the rename dialog would send now.
    const std::string& name() const { return name_; }
    bool name_entry_started() const { return name_started_; }
    std::optional<std::uint8_t> hover() const { return hover_; }
    // The shared text entry the rename dialog types into (none without one).
    const ui::EditState* entry() const { return env_.entry; }
    // Seconds, wrapped at kNoticeClockPeriod: the name field's caret shows in
    // the first half of each second.
    float caret_clock() const { return clock_; }
    const std::optional<platform::SteadyClock::time_point>& request_time() const {
        return env_.feedback ? env_.feedback->card_request_since : own_feedback_.card_request_since;
    }

    // The lost connection: no dialog, no press, the entry released.
    void reset();

private:
    FrameFeedback& feedback() { return env_.feedback ? *env_.feedback : own_feedback_; }
    void show_pending();
    void release_entry();
    void close();
    void run_rename(FramePass& pass, const RenameCard& card);
    void run_school(FramePass& pass, const SchoolChangeCard& card);
    void run_message(FramePass& pass);
    bool clicked(const FramePass& pass, const ui::UiRect& r) const;

    CardDialogEnv env_;
    std::optional<CardDialog> dialog_;
    FrameFeedback own_feedback_;
    PendingTextList taken_;
    std::optional<std::uint8_t> hover_;
    bool name_started_ = false;
    std::optional<std::array<float, 2>> press_;  // where the left button went down
    std::string name_;
    float clock_ = 0;
};

// The closing dialog's one OK button: the first button's size and top,
// centred in the dialog.
ui::UiRect message_dialog_ok(const ui::ModalDialogLayout& l);

// A name cut to at most `max_bytes` bytes, never inside a character.
std::string cut_card_name(const std::vector<char32_t>& characters, std::size_t max_bytes);

}  // namespace vanto::hud
