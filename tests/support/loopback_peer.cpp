#include "support/loopback_peer.hpp"

#include "support/mall_messages.hpp"

#include "support/item_messages.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <bit>
#include <cstring>
#include <stdexcept>

#include "support/ranking_messages.hpp"
#include "support/reply_messages.hpp"
#include "support/skill_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::test {

namespace peer_detail {

std::uint32_t read32(const PeerBytes& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

float read_f32(const PeerBytes& b, std::size_t at) { return std::bit_cast<float>(read32(b, at)); }

// The quest the loopback script plays like the sample server's quest 7.
constexpr std::uint32_t kPeerWolvesQuest = 7;

std::array<std::uint8_t, 32> hmac(const std::array<std::uint8_t, 16>& key, const PeerBytes& data) {
    std::array<std::uint8_t, 32> out{};
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), 16, data.data(), data.size(), out.data(), &len);
    return out;
}

// Plain XXTEA decoding of whole words, for the peer's own reveal.
void xxtea_decode(std::uint8_t* p, std::size_t n, const std::array<std::uint8_t, 16>& keyb) {
    std::uint32_t k[4];
    std::memcpy(k, keyb.data(), 16);
    std::vector<std::uint32_t> v(n);
    std::memcpy(v.data(), p, n * 4);
    const std::uint32_t delta = 0x9E3779B9u;
    std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n), sum = rounds * delta, y = v[0], z, e;
    std::size_t q;
    auto mx = [&](std::size_t pp) { return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(pp & 3) ^ e] ^ z)); };
    while (rounds--) {
        e = (sum >> 2) & 3;
        for (q = n - 1; q > 0; --q) {
            z = v[q - 1];
            y = v[q] -= mx(q);
        }
        z = v[n - 1];
        y = v[0] -= mx(0);
        sum -= delta;
    }
    std::memcpy(p, v.data(), n * 4);
}

}  // namespace peer_detail

PeerMessage::PeerMessage(std::uint32_t type, std::size_t size) : bytes_(size, 0) {
    u32(0, static_cast<std::uint32_t>(size));
    u32(4, type);
}
PeerMessage& PeerMessage::u8(std::size_t at, std::uint8_t v) {
    bytes_.at(at) = v;
    return *this;
}
PeerMessage& PeerMessage::u16(std::size_t at, std::uint16_t v) {
    bytes_.at(at) = v & 0xFF;
    bytes_.at(at + 1) = v >> 8;
    return *this;
}
PeerMessage& PeerMessage::u32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.at(at + i) = (v >> (8 * i)) & 0xFF;
    return *this;
}
PeerMessage& PeerMessage::u64(std::size_t at, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.at(at + i) = (v >> (8 * i)) & 0xFF;
    return *this;
}
PeerMessage& PeerMessage::f32(std::size_t at, float v) { return u32(at, std::bit_cast<std::uint32_t>(v)); }
PeerMessage& PeerMessage::text(std::size_t at, std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) bytes_.at(at + i) = static_cast<std::uint8_t>(t[i]);
    return *this;
}
PeerMessage& PeerMessage::raw(std::size_t at, const PeerBytes& b) {
    for (std::size_t i = 0; i < b.size(); ++i) bytes_.at(at + i) = b[i];
    return *this;
}

