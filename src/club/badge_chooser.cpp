#include "club/badge_chooser.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "club/club_actions.hpp"
#include "club/club_requests.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/key_codes.hpp"
#include "ui/frame_input.hpp"

namespace vanto::club {

namespace fs = std::filesystem;

namespace badge_chooser_detail {

constexpr std::string_view kLoadFailKey = "CLUB_LOADMARK_FAIL";

bool in_grid(const GalleryGrid& g, float x, float y) {
    return x >= kGalleryLeft && x <= kGalleryLeft + g.gw && y >= kGalleryTop && y <= kGalleryTop + g.gh;
}

// A load's result once its worker is done; none while it runs.
std::optional<std::optional<std::vector<std::uint32_t>>> take_load(PictureLoad& load) {
    const std::lock_guard hold(load.lock);
    if (!load.done) return std::nullopt;
    return std::move(load.pixels);
}

void finish_typed_load(ClubContext& c) {
    BadgeChooserState& ch = c.club.chooser;
    if (!ch.typed_load) return;
    auto result = take_load(*ch.typed_load);
    if (!result) return;
    ch.typed_load.reset();
    if (*result) {
        upload_club_badge(c.session, **result);
        return;
    }
    for (std::uint64_t index = 0; index < 3; ++index)
        c.club.notices.push_back(ClubNotice{{ch.typed_text}, std::string(kLoadFailKey), index, true});
}

void finish_pending_load(ClubContext& c) {
    BadgeChooserState& ch = c.club.chooser;
    if (!ch.pending) return;
    auto result = take_load(*ch.pending);
    if (!result) return;
    fs::path path = std::move(ch.pending_path);
    const bool from_picker = ch.pending_from_picker;
    ch.pending.reset();
    if (*result) {
        ch.chosen_picture = ChosenPicture{std::move(path), std::move(**result)};
    } else if (from_picker) {
        // A picked file that cannot be read is told; a gallery picture is not.
        const std::string name = path.filename().string();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
        push_club_notice(c.club, std::string(kLoadFailKey), {data::utf8_lossy(std::span(bytes, name.size()))}, true);
    }
}

void refresh_gallery_view(BadgeChooserState& ch) {
    if (!ch.gallery) return;
    const std::lock_guard hold(ch.gallery->lock);
    if (ch.gallery->version == ch.gallery_view_version) return;
    ch.gallery_view = ch.gallery->entries;
    ch.gallery_finished = ch.gallery->scan_finished;
    ch.gallery_view_version = ch.gallery->version;
}

void start_pick(BadgeChooserState& ch, fs::path path, bool from_picker) {
    ch.pending_from_picker = from_picker;
    ch.pending_path = path;
    ch.pending = start_picture_load({std::move(path)}, true);
}

void grid_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
    BadgeChooserState& ch = c.club.chooser;
    const GalleryGrid g = gallery_grid(w, h);
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const std::size_t entries = ch.gallery_view.size();
    const float most = g.max_scroll(entries);
    if (g.gw > 0 && in_grid(g, x, y)) {
        if (in.wheel != 0) ch.gallery_scroll = std::clamp(ch.gallery_scroll - (in.wheel > 0 ? g.d : -g.d), 0.0f, most);
        if (ui::button_pressed(in.left)) {
            ch.drag_start_y = y;
            ch.drag_start_scroll = ch.gallery_scroll;
            ch.drag_state = kGalleryPressed;
        }
    }
    if (ch.drag_state != kGalleryIdle && ui::button_held(in.left)) {
        ch.gallery_scroll = std::clamp(ch.drag_start_scroll - (y - ch.drag_start_y), 0.0f, most);
        if (std::fabs(y - ch.drag_start_y) > kGalleryDragSlop) ch.drag_state = kGalleryDragging;
    }
    if (!ui::button_released(in.left)) return;
    const std::uint8_t before = std::exchange(ch.drag_state, kGalleryIdle);
    if (before != kGalleryPressed || g.gw <= 0 || !in_grid(g, x, y) || ch.pending) return;
    const auto column = static_cast<std::int64_t>(std::floor((x - kGalleryLeft) / g.d));
    const auto row = static_cast<std::int64_t>(std::floor((y - kGalleryTop + ch.gallery_scroll) / g.d));
    if (column < 0 || row < 0 || column >= static_cast<std::int64_t>(g.columns)) return;
    const auto index = static_cast<std::size_t>(row * g.columns + column);
    if (index < entries) start_pick(ch, ch.gallery_view[index].path, false);
}

}  // namespace badge_chooser_detail

