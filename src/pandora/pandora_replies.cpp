#include "pandora/pandora_replies.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/sinks.hpp"
#include "net/pandora_wire.hpp"
#include "ui/text_templates.hpp"

namespace vanto::pandora {

namespace pandora_replies_detail {

constexpr std::uint32_t kEmptyItem = 0xFFFFFFFFu;

// A number the window computes with; one that is not a number reads as 0.
float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

bool same_pair(const PandoraItem& a, const PandoraItem& b) { return a.slot == b.slot && a.item_id == b.item_id; }

}  // namespace pandora_replies_detail

using namespace pandora_replies_detail;

void PandoraNotices::push_key(std::string_view key, bool alert) const {
    std::string text = sentences ? ui::ui_text_or(sentences, key, 0, key) : std::string(key);
    game::push_notice_owned(notices, key, std::move(text), alert);
}

void PandoraNotices::push_text(std::string_view text, bool alert) const {
    game::push_notice(notices, std::nullopt, text, alert);
}

void apply_pandora_settings(PandoraState& s, net::ByteView m) {
    const net::PandoraSettingsReply r = net::read_pandora_settings(m);
    s.settings.gold_value = r.gold_value;
    s.settings.premium_value = r.premium_value;
    s.settings.premium_chance = finite_or_zero(r.premium_chance);
    s.settings.request_delay = finite_or_zero(r.request_delay);
}

void apply_pandora_open_result(PandoraState& s, const PandoraNotices& notices, net::ByteView m) {
    const std::uint32_t code = net::get_u32(m, 8);
    const std::size_t at = code < kOpenResultKeys.size() ? code : 2;
    const bool ok = code <= 1;
    notices.push_key(kOpenResultKeys[at], !ok);
    if (ok) return;
    s.busy = false;
    s.cooldown = 0.0f;
    if (s.phase == kPhaseIdle) return;
    s.open_failed = true;
    s.reply_arrived = 1;
    s.reply_time = s.open_elapsed;
}

void apply_pandora_results(PandoraState& s, net::ByteView m) {
    const net::PandoraResultsReply r = net::read_pandora_results(m);
    std::array<PandoraItem, net::pandora_msg::kResultEntries> kept{};
    std::size_t count = 0;
    for (const net::PandoraWireEntry& e : r.entries) {
        if (e.slot == -1 || e.item_id == kEmptyItem) continue;
        const auto seen = std::find_if(kept.begin(), kept.begin() + count,
                                       [&](const PandoraItem& k) { return k.slot == e.slot; });
        if (seen != kept.begin() + count) continue;  // the first entry of a slot wins
        kept[count++] = PandoraItem{e.price, e.slot, e.item_id, finite_or_zero(e.chance), e.aux};
    }
    // The slots are distinct by now, so any sort keeps the order a stable one would.
    std::sort(kept.begin(), kept.begin() + count,
              [](const PandoraItem& a, const PandoraItem& b) { return a.slot < b.slot; });
    if (s.busy) {
        s.busy = false;
        const PandoraItem* found = nullptr;
        for (std::size_t i = 0; i < count && !found; ++i)
            if (std::none_of(s.results.begin(), s.results.end(), [&](const PandoraItem& old) { return same_pair(old, kept[i]); }))
                found = &kept[i];
        if (s.phase != kPhaseIdle) {
            s.phase = found ? kPhaseWon : kPhaseOpening;
            if (found) s.won = *found;
            s.reply_arrived = 1;
            s.reply_time = std::max(s.open_elapsed, kLeastSpin);
        }
    }
    s.results.assign(kept.begin(), kept.begin() + count);
    s.opened_count = r.opened_count;
    s.box_state_value = r.box_state_value;
    s.box_kind = r.box_kind;
}

void apply_pandora_item_result(const PandoraNotices& notices, net::ByteView m) {
    const std::uint32_t code = net::get_u32(m, 8);
    const std::size_t at = code < kItemResultKeys.size() ? code : 3;
    notices.push_key(kItemResultKeys[at], at >= 3);
}

void apply_pandora_clear_result(PandoraState& s, const PandoraNotices& notices, net::ByteView m) {
    if (net::get_u32(m, 8) == 0) {
        s.results.clear();
        return;
    }
    notices.push_key(kClearFailedKey, true);
}

}  // namespace vanto::pandora