PeerBytes PeerMessage::cut(std::size_t size) const {
    PeerBytes b = bytes_;
    if (size != 0 && size < b.size()) {
        b.resize(std::max<std::size_t>(size, 8));
        const auto n = static_cast<std::uint32_t>(b.size());
        for (std::size_t i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(n >> (8 * i));
    }
    return b;
}

SilentPort::SilentPort() {
    auto listener = platform::TcpListener::listen_loopback(0, 0);
    if (!listener) throw std::runtime_error(listener.error().message);
    listener_ = std::move(*listener);
    auto filler = platform::TcpSocket::connect("127.0.0.1", listener_.port(), std::chrono::seconds(5));
    if (!filler) throw std::runtime_error("silent port: " + filler.error().message);
    filler_ = std::move(*filler);
}

LoopbackPeer::LoopbackPeer(std::string_view key) {
    if (key.size() != 16) throw std::invalid_argument("peer key must be 16 characters");
    std::memcpy(key_.data(), key.data(), 16);
    for (auto& l : links_) {
        auto listener = platform::TcpListener::listen_loopback(0);
        if (!listener) throw std::runtime_error(listener.error().message);
        l.listener = std::move(*listener);
    }
}

std::uint16_t LoopbackPeer::port(PeerRole role) const { return links_[int(role)].listener.port(); }
bool LoopbackPeer::connected(PeerRole role) const { return links_[int(role)].socket.valid(); }
const std::vector<PeerBytes>& LoopbackPeer::received(PeerRole role) const { return links_[int(role)].received; }
std::optional<std::uint32_t> LoopbackPeer::last_token(PeerRole role) const { return links_[int(role)].last_token; }
bool LoopbackPeer::hello_ok(PeerRole role) const { return links_[int(role)].hello_ok; }
int LoopbackPeer::connections_accepted(PeerRole role) const { return links_[int(role)].accepted; }
std::string LoopbackPeer::error(PeerRole role) const { return links_[int(role)].error; }

std::vector<std::uint32_t> LoopbackPeer::received_types(PeerRole role) const {
    std::vector<std::uint32_t> out;
    for (auto& m : received(role)) out.push_back(peer_detail::read32(m, 4));
    return out;
}

std::vector<PeerBytes> LoopbackPeer::received_of(PeerRole role, std::uint32_t type) const {
    std::vector<PeerBytes> out;
    for (const PeerBytes& m : received(role))
        if (m.size() >= 8 && peer_detail::read32(m, 4) == type) out.push_back(m);
    return out;
}

std::vector<std::uint32_t> LoopbackPeer::action_states() const {
    std::vector<std::uint32_t> out;
    for (const PeerBytes& m : received_of(PeerRole::game, kActionStateMessage)) {
        EXPECT_EQ(m.size(), kActionStateSize) << "an action state of another size";
        if (m.size() >= kActionStateSize) out.push_back(peer_detail::read32(m, 8));
    }
    return out;
}

void LoopbackPeer::step() {
    for (int r = 0; r < 3; ++r) {
        Link& l = links_[r];
        while (auto s = l.listener.accept()) {
            l.socket = std::move(*s);
            l.inbox.clear();
            l.outbox.clear();
            l.hello_ok = false;
            l.token_on = (r == int(PeerRole::field));
            ++l.accepted;
        }
        if (l.socket.valid()) flush(PeerRole(r), l);
        if (l.socket.valid()) read(PeerRole(r), l);
    }
    if (pandora_answer) pandora_timers();
    // The mall's closing switch: the answer leaves first, then the connection closes.
    if (close_field_after_flush_) {
        Link& l = links_[int(PeerRole::field)];
        if (l.socket.valid()) flush(PeerRole::field, l);
        if (l.outbox.empty()) {
            close_field_after_flush_ = false;
            close(PeerRole::field);
        }
    }
}

LoopbackPeer::Switched LoopbackPeer::switched(AnswerSwitches& s, std::uint32_t type) {
    if (s.silent_type != type && s.refuse_type != type) return Switched::answer;
    // Silence or a refusal is the answer the closing switch waits for.
    answered(s, type);
    if (s.silent_type == type) return Switched::silent;
    s.refuse_type.reset();
    return Switched::refuse;
}

void LoopbackPeer::answered(const AnswerSwitches& s, std::uint32_t type) {
    if (s.close_after_type == type) close_field_after_flush_ = true;
}

std::optional<std::uint32_t> LoopbackPeer::first_free_cell(const std::function<bool(std::uint32_t cell)>& taken) {
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
            if (!taken(x | y << 16)) return x | y << 16;
    return std::nullopt;
}

std::size_t LoopbackPeer::unsent(PeerRole role) const { return links_[int(role)].outbox.size(); }

void LoopbackPeer::flush(PeerRole role, Link& l) {
    std::size_t done = 0;
    while (done < l.outbox.size()) {
        auto r = l.socket.send(std::span(l.outbox).subspan(done));
        if (r.status == platform::IoResult::Status::ok) {
            done += r.bytes;
        } else {
            if (r.status != platform::IoResult::Status::would_block) {
                l.error = "send failed: " + r.describe();
                l.socket.close();
                l.outbox.clear();
                return;
            }
            break;
        }
    }
    l.outbox.erase(l.outbox.begin(), l.outbox.begin() + static_cast<std::ptrdiff_t>(done));
    (void)role;
}

void LoopbackPeer::read(PeerRole role, Link& l) {
    std::array<std::uint8_t, 4096> buf;
    for (;;) {
        auto r = l.socket.receive(buf);
        if (r.status == platform::IoResult::Status::ok) {
            l.inbox.insert(l.inbox.end(), buf.begin(), buf.begin() + r.bytes);
            continue;
        }
        if (r.status != platform::IoResult::Status::would_block) l.socket.close();
        break;
    }
    while (l.inbox.size() >= 8) {
        std::uint32_t size = peer_detail::read32(l.inbox, 0);
        if (size < 8 || size > 2048) {
            // Out of step from here on: close, as a server would, rather than
            // read the following bytes as messages.
            l.error = "bad size " + std::to_string(size);
            l.inbox.clear();
            l.outbox.clear();
            l.socket.close();
            return;
        }
        if (l.inbox.size() < size) return;
        PeerBytes m(l.inbox.begin(), l.inbox.begin() + size);
        l.inbox.erase(l.inbox.begin(), l.inbox.begin() + size);
        handle(role, l, std::move(m));
    }
}

void LoopbackPeer::handle(PeerRole role, Link& l, PeerBytes m) {
    std::uint32_t type = peer_detail::read32(m, 4);
    if (l.token_on && m.size() >= 12) {
        l.last_token = peer_detail::read32(m, m.size() - 4);
        m.resize(m.size() - 4);
        std::uint32_t size = static_cast<std::uint32_t>(m.size());
        for (int i = 0; i < 4; ++i) m[i] = (size >> (8 * i)) & 0xFF;
    }
    l.received.push_back(m);
    if (attack_answer && role == PeerRole::field && type == 3036 && m.size() >= 24) {
        send(role, PeerMessage(3043, 24)
                       .u32(8, peer_detail::read32(m, 8))
                       .u32(12, peer_detail::read32(m, 12))
                       .u32(16, static_cast<std::uint32_t>(attack_answer->damage))
                       .u32(20, attack_answer->flags));
    }
    if (travel_answer && role == PeerRole::field && type == 3300 && m.size() >= 20)
        send(role, PeerMessage(3301, 12).u32(8, *travel_answer));
    if (skill_learn_answer && !skill_learn_answer->silent && role == PeerRole::field &&
        (type == 4774 || type == 3295) && m.size() >= 12) {
        const std::uint32_t id = peer_detail::read32(m, 8);
        auto& levels = skill_learn_answer->levels;
        const auto known = levels.find(id);
        const std::uint16_t level =
            type == 4774 || known == levels.end() ? 0 : static_cast<std::uint16_t>(known->second + 1);
        levels[id] = level;
        send(role, skill_level_result(id, 0, level));
    }
    if (battle_pass_answer && role == PeerRole::field && type == 6002 && m.size() >= 12) {
        send(role, battle_pass_answer(m));
    } else if (battle_pass_result && role == PeerRole::field && type == 6002 && m.size() >= 12) {
        replies::PassSpec answer;
        answer.request_id = peer_detail::read32(m, 8);
        answer.result = *battle_pass_result;
        send(role, replies::battle_pass(answer));
    }
    if (quick_slot_answer && !quick_slot_answer->silent && role == PeerRole::field) answer_quick_slot(m);
    if (answer_skill_slots && role == PeerRole::field) answer_skill_slot(m);
    if (mall_answer && role == PeerRole::field) answer_item_mall(m);
    if (shop_answer && role == PeerRole::field) answer_npc_shop(m);
    if (locker_answer && role == PeerRole::field) answer_locker(m);
    if (character_answer && role == PeerRole::field) answer_character(m);
    if (pandora_answer && role == PeerRole::field) answer_pandora(m);
    if (pet_answer && role == PeerRole::field) answer_pet(m);
    if (store_answer && role == PeerRole::field) answer_store(m);
    if (quest_answer && role == PeerRole::field) answer_quest(m);
    if (role == PeerRole::game && type == 3025)
        for (const PeerBytes& answer : after_landing) send(PeerRole::field, answer);
    if (ranking_answer && !ranking_answer->silent && role == PeerRole::game && type == 5957) {
        if (ranking_answer->wait_seconds) {
            send(role, ranking::wait_order(*ranking_answer->wait_seconds));
        } else {
            for (const PeerBytes& answer : ranking::sample_answer(joined_, "Char" + std::to_string(joined_),
                                                                 PeerJoinLists::club_id, "Club"))
                send(role, answer);
        }
    }
    if (script.enabled) run_script(role, type, m);
    if (answer_ride && role == PeerRole::field && type == 4312 && m.size() >= 9) send(role, world::ride_answer(1, m[8], 0));
    // A mount request: the vehicle in the request is accepted (1164, refusal 0).
    if (answer_ride && role == PeerRole::field && type == 4315 && m.size() >= 12)
        send(role, world::vehicle_refused(peer_detail::read32(m, 8), 0));
    if (type == 1001 && m.size() == 60 && role != PeerRole::field) {
        PeerBytes nonce(m.begin() + 12, m.begin() + 28);
        auto expect = peer_detail::hmac(key_, nonce);
        l.hello_ok = std::equal(expect.begin(), expect.end(), m.begin() + 28);
        if (!answer_hello) return;
        std::array<std::uint8_t, 16> key = key_;
        if (wrong_key) key[0] ^= 0x55;
        PeerBytes server_nonce(16);
        for (int i = 0; i < 16; ++i) server_nonce[i] = static_cast<std::uint8_t>(0x30 + i);
        PeerMessage answer(1002, 60);
        answer.raw(8, server_nonce).u32(24, token);
        PeerBytes signed_part = nonce;
        signed_part.insert(signed_part.end(), server_nonce.begin(), server_nonce.end());
        PeerBytes a = answer;
        signed_part.insert(signed_part.end(), a.begin() + 24, a.begin() + 28);
        auto mac = peer_detail::hmac(key, signed_part);
        answer.raw(28, PeerBytes(mac.begin(), mac.end()));
        send(role, answer);
    }
}

void LoopbackPeer::answer_quick_slot(const PeerBytes& m) {
    QuickSlotAnswer& q = *quick_slot_answer;
    const std::uint32_t type = peer_detail::read32(m, 4);
    constexpr std::uint32_t kHoldEntry = 21, kNone = 0xFFFFFFFFu;
    const auto slot_value = [&](std::uint16_t slot, std::uint16_t state, std::uint32_t item) {
        send(PeerRole::field, PeerMessage(3329, 18).u16(8, slot).u16(10, state).u32(14, item));
    };
    if (type == 3195 && m.size() >= 12) {
        const auto it = q.bag.find(peer_detail::read32(m, 8));
        if (it == q.bag.end()) return;
        q.held = it->second;
        send(PeerRole::field, item::equip_move(kNone, kHoldEntry, item::Item{.id = q.held}));
    } else if (type == 3327 && m.size() >= 12 && q.held != kNone) {
        slot_value(static_cast<std::uint16_t>(m[8] | m[9] << 8), 1, q.held);
        q.held = kNone;
        send(PeerRole::field, item::equip_clear(kHoldEntry, false));
    } else if (type == 3328 && m.size() >= 10) {
        slot_value(static_cast<std::uint16_t>(m[8] | m[9] << 8), 0, kNone);
    }
}

void LoopbackPeer::answer_quest(const PeerBytes& m) {
    using peer_detail::read32;
    using peer_detail::kPeerWolvesQuest;
    const std::uint32_t type = read32(m, 4);
    QuestAnswer& q = *quest_answer;
    const auto count = [&](std::uint32_t id) { return q.counts.contains(id) ? q.counts.at(id) : 1u; };
    QuestRecord r;
    if (type == 3538 && m.size() >= 20) {
        r.quest_id = read32(m, 16);
        r.value_a = 1;
        q.steps[r.quest_id] = 0;
        send(PeerRole::field, PeerMessage(3539, 12).u32(8, 1));
        send(PeerRole::field, quest_progress_message(3547, quest_record(r)));
    } else if (type == 3553 && m.size() >= 20) {
        r.quest_id = read32(m, 16);
        const auto at = q.steps.find(r.quest_id);
        if (at == q.steps.end()) return;
        send(PeerRole::field, PeerMessage(3554, 16).u32(8, r.quest_id).u32(12, at->second));
        const bool last = at->second + 1 >= count(r.quest_id);
        if (!last) ++at->second;
        r.level = true;
        r.talk = r.items = r.monsters = r.place = r.defend = last;
        if (r.quest_id == kPeerWolvesQuest && at->second == q.place_step) r.talk = r.items = r.monsters = r.defend = true;
        send(PeerRole::field, quest_new_step(r.quest_id, at->second, 0, quest_step_state(r)));
    } else if ((type == 3036 && m.size() >= 24) || (type == 3303 && m.size() >= 67 && (m[61] | m[62] << 8) > 0)) {
        // An attack names kind and id in words, a skill use its first target in half-words.
        const std::uint32_t kind = type == 3036 ? read32(m, 8) : std::uint32_t(m[63] | m[64] << 8);
        const std::uint32_t id = type == 3036 ? read32(m, 12) : std::uint32_t(m[65] | m[66] << 8);
        if (kind != 2 || std::ranges::find(q.wolves, id) == q.wolves.end()) return;
        if (++q.hits[id] != q.wolf_hits) return;
        send(PeerRole::field, PeerMessage(1150, 20).u32(8, 2).u32(12, id).u32(16, 10));
        const auto at = q.steps.find(kPeerWolvesQuest);
        if (at == q.steps.end() || at->second != 0 || q.kills >= q.kills_needed) return;
        ++q.kills;
        const bool done = q.kills >= q.kills_needed;
        send(PeerRole::field, quest_monster_progress(kPeerWolvesQuest, 0, done, q.kills));
        if (!done) return;
        at->second = 1;
        r.level = true;
        send(PeerRole::field, quest_new_step(kPeerWolvesQuest, 1, 0, quest_step_state(r)));
    } else if (type == 3034 && m.size() >= 36) {
        const auto at = q.steps.find(kPeerWolvesQuest);
        if (q.place_sent || at == q.steps.end() || at->second != q.place_step) return;
        const float dx = peer_detail::read_f32(m, 24) - q.place_x, dz = peer_detail::read_f32(m, 32) - q.place_z;
        if (dx * dx + dz * dz > q.place_radius * q.place_radius) return;
        q.place_sent = true;
        send(PeerRole::field, PeerMessage(3559, 17).u32(8, kPeerWolvesQuest).u32(12, q.place_step).u8(16, 1));
    } else if ((type == 3543 || type == 3566) && m.size() >= 12) {
        r.quest_id = read32(m, 8);
        if (q.steps.erase(r.quest_id) == 0) return;
        r.completed = type == 3566;
        if (r.completed) {
            r.step = count(r.quest_id) - 1;
            send(PeerRole::field, quest_progress_message(3546, quest_record(r)));
            send(PeerRole::field, PeerMessage(3544, 12).u32(8, r.quest_id));
            send(PeerRole::field, PeerMessage(3565, 16).u32(8, r.quest_id).u32(12, 1));
        } else {
            send(PeerRole::field, PeerMessage(3544, 12).u32(8, r.quest_id));
            send(PeerRole::field, quest_progress_message(3546, quest_record(r)));
        }
    }
}

void LoopbackPeer::answer_item_mall(const PeerBytes& m) {
    MallAnswer& a = *mall_answer;
    const std::uint32_t type = peer_detail::read32(m, 4);
    if (type != 5932 && type != 5934 && type != 3471 && type != 3473) return;
    if (a.silent_type == type) return;
    const auto points = [&] { send(PeerRole::field, mall::purse_with_points(a.gold, a.premium, a.combat)); };
    const auto listing = [](std::uint32_t kind, const MallListing& l) {
        return mall::catalog_record({.kind = kind, .slot = l.slot, .sold = l.sold, .product = l.product,
                                     .price = l.price, .stock = l.stock, .currency = l.currency,
                                     .category = l.category, .item = l.item});
    };
    if (mall::is_catalog_request(m)) {
        points();
        send(PeerRole::field, mall::catalog_begin());
        for (const MallListing& l : a.catalog) send(PeerRole::field, listing(1, l));
        send(PeerRole::field, mall::catalog_end());
    } else if (const auto buy = mall::read_purchase_request(m)) {
        const auto it = std::find_if(a.catalog.begin(), a.catalog.end(), [&](const MallListing& l) {
            return l.slot == buy->slot && l.product == buy->product;
        });
        std::uint32_t* balance = it == a.catalog.end() || it->currency > 1 ? nullptr
                                 : it->currency == 0                         ? &a.premium
                                                                             : &a.combat;
        if (a.refuse_purchases || !balance || *balance < it->price) {
            send(PeerRole::field,
                 mall::purchase_answer(false, buy->product, it == a.catalog.end() ? 0xFFFFFFFFu : it->item));
        } else {
            *balance -= it->price;
            a.bank.emplace_back("MALL-" + std::to_string(it->product) + "-" + std::to_string(a.bank.size()), it->item);
            send(PeerRole::field, listing(4, *it));
            points();
        }
    } else if (mall::read_bank_request(m)) {
        std::erase_if(a.bank, [](const auto& e) { return e.first.empty(); });
        for (const auto& [code, item] : a.bank) send(PeerRole::field, mall::bank_record(1, code, item));
        send(PeerRole::field, mall::bank_record(0, "", 0));
    } else if (const auto take = mall::read_take_request(m)) {
        // The client fills its cells in the list's order: row by row, six to a row.
        const std::size_t index = (take->cell >> 16) * 6 + (take->cell & 0xFFFF);
        const bool held = index < a.bank.size() && !a.bank[index].first.empty() && a.bank[index].first == take->code;
        if (held) {
            a.bank[index].first.clear();
            send(PeerRole::field, mall::entry_removed(static_cast<std::uint16_t>(take->cell & 0xFFFF),
                                                      static_cast<std::uint16_t>(take->cell >> 16)));
        }
        send(PeerRole::field, mall::take_answer(held ? 1 : 2));
    } else {
        return;
    }
    if (a.close_after_type == type) close_field_after_flush_ = true;
}

void LoopbackPeer::answer_skill_slot(const PeerBytes& m) {
    const std::uint32_t type = peer_detail::read32(m, 4);
    const bool assign = type == 3323 && m.size() >= 14, clear = type == 3324 && m.size() >= 10;
    if (!assign && !clear) return;
    const auto slot = static_cast<std::uint16_t>(m[8] | m[9] << 8);
    send(PeerRole::field, skill_msgs::skill_slot(slot, assign ? peer_detail::read32(m, 10) : 0xFFFFFFFFu));
    ++skill_slot_answers;
}

void LoopbackPeer::run_script(PeerRole role, std::uint32_t type, const PeerBytes& m) {
    if (role == PeerRole::login && type == 1010) {
        send(role, server_entry(0, 0, "127.0.0.1", port(PeerRole::game), 10, 1000, 0));
        send(role, server_list_end());
    } else if (role == PeerRole::game && type == 2049) {
        send(role, login_answer(script.login_result, script.game_version, script.patch_version, script.email, "",
                                script.online_time, script.e_points, script.g_points));
    } else if (role == PeerRole::game && type >= 2388 && type <= 2398 && type % 2 == 0) {
        if (script.answer_account)
            send(role, account_answer(type, !script.account_fails, script.account_points, script.reset_pin));
    } else if (role == PeerRole::game && type == 2247) {
        send(role, character_ids(script.character_ids));
    } else if (role == PeerRole::game && type == 2143 && m.size() >= 64) {
        const std::uint32_t class_number = peer_detail::read32(m, 8);
        const auto school = static_cast<std::uint16_t>(m[12] | m[13] << 8);
        std::string name(m.begin() + 28, m.begin() + 61);
        name.resize(std::min(name.size(), name.find('\0')));
        if (script.create_result != 1) {
            send(role, create_answer(script.create_result, 0, script.remain_after_create));
        } else {
            created_.push_back({script.next_created_id, name, class_number, school});
            send(role, create_answer(1, script.next_created_id++, script.remain_after_create));
        }
    } else if (role == PeerRole::game && type == 2244) {
        std::uint32_t id = peer_detail::read32(m, 8);
        const auto made = std::find_if(created_.begin(), created_.end(), [&](const Created& c) { return c.id == id; });
        if (made != created_.end())
            send(role, character_info(id, made->name, 1, made->class_number < 32 ? 1u << made->class_number : 0u,
                                      made->school));
        else if (const auto listed = script.characters.find(id); listed != script.characters.end())
            send(role, character_info(id, listed->second.name, listed->second.level, listed->second.class_bits,
                                      listed->second.school, listed->second.look));
        else
            send(role, character_info(id, "Char" + std::to_string(id), 10));
    } else if (role == PeerRole::game && type == 2353) {
        joining_ = peer_detail::read32(m, 8);
        joined_ = joining_;
        const auto made =
            std::find_if(created_.begin(), created_.end(), [&](const Created& c) { return c.id == joining_; });
        if (script.join_messages) {
            for (const auto& part : script.join_messages(joining_)) send(role, part);
        } else {
            PeerBytes answer = join_answer(joining_, script.map_id,
                                           made != created_.end() ? made->name : "Char" + std::to_string(joining_));
            for (std::size_t i = 0; i < 4; ++i) answer[28 + i] = static_cast<std::uint8_t>(script.join_class_bits >> (8 * i));
            if (script.join_user_level) answer = with_user_level(answer, *script.join_user_level);
            send(role, answer);
            if (script.join_parts)
                for (const auto& part : *script.join_parts) send(role, part);
            else if (script.join_lists)
                for (const auto& part : every_join_list()) send(role, part);
        }
        std::uint16_t field = script.field_port ? script.field_port : port(PeerRole::field);
        send(role, field_order(joining_, script.gaea_id, field));
    } else if (role == PeerRole::field && type == 1033 && joining_ != 0) {
        send(PeerRole::game, game_complete());
        joining_ = 0;
    }
}

void LoopbackPeer::send(PeerRole role, const PeerBytes& bytes) {
    Link& l = links_[int(role)];
    if (!l.socket.valid()) return;
    if (l.outbox.size() + bytes.size() > kMaxOutboxBytes) {
        ADD_FAILURE() << "loopback peer: more than " << kMaxOutboxBytes << " bytes wait on the " << int(role)
                      << " connection; the client is not reading";
        return;
    }
    l.outbox.insert(l.outbox.end(), bytes.begin(), bytes.end());
    flush(role, l);
    // Once the game stage starts, the client appends the token on this connection.
    if (role == PeerRole::game && peer_detail::read32(bytes, 4) == 1034) l.token_on = true;
}

void LoopbackPeer::send_split(PeerRole role, const PeerBytes& bytes, std::size_t chunk) {
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        std::size_t n = std::min(chunk, bytes.size() - at);
        send(role, PeerBytes(bytes.begin() + at, bytes.begin() + at + n));
    }
}