ui::UiRect badge_chooser_left_button(std::uint32_t, std::uint32_t h) {
    return ui::xywh(20, static_cast<float>(h) - 62, 160, 44);
}
ui::UiRect badge_chooser_right_button(std::uint32_t w, std::uint32_t h) {
    return ui::xywh(static_cast<float>(w) - 240, static_cast<float>(h) - 62, 220, 44);
}

float GalleryGrid::max_scroll(std::size_t entries) const {
    if (columns == 0) return 0;
    const auto rows = static_cast<float>((entries + columns - 1) / columns);
    return std::max(0.0f, rows * d - gh);
}

GalleryGrid gallery_grid(std::uint32_t w, std::uint32_t h) {
    GalleryGrid g;
    g.gw = static_cast<float>(w) - 40;
    g.gh = static_cast<float>(h) - 120;
    g.columns = std::max<std::uint32_t>(3, g.gw > 0 ? static_cast<std::uint32_t>(std::floor(g.gw / kGalleryMinCell)) : 0);
    g.d = g.gw / static_cast<float>(g.columns);
    return g;
}

bool badge_chooser_open(const ClubState& club) { return club.chooser.state != BadgeChooser::closed; }

void close_badge_chooser(ClubState& club) {
    BadgeChooserState& ch = club.chooser;
    if (ch.gallery) {
        const std::lock_guard hold(ch.gallery->lock);
        ch.gallery->stop = true;
    }
    ch.gallery.reset();
    ch.gallery_view.clear();
    ch.gallery_view_version = ~std::uint64_t{0};
    ch.chosen_picture.reset();
    ch.picker = PickerReceiver{};
    ch.pending.reset();
    ch.state = BadgeChooser::closed;
}

void open_badge_chooser(ClubState& club) {
    close_badge_chooser(club);
    BadgeChooserState& ch = club.chooser;
    ch.state = BadgeChooser::open;
    ch.gallery = std::make_shared<GalleryList>();
    ch.gallery_finished = false;
    ch.chooser_seconds = 0;
    ch.gallery_scan_started = false;
    ch.drag_state = kGalleryIdle;
    ch.gallery_scroll = 0;
}

void badge_chooser_upkeep(ClubContext& c, float frame_time) {
    using namespace badge_chooser_detail;
    finish_typed_load(c);
    BadgeChooserState& ch = c.club.chooser;
    if (ch.state == BadgeChooser::closed) return;
    ch.chooser_seconds += frame_time;
    if (!ch.gallery_scan_started) {
        ch.gallery_scan_started = true;
        spawn_badge_gallery(ch.gallery);
    }
    refresh_gallery_view(ch);
    finish_pending_load(c);
}

void badge_chooser_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace badge_chooser_detail;
    ClubState& club = c.club;
    BadgeChooserState& ch = club.chooser;
    if (ch.state == BadgeChooser::picking) {
        PickerReply reply;
        const PickerPoll got = ch.picker.poll(reply);
        if (got == PickerPoll::waiting) return;
        // A channel closed without a reply counts as no path.
        ch.picker = PickerReceiver{};
        ch.state = BadgeChooser::open;
        if (got == PickerPoll::replied && reply) start_pick(ch, fs::path(*reply), true);
        return;
    }
    const bool escape = ui::key_pressed(in, platform::kKeyEscape);
    const bool left = club_clicked(club, in, badge_chooser_left_button(w, h));
    const bool right = club_clicked(club, in, badge_chooser_right_button(w, h));
    if (ch.pending) {
        // A picture being read: Escape or the left button drop it, nothing else is taken.
        if (escape || left) ch.pending.reset();
        return;
    }
    if (ch.chosen_picture) {
        if (escape || left) {
            ch.chosen_picture.reset();
        } else if (right) {
            const std::vector<std::uint32_t> pixels = ch.chosen_picture->pixels;
            close_badge_chooser(club);
            upload_club_badge(c.session, pixels);
        }
        return;
    }
    if (escape || left) {
        close_badge_chooser(club);
        return;
    }
    if (!touch && right) {
        const PickerCommand command =
            ch.picker_command ? *ch.picker_command : default_picker_command(platform::env_var("HOME"));
        ch.picker = spawn_badge_picker(command);
        ch.state = BadgeChooser::picking;
        return;
    }
    grid_input(c, in, w, h);
}

void load_badge_from_path(ClubState& club, std::string_view typed) {
    BadgeChooserState& ch = club.chooser;
    ch.typed_text = clean_badge_path(typed);
    ch.typed_load = start_picture_load(badge_path_candidates(ch.typed_text), false);
}

}  // namespace vanto::club
