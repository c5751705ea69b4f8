#pragma once
// The window states a game would own, registered with the interface input
// gate the way the window features do it: the four geometric windows by their
// hit tests, every other entry by its open flag. The party finder and
// Zavidid's Box have no window yet; `with_later_windows` registers them as
// plain flags too, for a gate with every entry of the table.
#include <array>
#include <cstddef>

#include "ui/input_gate.hpp"

namespace vanto::test {

struct GateWindows {
    std::array<bool, ui::kGateEntryCount> flags{};
    ui::CodexGateState codex;
    ui::BagGateState bag;
    ui::PartyGateState party;
    ui::RankingGateState ranking;
    ui::InputGate gate;

    explicit GateWindows(bool with_later_windows = false) {
        using ui::GateEntry;
        for (std::size_t i = 0; i < ui::kGateEntryCount; ++i) {
            const auto e = static_cast<GateEntry>(i);
            switch (e) {
                case GateEntry::codex: gate.register_entry(e, ui::codex_gate_hook(codex)); break;
                case GateEntry::party: gate.register_entry(e, ui::party_gate_hook(party)); break;
                case GateEntry::ranking: gate.register_entry(e, ui::ranking_gate_hook(ranking)); break;
                case GateEntry::bag_windows: gate.register_entry(e, ui::bag_windows_gate_hook(bag)); break;
                case GateEntry::bag: gate.register_entry(e, ui::flag_gate_hook(bag.bag_open)); break;
                case GateEntry::character: gate.register_entry(e, ui::flag_gate_hook(bag.character_open)); break;
                case GateEntry::party_finder:
                case GateEntry::pandora:
                    if (with_later_windows) gate.register_entry(e, ui::flag_gate_hook(flags[i]));
                    break;
                default: gate.register_entry(e, ui::flag_gate_hook(flags[i])); break;
            }
        }
    }
    GateWindows(const GateWindows&) = delete;  // the gate's hooks point into this record
    GateWindows& operator=(const GateWindows&) = delete;

    bool& flag(ui::GateEntry e) { return flags[static_cast<std::size_t>(e)]; }
};

}  // namespace vanto::test