void LoopbackPeer::close(PeerRole role, bool reset) {
    Link& l = links_[int(role)];
    if (reset) l.socket.set_reset_on_close();
    l.socket.close();
}

PeerBytes LoopbackPeer::server_entry(std::uint32_t group, std::uint32_t channel, std::string_view host,
                                     std::uint16_t port, std::uint32_t users, std::uint32_t max_users,
                                     std::uint32_t state) {
    return PeerMessage(1011, 56).text(8, host).u16(32, port).u32(36, group).u32(40, channel).u32(44, users)
        .u32(48, max_users).u32(52, state);
}

PeerBytes LoopbackPeer::server_list_end() { return header_only(1012); }
PeerBytes LoopbackPeer::header_only(std::uint32_t type) { return PeerMessage(type, 8); }

PeerBytes LoopbackPeer::login_answer(std::uint16_t result, std::int32_t game_version, std::int32_t patch_version,
                                     std::string_view email, std::string_view server_message,
                                     std::uint32_t online_time, std::uint32_t e_points, std::uint32_t g_points) {
    return PeerMessage(2050, 218).u16(8, result).u16(10, 2).u32(12, 7).u32(16, 9)
        .u32(20, static_cast<std::uint32_t>(game_version)).u32(24, static_cast<std::uint32_t>(patch_version))
        .u32(28, online_time).u32(32, e_points).u32(36, g_points).text(40, email).text(90, server_message);
}

