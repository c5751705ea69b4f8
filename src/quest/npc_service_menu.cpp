#include "quest/npc_service_menu.hpp"

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/quest_book.hpp"
#include "net/npc_wire.hpp"
#include "net/session.hpp"
#include "quest/bus_travel.hpp"
#include "quest/quest_record.hpp"

namespace vanto::quest {

namespace {

std::string_view trim_space(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// The offer of a kind-4 talk: the quest in progress at the talk's step, with
// a talk objective not yet done.
std::optional<NpcQuestOffer> continue_offer(const NpcTalkQuest& t, const game::QuestBook& book) {
    if (t.quest_id < 0) return std::nullopt;
    const auto id = static_cast<std::uint32_t>(t.quest_id);
    const auto progress = book.in_progress.find(id);
    if (progress == book.in_progress.end()) return std::nullopt;
    if (static_cast<std::int64_t>(progress->second.current_step) != t.quest_step) return std::nullopt;
    if (progress->second.step.talk_done) return std::nullopt;
    const auto def = book.definitions.definitions.find(id);
    if (def == book.definitions.definitions.end() || progress->second.current_step >= def->second.steps.size())
        return std::nullopt;
    const rules::QuestStep& step = def->second.steps[progress->second.current_step];
    if (step.talk_npc == 0xFFFFFFFFu) return std::nullopt;
    std::string label{trim_space(step.talk_text)};
    if (label.empty()) label = std::string(trim_space(step.title));
    if (label.empty()) label = game::quest_title(book, id);
    return NpcQuestOffer{fmt::format("Quest: {}", label), t.talk_index, kTalkContinueQuest, id};
}

// Whether a quest of a kind-3 talk may be taken now.
bool may_take(std::uint32_t id, const game::QuestBook& book) {
    const auto def = book.definitions.definitions.find(id);
    if (def == book.definitions.definitions.end() || book.in_progress.contains(id)) return false;
    const auto done = book.finished.find(id);
    if (done == book.finished.end()) return true;
    const std::uint8_t flags = quest_flags(def->second);
    return done->second.completed ? (flags & (kQuestRepeatAfterDone | kQuestRepeatAfterDoneAlt)) != 0
                                  : (flags & kQuestRepeatAfterFailure) != 0;
}

}  // namespace

void refresh_npc_quest_offers(NpcServiceWindow& w, const game::GameState& state) {
    std::erase_if(w.services, [](const NpcService& s) { return s.service >= kQuestOfferService; });
    const game::QuestBook& book = state.quests;
    std::vector<NpcQuestOffer> offers;
    auto keep = [&offers](NpcQuestOffer offer) {
        if (!offers.empty() && offers.back().kind == offer.kind && offers.back().quest_id == offer.quest_id) return;
        offers.push_back(std::move(offer));
    };
    for (const NpcTalkQuest& t : w.talk_quests) {
        if (t.kind == kTalkContinueQuest) {
            if (auto offer = continue_offer(t, book)) keep(std::move(*offer));
            continue;
        }
        if (t.kind != kTalkOfferQuests) continue;
        for (const std::int32_t q : t.offered_quests) {
            if (q == -1) continue;
            const auto id = static_cast<std::uint32_t>(q);
            if (!may_take(id, book)) continue;
            const std::uint32_t cost = quest_cost(book.definitions.definitions.at(id));
            std::string label = fmt::format("New quest: {}{}", game::quest_title(book, id),
                                            cost != 0 ? fmt::format(" [Cost: {}]", cost) : std::string{});
            keep({std::move(label), t.talk_index, kTalkOfferQuests, id});
        }
    }
    std::vector<NpcService> entries;
    entries.reserve(offers.size() + w.services.size());
    for (std::size_t k = 0; k < offers.size(); ++k)
        entries.push_back({offers[k].label, std::nullopt, false, 0, kQuestOfferService + k});
    for (NpcService& s : w.services) entries.push_back(std::move(s));
    w.services = std::move(entries);
    w.quest_offers = std::move(offers);
    w.menu_page = 0;
}

std::size_t npc_window_tabs_into(const std::vector<NpcService>& services, std::array<NpcWindowTab, 3>& tabs) {
    std::size_t n = 0;
    tabs[n++] = {false, 0, "TALK", 0};
    const auto shop = std::find_if(services.begin(), services.end(), [](const NpcService& s) {
        return s.service == kServiceBuySell || s.service == kServiceNpcShop;
    });
    if (shop != services.end()) tabs[n++] = {true, shop->service, "SHOP", 1};
    if (std::any_of(services.begin(), services.end(), [](const NpcService& s) { return s.service == kServiceBusTravel; }))
        tabs[n++] = {true, kServiceBusTravel, "TRAVEL", 3};
    return n;
}

std::vector<NpcWindowTab> npc_window_tabs(const std::vector<NpcService>& services) {
    std::array<NpcWindowTab, 3> tabs;
    const std::size_t n = npc_window_tabs_into(services, tabs);
    return std::vector<NpcWindowTab>(tabs.begin(), tabs.begin() + static_cast<std::ptrdiff_t>(n));
}

bool NpcServiceActions::register_action(std::uint64_t service, NpcServiceAction action) {
    if (service >= kNpcServiceCount || actions_[service] || !action) return false;
    actions_[service] = std::move(action);
    return true;
}

bool NpcServiceActions::register_quest_accept(std::function<void(NpcServiceCall&, std::uint64_t)> accept) {
    if (accept_ || !accept) return false;
    accept_ = std::move(accept);
    return true;
}

void NpcServiceActions::run(NpcServiceCall& call) const {
    if (call.service >= kQuestOfferService) {
        if (accept_) accept_(call, call.service - kQuestOfferService);
        return;
    }
    if (call.service < kNpcServiceCount && actions_[call.service]) {
        actions_[call.service](call);
        return;
    }
    call.state.npc_service_line = fmt::format("{} is not available yet.", npc_service_name(call.service));
}

namespace {

const NpcService* first_entry(const NpcServiceWindow& w, std::uint64_t service) {
    const auto it = std::find_if(w.services.begin(), w.services.end(),
                                 [service](const NpcService& s) { return s.service == service; });
    return it == w.services.end() ? nullptr : &*it;
}

}  // namespace

void register_npc_core_actions(NpcServiceActions& table) {
    table.register_action(kServiceRestoreHealth, [](NpcServiceCall& c) {
        const NpcService* entry = first_entry(c.window, kServiceRestoreHealth);
        if (!entry || !entry->has_talk) {
            c.state.npc_service_line = std::string(kRestoreMissingText);
            return;
        }
        net::send_routed(c.session, net::build_restore_health_request(entry->talk_index, c.npc_id));
        c.state.npc_service_line = std::string(kRestoringText);
    });
    table.register_action(kServiceRespawnPoint, [](NpcServiceCall& c) {
        net::send_routed(c.session, net::build_respawn_point_request(c.npc_id));
        c.state.npc_service_line = std::string(kSettingRespawnText);
    });
    table.register_action(kServiceBusTravel, [](NpcServiceCall& c) {
        const NpcService* entry = first_entry(c.window, kServiceBusTravel);
        if (!entry || !entry->param_text) {
            c.state.npc_service_line = std::string(kNoTravelText);
            return;
        }
        load_bus_stations(c.window, c.state, *entry->param_text);
    });
}

}  // namespace vanto::quest
