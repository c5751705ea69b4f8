#include "client/screen.hpp"

#include <utility>

namespace vanto::client {

Screen& ScreenSet::add(std::unique_ptr<Screen> screen) {
    screens_.push_back(std::move(screen));
    return *screens_.back();
}

ui::UiDrawList& ScreenSet::run(const ui::FrameInput& input) {
    list_.clear();
    for (auto& s : screens_) {
        if (!s->active()) continue;
        s->input(input);
        s->update();
        s->draw(list_);
    }
    return list_;
}

ScreenLook ScreenSet::look() const {
    ScreenLook l;
    for (const auto& s : screens_) {
        if (!s->active()) continue;
        const ScreenLook o = s->look();
        l.world |= o.world;
        l.scene_to_own_image |= o.scene_to_own_image;
        l.own_keyboard_button |= o.own_keyboard_button;
        l.takes_touches |= o.takes_touches;
        l.grab_blocked |= o.grab_blocked;
        l.world_covered |= o.world_covered;
    }
    return l;
}

ScreenRequests ScreenSet::take_requests() {
    ScreenRequests r;
    for (auto& s : screens_)
        if (s->active()) r.merge(s->take_requests());
    return r;
}

Screen* ScreenSet::text_focus_owner() const {
    for (const auto& s : screens_)
        if (s->active() && s->text_focus()) return s.get();
    return nullptr;
}

std::optional<ui::UiRect> ScreenSet::text_field_rect(std::uint32_t lw, std::uint32_t lh) const {
    for (const auto& s : screens_) {
        if (!s->active()) continue;
        if (auto r = s->text_field_rect(lw, lh)) return r;
    }
    return std::nullopt;
}

bool ScreenSet::draw_scene(GraphicsState& gpu, const SceneDraw& draw) {
    bool drawn = false;
    for (auto& s : screens_)
        if (s->active()) drawn |= s->draw_scene(gpu, draw);
    return drawn;
}

void ScreenSet::draw_offscreen(GraphicsState& gpu) {
    for (auto& s : screens_)
        if (s->active()) s->draw_offscreen(gpu);
}

void ScreenSet::ime_disabled() {
    for (auto& s : screens_)
        if (s->active()) s->ime_disabled();
}

bool ScreenSet::grabs_pointer(std::uint8_t device, std::uint32_t code) const {
    for (const auto& s : screens_)
        if (s->active() && s->grabs_pointer(device, code)) return true;
    return false;
}

void ScreenSet::focus_lost() {
    for (auto& s : screens_)
        if (s->active()) s->focus_lost();
}

void ScreenSet::system_line(const std::string& text, bool alert) {
    for (auto& s : screens_)
        if (s->active()) s->system_line(text, alert);
}

}  // namespace vanto::client