PeerBytes LoopbackPeer::account_answer(std::uint32_t request_type, bool success, std::uint32_t points,
                                       std::string_view new_pin) {
    const std::uint32_t ok = success ? 1 : 0;
    switch (request_type) {
    case 2392: return PeerMessage(2393, 16).u32(8, ok).u32(12, success ? points : 0);
    case 2398: return PeerMessage(2399, 16).u32(8, ok).u32(12, success ? points : 0);
    case 2394: return PeerMessage(2395, 40).text(8, success ? new_pin : "").u32(36, ok);
    case 2396: return PeerMessage(2397, 12).u32(8, success ? 1 : 2);
    default: return PeerMessage(request_type + 1, 12).u32(8, ok);
    }
}

PeerBytes LoopbackPeer::character_ids(const std::vector<std::uint32_t>& ids) {
    PeerMessage m(2248, 12 + 4 * ids.size());
    m.u32(8, static_cast<std::uint32_t>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) m.u32(12 + 4 * i, ids[i]);
    return m;
}

PeerBytes LoopbackPeer::character_info(std::uint32_t id, std::string_view name, std::uint16_t level,
                                       std::uint32_t class_bits, std::uint16_t school,
                                       const std::optional<PeerLook>& look) {
    if (look) {
        PeerMessage m(2332, 464);
        m.u32(8, id).u32(12, class_bits).u16(16, school).u16(18, level).u64(20, 1000).u64(28, 5000)
            .u32(36, static_cast<std::uint32_t>(-3)).text(40, name).text(74, "first").text(142, "third");
        m.f32(176, look->size).u16(180, look->hair).u16(182, look->face).u16(184, look->hair_colour);
        for (std::size_t i = 0; i < look->worn.size(); ++i) {
            const PeerWorn& w = look->worn[i];
            m.u32(188 + 12 * i, w.item).u32(192 + 12 * i, w.look_item).u16(196 + 12 * i, w.colour1)
                .u16(198 + 12 * i, w.colour2);
            m.u8(440 + i, look->grades[i]);
        }
        return m;
    }
    return PeerMessage(2332, 176).u32(8, id).u32(12, class_bits).u16(16, school).u16(18, level).u64(20, 1000)
        .u64(28, 5000).u32(36, static_cast<std::uint32_t>(-3)).text(40, name).text(74, "first").text(142, "third");
}

PeerBytes LoopbackPeer::create_answer(std::int32_t result, std::uint32_t cha_num, std::int16_t cha_remain) {
    return PeerMessage(2144, 28).u32(8, static_cast<std::uint32_t>(result)).u32(12, cha_num).u32(16, 3).u32(20, 4)
        .u16(24, static_cast<std::uint16_t>(cha_remain));
}

PeerBytes LoopbackPeer::delete_answer(std::uint32_t type, std::uint32_t id, bool with_counters) {
    if (!with_counters) return PeerMessage(type, 12).u32(8, id);
    return PeerMessage(type, 24).u32(8, id).u32(12, 5).u32(16, 6).u16(20, 2);
}

PeerBytes LoopbackPeer::join_answer(std::uint32_t character_id, std::uint32_t map_id, std::string_view name) {
    return PeerMessage(1030, 244).u32(8, character_id).u32(12, map_id).f32(16, 1.5f).f32(20, 2.5f).f32(24, -3.0f)
        .u32(28, 4).u16(32, 1).u16(34, 17).text(48, name).text(82, "Club").u32(116, 77).u64(156, 123456789)
        .u32(188, 90).u32(192, 100).u32(240, 55);
}

PeerBytes LoopbackPeer::with_user_level(const PeerBytes& join_answer, std::uint32_t level) {
    PeerBytes b = join_answer;
    b.resize(std::max<std::size_t>(b.size(), 248), 0);
    for (std::size_t i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(b.size() >> (8 * i));
        b[244 + i] = static_cast<std::uint8_t>(level >> (8 * i));
    }
    return b;
}

PeerBytes LoopbackPeer::skill_level_result(std::uint32_t skill_id, std::uint32_t result, std::uint16_t level) {
    return PeerMessage(1300, 18).u32(8, skill_id).u32(12, result).u16(16, level);
}

PeerBytes LoopbackPeer::skill_join_answer(std::uint32_t character_id, std::uint32_t map_id, std::string_view name) {
    using J = SkillJoin;
    return PeerMessage(1030, 244).u32(8, character_id).u32(12, map_id).f32(16, 1.5f).f32(20, 2.5f).f32(24, -3.0f)
        .u32(28, 4).u16(32, 1).u16(34, J::level).text(48, name).text(82, "Club").u32(116, 77).u64(156, 123456789)
        .u32(180, 3).u16(186, 0)
        .u32(188, J::hp).u32(192, J::hp).u32(196, J::mp).u32(200, J::mp).u32(204, J::sp).u32(208, J::sp);
}

PeerBytes LoopbackPeer::join_list(std::uint32_t kind, std::uint32_t count, std::size_t entry_size) {
    PeerMessage m(1035, 16 + count * entry_size);
    m.u32(8, kind).u32(12, count);
    for (std::size_t i = 0; i < count * entry_size; ++i) m.u8(16 + i, static_cast<std::uint8_t>(i + 1));
    return m;
}

PeerBytes LoopbackPeer::join_part(std::uint32_t kind, std::uint32_t count, const PeerBytes& entries) {
    PeerMessage m(1035, 16 + entries.size());
    m.u32(8, kind).u32(12, count).raw(16, entries);
    return m;
}

namespace peer_detail {

// Little-endian entry bytes, appended field by field.
struct Entry {
    PeerBytes b;
    Entry& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Entry& u16(std::uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Entry& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Entry& u64(std::uint64_t v) { return u32(static_cast<std::uint32_t>(v)).u32(static_cast<std::uint32_t>(v >> 32)); }
    Entry& f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    Entry& zeros(std::size_t n) {
        b.insert(b.end(), n, 0);
        return *this;
    }
};

// An item record: id @0, the u32 after it @4, count @32, grades @37, @38; a
// bag entry's cell at @72, @74.
PeerBytes item_entry(std::uint32_t id, std::uint16_t count, bool bag, std::uint16_t x = 0, std::uint16_t y = 0) {
    PeerBytes b(bag ? 80 : 72, 0);
    Entry e;
    e.u32(id).u32(0xFFFFFFFFu);
    std::copy(e.b.begin(), e.b.end(), b.begin());
    b[32] = static_cast<std::uint8_t>(count);
    b[33] = static_cast<std::uint8_t>(count >> 8);
    b[37] = 3;
    b[38] = 5;
    if (bag) {
        b[72] = static_cast<std::uint8_t>(x);
        b[74] = static_cast<std::uint8_t>(y);
    }
    return b;
}

}  // namespace peer_detail

std::vector<PeerBytes> LoopbackPeer::skill_join_parts() {
    using peer_detail::Entry;
    using J = SkillJoin;
    Entry skills;
    for (const auto& [id, level] : J::learned) skills.u32(id).u16(static_cast<std::uint16_t>(level));
    Entry bar;
    for (auto id : J::bar) bar.u32(id);
    return {join_part(3, static_cast<std::uint32_t>(J::learned.size()), skills.b),
            join_part(4, static_cast<std::uint32_t>(J::bar.size()), bar.b)};
}

std::vector<PeerBytes> LoopbackPeer::every_join_list() {
    using peer_detail::Entry;
    using peer_detail::item_entry;
    using L = PeerJoinLists;
    std::vector<PeerBytes> out;
    {
        PeerBytes e;
        const std::array<std::uint16_t, 3> counts{1, 2, 1};
        for (std::size_t i = 0; i < 3; ++i) {
            auto one = item_entry(L::equipment[i], counts[i], false);
            e.insert(e.end(), one.begin(), one.end());
        }
        out.push_back(join_part(1, 3, e));
    }
    {
        PeerBytes e = item_entry(L::bag[0], 4, true, 1, 2);
        auto second = item_entry(L::bag[1], 1, true, 3, 0);
        e.insert(e.end(), second.begin(), second.end());
        out.push_back(join_part(2, 2, e));
    }
    Entry skills;
    for (const auto& [id, level] : L::skills) skills.u32(id).u16(static_cast<std::uint16_t>(level));
    out.push_back(join_part(3, 3, skills.b));
    Entry bar;
    for (auto id : L::skill_bar) bar.u32(id);
    out.push_back(join_part(4, 4, bar.b));
    out.push_back(join_part(5, 2, Entry{}.u16(3).u8(1).u8(2).u8(3).u16(1).u8(4).b));
    out.push_back(join_part(6, 1, Entry{}.u16(2).u8(9).u8(9).b));
    out.push_back(join_part(7, 3,
                            Entry{}
                                .u8(1).u32(1).f32(30.5f).u16(2).u16(1).u64(0x1122334455667788ull)
                                .u8(0)
                                .u8(1).u32(2).f32(5.0f).u16(1).u16(0)
                                .b));
    out.push_back(join_part(8, 1, Entry{}.u32(L::club_id).u32(L::badge_version).b));
    out.push_back(join_part(9, 1,
                            Entry{}.u32(1).u32(0x00010002).u32(4).u32(1).u32(3).f32(10).f32(0).f32(20).b));
    out.push_back(join_part(10, 2, Entry{}.u32(L::codex_in_progress[0]).u32(L::codex_in_progress[1]).b));
    out.push_back(join_part(11, 1, Entry{}.u32(L::codex_completed[0]).b));
    out.push_back(join_part(12, 3, Entry{}.u32(L::badges[0]).u32(L::badges[1]).u32(L::badges[2]).b));
    out.push_back(join_part(13, 1, Entry{}.u32(L::contribution).u32(L::activity).b));
    out.push_back(join_part(14, 2, Entry{}.u32(1).u32(L::bag[0]).u32(2).u32(L::bag[1]).b));
    return out;
}

PeerBytes LoopbackPeer::field_order(std::uint32_t character_id, std::uint32_t gaea_id, std::uint16_t port) {
    return PeerMessage(1032, 44).u32(8, character_id).u32(12, gaea_id).text(16, "127.0.0.1").u16(40, port);
}

PeerBytes LoopbackPeer::game_complete() { return header_only(1034); }

PeerBytes LoopbackPeer::quest_step_state(const QuestRecord& r) {
    // Written with the message writer; every header byte is overwritten by the body.
    PeerMessage m(0, 20);
    PeerBytes b = m.u32(0, 2)
                      .u8(4, r.talk)
                      .u8(5, r.items)
                      .u8(6, r.monsters)
                      .u32(7, r.kill_count)
                      .u8(12, r.place)
                      .u8(14, r.defend)
                      .u8(19, r.level)
                      .bytes();
    return b;
}

PeerBytes LoopbackPeer::quest_record(const QuestRecord& r) {
    PeerMessage head(0, 45);
    head.u32(0, 3).u32(4, r.quest_id).u32(12, r.value_a).u32(16, r.value_b).u8(20, r.completed);
    head.f32(21, r.seconds_run).u32(25, r.step);
    PeerBytes out = head.bytes();
    const PeerBytes state = quest_step_state(r);
    out.insert(out.end(), state.begin(), state.end());
    return out;
}

PeerBytes LoopbackPeer::quest_progress_message(std::uint32_t type, const PeerBytes& record) {
    return PeerMessage(type, 12 + record.size()).u32(8, static_cast<std::uint32_t>(record.size())).raw(12, record);
}

PeerBytes LoopbackPeer::quest_new_step(std::uint32_t quest, std::uint32_t step, std::uint32_t value_a,
                                       const PeerBytes& state) {
    return PeerMessage(3548, 24 + state.size())
        .u32(8, quest)
        .u32(12, step)
        .u32(16, value_a)
        .u32(20, static_cast<std::uint32_t>(state.size()))
        .raw(24, state);
}

PeerBytes LoopbackPeer::quest_monster_progress(std::uint32_t quest, std::uint32_t step, bool flag,
                                               std::optional<std::uint32_t> count) {
    PeerMessage m(3555, count ? 21 : 17);
    m.u32(8, quest).u32(12, step).u8(16, flag);
    if (count) m.u32(17, *count);
    return m;
}
PeerBytes LoopbackPeer::join_failed(std::uint32_t reason) { return PeerMessage(1031, 12).u32(8, reason); }

PeerBytes LoopbackPeer::combined(const std::vector<PeerBytes>& inner) {
    PeerBytes body;
    for (auto& m : inner) body.insert(body.end(), m.begin(), m.end());
    return PeerMessage(1021, 8 + body.size()).raw(8, body);
}

PeerBytes LoopbackPeer::compressed(const std::vector<PeerBytes>& inner) {
    PeerBytes body;
    for (auto& m : inner) body.insert(body.end(), m.begin(), m.end());
    PeerBytes packed(compressBound(body.size()) + 64);
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    z.next_in = body.data();
    z.avail_in = static_cast<uInt>(body.size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    deflate(&z, Z_FINISH);
    const std::size_t produced = z.total_out;
    deflateEnd(&z);
    packed.resize(std::min(produced, packed.size()));
    return PeerMessage(1020, 12 + packed.size()).u32(8, static_cast<std::uint32_t>(body.size())).raw(12, packed);
}

PeerBytes LoopbackPeer::reveal(const PeerBytes& message, std::size_t offset, std::size_t length) const {
    PeerBytes w(message.begin() + offset, message.begin() + offset + length);
    std::size_t words = length / 4;
    if (length % 4) peer_detail::xxtea_decode(w.data() + length - words * 4, words, key_);
    peer_detail::xxtea_decode(w.data(), words, key_);
    return w;
}

// -- The character window's answers: the free points, the worn items an unequip
// moves into the bag and the badge shown are kept, so each answer follows from
// the last.


namespace {

std::uint32_t character_peer_read32(const PeerBytes& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t character_peer_read16(const PeerBytes& b, std::size_t at) {
    return at + 2 > b.size() ? 0 : static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

void LoopbackPeer::answer_character(const PeerBytes& m) {
    CharacterAnswer& a = *character_answer;
    const std::uint32_t type = character_peer_read32(m, 4);
    if (type != 3277 && type != 3279 && type != 4497 && type != 4574) return;
    if (switched(a, type) != Switched::answer) return;
    if (type == 3277 && m.size() >= 24) {
        std::uint32_t sum = 0;
        PeerMessage answer(3278, 28);
        for (std::size_t i = 0; i < 6; ++i) {
            const std::uint16_t p = character_peer_read16(m, 12 + 2 * i);
            sum += p;
            answer.u16(12 + 2 * i, p);
        }
        a.free_points = a.free_points > sum ? a.free_points - sum : 0;
        send(PeerRole::field, answer.u32(24, a.free_points));
    } else if (type == 3279 && m.size() >= 16) {
        const std::uint32_t p = character_peer_read32(m, 12);
        a.free_points = a.free_points > p ? a.free_points - p : 0;
        send(PeerRole::field, PeerMessage(3280, 20).u32(8, character_peer_read32(m, 8)).u32(12, p).u32(16, a.free_points));
    } else if (type == 4497 && m.size() >= 12) {
        const std::uint32_t slot = character_peer_read32(m, 8);
        const auto worn = a.worn.find(slot);
        if (worn == a.worn.end()) return;
        const std::uint16_t cell = a.next_bag_cell++;
        send(PeerRole::field, item::bag_put(cell % 6, cell / 6, item::Item{.id = worn->second}));
        send(PeerRole::field, item::equip_clear(slot, false));
        a.worn.erase(worn);
    } else if (type == 4574 && m.size() >= 12) {
        const std::uint32_t id = character_peer_read32(m, 8);
        const auto name = a.badges.find(id);
        std::uint32_t result = id == a.shown_badge ? 1 : 2;
        if (a.badge_result) result = *a.badge_result;
        PeerMessage answer(4575, 45);
        answer.u32(8, result);
        if (result == 2) {
            a.shown_badge = id;
            if (name != a.badges.end()) answer.text(12, name->second.substr(0, 32));
        }
        send(PeerRole::field, answer);
    }
}

}  // namespace vanto::test
