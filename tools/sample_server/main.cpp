// A small stand-in for the login, game and field servers on 127.0.0.1, for
// running the client against the sample client root: it answers the lobby road
// (server list, login, the character list of two characters with their looks,
// create and delete, the join up to game complete, then a field script of
// players, creatures and a summon coming into view, walking and leaving, a duel
// that starts, fights and ends, a trade request, a kill feed line, the own
// character's fall and revive, and one refused gate move) from the documented
// message layouts (docs/protocol.md). Usage: sample_server [--port N] [--voice]; it prints
// "sample server listening on 127.0.0.1:<port>" once its login port is open.
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "battle_script.hpp"
#include "voice_relay.hpp"
#include "net/crypto.hpp"
#include "platform/socket.hpp"
#include "sample/sample_ranking.hpp"
#include "platform/stable_sort.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vanto::platform::IoResult;

// Messages from the client are at most this long; a larger size field means the
// stream is out of step and the connection is closed.
constexpr std::uint32_t kMaxClientMessage = 2048;
constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;
constexpr std::uint32_t kSampleSwordId = 1;  // item 001/000 of the sample item table
// The sample mount (item 040/000) and its two parts (040/001, 040/002).
constexpr std::uint32_t kSampleMountId = 0x00000028;
constexpr std::array<std::uint32_t, 2> kSampleMountParts{0x00010028, 0x00020028};
// The equipment slot of the vehicle.
constexpr std::uint32_t kVehicleSlot = 13;
constexpr std::uint32_t kRightHandSlot = 5;
constexpr std::uint32_t kRingSlot = 9;
constexpr std::uint32_t kGlovesSlot = 3;
constexpr std::uint32_t kUnknownItemId = 0x00FF00FF;  // no entry in the item table
constexpr std::uint16_t kSampleFreePoints = 5;
// The names of badge.ini in id order (ids 1..12); the character owns the
// first six.
constexpr std::string_view kSampleBadges[] = {"Trailblazer", "Beastbane", "Stormcaller", "Ironwall",
                                              "Moonlit Wanderer", "Founder", "Duelist", "Gatewarden",
                                              "Skyhunter", "Emberheart", "Lorekeeper", "Campus Champion"};
constexpr std::uint32_t kOwnedSampleBadges = 6;
// The sample character's sword and the two costumes (items 041/000..002).
constexpr std::uint32_t kCharacterSwordId = 0x00000029;
constexpr std::uint32_t kStatCostumeId = 0x00010029;
constexpr std::uint32_t kPlainCostumeId = 0x00020029;

volatile std::sig_atomic_t g_stop = 0;

std::uint32_t read32(const Bytes& b, std::size_t at) {
    return at + 4 <= b.size() ? std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
                                    std::uint32_t(b[at + 3]) << 24
                              : 0;
}

struct Message {
    Bytes b;
    Message(std::uint32_t type, std::size_t size) : b(size) { u32(0, std::uint32_t(size)).u32(4, type); }
    Message& u8(std::size_t at, std::uint8_t v) { b[at] = v; return *this; }
    Message& u16(std::size_t at, std::uint16_t v) { b[at] = v & 0xFF; b[at + 1] = v >> 8; return *this; }
    Message& u32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
        return *this;
    }
    Message& u64(std::size_t at, std::uint64_t v) { return u32(at, std::uint32_t(v)).u32(at + 4, std::uint32_t(v >> 32)); }
    Message& f32(std::size_t at, float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return u32(at, u);
    }
    Message& text(std::size_t at, std::string_view t) {
        std::memcpy(b.data() + at, t.data(), t.size());
        return *this;
    }
};

struct Worn {
    std::uint32_t item = kNoItem;
    std::uint8_t grade = 0;
};
struct Character {
    std::uint32_t id;
    std::string name;
    std::uint16_t level;
    std::uint32_t class_bits;
    float size;
    std::uint16_t hair, face, hair_colour;
    std::array<Worn, 21> worn{};
};

// Record 2332 with its look.
Bytes character_info(const Character& c) {
    Message m(2332, 464);
    m.u32(8, c.id).u32(12, c.class_bits).u16(16, 0).u16(18, c.level).u64(20, 1000).u64(28, 5000).text(40, c.name);
    m.f32(176, c.size).u16(180, c.hair).u16(182, c.face).u16(184, c.hair_colour);
    for (std::size_t i = 0; i < c.worn.size(); ++i) {
        m.u32(188 + 12 * i, c.worn[i].item).u32(192 + 12 * i, kNoItem).u16(196 + 12 * i, 0x7FFF).u16(198 + 12 * i, 0);
        m.u8(440 + i, c.worn[i].grade);
    }
    return m.b;
}

enum Role { kLogin = 0, kGame = 1, kField = 2 };

struct Link {
    vanto::platform::TcpListener listener;
    vanto::platform::TcpSocket socket;
    Bytes inbox, outbox;
    bool token_on = false;  // the client appends a filler token to each message
};

class Server {
public:
    std::array<Link, 3> links;
    vanto::net::SessionKey key = vanto::net::session_key_setting();
    std::vector<Character> characters;
    std::uint32_t next_id = 201;
    std::uint32_t joining = 0;
    std::uint32_t playing = 0;     // the character in the game
    bool corrected = false;        // the first move got its correction
    // The skills road (docs/protocol.md, "Skills (ours)"): the learned levels
    // by skill id; Strike 0, Whirl 2, Heal, Pierce and Flame Field 0, the
    // passive Focus not learned; Fire Ball and Guard 0.
    std::map<std::uint32_t, std::uint16_t> skill_levels{{0x00000001, 0}, {0x00010001, 2}, {0x00000002, 0},
                                                        {0x00000006, 0}, {0x00010006, 0}, {0x00000004, 0},
                                                        {0x00010004, 0}};

    void send(Role r, const Bytes& bytes) {
        Link& l = links[r];
        if (!l.socket.valid()) return;
        l.outbox.insert(l.outbox.end(), bytes.begin(), bytes.end());
        if (r == kGame && read32(bytes, 4) == 1034) l.token_on = true;
        if (r == kGame && read32(bytes, 4) == 1035) remember_join_list(bytes);
    }

    void step() {
        for (int r = 0; r < 3; ++r) {
            Link& l = links[r];
            while (auto s = l.listener.accept()) {
                l.socket = std::move(*s);
                l.inbox.clear();
                l.outbox.clear();
                l.token_on = r == kField;
                std::printf("sample server: %s connection\n", r == kLogin ? "login" : r == kGame ? "game" : "field");
                std::fflush(stdout);
            }
            if (!l.socket.valid()) continue;
            read(Role(r), l);
            flush(l);
        }
    }

private:
    void flush(Link& l) {
        std::size_t done = 0;
        while (l.socket.valid() && done < l.outbox.size()) {
            auto s = l.socket.send(std::span(l.outbox).subspan(done));
            if (s.status == IoResult::Status::ok) {
                done += s.bytes;
            } else {
                if (s.status != IoResult::Status::would_block) l.socket.close();
                break;
            }
        }
        l.outbox.erase(l.outbox.begin(), l.outbox.begin() + std::ptrdiff_t(std::min(done, l.outbox.size())));
    }

    void read(Role r, Link& l) {
        std::array<std::uint8_t, 4096> buf;
        for (;;) {
            auto got = l.socket.receive(buf);
            if (got.status == IoResult::Status::ok) {
                l.inbox.insert(l.inbox.end(), buf.begin(), buf.begin() + got.bytes);
                continue;
            }
            if (got.status != IoResult::Status::would_block) l.socket.close();
            break;
        }
        while (l.inbox.size() >= 8) {
            const std::uint32_t size = read32(l.inbox, 0);
            if (size < 8 || size > kMaxClientMessage) {
                l.inbox.clear();
                l.socket.close();
                return;
            }
            if (l.inbox.size() < size) return;
            Bytes m(l.inbox.begin(), l.inbox.begin() + size);
            l.inbox.erase(l.inbox.begin(), l.inbox.begin() + size);
            if (l.token_on && m.size() >= 12) m.resize(m.size() - 4);
            handle(r, m);
        }
    }

    void hello(Role r, const Bytes& m) {
        const std::span<const std::uint8_t> nonce(m.data() + 12, 16);
        std::array<std::uint8_t, 16> server_nonce{};
        vanto::net::random_bytes(server_nonce);
        Message answer(1002, 60);
        for (std::size_t i = 0; i < 16; ++i) answer.u8(8 + i, server_nonce[i]);
        answer.u32(24, 0xA1B2C3D4u);
        const auto mac = vanto::net::hello_mac(key, {nonce, server_nonce, std::span(answer.b).subspan(24, 4)});
        std::memcpy(answer.b.data() + 28, mac.data(), mac.size());
        send(r, answer.b);
    }

    const Character* find(std::uint32_t id) const {
        for (const Character& c : characters)
            if (c.id == id) return &c;
        return nullptr;
    }

    // Every account service request succeeds: a redeem gives 2 G-Points, a
    // top-up 500 E-Points, a PIN reset the PIN 735911.
    void account_answer(Role r, std::uint32_t type) {
        switch (type) {
        case 2392: send(r, Message(2393, 16).u32(8, 1).u32(12, 2).b); break;
        case 2398: send(r, Message(2399, 16).u32(8, 1).u32(12, 500).b); break;
        case 2394: send(r, Message(2395, 40).text(8, "735911").u32(36, 1).b); break;
        default: send(r, Message(type + 1, 12).u32(8, 1).b); break;
        }
    }

    void handle(Role r, const Bytes& m) {
        const std::uint32_t type = read32(m, 4);
        if (type == 1001 && m.size() == 60 && r != kField) return hello(r, m);
        if (type == 2381 && m.size() >= 144 && r != kField) {
            // A registration is taken and never answered; its user id tells the
            // runs apart, its secrets stay unread.
            std::printf("sample server: registration 2381 for '%s' on the %s connection\n", text_of(m, 8, 20).c_str(),
                        r == kLogin ? "login" : "game");
            std::fflush(stdout);
            return;
        }
        if (gm_answers(r, type, m)) return;
        if (r == kField && locker_answers(type, m)) return;
        if (r == kField && item_answers(type, m)) return;
        if (trade_road(r, type, m)) return;
        if (r == kGame && party_answers(type, m)) return;
        if (r == kGame && finder_answers(type, m)) return;
        if (r == kGame && ranking_answers(type)) return;
        if (r == kLogin && type == 1010) {
            send(r, Message(1011, 56).text(8, "127.0.0.1").u16(32, links[kGame].listener.port()).u32(44, 10)
                        .u32(48, 1000).b);
            send(r, Message(1012, 8).b);
        } else if (r == kGame && type == 2049 && login_name(m) == kRefusedAccount) {
            // The account that is always refused, for the clients' refusal roads.
            std::printf("sample server: login refused (%u)\n", unsigned(kRefusedCode));
            std::fflush(stdout);
            send(r, Message(2050, 218).u16(8, kRefusedCode).b);
        } else if (r == kGame && type == 2049) {
            account_level = login_level(m);
            std::printf("sample server: login with user level %u\n", unsigned(account_level));
            std::fflush(stdout);
            // The sample account: online time, E-Points, G-Points and its e-mail.
            send(r, Message(2050, 218).u16(8, 0).u16(10, 2).u32(28, 125).u32(32, 1234567).u32(36, 4200)
                        .text(40, "tester@example.com").b);
        } else if (r == kGame && type >= 2388 && type <= 2398 && type % 2 == 0) {
            account_answer(r, type);
        } else if (r == kGame && type == 2247) {
            Message ids(2248, 12 + 4 * characters.size());
            ids.u32(8, std::uint32_t(characters.size()));
            for (std::size_t i = 0; i < characters.size(); ++i) ids.u32(12 + 4 * i, characters[i].id);
            send(r, ids.b);
        } else if (r == kGame && type == 2244 && m.size() >= 12) {
            if (const Character* c = find(read32(m, 8))) send(r, character_info(*c));
        } else if (r == kGame && type == 2143 && m.size() >= 64) {
            const std::uint32_t class_number = read32(m, 8);
            std::string name(m.begin() + 28, m.begin() + 61);
            name.resize(std::min(name.size(), name.find('\0')));
            Character made{next_id++, name, 1, class_number < 16 ? 1u << class_number : 1u, 1.0f, 0, 0, 0x7FFF, {}};
            characters.push_back(made);
            send(r, Message(2144, 28).u32(8, 1).u32(12, made.id).u16(24, 1).b);
        } else if (r == kGame && type == 2152 && m.size() >= 12) {
            const std::uint32_t id = read32(m, 8);
            std::erase_if(characters, [&](const Character& c) { return c.id == id; });
            send(r, Message(2154, 24).u32(8, id).u16(20, 2).b);
        } else if (r == kGame && type == 2353 && m.size() >= 12) {
            joining = read32(m, 8);
            free_points = kSampleFreePoints;
            shown_badge = 0xFFFFFFFFu;
            const Character* c = find(joining);
            // The account level follows the fixed part (docs/protocol.md, "Joining (ours)").
            send(r, Message(1030, 248).u32(8, joining).u32(12, 0x00010002).u32(28, c ? c->class_bits : 1)
                        .u16(34, c ? c->level : 1).text(48, c ? c->name : "Guest").u16(154, kExtraBagRows).u64(156, 60000).u16(184, kSampleFreePoints)
                        .u32(188, 40).u32(192, 100).u32(196, 80).u32(200, 80).u32(244, account_level).b);
            // The map marks (docs/protocol.md, "Joining", list kind 9): the
            // respawn mark at gate 3 of the sample field, the recall mark at
            // (150.4, 0, -249.6) on it.
            send(r, Message(1035, 48).u32(8, 9).u32(12, 1).u32(16, 1).u32(20, kSampleMap).u32(24, 3).u32(28, 1)
                        .u32(32, kSampleMap).f32(36, 150.4f).f32(40, 0.0f).f32(44, -249.6f).b);
            // The equipment (join list kind 1): the Warden's Sword in the
            // right hand (grade 6, a Pow option of 1, its mantle a costume
            // that carries stats) and the sample mount in the vehicle slot
            // (13; a speed-scale option of 20, its plume a costume that does
            // not), the other slots before it empty.
            Message worn(1035, 16 + kVehicleSlot * 72 + 72);
            worn.u32(8, 1).u32(12, kVehicleSlot + 1);
            for (std::uint32_t i = 0; i <= kVehicleSlot; ++i) {
                const std::size_t at = 16 + 72 * i;
                worn.u32(at, kNoItem).u32(at + 4, kNoItem).u16(at + 32, 1);
            }
            const std::size_t sword_at = 16 + 72 * kRightHandSlot;
            worn.u32(sword_at, kCharacterSwordId).u32(sword_at + 4, kStatCostumeId).u8(sword_at + 37, 6);
            worn.u8(sword_at + 8, 22).u16(sword_at + 9, 1).u8(sword_at + 38, 3);
            // A ring on the right hand and, in the gloves' slot, an item the
            // item table does not know.
            worn.u32(16 + 72 * kRingSlot, kShopRing);
            worn.u32(16 + 72 * kGlovesSlot, kUnknownItemId);
            const std::size_t mount_at = 16 + 72 * kVehicleSlot;
            worn.u32(mount_at, kSampleMountId).u32(mount_at + 4, kPlainCostumeId);
            worn.u8(mount_at + 8, 17).u16(mount_at + 9, 20);
            send(r, worn.b);
            // The bag (join list kind 2), eight rows: five healing and five
            // mana potions, and two megaphones for the chat's "$" lines (they
            // can not be dropped). The character starts at 40 of 100 HP, so
            // the wolf's second bite brings it under the automatic potion's
            // mark (35 %) and it drinks. Then the bag window's pieces: two
            // stacks of the tonic (15 and 10 of 20) that fill one another, the
            // short sword and the cap to put on, one wolf pelt (a pile of one
            // splits nothing), a Destiny Box, and the blade, chest and lantern
            // whose tooltips show every section, and the Personal Store permit;
            // for the NPC shop, seven arrows, a ring merchants buy and a letter
            // they do not. Row 4 holds the locker's cards, a letter and a keepsake.
            struct BagEntry {
                std::uint32_t item;
                std::uint16_t count, x, y;
                std::uint32_t costume = kNoItem;
                std::uint64_t created = 0;
            };
            static constexpr BagEntry kBag[] = {{kHealingPotion, 5, 0, 0}, {kManaPotion, 3, 1, 0},
                                                {kMegaphone, 2, 2, 0},     {kTonic, 15, 3, 0},
                                                {kTonic, 10, 4, 0},        {kShortSword, 1, 0, 1},
                                                {kLeatherCap, 1, 1, 1},    {kWolfPelt, 1, 2, 1},
                                                {kDestinyBox, 1, 3, 1},    {kTempestBlade, 1, 4, 1, kTempestShroud},
                                                {kTravellersChest, 1, 5, 1},
                                                {kLanternOfHours, 1, 0, 2, kNoItem, kLanternCreated},
                                                {kWolfCard, 1, 1, 2},
                                                {kHuntersCache, 1, 2, 2},
                                                {kFriendCard, 3, 3, 2},
                                                {kStorePermit, 1, 4, 2},
                                                {kBusTicket, 2, 5, 2},
                                                {kShopArrows, 7, 0, 3},
                                                {kShopRing, 1, 1, 3},
                                                {kShopLetter, 1, 2, 3},
                                                {kStorageOpenCard, 1, 0, 4},
                                                {kLockerExpansionCard, 1, 1, 4},
                                                {kQuestLetter, 1, 2, 4},
                                                {kLockerKeepsake, 1, 3, 4}};
            Message bag(1035, 16 + std::size(kBag) * 80);
            bag.u32(8, 2).u32(12, static_cast<std::uint32_t>(std::size(kBag)));
            for (std::size_t i = 0; i < std::size(kBag); ++i) {
                const std::size_t at = 16 + 80 * i;
                bag.u32(at, kBag[i].item).u32(at + 4, kBag[i].costume).u64(at + 24, 5000 + i).u16(at + 32, kBag[i].count);
                bag.u64(at + 48, kBag[i].created);
                bag.u16(at + 72, kBag[i].x).u16(at + 74, kBag[i].y);
            }
            send(r, bag.b);
            for (const BagEntry& e : kBag) quick.bag[std::uint32_t{e.x} | std::uint32_t{e.y} << 16] = e.item;
            // The codex (join list kinds 10 and 11): entries 12 and 13 in progress, 11 completed,
            // and 16, completed though the sample codex table lacks it: the window counts it
            // in no total and not in "Codex Completed: ".
            send(r, Message(1035, 24).u32(8, 10).u32(12, 2).u32(16, 12).u32(20, 13).b);
            send(r, Message(1035, 24).u32(8, 11).u32(12, 2).u32(16, 11).u32(20, 16).b);
            // The points (join list kind 13): 1,000 Contribution and 200 Activity Points.
            send(r, Message(1035, 24).u32(8, 13).u32(12, 1).u32(16, 1000).u32(20, 200).b);
            send(r, quick_slot_join());
            send(r, locker_extras_join());
            // The learned skills (join list kind 3) and the skill bar (kind 4):
            // slots 0 to 5, slot 0 active (the join answer's active slot),
            // Guard in slot 6, and in slot 7 an id the skill table lacks (the
            // bar shows its slot empty).
            Message learned(1035, 16 + 6 * skill_levels.size());
            learned.u32(8, 3).u32(12, std::uint32_t(skill_levels.size()));
            std::size_t at = 16;
            for (const auto& [id, level] : skill_levels) {
                learned.u32(at, id).u16(at + 4, level);
                at += 6;
            }
            send(r, learned.b);
            constexpr std::array<std::uint32_t, 8> bar{0x00000001, 0x00010001, 0x00000002, 0x00000006,
                                                       0x00010006, 0x00020006, kGuardSkill, 0x00070009};
            Message slots(1035, 16 + 4 * bar.size());
            slots.u32(8, 4).u32(12, std::uint32_t(bar.size()));
            for (std::size_t i = 0; i < bar.size(); ++i) slots.u32(16 + 4 * i, bar[i]);
            send(r, slots.b);
            // Guard on the character (buff slot 14, join list kind 7) for 600 s
            // (docs/sample-client.md).
            send(r, Message(1035, 16 + 13).u32(8, 7).u32(12, 1).u8(16, 1).u32(17, kGuardSkill).f32(21, 600.0f).b);
            send(r, Message(1032, 44).u32(8, joining).u32(12, 0x1234).text(16, "127.0.0.1")
                        .u16(40, links[kField].listener.port()).b);
        } else if (r == kField && type == 1033 && joining != 0) {
            send(kGame, Message(1034, 8).b);
            playing = joining;
            corrected = false;
            joining = 0;
            own_hp = kOwnHpJoin;
            wolf_done = false;
            // The movement road (docs/protocol.md, "Movement"): the character is
            // placed beside its join point.
            send(kField, Message(1146, 28).u32(8, 0).u32(12, playing).f32(16, 2.0f).f32(20, 0.0f).f32(24, 2.0f).b);
            drops_start();
            // The quest road (docs/protocol.md, "Quest family"): quest 7 starts with
            // its progress record, moves to step 0 and counts one kill.
            Message started(3547, 77);
            started.u32(8, 65).u32(12, 3).u32(16, 7).u32(57, 2).b[76] = 1;
            send(kField, started.b);
            send(kField, Message(3548, 44).u32(8, 7).u32(12, 0).u32(16, 1).u32(20, 20).u32(24, 2).b);
            send(kField, Message(3555, 21).u32(8, 7).u32(12, 0).u8(16, 0).u32(17, 1).b);
            field_script();
            workshop_bag();
            craft_bag();
            forge_bag();
            pass_key_bag();
            status_script();
            party_script();
        } else if (answer_friends(r, type, m)) {
            // The friends road: answered in answer_friends.
        } else if (answer_party(r, type, m)) {
            // The request box's road: answered in answer_party.
        } else if (r == kField && answer_tray(type, m)) {
            // The skill bar road: answered in answer_tray.
        } else if (answer_chat(r, type, m)) {
            // The chat road: answered in answer_chat.
        } else if (r == kField && answer_workshop(type, m)) {
            // The workshop road: answered in answer_workshop.
        } else if (answer_npc(r, type, m)) {
            // The NPC road: answered in answer_npc.
        } else if (answer_club(r, type, m)) {
            // The club road: answered in answer_club.
        } else if (answer_club_war(r, type, m)) {
            // The club war road: answered in answer_club_war.
        } else if (r == kGame && answer_battle(type, m)) {
            // The battlefields: answered by the battle script.
        } else if (r == kGame && type == 3031 && m.size() >= 12) {
            // The action state (docs/protocol.md, "Automation"): the stance,
            // the run flag and the visibility bits, logged as the word they make.
            const std::uint32_t word = read32(m, 8);
            std::printf("sample server: action state 3031 0x%08X (%s stance, %s)\n", unsigned(word),
                        (word & 4u) != 0 ? "idle" : "battle", (word & 1u) != 0 ? "running" : "walking");
            std::fflush(stdout);
        } else if (r == kGame && (type == 3025 || type == 3026 || type == 2942 || type == 4303)) {
            // The landing handshake: logged, never answered.
            std::printf("sample server: landing request %u (%zu bytes)\n", type, m.size());
            std::fflush(stdout);
            if (type == 3025) landed_replies();
        } else if (r == kField && answer_character(type, m)) {
            // The character window: answered in answer_character.
        } else if (r == kField && type == 6002 && m.size() >= 12) {
            // A battle-pass request: the sample season's record for its sequence number.
            std::printf("sample server: battle-pass request %u, action %u\n", unsigned(read32(m, 8)),
                        unsigned(m.size() > 12 ? m[12] : 0));
            std::fflush(stdout);
            const std::uint8_t action = m.size() > 12 ? m[12] : 0;
            const std::uint8_t day = m.size() > 13 ? m[13] : 0;
            // A claim sets the day's bit and is delivered; an activation is taken.
            std::uint32_t result = 0;
            if (action == 2 && day >= 1 && day <= 15) {
                pass_claimed |= 1u << (day - 1);
                result = 2;
            } else if (action == 1) {
                result = 1;
            }
            send(kField, battle_pass(read32(m, 8), result, pass_claimed, false));
        } else if (r == kField && type == kAttackRequest && m.size() >= 24) {
            // The combat road (docs/protocol.md, "Combat family"): every swing of
            // the own character hits, with the shock flag.
            std::printf("sample server: attack 3036 on kind %u id %u, attack number %u\n", unsigned(read32(m, 8)),
                        unsigned(read32(m, 12)), unsigned(read32(m, 16)));
            std::fflush(stdout);
            send(kField, hit(read32(m, 8), read32(m, 12), kSwingDamage, kShockFlag));
            quest_wolf_struck(read32(m, 8), read32(m, 12));
        } else if (r == kField && type == 3303 && m.size() >= 63) {
            // A skill use (docs/protocol.md, "Skills (ours)"): the strike is
            // confirmed with the own points (3308) and hits the first target (3306).
            const std::uint32_t id = read32(m, 8);
            const unsigned count = m[61] | m[62] << 8;
            std::printf("sample server: skill request %u/%u on %u targets\n", unsigned(id & 0xFFFF),
                        unsigned(id >> 16), count);
            std::fflush(stdout);
            send(kField, Message(3308, 26).u32(10, 100).u32(14, 50).u32(18, 45).u32(22, 0).b);
            if (count > 0 && m.size() >= 67) {
                send(kField, skill_hit(m[63] | m[64] << 8, m[65] | m[66] << 8, 0, playing & 0xFFFF, 0, -kSkillDamage));
                quest_wolf_struck(m[63] | m[64] << 8, m[65] | m[66] << 8);
            }
        } else if (r == kField && type == 3309) {
            std::printf("sample server: skill motion end 3309\n");
            std::fflush(stdout);
        } else if (r == kField && (type == 4774 || type == 3295) && m.size() >= 12) {
            // Learn (4774) or raise (3295): done, at the next level.
            const std::uint32_t id = read32(m, 8);
            const auto known = skill_levels.find(id);
            const auto level = static_cast<std::uint16_t>(type == 4774 || known == skill_levels.end() ? 0 : known->second + 1);
            skill_levels[id] = level;
            std::printf("sample server: skill %s %u/%u to level %u\n", type == 4774 ? "learned" : "raised",
                        unsigned(id & 0xFFFF), unsigned(id >> 16), unsigned(level));
            std::fflush(stdout);
            send(kField, Message(1300, 18).u32(8, id).u32(12, 0).u16(16, level).b);
        } else if (r == kField && type == 3292 && m.size() >= 12) {
            // The potion road (docs/protocol.md, "Automation"): logged, the bag keeps its count.
            std::printf("sample server: potion use 3292 at cell (%u, %u)\n", unsigned(m[8] | m[9] << 8),
                        unsigned(m[10] | m[11] << 8));
            std::fflush(stdout);
        } else if (r == kField && answer_quest(type, m)) {
        } else if (r == kField && answer_pet(type, m)) {
        } else if (r == kField && answer_quick_slot(type, m)) {
        } else if (r == kField && answer_private_market(type, m)) {
        } else if (r == kField && answer_item_mall(type, m)) {
        } else if (r == kField && (type == 3195 || type == 3196 || type == 3197 || type == 3199 || type == 3200 ||
                                   type == 3498 || type == 3500 || type == 4496 || type == 4771)) {
            // The bag window's requests (docs/protocol.md, "Bag"): logged; the
            // answers come with the inventory results.
            std::printf("sample server: bag request %u (%zu bytes)", type, m.size());
            if (m.size() >= 12) std::printf(", first word %u", unsigned(read32(m, 8)));
            std::printf("\n");
            std::fflush(stdout);
        } else if (r == kField && type == 3038) {
            std::printf("sample server: attack end 3038\n");
            std::fflush(stdout);
        } else if (r == kField && type == 3034 && m.size() >= 36) {
            const auto f = [&](std::size_t at) {
                const std::uint32_t u = read32(m, at);
                float v;
                std::memcpy(&v, &u, 4);
                return v;
            };
            std::printf("sample server: move 3034 flags %u from (%.2f, %.2f, %.2f) to (%.2f, %.2f, %.2f)\n",
                        unsigned(read32(m, 8)), f(12), f(16), f(20), f(24), f(28), f(32));
            std::fflush(stdout);
            quest_place_check(f(24), f(32));
            // The first move is corrected by 3 units, which the client works off.
            if (!corrected && playing != 0) {
                corrected = true;
                send(kField, Message(1145, 28).u32(8, 0).u32(12, playing).f32(16, f(12) + 3.0f).f32(20, f(16))
                                 .f32(24, f(20)).b);
            }
        } else if (r == kField && (type == 3022 || type == 4453) && m.size() >= 12) {
            // A gate's map move: the first is refused (1231, ours: the gate
            // action with code 1, "Failed to move to the area.").
            std::printf("sample server: gate move %u through gate %u\n", type, unsigned(read32(m, 8)));
            std::fflush(stdout);
            if (!gate_refused) {
                gate_refused = true;
                send(kField, Message(1231, 32).u32(8, type == 4453 ? 3 : 0).u32(12, 1).u32(16, kSampleMap).b);
            }
        } else if (r == kField && type == 4315 && m.size() >= 12) {
            // A mount request: its vehicle is accepted (1164, refusal 0); the
            // client then asks for the ride (4312).
            std::printf("sample server: mount request for item %u/%u\n", unsigned(read32(m, 8) & 0xFFFF),
                        unsigned(read32(m, 8) >> 16));
            std::fflush(stdout);
            send(kField, Message(1164, 16).u32(8, read32(m, 8)).u32(12, 0).b);
            // The own vehicle (1105, other-player 0) with its two parts, whose
            // add-ons give the riding speed its part bonus.
            Message vehicle(1105, 136);
            vehicle.u8(8, 0).u32(12, 0).u32(16, read32(m, 8)).u32(20, kNoItem);
            for (std::size_t i = 0; i < 7; ++i) {
                const std::uint32_t part = i < kSampleMountParts.size() ? kSampleMountParts[i] : kNoItem;
                vehicle.u32(24 + 12 * i, part).u32(28 + 12 * i, kNoItem).u16(32 + 12 * i, 0x7FFF).u16(34 + 12 * i, 0x7FFF);
            }
            for (std::size_t i = 0; i < 12; ++i) vehicle.u16(108 + 2 * i, 0x7FFF);
            send(kField, vehicle.b);
        } else if (r == kField && type == 4312 && m.size() >= 9) {
            // A mount or dismount request: done (code 1), in the state asked for.
            std::printf("sample server: ride request %u\n", unsigned(m[8]));
            std::fflush(stdout);
            send(kField, Message(1163, 14).u32(8, 1).u8(12, m[8]).u8(13, 0).b);
        } else if (r == kField && type == kTradeRequest && m.size() >= 12) {
            // The trade road (docs/protocol.md, "Summon family"): every trade request opens.
            std::printf("sample server: trade request 3372 to %u\n", unsigned(read32(m, 8)));
            std::fflush(stdout);
            send(kField, Message(3373, 16).u32(8, read32(m, 8)).u32(12, 0).b);
        } else if (r == kField && (type == kSummonMove || type == kSummonStop)) {
            std::printf("sample server: own summon report %u (%zu bytes)\n", type, m.size());
            std::fflush(stdout);
        } else if (r == kField && type == 4577 && m.size() >= 12) {
            // The character-info request: the profile of the own character
            // (result 2, the short layout of 1,884 bytes).
            const std::uint32_t id = read32(m, 8);
            std::printf("sample server: info request 4577 for %u\n", unsigned(id));
            std::fflush(stdout);
            send(kField, other_info_answer(id));
        } else if (r == kField && type == 4722 && m.size() >= 9) {
            std::printf("sample server: ride confirmed %u\n", unsigned(m[8]));
            std::fflush(stdout);
        } else if (r == kField && type == 5968 && m.size() >= 20) {
            codex_register(read32(m, 8), read32(m, 12));
        } else if (r == kField && (type == 5971 || type == 5974 || type == 5977 || type == 5979)) {
            pandora_request(type, m);
        } else if (r == kField && type == 4566 && m.size() >= 16) {
            craft_request(read32(m, 8), read32(m, 12));
        } else if (r == kField && type == 4793) {
            craft_cancel();
        }
    }

    // ---- The GM tools (docs/sample-client.md, "GM accounts") ----
    // The account is told apart by the login's user id: "gm" has user level
    // 30, "gm20" 20, every other 0. The server checks the level of every GM
    // request itself (a request below 20 is only logged), as a real server
    // must: the client's level only chooses what it offers.
    static constexpr std::uint32_t kGmLevel = 20;
    static constexpr std::uint32_t kMasterLevel = 30;
    static constexpr std::string_view kItemPassword = "sample-items";
    static constexpr std::uint32_t kWrongPasswordLimit = 3;
    static constexpr std::int32_t kPasswordLockSeconds = 900;
    std::uint32_t account_level = 0;
    std::uint32_t wrong_passwords = 0;

    // The user id "refused" is refused with result 3 (a wrong password).
    static constexpr std::string_view kRefusedAccount = "refused";
    static constexpr std::uint16_t kRefusedCode = 3;
    std::string login_name(const Bytes& m) const {
        if (m.size() < 80) return {};
        Bytes id(m.begin() + 8, m.begin() + 44);
        vanto::net::xxtea_reveal_field(id, key);
        std::string name(id.begin(), id.end());
        name.resize(std::min(name.size(), name.find('\0')));
        return name;
    }
    std::uint32_t login_level(const Bytes& m) const {
        const std::string name = login_name(m);
        if (name == "gm") return kMasterLevel;
        if (name == "gm20") return kGmLevel;
        return 0;
    }
    static std::string text_of(const Bytes& m, std::size_t at, std::size_t width) {
        std::string t;
        for (std::size_t i = at; i < std::min(m.size(), at + width) && m[i] != 0; ++i) t += char(m[i]);
        return t;
    }
    // The players of the server: the own character and the two that stay in view.
    std::vector<std::pair<std::uint32_t, std::string>> server_players() const {
        const Character* own = find(playing);
        return {{playing, own ? own->name : "Guest"}, {kMiraId, "Mira"}, {kBoId, "Bo"}};
    }
    bool gm_answers(Role r, std::uint32_t type, const Bytes& m) {
        constexpr std::uint32_t kFirst = 3793, kLast = 4810;
        if (type < kFirst || type > kLast) return false;
        const bool agent_request = r == kGame && (type == 3884 || type == 3873 || type == 3874 || type == 3840 ||
                                                  type == 4306 || type == 3793 || type == 3797 || type == 3801 ||
                                                  type == 3881);
        const bool field_request = r == kField && type == 4739;
        if (!agent_request && !field_request) return false;
        std::printf("sample server: GM request %u (%zu bytes)\n", unsigned(type), m.size());
        std::fflush(stdout);
        if (account_level < kGmLevel || (type == 4739 && account_level < kMasterLevel)) {
            std::printf("sample server: GM request %u refused: user level %u\n", unsigned(type), unsigned(account_level));
            std::fflush(stdout);
            return true;
        }
        switch (type) {
        case 3884: {
            const auto players = server_players();
            for (const auto& [id, name] : players) send(kField, Message(3886, 49).u32(8, id).text(12, name.substr(0, 32)).b);
            send(kField, Message(3886, 49).u32(45, std::uint32_t(players.size() - 1)).b);
            break;
        }
        case 3873:
        case 3874: {
            const Character* own = find(playing);
            const std::uint32_t id = type == 3874 && m.size() >= 12 ? read32(m, 8) : playing;
            const std::string name = type == 3873 ? text_of(m, 8, 33) : (own ? own->name : "Guest");
            send(kField, Message(3875, 78).u32(8, id).text(12, "sample").text(33, name.substr(0, 32)).u32(70, 1)
                             .u32(74, 0x1234).b);
            send(kField, Message(3876, 107).u32(12, id).u32(16, kSampleMap).u16(20, 2).u16(22, 2)
                             .u16(24, own ? own->level : 1).u32(26, 40).u32(30, 100).u32(34, 80).u32(38, 80)
                             .u32(42, 50).u32(46, 50).u64(50, 1200).u64(58, 5000).text(74, "Club").b);
            break;
        }
        case 3840: send(kField, Message(3842, 16).u32(8, 0).u32(12, std::uint32_t(-5)).b); break;
        case 4306: {
            // The crows of the sample field: the wolves (1/0, three) and the guard (2/0).
            const std::uint8_t kind = m.size() >= 9 ? m[8] : 0;
            if (kind != 2) send(kField, Message(4308, 18).u16(8, 1).u16(10, 0).u16(12, 3).u32(14, 0).b);
            if (kind != 1) send(kField, Message(4308, 18).u16(8, 2).u16(10, 0).u16(12, 1).u32(14, 1).b);
            break;
        }
        case 3793:
        case 3797:
        case 3801: {
            float rate = 0;
            if (m.size() >= 12) std::memcpy(&rate, m.data() + 8, 4);
            send(kField, Message(type + 1, 16).f32(8, rate).u32(12, 0).b);
            break;
        }
        case 3881: send(kField, Message(3883, 9).u8(8, m.size() >= 13 ? m[12] : 0).b); break;
        case 4739: item_summon(m); break;
        default: break;
        }
        return true;
    }
    // The item password is compared and forgotten; three wrong ones lock it.
    void item_summon(const Bytes& m) {
        if (m.size() < 84) return;
        const std::uint32_t item = read32(m, 8);
        const std::uint16_t amount = read16(m, 12);
        std::string password = text_of(m, 20, 64);
        const bool right = password == kItemPassword;
        std::fill(password.begin(), password.end(), '\0');
        if (wrong_passwords >= kWrongPasswordLimit) {
            send(kField, Message(4740, 12).u32(8, 7).b);
            return;
        }
        if (!right) {
            if (++wrong_passwords >= kWrongPasswordLimit) {
                send(kField, Message(4740, 12).u32(8, 7).b);
                send(kField, Message(3912, 12).u32(8, std::uint32_t(kPasswordLockSeconds)).b);
                return;
            }
            send(kField, Message(4740, 12).u32(8, 0).b);
            return;
        }
        const std::optional<Cell> c = free_cell();
        if (!c) {
            send(kField, Message(4740, 12).u32(8, 4).b);
            return;
        }
        ItemBytes made = new_item(item, next_craft_serial++);
        made[32] = std::uint8_t(amount), made[33] = std::uint8_t(amount >> 8);
        bag_cells[*c] = made;
        send_put(*c, made);
        send(kField, Message(4740, 12).u32(8, 5).b);
        std::printf("sample server: item %u/%u x %u summoned\n", unsigned(item & 0xFFFF), unsigned(item >> 16),
                    unsigned(amount));
        std::fflush(stdout);
    }

    // ---- Crafting (docs/protocol.md, "Crafting") ----
    // The sample recipes' materials and times (sample_product.cpp): 4566
    // starts a task of time x amount (4567 code 0); when it is over the
    // materials leave the bag (3099, or 3093 for a used-up stack), the result
    // goes to the first free cell (3092) and 4568 reports 0. The level-60
    // recipe is refused (code 3); 4793 ends the task (code 12, not running).
    static constexpr std::uint32_t kCraftOre = 0x000000D5, kCraftLeather = 0x000100D5, kCraftBlade = 0x000200D5;
    struct CraftRecipe {
        std::uint32_t id;
        float time;
        std::uint32_t result;
        std::uint16_t made;
        std::array<std::pair<std::uint32_t, std::uint16_t>, 2> materials;
    };
    static constexpr CraftRecipe kCraftRecipes[] = {
        {101, 3.0f, 0x000300D5, 1, {{{kCraftOre, 3}, {kCraftLeather, 1}}}},
        {102, 2.5f, 0x000700D5, 1, {{{kCraftBlade, 2}, {kNoItem, 0}}}},
        {103, 0.5f, 0x000400D5, 5, {{{kCraftOre, 1}, {kNoItem, 0}}}},
        {105, 20.0f, 0x000600D5, 1, {{{kCraftOre, 1}, {kNoItem, 0}}}},
        {106, 1.0f, 0x000800D5, 1, {{{kCraftLeather, 1}, {kNoItem, 0}}}},
        {108, 1.5f, 0x000800D5, 2, {{{kCraftLeather, 2}, {kNoItem, 0}}}},
    };
    struct CraftTask {
        const CraftRecipe* recipe;
        std::uint32_t amount;
        std::chrono::steady_clock::time_point due;
    };
    std::optional<CraftTask> craft;
    std::uint64_t next_craft_serial = 7000;
    // The materials come after the join as the workshop's items do (3092 into
    // free cells; the join's bag list is at the message size limit): 12 Iron
    // Ore and 3 Leather for three Iron Swords, and three single-piece Old
    // Blades for one Renewed Blade.
    // The season's Battle Pass key, put into a free cell after the join.
    void pass_key_bag() {
        const std::optional<Cell> c = free_cell();
        if (!c) return;
        const ItemBytes r = new_item(kPassKey, next_craft_serial++);
        bag_cells[*c] = r;
        send_put(*c, r);
    }
    void craft_bag() {
        static constexpr std::pair<std::uint32_t, std::uint16_t> kMaterials[] = {
            {kCraftOre, 12}, {kCraftLeather, 3}, {kCraftBlade, 1}, {kCraftBlade, 1}, {kCraftBlade, 1}};
        for (const auto& [item, count] : kMaterials) {
            const std::optional<Cell> c = free_cell();
            if (!c) return;
            ItemBytes r = new_item(item, next_craft_serial++);
            r[32] = std::uint8_t(count), r[33] = std::uint8_t(count >> 8);
            bag_cells[*c] = r;
            send_put(*c, r);
        }
    }
    static Bytes craft_answer(std::uint32_t code, bool running, std::uint32_t recipe, float duration) {
        return Message(4567, 28).u32(8, code).u32(12, running ? 1 : 0).u32(16, recipe).f32(20, duration).f32(24, 0).b;
    }
    void craft_request(std::uint32_t recipe, std::uint32_t amount) {
        std::printf("sample server: craft request 4566 for recipe %u x %u\n", unsigned(recipe), unsigned(amount));
        std::fflush(stdout);
        if (recipe == 104) return send(kField, Message(4567, 28).u32(8, 3).u32(16, 0xFFFFFFFFu).b);
        if (craft) return send(kField, Message(4567, 28).u32(8, 10).u32(12, 1).u32(16, craft->recipe->id).b);
        const CraftRecipe* found = nullptr;
        for (const CraftRecipe& c : kCraftRecipes)
            if (c.id == recipe) found = &c;
        if (!found) return send(kField, Message(4567, 28).u32(8, 1).u32(16, 0xFFFFFFFFu).b);
        amount = std::clamp<std::uint32_t>(amount, 1, 99);
        const float duration = found->time * float(amount);
        craft = CraftTask{found, amount,
                          std::chrono::steady_clock::now() + std::chrono::milliseconds(int(duration * 1000))};
        send(kField, craft_answer(0, true, recipe, duration));
    }
    void craft_cancel() {
        std::printf("sample server: craft cancel 4793\n");
        std::fflush(stdout);
        const std::uint32_t recipe = craft ? craft->recipe->id : 0xFFFFFFFFu;
        craft.reset();
        send(kField, craft_answer(12, false, recipe, 0));
    }
    void craft_timers(std::chrono::steady_clock::time_point now) {
        if (!craft || now < craft->due) return;
        const CraftTask t = *craft;
        craft.reset();
        for (const auto& [item, per] : t.recipe->materials) {
            if (item == kNoItem) continue;
            std::uint32_t need = std::uint32_t(per) * t.amount;
            for (auto it = bag_cells.begin(); it != bag_cells.end() && need > 0;) {
                if (item_of(it->second) != item) {
                    ++it;
                    continue;
                }
                const std::uint32_t have = std::max<std::uint32_t>(count_of(it->second), 1);
                const std::uint32_t take = std::min(have, need);
                need -= take;
                if (take == have) {
                    send_removed(it->first);
                    it = bag_cells.erase(it);
                    continue;
                }
                const std::uint16_t left = std::uint16_t(have - take);
                it->second[32] = std::uint8_t(left), it->second[33] = std::uint8_t(left >> 8);
                send(kField, Message(3099, 18).u16(8, it->first[0]).u16(10, it->first[1]).u16(16, left).b);
                ++it;
            }
        }
        const std::optional<Cell> free = free_cell();
        if (free) {
            ItemBytes made = new_item(t.recipe->result, next_craft_serial++);
            const std::uint16_t count = std::uint16_t(t.recipe->made * t.amount);
            made[32] = std::uint8_t(count), made[33] = std::uint8_t(count >> 8);
            bag_cells[*free] = made;
            send_put(*free, made);
        }
        std::printf("sample server: craft of recipe %u x %u done\n", unsigned(t.recipe->id), unsigned(t.amount));
        std::fflush(stdout);
        send(kField, Message(4568, 12).u32(8, free ? 0 : 2).b);
    }

    // ---- The codex (docs/protocol.md, "Codex") ----
    // The requirement items of the entries in progress, as the sample codex
    // table holds them, and the slots registered so far; 13 starts with two.
    struct CodexEntry {
        std::array<std::uint32_t, 5> items;
        std::array<std::uint32_t, 5> flags;
    };
    static constexpr std::uint32_t kNoCodexItem = 0xFFFFFFFFu;
    std::map<std::uint32_t, CodexEntry> codex{
        {12, {{0x00000002, 0x00030002, 0x00010001, kNoCodexItem, kNoCodexItem}, {}}},
        {13, {{0x00000001, 0x00010001, 0x00000003, 0x0000000B, 0x00010002}, {1, 1, 0, 0, 0}}},
    };
    // 5965 (progress) or 5966 (completed): codex id @8, the five flags @48.
    static Bytes codex_feedback(std::uint32_t type, std::uint32_t id, const CodexEntry& e) {
        Message m(type, 88);
        m.u32(8, id);
        for (std::size_t k = 0; k < 5; ++k) m.u32(48 + 4 * k, e.flags[k]);
        return m.b;
    }
    // 5968: the first open slot of the item is marked (5969 result 1 and
    // 5965); the last one completes the entry (5966). An entry not in
    // progress is refused with result 6.
    void codex_register(std::uint32_t item, std::uint32_t id) {
        std::printf("sample server: codex registration of %u into %u\n", unsigned(item), unsigned(id));
        std::fflush(stdout);
        auto it = codex.find(id);
        if (it == codex.end()) return send(kField, Message(5969, 12).u32(8, 6).b);
        CodexEntry& e = it->second;
        for (std::size_t k = 0; k < 5; ++k) {
            if (e.items[k] != item || e.flags[k] == 1) continue;
            e.flags[k] = 1;
            break;
        }
        send(kField, Message(5969, 12).u32(8, 1).b);
        send(kField, codex_feedback(5965, id, e));
        bool done = true;
        for (std::size_t k = 0; k < 5; ++k) done = done && (e.items[k] == kNoCodexItem || e.flags[k] == 1);
        if (!done) return;
        send(kField, codex_feedback(5966, id, e));
        // The completion line: the codex name in 33 bytes at 8, the text from 41.
        const std::string_view done_text = "Every relic is in its place.";
        send(kField, Message(5968, 42 + done_text.size()).text(8, "Sample Codex").text(41, done_text).b);
        codex.erase(it);
    }

    // ---- Zavidid's Box (docs/protocol.md, "Zavidid's Box") ----
    // Three results are held, one of them bought with premium points (price
    // 0); an open draws the next item of kPandoraDraws into the lowest free
    // slot 0.3 s after its result code, and the tenth open makes the next box
    // a rare one. A purchase or removal drops the result; "Clear All" drops all.
    struct PandoraHeld {
        std::int32_t slot;
        std::uint32_t item;
        std::int64_t price;
    };
    static constexpr std::array<std::uint32_t, 6> kPandoraDraws{0x00080046, 0x00000048, 0x00000002, 0x00060046,
                                                                0x00010046, 0x00000003};
    std::vector<PandoraHeld> pandora_held{{0, 0x00020046, 12000}, {1, 0x00030046, 0}, {3, 0x00000048, 45000}};
    std::uint8_t pandora_opened = 7;
    std::size_t pandora_draws = 0;
    std::optional<std::chrono::steady_clock::time_point> pandora_due;
    Bytes pandora_results() const {
        Message m(5973, 237);
        for (std::size_t i = 0; i < 10; ++i) {
            const std::size_t at = 8 + 22 * i;
            if (i < pandora_held.size()) {
                const PandoraHeld& h = pandora_held[i];
                m.u32(at, std::uint32_t(h.slot)).u32(at + 4, h.item).u64(at + 8, std::uint64_t(h.price)).u16(at + 16, 1);
            } else {
                m.u32(at, 0xFFFFFFFFu).u32(at + 4, kNoItem);
            }
        }
        const std::uint32_t kind = pandora_opened >= 20 ? 2 : pandora_opened == 10 ? 1 : 0;
        return m.u8(228, pandora_opened).u32(229, 0).u32(233, kind).b;
    }
    void pandora_request(std::uint32_t type, const Bytes& m) {
        std::printf("sample server: Zavidid's Box request %u\n", unsigned(type));
        std::fflush(stdout);
        if (type == 5979) {
            send(kField, Message(5970, 26).u64(8, 10000).u16(16, 50).f32(18, 1.5f).f32(22, 0.2f).b);
            send(kField, pandora_results());
        } else if (type == 5971 && m.size() >= 12) {
            send(kField, Message(5972, 12).u32(8, read32(m, 8) == 2 ? 1 : 0).b);
            pandora_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        } else if (type == 5974 && m.size() >= 14) {
            const std::uint32_t action = read32(m, 8);
            const auto slot = std::int32_t(m[12] | m[13] << 8);
            const auto it = std::find_if(pandora_held.begin(), pandora_held.end(),
                                         [&](const PandoraHeld& h) { return h.slot == slot; });
            if (it == pandora_held.end() || action > 2) {
                send(kField, Message(5975, 12).u32(8, 3).b);
            } else {
                pandora_held.erase(it);
                send(kField, Message(5975, 12).u32(8, action).b);
            }
            send(kField, pandora_results());
        } else if (type == 5977) {
            pandora_held.clear();
            send(kField, Message(5978, 12).u32(8, 0).b);
            send(kField, pandora_results());
        }
    }
    void pandora_timers(std::chrono::steady_clock::time_point now) {
        if (!pandora_due || now < *pandora_due) return;
        pandora_due.reset();
        std::int32_t slot = 0;
        while (std::any_of(pandora_held.begin(), pandora_held.end(), [&](const PandoraHeld& h) { return h.slot == slot; }))
            ++slot;
        const std::uint32_t item = kPandoraDraws[pandora_draws++ % kPandoraDraws.size()];
        pandora_held.push_back({slot, item, 2500 * std::int64_t(pandora_draws)});
        std::sort(pandora_held.begin(), pandora_held.end(),
                  [](const PandoraHeld& a, const PandoraHeld& b) { return a.slot < b.slot; });
        if (pandora_opened < 255) ++pandora_opened;
        send(kField, pandora_results());
    }

    // After landing: a codex entry completing (docs/protocol.md, "Game world
    // (ours)"), the scripts of the roads, and the notices of the GM tools'
    // panels.
    void landed_replies() {
        send(kField, Message(1220, 16).u32(8, 11).u32(12, 1).b);
        info_script();
        chat_script();
        badge_script();
        friend_script();
        finder_landed();
        mira_party_landed(std::chrono::steady_clock::now());
        if (auto it = codex.find(13); it != codex.end()) send(kField, codex_feedback(5965, 13, it->second));
        club_landed();
        club_war_landed();
        // The purse with its premium and combat points (Zavidid's Box and the mall show them).
        send(kField, Message(3048, 24).u64(8, purse).u32(16, mall_premium).u32(20, mall_combat).b);
        battle_out.clear();
        battle.landed(battle_out, playing);
        for (const Bytes& b : battle_out) send(kGame, b);
        bonus_time_landed(std::chrono::steady_clock::now());
    }

    // The bonus-time event (docs/protocol.md, "Bonus time"): levels 1 to 200,
    // 60 s of play charge the gauge for 30 s of bonus at Exp x1.5 and Item
    // x2.0. Charging starts at landing, the bonus 60 s later, and charging
    // again when the bonus ran out.
    static constexpr std::int32_t kBonusCharge = 60, kBonusLength = 30;
    std::optional<std::chrono::steady_clock::time_point> bonus_due, charge_due;
    static std::int64_t unix_now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    static Bytes bonus_charge_message() {
        return Message(4300, 16).u64(8, static_cast<std::uint64_t>(unix_now())).b;
    }
    void bonus_time_landed(std::chrono::steady_clock::time_point now) {
        send(kField, Message(4301, 32).u32(8, 1).u32(12, 200).u32(16, kBonusCharge).u32(20, kBonusLength)
                         .f32(24, 1.5f).f32(28, 2.0f).b);
        send(kField, bonus_charge_message());
        bonus_due = now + std::chrono::seconds(kBonusCharge);
        charge_due.reset();
    }
    void bonus_time_timers(std::chrono::steady_clock::time_point now) {
        if (bonus_due && now >= *bonus_due) {
            bonus_due.reset();
            send(kField, Message(4299, 24).u64(8, static_cast<std::uint64_t>(unix_now())).f32(16, 1.5f).f32(20, 2.0f).b);
            charge_due = now + std::chrono::seconds(kBonusLength);
        }
        if (charge_due && now >= *charge_due) {
            charge_due.reset();
            send(kField, bonus_charge_message());
            bonus_due = now + std::chrono::seconds(kBonusCharge);
        }
    }

    // The chat road (docs/protocol.md, "Chat"): Mira comes into view and
    // stays; she says a Nearby line with a link to the sample sword and a
    // Party line and whispers to the own character; Bo stands hidden (state
    // bits 0x3000) and says a Nearby line; a system text and an admin line
    // with a blank sender follow.
    void chat_script() {
        send(kField, player(kMiraId, "Mira", 1u << 3, 20, -25));
        send(kField, player(kBoId, "Bo", 1u << 3, -30, -20));
        send(kField, Message(1108, 16).u32(8, kBoId).u32(12, 0x3000).b);
        send(kField, linked_chat_line(2, "Mira", "Nice weather for a walk.", kShortSword, "Short Sword"));
        send(kField, chat_line(2, "Bo", "Who said that?"));
        send(kField, chat_line(3, "Mira", "Party up at the gate?"));
        send(kField, chat_line(4, "Mira", "Psst, over here."));
        // The pet road (docs/protocol.md, "Pets"): Mira's fox comes along and walks.
        send(kField, mira_pet());
        send(kField, Message(3948, 40).u32(8, kMiraPetId).f32(12, 24.0f).f32(16, 0.0f).f32(20, -25.0f)
                         .f32(24, 24.0f).f32(28, 0.0f).f32(32, 5.0f).u32(36, 0x01).b);
        const std::string_view notice = "The sample server greets you.";
        send(kField, Message(3839, 20 + notice.size()).u32(8, std::uint32_t(notice.size())).text(20, notice).b);
        // A GM notice (wire kind 1, blank sender): the admin message box shows it.
        send(kField, chat_line(1, "", "Welcome to the sample field."));
    }

    // A chat line (2993) with an item link: the record's mark, the item, one
    // of it and the link text.
    static Bytes linked_chat_line(std::uint32_t wire_kind, std::string_view sender, std::string_view text,
                                  std::uint32_t item, std::string_view link) {
        Message m(2993, 336);
        m.u32(8, wire_kind).text(12, sender.substr(0, 33)).text(46, text.substr(0, 99));
        m.u8(152, 1).u32(156, item).u32(160, 0xFFFFFFFFu).u16(192, 1).u32(232, 0xFFFFFFFFu);
        m.text(236, link.substr(0, 99));
        return m.b;
    }
    // A chat line (2993) without an item link: the link record's defaults.
    static Bytes chat_line(std::uint32_t wire_kind, std::string_view sender, std::string_view text) {
        Message m(2993, 336);
        m.u32(8, wire_kind).text(12, sender.substr(0, 33)).text(46, text.substr(0, 99));
        m.u32(156, 0xFFFFFFFFu).u32(160, 0xFFFFFFFFu).u16(192, 1).u32(232, 0xFFFFFFFFu);
        return m.b;
    }

    // ---- The quest road (docs/protocol.md, "Quest family") ----
    // Accepting an offer (3538) starts the quest on step 0 with its new mark;
    // a quest talk (3553) finishes the step: the next one, or on the last step
    // every flag set so the rewards can be claimed; giving up (3543) ends the
    // quest failed; a claim (3566) ends it completed and gives its reward.
    // The viewed mark (3560) is only logged. Quest 7 has three steps, 8 and 9 one.
    // Quest 7's wolves are counted as they fall (3555, the third moves it on
    // to Ardel's talk), and its last step, the well, is reached by a move
    // that ends within one cell of the well's cell (3559).
    std::map<std::uint32_t, std::uint32_t> quest_steps{{7, 0}};
    static std::uint32_t quest_step_count(std::uint32_t id) { return id == 7 ? 3 : 1; }
    static constexpr std::uint32_t kWolvesQuest = 7;
    static constexpr std::uint32_t kWolvesNeeded = 3;
    static constexpr std::uint32_t kWellStep = 2;
    // The centre of the well's cell (4, 4) from the field's origin (-200, -200), and one cell round it.
    static constexpr float kWellX = 25.0f, kWellZ = 25.0f, kWellRadius = 50.0f;
    std::uint32_t wolves_killed = 1;  // the join's count
    // A Grey Wolf falls at its third hit (a swing or a skill), leaves the view,
    // and comes back where it stood.
    static constexpr std::uint32_t kWolfHitsToFall = 3;
    static constexpr auto kWolfGone = std::chrono::seconds(3);
    static constexpr auto kWolfBack = std::chrono::seconds(8);
    struct QuestWolf {
        std::uint32_t id;
        float x, z;
    };
    // The level's wolf spawn points, beside the walking wolf.
    static constexpr std::array<QuestWolf, 3> kQuestWolves{{{611, 10, 10}, {612, 20, 10}, {613, 30, 10}}};
    struct FallenWolf {
        std::uint32_t hits = 0;
        std::optional<std::chrono::steady_clock::time_point> gone, back;
    };
    std::map<std::uint32_t, FallenWolf> wolf_hits;
    bool is_grey_wolf(std::uint32_t id) const {
        return id == kWolfId || std::ranges::any_of(kQuestWolves, [id](const QuestWolf& w) { return w.id == id; });
    }
    void quest_wolf_struck(std::uint32_t kind, std::uint32_t id) {
        if (kind != 2 || !is_grey_wolf(id)) return;
        FallenWolf& w = wolf_hits[id];
        if (w.gone || ++w.hits < kWolfHitsToFall) return;
        const auto now = std::chrono::steady_clock::now();
        w.gone = now + kWolfGone;
        w.back = now + kWolfBack;
        send(kField, Message(1150, 20).u32(8, 2).u32(12, id).u32(16, 10).b);  // dying
        // Its pelt falls beside the one who struck it, within reach of a pick-up.
        const std::uint32_t pelt = drop_item(kWolfPelt, own_x + 3.0f, own_z + 3.0f);
        std::printf("sample server: wolf %u falls and drops its pelt %u\n", unsigned(id), unsigned(pelt));
        const auto at = quest_steps.find(kWolvesQuest);
        if (at == quest_steps.end() || at->second != 0) return;
        wolves_killed = std::min(wolves_killed + 1, kWolvesNeeded);
        const bool done = wolves_killed >= kWolvesNeeded;
        send(kField, Message(3555, 21).u32(8, kWolvesQuest).u32(12, 0).u8(16, done ? 1 : 0).u32(17, wolves_killed).b);
        if (done) {
            at->second = 1;
            send(kField, quest_step(kWolvesQuest, 1, false));
        }
    }
    void quest_wolf_timers(std::chrono::steady_clock::time_point now) {
        for (auto& [id, w] : wolf_hits) {
            if (w.gone && now >= *w.gone) {
                w.gone = now + std::chrono::hours(24);  // once
                send(kField, Message(1111, 16).u32(8, 1).u16(12, 2).u16(14, std::uint16_t(id)).b);
            }
            if (w.back && now >= *w.back) {
                float x = 40, z = -20;
                for (const QuestWolf& q : kQuestWolves)
                    if (q.id == id) x = q.x, z = q.z;
                send(kField, creature(id, kSampleWolf, x, z));
                w = FallenWolf{};
            }
        }
    }
    void quest_place_check(float x, float z) {
        const auto at = quest_steps.find(kWolvesQuest);
        if (at == quest_steps.end() || at->second != kWellStep || well_reached) return;
        if ((x - kWellX) * (x - kWellX) + (z - kWellZ) * (z - kWellZ) > kWellRadius * kWellRadius) return;
        well_reached = true;
        std::printf("sample server: quest 7 reaches the well\n");
        send(kField, Message(3559, 17).u32(8, kWolvesQuest).u32(12, kWellStep).u8(16, 1).b);
    }
    bool well_reached = false;
    // A progress record (version 3, step state version 2) in a 3547 or 3546.
    static Bytes quest_progress(std::uint32_t type, std::uint32_t id, std::uint32_t step, std::uint32_t mark,
                                bool completed) {
        Message m(type, 77);
        m.u32(8, 65).u32(12, 3).u32(16, id).u32(24, mark).u8(32, completed ? 1 : 0).u32(37, step);
        return m.u32(57, 2).u8(76, 1).b;
    }
    // 3548: the step with its state, every objective flag set when `done`.
    // Quest 7's well step has only its place open: what it does not ask is done.
    static Bytes quest_step(std::uint32_t id, std::uint32_t step, bool done) {
        Message m(3548, 44);
        m.u32(8, id).u32(12, step).u32(16, 0).u32(20, 20).u32(24, 2).u8(43, 1);
        if (done || (id == kWolvesQuest && step == kWellStep)) m.u8(28, 1).u8(29, 1).u8(30, 1).u8(38, 1);
        if (done) m.u8(36, 1);
        return m.b;
    }
    bool answer_quest(std::uint32_t type, const Bytes& m) {
        if (type == 3538 && m.size() >= 20) {
            const std::uint32_t id = read32(m, 16);
            std::printf("sample server: quest accept 3538 for quest %u from NPC %u\n", unsigned(id), unsigned(read32(m, 8)));
            quest_steps[id] = 0;
            send(kField, Message(3539, 12).u32(8, 1).b);
            send(kField, quest_progress(3547, id, 0, 1, false));
        } else if (type == 3553 && m.size() >= 20) {
            const std::uint32_t id = read32(m, 16);
            std::printf("sample server: quest talk 3553 for quest %u\n", unsigned(id));
            const auto at = quest_steps.find(id);
            if (at != quest_steps.end()) {
                const std::uint32_t step = at->second;
                send(kField, Message(3554, 16).u32(8, id).u32(12, step).b);
                const bool last = step + 1 >= quest_step_count(id);
                if (!last) at->second = step + 1;
                send(kField, quest_step(id, last ? step : step + 1, last));
            }
        } else if (type == 3543 && m.size() >= 12) {
            const std::uint32_t id = read32(m, 8);
            std::printf("sample server: quest given up 3543: %u\n", unsigned(id));
            if (quest_steps.erase(id) != 0) {
                send(kField, Message(3544, 12).u32(8, id).b);
                send(kField, quest_progress(3546, id, 0, 0, false));
            }
        } else if (type == 3566 && m.size() >= 12) {
            const std::uint32_t id = read32(m, 8);
            std::printf("sample server: quest claim 3566: %u\n", unsigned(id));
            if (quest_steps.erase(id) != 0) {
                send(kField, quest_progress(3546, id, quest_step_count(id) - 1, 0, true));
                send(kField, Message(3544, 12).u32(8, id).b);
                send(kField, Message(3565, 16).u32(8, id).u32(12, 1).b);
            }
        } else if (type == 3560 && m.size() >= 12) {
            std::printf("sample server: quest viewed 3560: %u\n", unsigned(read32(m, 8)));
        } else {
            return false;
        }
        std::fflush(stdout);
        return true;
    }

    // The own character's chat requests, each printed: club, alliance and
    // region lines come back with the own name; a whisper to Mira is answered
    // by her, one to anybody else fails; a megaphone line is taken and
    // broadcast; the attribute reset is done a second later.
    // The skill bar's slot requests, read field by field: a select (3322) is
    // only logged; filling (3323) and emptying (3324) a slot are confirmed
    // with the slot's new content (3325, empty as 0xFFFFFFFF).
    bool answer_tray(std::uint32_t type, const Bytes& m) {
        if (type != 3322 && type != 3323 && type != 3324) return false;
        if (m.size() < (type == 3323 ? 14u : 10u)) return true;
        const std::uint16_t slot = std::uint16_t(m[8] | m[9] << 8);
        const std::uint32_t skill = type == 3323 ? read32(m, 10) : 0xFFFFFFFFu;
        std::printf("sample server: skill slot request %u, slot %u\n", unsigned(type), unsigned(slot));
        std::fflush(stdout);
        if (type != 3322) send(kField, Message(3325, 14).u16(8, slot).u32(10, skill).b);
        return true;
    }

    // The NPC road (docs/protocol.md, "NPC service window"): the bus trip is
    // accepted (3301 code 1), the healer restores every point (506), the
    // respawn point is set on the sample field (1196); the card and flag
    // requests are logged.
    bool answer_npc(Role r, std::uint32_t type, const Bytes& m) {
        if (r == kField && type == 3300 && m.size() >= 20) {
            std::printf("sample server: travel 3300 with the ticket at (%u, %u), NPC %u, station %u\n",
                        unsigned(m[8] | m[9] << 8), unsigned(m[10] | m[11] << 8), unsigned(read32(m, 12)),
                        unsigned(read32(m, 16)));
            send(kField, Message(3301, 12).u32(8, 1).b);
        } else if (r == kField && type == 3397 && m.size() >= 16) {
            std::printf("sample server: restore health 3397, talk %u, NPC %u\n", unsigned(read32(m, 8)),
                        unsigned(read32(m, 12)));
            own_hp = kOwnHpMax;
            send(kField, Message(3398, 40).u32(8, 1).u32(16, 100).u32(20, 100).u32(24, 60).u32(28, 60).u32(32, 40)
                             .u32(36, 40).b);
        } else if (r == kGame && type == 3395 && m.size() >= 12) {
            std::printf("sample server: respawn point 3395 at NPC %u\n", unsigned(read32(m, 8)));
            send(kGame, Message(1196, 20).u32(8, 1).u32(12, kSampleMap).u32(16, 1).b);
        } else if (r == kField && type == 4704 && m.size() >= 12) {
            std::printf("sample server: take flag %u (%zu bytes), first word %u\n", unsigned(type), m.size(),
                        unsigned(read32(m, 8)));
        } else {
            return false;
        }
        std::fflush(stdout);
        return true;
    }

    bool answer_chat(Role r, std::uint32_t type, const Bytes& m) {
        const auto text_at = [&](std::size_t at, std::size_t width) {
            std::string t;
            for (std::size_t i = at; i < std::min(m.size(), at + width) && m[i] != 0; ++i) t += char(m[i]);
            return t;
        };
        const Character* own = find(playing);
        const std::string own_name = own ? own->name : "Guest";
        if (type == 2992 && m.size() >= 152) {
            const std::uint32_t kind = read32(m, 8);
            const std::string name = text_at(12, 34);
            const std::string text = text_at(46, 106);
            std::printf("sample server: chat 2992 kind %u to '%s': %s\n", unsigned(kind), name.c_str(), text.c_str());
            std::fflush(stdout);
            if (kind == 5 || kind == 7 || kind == 8) send(kGame, chat_line(kind, own_name, text));
            // A GM's notice goes to every client (this server holds one) as an admin line.
            if (kind == 1 && account_level >= kGmLevel) send(kGame, chat_line(1, "", text));
            if (kind == 4 && name == "Mira") send(kGame, chat_line(4, "Mira", "Hi yourself."));
            // The cue of a pushed battle-pass status: sequence 0, the window asked open.
            if (text == "!pass") send(kField, battle_pass(0, 0, pass_claimed, true));
            if (kind == 4 && name != "Mira") send(kGame, Message(2994, 42).text(8, name.substr(0, 33)).b);
            return true;
        }
        if (r == kField && type == 2995 && m.size() >= 113) {
            const std::string text = text_at(12, 101);
            std::printf("sample server: megaphone 2995 from cell (%u, %u): %s\n", unsigned(m[8] | m[9] << 8),
                        unsigned(m[10] | m[11] << 8), text.c_str());
            std::fflush(stdout);
            send(kField, Message(2997, 12).u32(8, 1).b);
            send(kField, chat_line(6, own_name, text));
            return true;
        }
        if (r == kField && type == 4797) {
            std::printf("sample server: attribute reset 4797\n");
            std::fflush(stdout);
            reset_due = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            return true;
        }
        if (r == kField && type == 4589 && m.size() >= 12) {
            std::printf("sample server: regional chat fee 4589 of %u\n", unsigned(read32(m, 8)));
            std::fflush(stdout);
            return true;
        }
        if (r == kField && type == 3435 && m.size() >= 12) {
            std::printf("sample server: gesture 3435 motion %u\n", unsigned(read32(m, 8)));
            std::fflush(stdout);
            return true;
        }
        return false;
    }

    void chat_timers(std::chrono::steady_clock::time_point now) {
        if (!reset_due || now < *reset_due) return;
        reset_due.reset();
        if (playing != 0) send(kField, Message(4798, 8).b);
    }

    // The buff news (docs/protocol.md, "Buff HUD"): the sample's Stoneskin buff
    // (skill 20) for two minutes in effect slot 3, an EXP event of x1.5 and an
    // attack-speed event of +15%, and a day of premium time.
    void info_script() {
        send(kField, Message(1253, 28).u16(8, 3).u16(10, 0).u32(12, 20).f32(16, 120.0f).f32(20, 120.0f).b);
        send(kField, Message(1250, 30).f32(8, 1.5f).u32(20, 2).u16(26, 15).b);
        const auto unix_now = std::chrono::duration_cast<std::chrono::seconds>(
                                  std::chrono::system_clock::now().time_since_epoch()).count();
        send(kField, Message(1252, 20).u8(8, 1).u64(12, static_cast<std::uint64_t>(unix_now + 86400)).b);
    }

    // The sample season's battle-pass record (6003, 280 bytes): owned and
    // active, 3 days unlocked, ending 10 days after the server's time; the
    // rewards cycle over the three sample potions and one id no item table knows.
    static constexpr std::int64_t kPassServerTime = 1'700'000'000;
    static constexpr std::uint32_t kPassKey = 0x00000047;  // the sample's Battle Pass Key
    static constexpr std::uint32_t kPassRewards[] = {0x00000002, 0x00010002, 0x00020002, 0x7FFF0001};
    std::uint32_t pass_claimed = 1;  // day 1 claimed
    static Bytes battle_pass(std::uint32_t request_id, std::uint32_t result, std::uint32_t claimed, bool open_window) {
        Message m(6003, 280);
        m.u32(8, request_id).u32(12, result).u64(16, kPassServerTime).u64(24, kPassServerTime - 86'400);
        m.u64(32, kPassServerTime + 864'000).u32(40, claimed).u32(44, 3).u32(48, kPassKey);
        m.text(60, "Season_One").text(92, "Spring Pass");
        m.u8(156, 1).u8(157, 1).u8(158, open_window ? 1 : 0);
        for (std::uint32_t d = 0; d < 15; ++d) {
            const std::uint32_t item = kPassRewards[d % 4];
            const std::uint32_t count = 1 + d % 3, multiplier = d == 14 ? 2 : 1;
            m.u32(160 + 8 * d, item).u32(164 + 8 * d, count | multiplier << 16);
        }
        return m.b;
    }

    // The field script (docs/protocol.md, "Game world (ours)"): an update of
    // player 501 before its appearance, two players, a wolf and a guard come
    // into view; player 501 leaves after kLeaveAfter.
    static constexpr std::uint32_t kScoutCharacter = 9502;  // the Scout's character number
    void field_script() {
        send(kField, Message(1113, 21).u32(8, 501).u32(12, 80).u32(16, 120).b);
        send(kField, player(501, "Wanderer", 1u << 1, 30, 30));
        send(kField, player(502, "Scout", 1u << 2, -30, 25, true, kScoutCharacter));
        private_market_script();
        send(kField, creature(kWolfId, kSampleWolf, 40, -20));
        for (const QuestWolf& w : kQuestWolves) send(kField, creature(w.id, kSampleWolf, w.x, w.z));
        send(kField, creature(602, kSampleGuard, -15, -35));
        // The NPC road: Ardel near the join point, Mirel 120 units from it,
        // the red flag further off; the shopkeepers Oswin and Tamsin 60 units off.
        send(kField, creature(603, kSampleArdel, 12, -30));
        send(kField, creature(604, kSampleMirel, -94, 74));
        send(kField, creature(606, kSampleOswin, -58, 2));
        send(kField, creature(607, kSampleTamsin, 2, 62));
        send(kField, creature(605, kSampleRedFlag, 80, 70));
        // The weather: rain on by default and on the sample field, and a thunder.
        send(kField, Message(1165, 12).u32(8, 1).b);
        send(kField, Message(1166, 17).u32(8, 1).u16(12, kSampleMap & 0xFFFF).u16(14, kSampleMap >> 16).u8(16, 1).b);
        send(kField, Message(1167, 20).u32(8, 0x10).b);
        // The scout's summon comes into view beside it (fresh: its appear effect plays).
        send(kField, Message(4412, 116).u32(8, kSummonId).u32(12, kSampleSummonClass).u32(20, 502).u32(24, kSampleMap)
                         .f32(32, -25.0f).f32(40, 25.0f).f32(52, -1.0f).f32(56, -25.0f).f32(64, 25.0f)
                         .u32(68, 0x08).u32(80, 200).u32(88, 1).b);
        const auto now = std::chrono::steady_clock::now();
        leave_due = now + kLeaveAfter;
        next_bite = now + kBiteEvery;
        summon_walk = now + kSummonLeg;
        duel_due = now + kDuelAfter;
        kill_feed_due = now + kKillFeedAfter;
        death_due = now + kDeathAfter;
        trade_due = now + kTradeAfter;
        stun_due = now + kStunEvery;
        wolf_cast_due = now + kWolfCastFirst;
        guard_due = now + kGuardEvery;
        once_due = now + kOnceAfter;
        destiny_box_due = now + kDestinyBoxAfter;
        // The wolf walks a square and the scout walks back and forth, one leg
        // at a time; the first legs start at once.
        walkers = {Walker{kWolfId, true, {{{40, 0, -20}, {60, 0, -20}, {60, 0, 0}, {40, 0, 0}}}, 0, now, kWolfLeg},
                   Walker{502, false, {{{-30, 0, 25}, {-30, 0, 45}}}, 0, now, kScoutLeg}};
    }

    // The status script (docs/protocol.md, "Game world (ours)"): after
    // landing the character reaches level 13, loses 5 brightness and makes a
    // kill streak of 5.
    // The request box's road (docs/protocol.md, "Request box"): the scout invites
    // the own character to its party (3354: party value, inviter, 8 carried bytes).
    void party_script() {
        Message m(3354, 24);
        m.u32(8, 0x5C0u).u32(12, 502);
        for (std::size_t i = 0; i < 8; ++i) m.b[16 + i] = static_cast<std::uint8_t>(0xA0 + i);
        send(kField, m.b);
    }
    // 3355, the party answer: logged (the sample world has no party to join).
    bool answer_party(Role r, std::uint32_t type, const Bytes& m) {
        if (r != kGame || type != 3355 || m.size() < 20) return false;
        std::printf("sample server: party answer 3355 %s, party %u, inviter %u (%zu bytes)\n",
                    read32(m, 8) == 0 ? "accept" : "decline", unsigned(read32(m, 12)), unsigned(read32(m, 16)),
                    m.size());
        std::fflush(stdout);
        return true;
    }

    // The character window (docs/character.md): attribute points (3277 with 3278, 3279 with 3280) from the character's
    // free points, and the badge (4574 with 4575: result 2 and the name, 1
    // when the shown badge is asked for again).
    std::uint32_t free_points = kSampleFreePoints;
    std::uint32_t shown_badge = 0xFFFFFFFFu;
    bool answer_character(std::uint32_t type, const Bytes& m) {
        if (type == 3277 && m.size() >= 24) {
            Message answer(3278, 28);
            std::uint32_t sum = 0;
            for (std::size_t i = 0; i < 6; ++i) {
                sum += read16(m, 12 + 2 * i);
                answer.u16(12 + 2 * i, read16(m, 12 + 2 * i));
            }
            free_points = free_points > sum ? free_points - sum : 0;
            send(kField, answer.u32(24, free_points).b);
        } else if (type == 3279 && m.size() >= 16) {
            const std::uint32_t points = read32(m, 12);
            free_points = free_points > points ? free_points - points : 0;
            send(kField, Message(3280, 20).u32(8, read32(m, 8)).u32(12, points).u32(16, free_points).b);
        } else if (type == 4574 && m.size() >= 12) {
            const std::uint32_t id = read32(m, 8);
            Message answer(4575, 45);
            if (id == shown_badge) {
                answer.u32(8, 1);
            } else {
                shown_badge = id;
                answer.u32(8, 2);
                if (id != 0xFFFFFFFFu && id >= 1 && id <= std::size(kSampleBadges)) answer.text(12, kSampleBadges[id - 1]);
            }
            send(kField, answer.b);
        } else {
            return false;
        }
        std::printf("sample server: character window %u (%zu bytes)\n", type, m.size());
        std::fflush(stdout);
        return true;
    }
    // After landing: the first six badges are the character's, and Mira
    // shows the Ironwall badge.
    void badge_script() {
        for (std::uint32_t id = 1; id <= kOwnedSampleBadges; ++id) send(kField, Message(1115, 12).u32(8, id).b);
        send(kField, Message(4576, 45).u32(8, kMiraId).text(12, kSampleBadges[3]).b);
    }

    void status_script() {
        send(kField, Message(1200, 16).u32(8, 4).u16(12, 13).u16(14, 5).b);
        send(kField, Message(1188, 12).u32(8, 100).b);
        send(kField, Message(1188, 12).u32(8, 95).b);
        send(kField, Message(1194, 21).u32(8, playing).u32(12, 5).f32(16, 0.0f).u8(20, 0).b);
    }

    // 4578 with a profile: the character number and id are the asked id.
    Bytes info_answer(std::uint32_t id) const {
        const Character* c = find(id);
        Message m(4578, 1884);
        m.u32(8, 2).u32(12, id).u32(16, id).text(20, c ? c->name : "Guest").u32(56, c ? c->class_bits : 1u);
        m.u16(68, c ? c->level : 1);
        for (std::size_t i = 0; i < 21; ++i) m.u32(124 + 80 * i, kNoItem).u32(128 + 80 * i, kNoItem).u16(156 + 80 * i, 1);
        for (std::size_t i = 0; i < 6; ++i) m.u16(1804 + 2 * i, 10);
        return m.b;
    }

    // The inspect road (docs/protocol.md, "Character info"): Mira's profile in
    // the long layout (four worn items, the last one no item table knows), Bo's
    // private one, the Scout asked to wait once before his profile comes; any
    // other id gets the short own-character answer.
    std::uint32_t scout_waits = 1;
    Bytes other_info_answer(std::uint32_t id) {
        constexpr std::uint32_t kMira = 503, kBo = 504, kScout = 502, kUnknownItem = 0x00630063;
        if (id == kScout && scout_waits > 0) {
            --scout_waits;
            return Message(4578, 12).u32(8, 1).b;
        }
        if (id != kMira && id != kBo) return info_answer(id);
        Message m(4578, 1892);
        m.u32(8, 2).u32(12, id).u32(16, id).text(20, id == kMira ? "Mira" : "Bo").u32(56, 1u << 3);
        m.u16(68, id == kMira ? 24 : 18).text(70, id == kMira ? "Wayfarers" : "");
        for (std::size_t i = 0; i < 21; ++i) m.u32(124 + 80 * i, kNoItem).u32(128 + 80 * i, kNoItem).u16(156 + 80 * i, 1);
        if (id == kMira) {
            const std::array<std::pair<std::size_t, std::uint32_t>, 4> worn{{{kRightHandSlot, kCharacterSwordId},
                                                                              {kRightHandSlot + 1, 0x00000001},
                                                                              {kVehicleSlot, kSampleMountId},
                                                                              {0, kUnknownItem}}};
            for (const auto& [slot, item] : worn) m.u32(124 + 80 * slot, item);
        }
        for (std::size_t i = 0; i < 6; ++i) m.u16(1804 + 2 * i, id == kMira ? 14 + i : 10);
        m.u8(1845, id == kBo ? 1 : 0);
        return m.b;
    }

    // A walker's leg from one corner to the next (docs/protocol.md, "Movement"):
    // 1148 for a monster (the cell check off), 1149 for a player.
    struct Walker {
        std::uint32_t id;
        bool creature;
        std::vector<std::array<float, 3>> corners;
        std::size_t at;
        std::chrono::steady_clock::time_point next;
        std::chrono::milliseconds leg;
    };
    Bytes leg(const Walker& w) const {
        const auto& from = w.corners[w.at];
        const auto& to = w.corners[(w.at + 1) % w.corners.size()];
        Message m(w.creature ? 1148 : 1149, w.creature ? 45 : 40);
        m.u32(8, w.id).u32(12, 0).f32(16, from[0]).f32(20, from[1]).f32(24, from[2]);
        m.f32(28, to[0]).f32(32, to[1]).f32(36, to[2]);
        if (w.creature) m.u32(40, 0).u8(44, 1);
        return m.b;
    }

    // A skill's hit-point change (3306): negative a loss, bit 0 of the flags interrupts.
    static Bytes skill_hit(std::uint32_t kind, std::uint32_t id, std::uint16_t attacker_kind, std::uint16_t attacker,
                           std::uint32_t flags, std::int32_t change) {
        return Message(3306, 32).u32(8, kind).u32(12, id).u16(16, attacker_kind).u16(18, attacker).u32(20, flags)
            .u32(24, std::uint32_t(change)).b;
    }

    // A hit (3043) on a target.
    static Bytes hit(std::uint32_t kind, std::uint32_t id, std::int32_t damage, std::uint32_t flags) {
        return Message(3043, 24).u32(8, kind).u32(12, id).u32(16, std::uint32_t(damage)).u32(20, flags).b;
    }

    // A mounted player rides the sample mount with its two parts, in red and blue.
    // The character number (0: not told) and the alliance id (0: none) are its record's first stored values.
    static Bytes player(std::uint32_t id, std::string_view name, std::uint32_t class_bits, float x, float z,
                        bool mounted = false, std::uint32_t character_number = 0, std::uint32_t alliance_id = 0) {
        Message m(1100, 1620);
        m.u8(9, 1).u32(12, id).u32(16, kSampleMap).u32(28, class_bits).u32(32, 100).u32(36, 120).u16(42, 8);
        m.f32(44, x).f32(52, z).f32(64, -1.0f).u8(93, 2).text(104, name);
        m.u32(204, character_number).u32(208, alliance_id);
        m.u32(900, 21);
        for (std::size_t i = 0; i < 21; ++i) m.u32(904 + 12 * i, i == 5 ? kSampleSwordId : kNoItem).u32(908 + 12 * i, kNoItem);
        m.u32(1228, kNoItem).u32(1232, kNoItem);
        for (std::size_t i = 0; i < 7; ++i) m.u32(1236 + 12 * i, kNoItem).u32(1240 + 12 * i, kNoItem);
        if (mounted) {
            m.u8(1224, 1).u32(1228, kSampleMountId);
            for (std::size_t i = 0; i < kSampleMountParts.size(); ++i) m.u32(1236 + 12 * (i + 1), kSampleMountParts[i]);
            for (std::size_t i = 0; i < 12; ++i) m.u16(1320 + 2 * i, i % 2 == 0 ? 0x7C00 : 0x001F);
        }
        m.f32(1412, 1.0f);
        return m.b;
    }
    static Bytes creature(std::uint32_t id, std::uint32_t class_id, float x, float z) {
        return Message(1101, 108).u32(8, kSampleMap).u32(12, id).u32(16, class_id).f32(20, x).f32(28, z).f32(40, -1.0f)
            .f32(44, 1.0f).u32(48, 100).b;
    }


    // ---- Drops and the answers to item requests ----
    // Every kDropEvery an item (3012) and money (3013) fall a few units from
    // the own character; a pick-up (3193) within kPickUpReach answers with the
    // item in the first free bag cell (3114, 3092) or the money (3113), a
    // farther one with the pick-up result code 4 (3192).
    static constexpr auto kDropEvery = std::chrono::seconds(20);
    static constexpr float kPickUpReach = 30.0f;
    static constexpr std::uint64_t kDroppedMoney = 250;
    static constexpr std::uint64_t kJoinPurse = 60000;  // the join answer's money
    // The kinds of the leaving-the-view record (1111).
    static constexpr std::uint16_t kGroundItemKind = 3, kGroundMoneyKind = 4;
    struct GroundDrop {
        std::uint32_t item = 0;
        std::uint64_t amount = 0;
        float x = 0, y = 0, z = 0;
    };
    std::map<std::uint32_t, GroundDrop> ground_items, ground_money;
    std::uint32_t next_drop = 0x9000;
    std::uint64_t purse = 0;
    float own_x = 2.0f, own_y = 0.0f, own_z = 2.0f;
    std::optional<std::chrono::steady_clock::time_point> drop_due;

    void drops_start() {
        ground_items.clear();
        ground_money.clear();
        purse = kJoinPurse;
        own_x = 2.0f, own_y = 0.0f, own_z = 2.0f;
        drop_due = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    }
    void drop_timers(std::chrono::steady_clock::time_point now) {
        if (!drop_due || now < *drop_due || playing == 0) return;
        drop_due = now + kDropEvery;
        const std::uint32_t item_drop = drop_item(kSampleSwordId, own_x + 6.0f, own_z + 4.0f);
        const std::uint32_t money_drop = next_drop++;
        ground_money[money_drop] = {0, kDroppedMoney, own_x - 5.0f, own_y, own_z + 5.0f};
        const GroundDrop& g = ground_money[money_drop];
        send(kField, Message(3013, 36).f32(8, 0.0f).u32(12, money_drop).f32(16, g.x).f32(20, g.y).f32(24, g.z)
                         .u64(28, g.amount).b);
        std::printf("sample server: item drop %u and money drop %u\n", unsigned(item_drop), unsigned(money_drop));
        std::fflush(stdout);
    }
    // An item falls at (x, z) on the own character's ground (3012); its drop id.
    std::uint32_t drop_item(std::uint32_t item, float x, float z) {
        const std::uint32_t id = next_drop++;
        const GroundDrop& i = ground_items[id] = {item, 0, x, own_y, z};
        send(kField, Message(3012, 48).u32(8, i.item).u32(28, id).f32(32, i.x).f32(36, i.y).f32(40, i.z)
                         .f32(44, 0.0f).b);
        return id;
    }
    std::optional<std::array<std::uint16_t, 2>> free_cell() const {
        for (std::uint16_t y = 0; y < 4 + kExtraBagRows; ++y)
            for (std::uint16_t x = 0; x < 6; ++x)
                if (!bag_cells.contains(std::array{x, y})) return std::array{x, y};
        return std::nullopt;
    }

    // ---- The bag and the body as the server keeps them ----
    // Learned from the join lists it sends (kind 1 the equipment, kind 2 the
    // bag); the answers to the bag window's requests change them as they say.
    using Cell = std::array<std::uint16_t, 2>;
    using ItemBytes = std::array<std::uint8_t, 72>;  // the item record (docs/protocol.md, "Joining")
    static constexpr std::uint32_t kHoldSlot = 21;
    static constexpr std::uint32_t kFromBag = 0xFFFFFFFF;  // 3097's source slot for a bag cell
    static constexpr std::uint16_t kSortParkingRow = 30;   // beyond the bag, within the largest one
    std::map<Cell, ItemBytes> bag_cells;
    std::map<std::uint32_t, ItemBytes> worn_slots;
    // The item on the hand (equipment entry 21) and the cell it came from:
    // taken out of the bag by 3195, placed by 3196 or 3200, dropped by 3199,
    // sold by 3243.
    struct Held {
        Cell from;
        ItemBytes item;
    };
    std::optional<Held> held;
    bool shred_armed = false;       // 3498 came, 3500 says which

    static std::uint16_t read16(const Bytes& m, std::size_t at) { return std::uint16_t(m[at] | m[at + 1] << 8); }
    static std::uint32_t item_of(const ItemBytes& r) { return r[0] | r[1] << 8 | r[2] << 16 | std::uint32_t(r[3]) << 24; }
    static std::uint16_t count_of(const ItemBytes& r) { return std::uint16_t(r[32] | r[33] << 8); }
    static ItemBytes new_item(std::uint32_t item, std::uint64_t serial) {
        ItemBytes r{};
        Message m(0, 72);
        m.u32(0, item).u32(4, kNoItem).u64(24, serial).u16(32, 1);
        std::copy_n(m.b.begin(), 72, r.begin());
        return r;
    }
    void remember_join_list(const Bytes& m) {
        if (m.size() < 16) return;
        const std::uint32_t kind = read32(m, 8), n = read32(m, 12);
        const std::size_t stride = kind == 2 ? 80 : 72;
        if (kind == 1) worn_slots.clear();
        if (kind == 2) bag_cells.clear();
        if (kind != 1 && kind != 2) return;
        for (std::uint32_t i = 0; i < n && 16 + stride * (i + 1) <= m.size(); ++i) {
            const std::size_t at = 16 + stride * i;
            ItemBytes r;
            std::copy_n(m.begin() + std::ptrdiff_t(at), 72, r.begin());
            if (item_of(r) == kNoItem) continue;
            if (kind == 1) worn_slots[i] = r;
            else bag_cells[Cell{read16(m, at + 72), read16(m, at + 74)}] = r;
        }
        held.reset();
        shred_armed = false;
    }
    static Message with_item(Message m, std::size_t at, const ItemBytes& r) {
        std::copy(r.begin(), r.end(), m.b.begin() + std::ptrdiff_t(at));
        return m;
    }
    void send_put(Cell c, const ItemBytes& r) {
        send(kField, with_item(Message(3092, 104).u16(8, c[0]).u16(10, c[1]), 16, r).b);
    }
    void send_removed(Cell c) { send(kField, Message(3093, 12).u16(8, c[0]).u16(10, c[1]).b); }
    void send_moved(Cell from, Cell to, const ItemBytes& r) {
        send(kField, with_item(Message(3094, 112).u16(8, from[0]).u16(10, from[1]).u16(16, to[0]).u16(18, to[1]), 24, r).b);
    }
    void refuse(std::uint32_t request) { send(kField, Message(3202, 16).u32(8, request).u32(12, 0).b); }
    void log_bag(const char* what, std::uint32_t type, Cell c) {
        std::printf("sample server: bag %s %u at cell (%u, %u)\n", what, unsigned(type), unsigned(c[0]), unsigned(c[1]));
        std::fflush(stdout);
    }

    // Wear (4496), hold and place or drop (3195, 3200, 3199), shred (3498,
    // 3500), a potion (3292), the reward box (3388) and arranging the bag
    // (4771); true when the message was answered here.
    bool bag_answers(std::uint32_t type, const Bytes& m) {
        const auto cell_at = [&](std::size_t at) { return Cell{read16(m, at), read16(m, at + 2)}; };
        const auto f = [&](std::size_t at) {
            const std::uint32_t u = read32(m, at);
            float v;
            std::memcpy(&v, &u, 4);
            return v;
        };
        if (type == 4497 && m.size() >= 12) {
            // The worn item goes into the first free cell (3092) and the slot
            // empties (3095); a full bag or an empty slot is refused.
            const std::uint32_t slot = read32(m, 8);
            const auto worn = worn_slots.find(slot);
            const auto cell = free_cell();
            std::printf("sample server: unequip 4497 slot %u\n", unsigned(slot));
            std::fflush(stdout);
            if (worn == worn_slots.end() || !cell) return refuse(type), true;
            bag_cells[*cell] = worn->second;
            send_put(*cell, worn->second);
            send(kField, Message(3095, 12).u32(8, slot).b);
            worn_slots.erase(worn);
            return true;
        }
        if (type == 4496 && m.size() >= 16) {
            // The item goes on (3097 from the bag to the slot); what the slot
            // wore takes its cell, else the cell empties (3093).
            const Cell c = cell_at(8);
            const std::uint32_t slot = read32(m, 12);
            log_bag("wear", type, c);
            const auto it = bag_cells.find(c);
            if (it == bag_cells.end() || slot >= kHoldSlot) return refuse(type), true;
            const ItemBytes item = it->second;
            bag_cells.erase(it);
            send(kField, with_item(Message(3097, 96).u32(8, kFromBag).u32(12, slot), 16, item).b);
            if (const auto worn = worn_slots.find(slot); worn != worn_slots.end()) {
                bag_cells[c] = worn->second;
                send_put(c, worn->second);
            } else {
                send_removed(c);
            }
            worn_slots[slot] = item;
            return true;
        }
        if (type == 3195 && m.size() >= 12) {
            // The item leaves its cell (3093) for the hand (3097 into entry 21).
            const Cell c = cell_at(8);
            log_bag("hold", type, c);
            const auto it = bag_cells.find(c);
            if (it == bag_cells.end() || held) return refuse(type), true;
            held = Held{c, it->second};
            bag_cells.erase(it);
            send_removed(c);
            send(kField, with_item(Message(3097, 96).u32(8, kFromBag).u32(12, kHoldSlot), 16, held->item).b);
            return true;
        }
        if (type == 3196 && m.size() >= 12 && held) {
            // The held item takes the cell; what the cell held goes onto the hand.
            const Cell c = cell_at(8);
            log_bag("swap", type, c);
            const auto it = bag_cells.find(c);
            if (it == bag_cells.end()) return refuse(type), true;
            const ItemBytes taken = it->second;
            it->second = held->item;
            send_removed(c);
            send_put(c, held->item);
            held->item = taken;
            send(kField, with_item(Message(3097, 96).u32(8, kFromBag).u32(12, kHoldSlot), 16, taken).b);
            return true;
        }
        if (type == 3200 && m.size() >= 16 && held) {
            // Without a held item 3200 is the pet's item query: not ours. The
            // hand empties (3095) and the item lands in the cell (3092).
            const Cell to = cell_at(8);
            log_bag("place", type, to);
            if (bag_cells.contains(to)) return refuse(type), true;
            bag_cells[to] = held->item;
            send(kField, Message(3095, 12).u32(8, kHoldSlot).b);
            send_put(to, held->item);
            held.reset();
            return true;
        }
        if (type == 3199 && m.size() >= 24 && held) {
            // Dropped where the client says: off the hand, onto the ground as
            // a fresh drop that may be picked up again.
            const Cell from = held->from;
            const std::uint32_t item = item_of(held->item);
            held.reset();
            log_bag("drop", type, from);
            send(kField, Message(3095, 12).u32(8, kHoldSlot).b);
            const std::uint32_t drop = next_drop++;
            ground_items[drop] = {item, 0, f(8), f(12), f(16)};
            send(kField, Message(3012, 48).u32(8, item).u32(28, drop).f32(32, f(8)).f32(36, f(12)).f32(40, f(16))
                             .f32(44, 0.0f).b);
            return true;
        }
        if (type == 3498 && m.size() >= 13) {
            shred_armed = true;
            return true;
        }
        if (type == 3500 && m.size() >= 12) {
            const Cell c = cell_at(8);
            log_bag("shred", type, c);
            if (!std::exchange(shred_armed, false) || !bag_cells.erase(c)) {
                send(kField, Message(3501, 12).u32(8, 0).b);
                return true;
            }
            send_removed(c);
            send(kField, Message(3501, 12).u32(8, 1).b);  // done: the client says nothing
            return true;
        }
        if (type == 3292 && m.size() >= 12) {
            // A potion drunk: one less (3099), the cell emptied at the last.
            const Cell c = cell_at(8);
            std::printf("sample server: potion use 3292 at cell (%u, %u)\n", unsigned(c[0]), unsigned(c[1]));
            std::fflush(stdout);
            const auto it = bag_cells.find(c);
            if (it == bag_cells.end()) return true;
            if (item_of(it->second) == kHealingPotion && playing != 0) {
                // A healing potion's points are the server's: the kept count
                // rises and the client is told the new one (1113).
                own_hp = std::min(kOwnHpMax, own_hp + kPotionHeal);
                send(kField, Message(1113, 21).u32(8, playing).u32(12, own_hp).u32(16, kOwnHpMax).b);
            }
            const std::uint16_t left = std::uint16_t(count_of(it->second) - 1);
            if (left == 0) {
                bag_cells.erase(it);
                send_removed(c);
                return true;
            }
            it->second[32] = left & 0xFF;
            it->second[33] = left >> 8;
            send(kField, Message(3099, 18).u16(8, c[0]).u16(10, c[1]).u16(16, left).b);
            return true;
        }
        if (type == 3388 && m.size() >= 12) {
            // The box opens (3389 code 1) and its reward, a healing potion,
            // takes the box's cell.
            const Cell c = cell_at(8);
            log_bag("reward box", type, c);
            if (!bag_cells.contains(c)) {
                send(kField, Message(3389, 12).u32(8, 2).b);
                return true;
            }
            const ItemBytes reward = new_item(kHealingPotion, 0x5B000000u + next_drop++);
            bag_cells[c] = reward;
            send(kField, Message(3389, 12).u32(8, 1).b);
            send_put(c, reward);
            return true;
        }
        if (type == 4771) {
            // Arranged by item and serial from the first cell on. Each item
            // first goes to a parking row beyond the bag, so no move lands on
            // a cell another item still holds (the client empties the target).
            std::printf("sample server: bag arranged (%zu items)\n", bag_cells.size());
            std::fflush(stdout);
            std::vector<std::pair<Cell, ItemBytes>> items(bag_cells.begin(), bag_cells.end());
            vanto::platform::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
                return item_of(a.second) < item_of(b.second);
            });
            bag_cells.clear();
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Cell park{std::uint16_t(i % 6), std::uint16_t(kSortParkingRow + i / 6)};
                send_moved(items[i].first, park, items[i].second);
                items[i].first = park;
            }
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Cell to{std::uint16_t(i % 6), std::uint16_t(i / 6)};
                send_moved(items[i].first, to, items[i].second);
                bag_cells[to] = items[i].second;
            }
            return true;
        }
        return false;
    }

    // ---- The NPC shop (docs/protocol.md, "NPC shop") ----
    // Mirel's list goods (4498) and Oswin's page goods (3242) are answered
    // with the item in the first free cell (3092), the lowered gold (3048) and
    // result 0 (4499); too little gold gives result 5, a full bag result 6 and
    // goods the server does not sell result 3. A sale of the held item (3243)
    // raises the gold (3048) and empties the hand (3095).
    static constexpr std::uint32_t kShopPotion = 0x00000046, kShopArrows = 0x00010046, kShopSword = 0x00020046;
    static constexpr std::uint32_t kShopArmour = 0x00030046, kShopCharm = 0x00040046, kShopToken = 0x00050046;
    static constexpr std::uint32_t kShopCrown = 0x00060046, kShopCloak = 0x00070046, kShopRing = 0x00080046;
    static constexpr std::uint32_t kShopLetter = 0x00090046;
    static constexpr std::uint16_t kArrowBundle = 10;
    // The sample item table's buy prices (the charm is paid in Contribution
    // Points, which the sample server does not keep).
    static std::optional<std::uint64_t> shop_price(std::uint32_t item) {
        switch (item) {
        case kShopPotion: return 30;
        case kShopArrows: return 4;
        case kShopSword: return 800;
        case kShopArmour: return 600;
        case kShopCharm: return 0;
        case kShopToken: return 100;
        case kShopCrown: return 1'000'000;
        case kShopCloak: return 450;
        default: return std::nullopt;
        }
    }
    // What a merchant pays: a third of the buy price (the ring 300), nothing for the letter.
    static std::uint64_t sale_price(std::uint32_t item) {
        if (item == kShopRing) return 300;
        const auto price = shop_price(item);
        return price ? *price / 3 : 0;
    }
    // Oswin's sale pages: page 0 the three armours and the potion, page 2 the
    // arrows at (3, 1), the sword at (0, 0) for 750 and the charm at (1, 0)
    // (Contribution Points, which this server does not keep).
    struct PageGoods {
        std::uint32_t page;
        Cell cell;
        std::uint32_t item;
        std::uint64_t price;
    };
    static constexpr PageGoods kOswinGoods[] = {{0, {0, 0}, kShopArmour, 600}, {0, {2, 0}, kShopArmour, 600},
                                                {0, {4, 0}, kShopArmour, 600}, {0, {0, 2}, kShopPotion, 30},
                                                {2, {3, 1}, kShopArrows, 4},   {2, {0, 0}, kShopSword, 750},
                                                {2, {1, 0}, kShopCharm, 0}};
    std::uint64_t next_shop_serial = 0x5D000000;

    void shop_purchase(std::uint32_t item, std::optional<std::uint64_t> unit_price, std::uint16_t units) {
        const auto answer = [&](std::uint32_t code) {
            std::printf("sample server: NPC shop purchase of item %u/%u x%u, result %u\n", unsigned(item & 0xFFFF),
                        unsigned(item >> 16), unsigned(units), unsigned(code));
            std::fflush(stdout);
            send(kField, Message(4499, 12).u32(8, code).b);
        };
        if (!unit_price) return answer(3);
        const std::uint64_t cost = *unit_price * units;
        if (cost > purse) return answer(5);
        const auto cell = free_cell();
        if (!cell) return answer(6);
        ItemBytes r = new_item(item, next_shop_serial++);
        const std::uint16_t count = static_cast<std::uint16_t>(units * (item == kShopArrows ? kArrowBundle : 1));
        r[32] = count & 0xFF;
        r[33] = count >> 8;
        purse -= cost;
        bag_cells[*cell] = r;
        send_put(*cell, r);
        send(kField, Message(3048, 16).u64(8, purse).b);
        answer(0);
    }

    bool npc_shop_answers(std::uint32_t type, const Bytes& m) {
        if (type == 4498 && m.size() >= 18) {
            const std::uint32_t item = read32(m, 12);
            shop_purchase(item, shop_price(item), 1);
            return true;
        }
        if (type == 3242 && m.size() >= 26) {
            const std::uint32_t page = read32(m, 12);
            const Cell cell{read16(m, 20), read16(m, 22)};
            const std::uint16_t amount = std::max<std::uint16_t>(read16(m, 24), 1);
            const auto* goods = std::find_if(std::begin(kOswinGoods), std::end(kOswinGoods),
                                             [&](const PageGoods& g) { return g.page == page && g.cell == cell; });
            if (goods == std::end(kOswinGoods))
                shop_purchase(0, std::nullopt, amount);
            else
                shop_purchase(goods->item, goods->price, amount);
            return true;
        }
        if (type == 3243 && m.size() >= 16) {
            if (!held) return refuse(type), true;
            const std::uint32_t item = item_of(held->item);
            const std::uint64_t paid = sale_price(item);
            held.reset();
            purse += paid;
            std::printf("sample server: NPC shop sale of item %u/%u for %llu gold\n", unsigned(item & 0xFFFF),
                        unsigned(item >> 16), static_cast<unsigned long long>(paid));
            std::fflush(stdout);
            send(kField, Message(3048, 16).u64(8, purse).b);
            send(kField, Message(3095, 12).u32(8, kHoldSlot).b);
            return true;
        }
        return false;
    }

    // ---- Splitting a stack ----
    // 3205 echoed by 6007 with result 1, then the source's new count (3099)
    // and the new stack at the first cell no item starts on (3092).
    bool split_answers(std::uint32_t type, const Bytes& m) {
        if (type != 3205) return false;
        if (m.size() < 28) return true;
        const Cell c{read16(m, 8), read16(m, 10)};
        const std::uint16_t amount = read16(m, 12);
        std::printf("sample server: split %u of the stack at cell (%u, %u)\n", unsigned(amount), unsigned(c[0]),
                    unsigned(c[1]));
        std::fflush(stdout);
        Message echo(6007, 32);
        std::copy(m.begin() + 8, m.begin() + 28, echo.b.begin() + 8);
        const auto it = bag_cells.find(c);
        std::optional<Cell> free;
        for (std::uint16_t y = 0; y < kSortParkingRow && !free; ++y)
            for (std::uint16_t x = 0; x < 6 && !free; ++x)
                if (!bag_cells.contains(Cell{x, y})) free = Cell{x, y};
        if (it == bag_cells.end() || amount == 0 || amount >= count_of(it->second) || !free) {
            send(kField, echo.u32(28, 0).b);
            return true;
        }
        ItemBytes part = it->second;
        const std::uint16_t left = std::uint16_t(count_of(it->second) - amount);
        it->second[32] = std::uint8_t(left), it->second[33] = std::uint8_t(left >> 8);
        part[32] = std::uint8_t(amount), part[33] = std::uint8_t(amount >> 8);
        bag_cells[*free] = part;
        send(kField, echo.u32(28, 1).b);
        send(kField, Message(3099, 18).u16(8, c[0]).u16(10, c[1]).u16(16, left).b);
        send_put(*free, part);
        return true;
    }

    // ---- The style cards ----
    // Every card request succeeds with the value asked for (3484, 3490,
    // 3494, 4359 result 1); the card is used up.
    bool style_card_answers(std::uint32_t type, const Bytes& m) {
        if (type != 3486 && type != 3489 && type != 4433 && type != 4358) return false;
        if (m.size() < 14) return true;
        const Cell c{read16(m, 8), read16(m, 10)};
        const std::uint16_t value = read16(m, 12);
        std::printf("sample server: style card %u at cell (%u, %u), value %u\n", unsigned(type), unsigned(c[0]),
                    unsigned(c[1]), unsigned(value));
        std::fflush(stdout);
        if (bag_cells.erase(c)) send_removed(c);
        switch (type) {
        case 3486: send(kField, Message(3484, 16).u32(8, 1).u32(12, value).b); break;
        case 4433: send(kField, Message(3494, 16).u32(8, 1).u32(12, value).b); break;
        case 3489: send(kField, Message(3490, 14).u32(8, 1).u16(12, value).b); break;
        default: send(kField, Message(4359, 12).u32(8, 1).b); break;
        }
        return true;
    }
    // ---- The rename and school change cards ----
    // A new name is taken (3513 result 1 with the name; the card is used up),
    // a pet's new name is refused (3968 result 7) and a school change goes
    // through (4607 result 7; a school change card is used up), after which
    // the client goes back to the character select.
    static constexpr std::uint32_t kRenameCard = 0x00040032;
    static constexpr std::uint32_t kPetRenameCard = 0x00050032;
    static constexpr std::uint32_t kSchoolCard = 0x00060032;
    bool name_card_answers(std::uint32_t type, const Bytes& m) {
        if (type != 3512 && type != 3967 && type != 4606) return false;
        if (type == 4606) {
            if (m.size() < 10) return true;
            std::printf("sample server: school change to %u\n", unsigned(read16(m, 8)));
            std::fflush(stdout);
            for (const auto& [cell, item] : bag_cells)
                if (item_of(item) == kSchoolCard) {
                    const Cell c = cell;
                    bag_cells.erase(c);
                    send_removed(c);
                    break;
                }
            send(kField, Message(4607, 12).u32(8, 7).b);
            return true;
        }
        const bool pet = type == 3967;
        const std::size_t field = pet ? 13 : 33;
        if (m.size() < (pet ? 25u : 45u)) return true;
        std::string name(m.begin() + 8, m.begin() + 8 + std::ptrdiff_t(field));
        name.resize(std::min(name.size(), name.find('\0')));
        const Cell c{read16(m, 8 + field), read16(m, 10 + field)};
        std::printf("sample server: %s rename to \"%s\" with the card at cell (%u, %u)\n", pet ? "pet" : "character",
                    name.c_str(), unsigned(c[0]), unsigned(c[1]));
        std::fflush(stdout);
        if (pet) {
            send(kField, Message(3968, 25).u32(8, 7).text(12, name).b);
            return true;
        }
        if (bag_cells.erase(c)) send_removed(c);
        send(kField, Message(3513, 45).u32(8, 1).text(12, name).b);
        return true;
    }
    // ---- The party ----
    // The party requests are printed; a loot-rule change is accepted with the
    // playing character as the leader, or refused when its item rule is 3
    // (the cue for a refusal).
    bool party_answers(std::uint32_t type, const Bytes& m) {
        if (type == 3356 || type == 3361 || type == 3362) {
            std::printf("sample server: party request %u, %zu bytes\n", unsigned(type), m.size());
            std::fflush(stdout);
            return true;
        }
        if (type != 5981 || m.size() < 20) return false;
        const std::uint32_t party = read32(m, 8), item = read32(m, 12), money = read32(m, 16);
        std::printf("sample server: loot rules %u/%u for party %u\n", unsigned(item), unsigned(money), unsigned(party));
        std::fflush(stdout);
        send(kGame, Message(5982, 28).u32(8, party).u32(12, playing).u32(16, item).u32(20, money)
                        .u32(24, item == 3 ? 1u : 0u).b);
        return true;
    }
    // True when the message was one of these requests (then it is answered here).
    bool item_answers(std::uint32_t type, const Bytes& m) {
        const auto f = [&](std::size_t at) {
            const std::uint32_t u = read32(m, at);
            float v;
            std::memcpy(&v, &u, 4);
            return v;
        };
        if (type == 3034 && m.size() >= 36) {
            own_x = f(24), own_y = f(28), own_z = f(32);
            return false;  // the movement road answers it too
        }
        if (npc_shop_answers(type, m) || bag_answers(type, m) || style_card_answers(type, m) || split_answers(type, m) ||
            name_card_answers(type, m))
            return true;
        if (type != 3193 || m.size() < 17) return false;
        const std::uint32_t kind = read32(m, 8), id = read32(m, 12);
        std::printf("sample server: pick up 3193 kind %u id %u\n", unsigned(kind), unsigned(id));
        std::fflush(stdout);
        auto& map = kind == 4 ? ground_money : ground_items;
        const auto it = map.find(id);
        if (it == map.end()) {
            std::printf("sample server: nothing to pick up there\n");
            std::fflush(stdout);
            send(kField, Message(3192, 12).u32(8, 0).b);
            return true;
        }
        // The pet's pick-up (its mark 1 at 16) comes from the pet beside the
        // drop, which may lie beyond the owner's reach.
        const bool by_pet = m[16] == 1;
        const float dx = it->second.x - own_x, dy = it->second.y - own_y, dz = it->second.z - own_z;
        if (!by_pet && dx * dx + dy * dy + dz * dz > kPickUpReach * kPickUpReach) {
            std::printf("sample server: too far to pick up: the drop at (%.1f, %.1f), the character at (%.1f, %.1f)\n",
                        double(it->second.x), double(it->second.z), double(own_x), double(own_z));
            std::fflush(stdout);
            send(kField, Message(3192, 12).u32(8, 4).b);
            return true;
        }
        if (kind == 4) {
            purse += it->second.amount;
            send(kField, Message(3113, 24).u64(8, purse).u64(16, it->second.amount).b);
        } else {
            const auto cell = free_cell();
            if (!cell) {
                send(kField, Message(3192, 12).u32(8, 2).b);
                return true;
            }
            const ItemBytes item = new_item(it->second.item, 0x5A000000u + id);
            bag_cells[*cell] = item;
            send(kField, Message(3114, 12).u32(8, it->second.item).b);
            send_put(*cell, item);
        }
        map.erase(it);
        send(kField, Message(1111, 16).u32(8, 1).u16(12, kind == 4 ? kGroundMoneyKind : kGroundItemKind).u16(14, std::uint16_t(id)).b);
        return true;
    }

public:
    // Sends what the field script keeps for later.
    void field_timers() {
        const auto now = std::chrono::steady_clock::now();
        chat_timers(now);
        trade_road_timers(now);
        mira_party_timers(now);
        friend_timers(now);
        finder_timers(now);
        club_timers(now);
        club_war_timers(now);
        if (playing != 0) bonus_time_timers(now);
        battle_out.clear();
        battle.timers(now, battle_out);
        for (const Bytes& b : battle_out) send(kGame, b);
        for (const Bytes& b : std::exchange(battle.field_out, {})) send(kField, b);
        // The wolf swings at the own character every kBiteEvery; its hit follows
        // when the swing's blow lands.
        if (next_bite && playing != 0 && !wolf_done && now >= *next_bite) {
            next_bite = now + kBiteEvery;
            bite_lands = now + kBiteLands;
            send(kField, Message(3504, 24).u32(8, kWolfId).u32(12, 0).u32(16, playing).u32(20, 0).b);
        }
        if (bite_lands && now >= *bite_lands) {
            bite_lands.reset();
            if (playing != 0 && !wolf_done) {
                send(kField, hit(0, playing, kBiteDamage, 0));
                own_blow(kBiteDamage, now);
            }
        }
        for (Walker& w : walkers) {
            if (now < w.next || !links[kField].socket.valid()) continue;
            send(kField, leg(w));
            w.at = (w.at + 1) % w.corners.size();
            w.next = now + w.leg;
        }
        if (summon_walk && now >= *summon_walk && links[kField].socket.valid()) {
            summon_walk = now + kSummonLeg;
            if (summon_out && !summon_struck) {
                // Out beside its owner, the summon uses Power Strike on the wolf
                // (4414, attack motion 0) and stops attacking (4422) before it walks back.
                summon_struck = true;
                send(kField, Message(4414, 42).u32(8, kSummonId).u16(12, 2).u32(16, kWolfId).u32(32, 0)
                                 .u32(36, kStrikeSkill).b);
                send(kField, Message(4422, 12).u32(8, kSummonId).b);
            } else {
                // The summon walks back and forth beside its owner.
                summon_struck = false;
                summon_out = !summon_out;
                send(kField, Message(4406, 40).u32(8, kSummonId).f32(24, summon_out ? -15.0f : -25.0f)
                                 .f32(32, 25.0f).u32(36, 0x02).b);
            }
        }
        if (duel_due && now >= *duel_due && playing != 0) {
            // The scout duels the own character: the ring around the point between them.
            duel_due.reset();
            send(kField, Message(3408, 44).u32(8, 1).u32(12, 502).f32(16, -10.0f).f32(24, 10.0f).u8(29, 1).b);
            fight_due = now + kDuelCountdown;
        }
        if (fight_due && now >= *fight_due && playing != 0) {
            // The countdown is over: the fight starts (3409), and ends in a draw
            // (3411, result 2) after the duel's time.
            fight_due.reset();
            send(kField, Message(3409, 8).b);
            duel_result_due = now + kDuelTime;
        }
        if (duel_result_due && now >= *duel_result_due && playing != 0) {
            duel_result_due.reset();
            send(kField, Message(3411, 12).u32(8, kDuelTimeExpired).b);
            std::printf("sample server: the duel ended\n");
            std::fflush(stdout);
        }
        if (kill_feed_due && now >= *kill_feed_due && playing != 0) {
            // A kill feed line: the scout defeats the wanderer (1230).
            kill_feed_due.reset();
            send(kField, Message(1230, 86).u32(8, 502).u32(12, 501).u8(16, 2).u8(17, 1).u8(18, 0).u8(19, 1)
                             .text(20, "Scout").text(53, "Wanderer").b);
        }
        if (death_due && now >= *death_due && playing != 0) {
            // The own character falls (1150, action 10: dying) and is revived
            // where it stands after kReviveAfter (1140 with its points).
            death_due.reset();
            wolf_done = true;
            send(kField, Message(1150, 20).u32(8, 0).u32(12, playing).u32(16, 10).b);
            revive_due = now + kReviveAfter;
            std::printf("sample server: the own character falls\n");
            std::fflush(stdout);
        }
        if (revive_due && now >= *revive_due && playing != 0) {
            revive_due.reset();
            send(kField, Message(1140, 36).u32(8, kSampleMap).f32(12, 2.0f).f32(16, 0.0f).f32(20, 2.0f)
                             .u32(24, 100).u32(28, 50).u32(32, 50).b);
            // The revived character stands where 1140 puts it: reach is measured from there.
            own_x = 2.0f, own_y = 0.0f, own_z = 2.0f;
            own_hp = kOwnHpMax;
            std::printf("sample server: the own character is revived\n");
            std::fflush(stdout);
        }
        if (trade_due && now >= *trade_due && playing != 0) {
            trade_due.reset();
            send(kField, Message(3374, 12).u32(8, 502).b);
        }
        if (stun_due && now >= *stun_due && playing != 0) {
            // The wolf is stunned (1143, status 2) for kStunSeconds, then freed (1144).
            stun_due = now + kStunEvery;
            stun_ends = now + std::chrono::seconds(kStunSeconds);
            send(kField, Message(1143, 32).u32(8, kStunStatus).f32(12, float(kStunSeconds)).u32(24, 2)
                             .u32(28, kWolfId).b);
        }
        if (stun_ends && now >= *stun_ends) {
            stun_ends.reset();
            send(kField, Message(1144, 20).u32(8, 2).u32(12, kWolfId).u32(16, kStunStatus).b);
        }
        skill_timers(now);
        quest_wolf_timers(now);
        destiny_box_script(now);
        drop_timers(now);
        craft_timers(now);
        pandora_timers(now);
        if (!leave_due || now < *leave_due) return;
        leave_due.reset();
        send(kField, Message(1111, 16).u32(8, 1).u16(12, 0).u16(14, 501).b);
    }

private:
    // The skill results (docs/protocol.md, "Skills (ours)"): the wolf's Power
    // Strike on the character every kWolfCastEvery (3305, then its blow 3306
    // when the clip's first strike mark is reached); a Guard on the character
    // every kGuardEvery (3312) and its removal (5944) before the next; once a
    // heal, a question-mark box, a food effect and the scout's flags.
    // A while after landing the character picks up a Destiny Box: Power Up
    // for 30 s, with the banner's after-image (ours, 1400, docs/protocol.md).
    void destiny_box_script(std::chrono::steady_clock::time_point now) {
        if (!destiny_box_due || now < *destiny_box_due) return;
        destiny_box_due.reset();
        send(kField, Message(1400, 21).u32(8, 3).f32(12, 30.0f).f32(16, 30.0f).u8(20, 1).b);
        std::printf("sample server: Destiny Box picked up\n");
        std::fflush(stdout);
    }
    static constexpr auto kDestinyBoxAfter = std::chrono::seconds(8);
    std::optional<std::chrono::steady_clock::time_point> destiny_box_due;

    void skill_timers(std::chrono::steady_clock::time_point now) {
        if (playing == 0) return;
        const std::uint16_t own = static_cast<std::uint16_t>(playing & 0xFFFF);
        if (wolf_cast_due && !wolf_done && now >= *wolf_cast_due) {
            wolf_cast_due = now + kWolfCastEvery;
            wolf_blow_due = now + kWolfBlowAfter;
            send(kField, Message(3305, 40).u32(8, 2).u32(12, kWolfId).u32(16, kStrikeSkill).u16(34, 1)
                             .u16(36, 0).u16(38, own).b);
            std::printf("sample server: the wolf uses Power Strike\n");
            std::fflush(stdout);
        }
        if (wolf_blow_due && now >= *wolf_blow_due) {
            wolf_blow_due.reset();
            if (!wolf_done) {
                send(kField, skill_hit(0, playing, 2, kWolfId & 0xFFFF, 1, -kWolfStrikeDamage));
                own_blow(kWolfStrikeDamage, now);
            }
        }
        if (guard_due && now >= *guard_due) {
            guard_due = now + kGuardEvery;
            guard_ends = now + kGuardHeld;
            send(kField, Message(3312, 194).u32(8, 0).u32(12, playing).u16(16, kGuardSlot).u32(18, kGuardSkill)
                             .u16(22, 0).f32(26, kGuardSeconds).u32(86, kGuardImpact).f32(90, 5.0f).b);
        }
        if (guard_ends && now >= *guard_ends) {
            guard_ends.reset();
            send(kField, Message(5944, 12).u32(8, kGuardSlot).b);
        }
        if (once_due && now >= *once_due) {
            once_due.reset();
            send(kField, skill_hit(0, playing, 0, 0, 0, kHealAmount));
            own_hp = std::min(kOwnHpMax, own_hp + static_cast<std::uint32_t>(kHealAmount));
            send(kField, Message(3437, 28).u32(8, playing).u32(12, 1).f32(16, 30.0f).u32(20, 0).b);
            send(kField, Message(4490, 182).u32(8, playing).u16(16, 0).u32(18, 1).u32(22, kGuardSkill).f32(30, 60.0f)
                             .u32(82, kGuardImpact).f32(86, 2.0f).b);
            send(kField, Message(3439, 18).u32(8, 502).u32(12, 1).u16(16, 7).b);
            flags_clear_due = now + kFlagsHeld;
        }
        if (flags_clear_due && now >= *flags_clear_due) {
            flags_clear_due.reset();
            send(kField, Message(3440, 16).u32(8, 502).u32(12, 1).b);
        }
    }
    // The first cast waits until the walkers have gone round once (a cast
    // stops the wolf's walk until its next leg).
    static constexpr auto kWolfCastFirst = std::chrono::seconds(12);
    static constexpr auto kWolfCastEvery = std::chrono::seconds(6);
    static constexpr auto kWolfBlowAfter = std::chrono::milliseconds(300);  // Strike's first strike mark
    static constexpr std::int32_t kWolfStrikeDamage = 35;
    static constexpr std::int32_t kSkillDamage = 12;
    static constexpr auto kGuardEvery = std::chrono::seconds(15);
    static constexpr auto kGuardHeld = std::chrono::seconds(10);
    static constexpr float kGuardSeconds = 20.0f;
    static constexpr std::uint16_t kGuardSlot = 3;
    static constexpr std::uint32_t kGuardImpact = 11;
    static constexpr auto kOnceAfter = std::chrono::seconds(11);
    static constexpr auto kFlagsHeld = std::chrono::seconds(10);
    static constexpr std::int32_t kHealAmount = 20;
    std::optional<std::chrono::steady_clock::time_point> wolf_cast_due;
    std::optional<std::chrono::steady_clock::time_point> wolf_blow_due;
    std::optional<std::chrono::steady_clock::time_point> guard_due;
    std::optional<std::chrono::steady_clock::time_point> guard_ends;
    std::optional<std::chrono::steady_clock::time_point> once_due;
    std::optional<std::chrono::steady_clock::time_point> flags_clear_due;

    static constexpr std::uint32_t kSampleMap = 0x00010002;  // where the join puts the character
    static constexpr std::uint32_t kSampleWolf = 1;          // crow 001/000
    static constexpr std::uint32_t kSampleGuard = 2;         // crow 002/000
    static constexpr std::uint32_t kSampleArdel = 0x00010002;    // crow 002/001
    static constexpr std::uint32_t kSampleMirel = 0x00020002;    // crow 002/002
    static constexpr std::uint32_t kSampleOswin = 0x00040002;    // crow 002/004: sells from sale pages
    static constexpr std::uint32_t kSampleTamsin = 0x00050002;   // crow 002/005: sells nothing
    static constexpr std::uint32_t kSampleRedFlag = 0x00030002;  // crow 002/003
    static constexpr auto kLeaveAfter = std::chrono::seconds(10);
    static constexpr std::uint32_t kWolfId = 601;
    static constexpr std::uint32_t kAttackRequest = 3036;
    static constexpr std::int32_t kSwingDamage = 7;
    static constexpr std::uint32_t kShockFlag = 0x04;
    static constexpr std::int32_t kBiteDamage = 3;
    static constexpr std::uint32_t kHealingPotion = 0x00000002;
    static constexpr std::uint32_t kMegaphone = 0x0000000B;  // the sample's item of type 14
    static constexpr std::uint32_t kManaPotion = 0x00010002;
    static constexpr std::uint32_t kTonic = 0x00030002;
    static constexpr std::uint32_t kShortSword = 0x00000001;
    static constexpr std::uint32_t kLeatherCap = 0x00010001;
    static constexpr std::uint32_t kWolfPelt = 0x00000003;
    static constexpr std::uint32_t kDestinyBox = 0x0000000C;
    static constexpr std::uint32_t kStorePermit = 0x00000034;  // item type 21
    // The items whose tooltips show every section: the blade in its costume, a
    // chest of nine things and a lantern that lasts 30 days from 2030-01-01.
    static constexpr std::uint32_t kTempestBlade = 0x00000030;
    static constexpr std::uint32_t kTempestShroud = 0x00010030;
    static constexpr std::uint32_t kLanternOfHours = 0x00030030;
    static constexpr std::uint32_t kTravellersChest = 0x00040030;
    static constexpr std::uint64_t kLanternCreated = 1893456000;
    // The quick slots (docs/protocol.md, "Automation"): the healing potions
    // in slot 0, the wolf card in slot 1 and a return scroll the bag no longer
    // holds in slot 2; the hunter's cache picks two of twenty rewards.
    static constexpr std::uint32_t kWolfCard = 0x00000031;
    static constexpr std::uint32_t kReturnScroll = 0x00010031;
    static constexpr std::uint32_t kHuntersCache = 0x00020031;
    // The workshop (docs/protocol.md, "Workshop"): the sample's rebuildable
    // sword with four options, a Rando Card, a Seal Card, the sword's costume,
    // the Costume Eraser and the Costume Remover (src/sample/sample_workshop.hpp).
    static constexpr std::uint32_t kRunesmithSword = 0x0000005A;
    static constexpr std::uint32_t kRandoCard = 0x0002005A;
    static constexpr std::uint32_t kSealCard = 0x0003005A;
    static constexpr std::uint32_t kFestivalCostume = 0x0004005A;
    static constexpr std::uint32_t kCostumeEraser = 0x0005005A;
    static constexpr std::uint32_t kCostumeRemover = 0x0006005A;
    static constexpr std::int64_t kRebuildFee = 1500;
    static constexpr std::array<std::array<int, 2>, 4> kSwordOptions{{{1, 250}, {3, 120}, {5, 40}, {22, 7}}};
    // Each option's limits {kind, low, high}.
    static constexpr std::array<std::array<int, 3>, 4> kSwordGoals{{{1, 100, 400}, {3, 50, 120}, {5, 10, 80}, {22, 1, 9}}};
    Cell workshop_gear{0, 0};
    std::uint32_t rolls = 0;
    // The forge (src/sample/sample_workshop.hpp): the Tempered Blade at grades
    // 3 and 9, Attack and Fire stones and two protection necklaces. The first
    // enchant succeeds, the second fails with the grade reset; the Guardian
    // Necklace's wear request is never answered.
    static constexpr std::uint32_t kTemperedBlade = 0x0007005A;
    static constexpr std::uint32_t kAttackStone = 0x0008005A;
    static constexpr std::uint32_t kFireStone = 0x0009005A;
    static constexpr std::uint32_t kProtectionNecklace = 0x000A005A;
    static constexpr std::uint32_t kGuardianNecklace = 0x000B005A;
    static constexpr std::size_t kAttackGradeAt = 37;
    std::uint32_t enchants = 0;

    void forge_bag() {
        struct Put {
            std::uint32_t item;
            std::uint8_t count, grade;
        };
        static constexpr Put kPuts[] = {{kTemperedBlade, 1, 3}, {kTemperedBlade, 1, 9}, {kAttackStone, 3, 0},
                                        {kFireStone, 2, 0},     {kProtectionNecklace, 1, 0}, {kGuardianNecklace, 1, 0}};
        for (std::size_t i = 0; i < std::size(kPuts); ++i) {
            const auto cell = free_cell();
            if (!cell) return;
            ItemBytes r = new_item(kPuts[i].item, 7000 + i);
            r[32] = kPuts[i].count;
            r[kAttackGradeAt] = kPuts[i].grade;
            bag_cells[*cell] = r;
            send_put(*cell, r);
        }
    }

    // The workshop's items come into the bag's free cells after the join (its
    // bag list is at the message's size limit): the card (three) at (5, 0),
    // the sword at (3, 3), the Seal Card, the costume, the eraser and the remover.
    void workshop_bag() {
        struct Put {
            std::uint32_t item;
            std::uint16_t count, x, y;
        };
        static constexpr Put kPuts[] = {{kRandoCard, 3, 5, 0},     {kRunesmithSword, 1, 3, 3}, {kSealCard, 1, 4, 3},
                                        {kFestivalCostume, 1, 5, 3}, {kCostumeEraser, 1, 4, 4},  {kCostumeRemover, 1, 5, 4}};
        for (std::size_t i = 0; i < std::size(kPuts); ++i) {
            ItemBytes r = new_item(kPuts[i].item, 6000 + i);
            r[32] = std::uint8_t(kPuts[i].count);
            if (kPuts[i].item == kRunesmithSword)
                for (std::size_t k = 0; k < kSwordOptions.size(); ++k) {
                    const auto value = std::uint16_t(std::int16_t(kSwordOptions[k][1]));
                    r[8 + 3 * k] = std::uint8_t(kSwordOptions[k][0]);
                    r[9 + 3 * k] = std::uint8_t(value & 0xFF);
                    r[10 + 3 * k] = std::uint8_t(value >> 8);
                }
            const Cell c{kPuts[i].x, kPuts[i].y};
            bag_cells[c] = r;
            send_put(c, r);
        }
    }

    void send_refresh(Cell c, const ItemBytes& r) {
        Message m(3101, 92);
        m.u16(8, c[0]).u16(10, c[1]);
        std::copy(r.begin(), r.end(), m.b.begin() + 12);
        m.u16(84, c[0]).u16(86, c[1]);
        send(kField, m.b);
    }
    static void set_costume(ItemBytes& r, std::uint32_t costume) {
        for (int i = 0; i < 4; ++i) r[4 + i] = std::uint8_t(costume >> (8 * i));
    }
    // The hand's item used up (3095 with the used-up flag).
    void use_up_held() {
        held.reset();
        send(kField, Message(3095, 13).u32(8, kHoldSlot).u8(12, 1).b);
    }

    // The workshop's requests: the Rando Card accepted, the gear echoed with
    // the fee, the gold echoed, the goals of the sword, a rebuild that rolls
    // the unlocked options anew, and the three costume actions on the item in
    // the hand; true when the message was answered here.
    bool answer_workshop(std::uint32_t type, const Bytes& m) {
        const auto log = [&](const char* what) {
            std::printf("sample server: workshop %s %u (%zu bytes)\n", what, unsigned(type), m.size());
            std::fflush(stdout);
        };
        const auto cell_at = [&](std::size_t at) { return Cell{read16(m, at), read16(m, at + 2)}; };
        if (type == 3496 && m.size() >= 12) {
            log("Rando Card");
            send(kField, Message(3497, 12).u32(8, 1).b);
        } else if (type == 3918 && m.size() >= 12) {
            log("gear");
            workshop_gear = cell_at(8);
            send(kField, Message(3918, 12).u16(8, workshop_gear[0]).u16(10, workshop_gear[1]).b);
            send(kField, Message(3919, 16).u64(8, std::uint64_t(kRebuildFee)).b);
        } else if (type == 3921 && m.size() >= 12) {
            log("Seal Card");
            send(kField, Message(3921, 12).u32(8, read32(m, 8)).b);
            send(kField, Message(3919, 16).u64(8, std::uint64_t(kRebuildFee)).b);
        } else if (type == 3920 && m.size() >= 16) {
            log("gold");
            send(kField, Message(3920, 16).u32(8, read32(m, 8)).u32(12, read32(m, 12)).b);
        } else if (type == 6004 && m.size() >= 28) {
            log("goals");
            Message a(6005, 152);
            a.u32(8, read32(m, 8)).u16(12, read16(m, 12)).u16(14, read16(m, 14)).u32(16, read32(m, 16));
            a.u32(20, read32(m, 20)).u32(24, read32(m, 24)).u32(28, std::uint32_t(kSwordGoals.size()));
            for (std::size_t i = 0; i < kSwordGoals.size(); ++i)
                a.u16(32 + 6 * i, std::uint16_t(kSwordGoals[i][0]))
                    .u16(34 + 6 * i, std::uint16_t(std::int16_t(kSwordGoals[i][1])))
                    .u16(36 + 6 * i, std::uint16_t(std::int16_t(kSwordGoals[i][2])));
            send(kField, a.b);
        } else if (type == 3917 && m.size() >= 116) {
            const std::uint32_t kind = read32(m, 12);
            std::printf("sample server: workshop rebuild 3917 kind %u\n", unsigned(kind));
            std::fflush(stdout);
            if (kind == 6) send(kField, Message(3917, 116).u32(12, 6).u32(36, kNoItem).u32(40, kNoItem).b);
            if (kind != 2) return true;
            const auto it = bag_cells.find(workshop_gear);
            if (it == bag_cells.end()) {
                send(kField, Message(3917, 116).u32(12, 5).u32(36, kNoItem).u32(40, kNoItem).b);
                return true;
            }
            std::array<std::uint32_t, 5> locked{};
            for (std::size_t i = 0; i < locked.size(); ++i) locked[i] = read32(m, 16 + 4 * i);
            ItemBytes& r = it->second;
            ++rolls;
            for (std::size_t k = 0; k < 4; ++k) {
                const std::uint8_t option = r[8 + 3 * k];
                if (option == 0 || std::find(locked.begin(), locked.end(), option) != locked.end()) continue;
                const auto goal = std::find_if(kSwordGoals.begin(), kSwordGoals.end(),
                                               [&](const auto& g) { return g[0] == option; });
                if (goal == kSwordGoals.end()) continue;
                const int span = (*goal)[2] - (*goal)[1] + 1;
                const auto value = std::uint16_t(std::int16_t((*goal)[1] + int((rolls * 37 + k * 11) % std::uint32_t(span))));
                r[9 + 3 * k] = std::uint8_t(value & 0xFF);
                r[10 + 3 * k] = std::uint8_t(value >> 8);
            }
            Message result(3917, 116);
            result.u32(12, 2);
            std::copy(r.begin(), r.end(), result.b.begin() + 36);
            result.u16(108, workshop_gear[0]).u16(110, workshop_gear[1]);
            send(kField, result.b);
            send_refresh(workshop_gear, r);
        } else if (type == 4496 && m.size() >= 16 && bag_cells.contains(cell_at(8)) &&
                   item_of(bag_cells[cell_at(8)]) == kGuardianNecklace) {
            log("wear, left unanswered:");
        } else if (type == 3393 && m.size() >= 12) {
            // The first enchant succeeds, later ones fail with the grade reset;
            // the stone in the hand is used up and the blade refreshed.
            const Cell c = cell_at(8);
            log("enchant");
            const auto it = bag_cells.find(c);
            if (it == bag_cells.end() || !held) {
                send(kField, Message(3394, 18).b);
                return true;
            }
            const bool success = enchants++ == 0;
            std::uint8_t& grade = it->second[kAttackGradeAt];
            grade = success ? std::uint8_t(grade + 1) : std::uint8_t(0);
            use_up_held();
            Message result(3394, 18);
            if (success) result.u32(14, 1);
            else result.u8(8, 1);
            send(kField, result.b);
            send_refresh(c, it->second);
        } else if ((type == 3390 || type == 3443 || type == 3479) && m.size() >= 12) {
            const Cell c = cell_at(8);
            log(type == 3390 ? "attach costume" : type == 3443 ? "wash the look off" : "take the costume off");
            const auto it = bag_cells.find(c);
            const std::uint32_t result = type == 3390 ? 3391 : type == 3443 ? 3444 : 3480;
            if (it == bag_cells.end() || !held) {
                send(kField, Message(result, 12).u32(8, 2).b);
                return true;
            }
            const std::uint32_t material = item_of(held->item);
            std::uint32_t costume = 0;
            for (int i = 0; i < 4; ++i) costume |= std::uint32_t(it->second[4 + i]) << (8 * i);
            if (type == 3479 && costume != kNoItem) {
                // The costume comes back into the first free cell of row 6 on.
                Cell free{0, 6};
                while (bag_cells.contains(free)) ++free[0];
                bag_cells[free] = new_item(costume, 9000 + rolls++);
                send_put(free, bag_cells[free]);
            }
            set_costume(it->second, type == 3390 ? material : kNoItem);
            use_up_held();
            send_refresh(c, it->second);
            send(kField, Message(result, 12).u32(8, 1).b);
        } else {
            return false;
        }
        return true;
    }
    struct QuickSlots {
        std::map<std::uint32_t, std::uint32_t> bag;  // cell (x | y << 16) -> item id
        std::uint32_t held = kNoItem;                // the item in the hold slot
    } quick;

    // Join list kind 14: (set, item id) per slot.
    static Bytes quick_slot_join() {
        const std::array<std::uint32_t, 3> items{kHealingPotion, kWolfCard, kReturnScroll};
        Message m(1035, 16 + 8 * items.size());
        m.u32(8, 14).u32(12, std::uint32_t(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) m.u32(16 + 8 * i, 1).u32(20 + 8 * i, items[i]);
        return m.b;
    }

    // A hold request (3195) puts the cell's item into the hold slot (3097 to
    // entry 21); a slot set (3327) gives the slot the held item (3329) and
    // empties the hold slot (3095); a slot clear (3328) answers an empty slot.
    // ---- The Scout's side of a trade and of a duel challenge ----
    // The player's acceptance opens the trade; the Scout offers a potion and
    // 2,500 gold and locks. Each own offer, take-back, gold, lock and confirm
    // of the player is answered for the player's side; the trade completes once
    // both confirmed. The Scout also invites the player to its party and
    // challenges the player to a duel once the player has answered the
    // invitation (a modal challenge on a timer would take the keys of whatever
    // the player is doing then), and accepts the player's challenge.
    static constexpr std::uint32_t kScout = 502;
    static constexpr auto kInviteAfter = std::chrono::seconds(10);
    static constexpr auto kChallengeAfter = std::chrono::seconds(5);
    struct TradeRoad {
        bool open = false;
        std::array<bool, 2> confirmed{};  // the player's, the Scout's
        std::array<bool, 2> locked{};
        std::optional<std::chrono::steady_clock::time_point> invite_due, challenge_due;
    };
    TradeRoad trade_road_state;

    Bytes trade_item_message(std::uint32_t owner, const ItemBytes& r, Cell offer, Cell from) {
        Message m = with_item(Message(3380, 108).u32(8, owner), 12, r);
        m.u16(84, offer[0]).u16(86, offer[1]).u16(100, from[0]).u16(102, from[1]);
        return m.b;
    }
    void open_trade_with_scout() {
        TradeRoad& t = trade_road_state;
        t = TradeRoad{false, {}, {}, t.invite_due, t.challenge_due};
        t.open = true;
        send(kField, Message(3373, 16).u32(8, kScout).u32(12, 0).b);
        ItemBytes potion = new_item(kHealingPotion, 0x5C000001u);
        potion[32] = 1;
        send(kField, trade_item_message(kScout, potion, {0, 0}, {0, 0}));
        send(kField, Message(3384, 20).u32(8, kScout).u64(12, 2500).b);
        t.locked[1] = true;
        send(kField, Message(4591, 16).u32(8, kScout).u32(12, 0).b);
    }
    bool trade_road(Role r, std::uint32_t type, const Bytes& m) {
        TradeRoad& t = trade_road_state;
        const auto log = [&](const char* what) {
            std::printf("sample server: trade %s (%u)\n", what, unsigned(type));
            std::fflush(stdout);
        };
        if (r == kGame && type == 3375 && m.size() >= 16) {
            log(read32(m, 12) == 0 ? "accepted" : "declined");
            if (read32(m, 12) == 0) open_trade_with_scout();
            return true;
        }
        if (r == kGame && type == 3355 && m.size() >= 28) {
            log(read32(m, 8) == 0 ? "party invitation accepted" : "party invitation declined");
            if (read32(m, 8) == 0) form_party_with_scout(read32(m, 12));
            t.challenge_due = std::chrono::steady_clock::now() + kChallengeAfter;
            return true;
        }
        if (r == kGame && type == 3403 && m.size() >= 32) {
            // The Scout takes the challenge, and the duel starts.
            log("duel challenge");
            send(kField, Message(3406, 20).u32(8, 1).u32(12, kScout).u32(16, 1).b);
            send(kField, Message(3408, 44).u32(8, 1).u32(12, kScout).f32(16, -10.0f).f32(24, 10.0f).u8(29, 1).b);
            return true;
        }
        if (r == kGame && type == 3405 && m.size() >= 36) {
            log(read32(m, 16) == 1 ? "duel accepted" : "duel declined");
            return true;
        }
        if (r == kField && type == kTradeRequest && m.size() >= 12) {
            // Every trade the player asks for opens (the Scout's offers come only with its own request).
            std::printf("sample server: trade request 3372 to %u\n", unsigned(read32(m, 8)));
            std::fflush(stdout);
            t = TradeRoad{true, {}, {}, t.invite_due, t.challenge_due};
            send(kField, Message(3373, 16).u32(8, read32(m, 8)).u32(12, 0).b);
            return true;
        }
        if (r != kField || !t.open) return false;
        if (type == 3379 && m.size() >= 16) {
            const Cell offer{read16(m, 8), read16(m, 10)}, from{read16(m, 12), read16(m, 14)};
            const auto it = bag_cells.find(from);
            if (it == bag_cells.end()) return true;
            log("offer");
            t.confirmed = {};
            send(kField, trade_item_message(playing, it->second, offer, from));
            return true;
        }
        if (type == 3381 && m.size() >= 12) {
            log("take back");
            t.confirmed = {};
            send(kField, Message(3382, 16).u32(8, playing).u16(12, read16(m, 8)).u16(14, read16(m, 10)).b);
            return true;
        }
        if (type == 3383 && m.size() >= 16) {
            log("gold");
            t.confirmed = {};
            send(kField, Message(3384, 20).u32(8, playing).u64(12, read32(m, 8) | std::uint64_t(read32(m, 12)) << 32).b);
            return true;
        }
        if (type == 4590) {
            log("lock");
            t.locked[0] = !t.locked[0];
            if (!t.locked[0]) t.confirmed[0] = false;
            send(kField, Message(4591, 16).u32(8, playing).u32(12, t.locked[0] ? 0 : 1).b);
            return true;
        }
        if (type == 3376) {
            log("confirm");
            t.confirmed[0] = true;
            send(kField, Message(3378, 16).u32(8, playing).u32(12, 0).b);
            if (!t.confirmed[1]) {
                t.confirmed[1] = true;
                send(kField, Message(3378, 16).u32(8, kScout).u32(12, 0).b);
            }
            send(kField, Message(3385, 8).b);
            t.open = false;
            return true;
        }
        if (type == 3386) {
            log("cancel");
            send(kField, Message(3387, 12).u32(8, 0).b);
            t.open = false;
            return true;
        }
        return false;
    }
    // The party news (docs/protocol.md, "Party"): an accepted invitation
    // forms the Scout's party with the player, and the Scout's place and
    // health follow, so the party window and the display beside the HUD fill.
    void form_party_with_scout(std::uint32_t party_id) {
        scout_party_formed = true;
        const auto entry = [](Message& m, std::size_t at, std::uint32_t id, std::string_view name,
                              std::uint32_t classes, std::uint16_t level) {
            m.u32(at, id).text(at + 4, name.substr(0, 33)).u32(at + 40, classes).u32(at + 48, kSampleMap)
                .u16(at + 52, 0).u16(at + 54, level);
        };
        std::string name = "Player";
        std::uint16_t level = 1;
        std::uint32_t classes = 1;
        for (const Character& c : characters)
            if (c.id == playing) name = c.name, level = c.level, classes = c.class_bits;
        Message info(3363, 28 + 2 * 56);
        info.u32(8, party_id).u32(12, kScout).u32(16, 1).u32(20, 3).u32(24, 2);
        entry(info, 28, kScout, "Scout", 1u << 2, 8);
        entry(info, 28 + 56, playing, name, classes, level);
        send(kGame, info.b);
        send(kGame, Message(3364, 42).u32(8, kScout).f32(12, -30.0f).f32(20, 25.0f).u32(24, 100).u32(28, 120)
                        .u16(40, 8).b);
        std::printf("sample server: party %u formed with the Scout\n", unsigned(party_id));
        std::fflush(stdout);
    }
    // The party road (docs/protocol.md, "Party"): ten seconds after landing
    // Mira forms a party with the player, moves, Tova joins, Mira becomes the
    // leader and obtains the sample sword, Tova leaves and the party ends, one
    // step a second, each with its line in the chat.
    static constexpr std::uint32_t kMiraParty = 903, kPartyMira = 503, kPartyTova = 531;
    static constexpr auto kMiraPartyAfter = std::chrono::seconds(10);
    std::optional<std::chrono::steady_clock::time_point> mira_party_due;
    std::size_t mira_party_step = 0;
    bool scout_party_formed = false;
    static void party_entry(Message& m, std::size_t at, std::uint32_t id, std::string_view name, std::uint32_t classes,
                            std::uint16_t level) {
        m.u32(at, id).text(at + 4, name.substr(0, 33)).u32(at + 40, classes).u32(at + 48, kSampleMap)
            .u16(at + 52, 0).u16(at + 54, level);
    }
    void mira_party_landed(std::chrono::steady_clock::time_point now) {
        mira_party_due = now + kMiraPartyAfter;
        mira_party_step = 0;
        scout_party_formed = false;
    }
    void mira_party_timers(std::chrono::steady_clock::time_point now) {
        if (playing == 0 || !mira_party_due || now < *mira_party_due) return;
        // The Scout's party, once formed, stays the player's: Mira's road ends unsent.
        if (scout_party_formed) return mira_party_due.reset();
        std::string name = "Player";
        for (const Character& c : characters)
            if (c.id == playing) name = c.name;
        switch (mira_party_step++) {
        case 0: {
            Message info(3363, 28 + 2 * 56);
            info.u32(8, kMiraParty).u32(12, playing).u32(16, 1).u32(20, 1).u32(24, 2);
            party_entry(info, 28, playing, name, 1, 1);
            party_entry(info, 28 + 56, kPartyMira, "Mira", 1u << 3, 24);
            send(kGame, info.b);
            break;
        }
        case 1:
            send(kGame, Message(3364, 42).u32(8, kPartyMira).f32(12, 20.0f).f32(20, -25.0f).u32(24, 90).u32(28, 120)
                            .u16(40, 24).b);
            break;
        case 2: {
            Message joined(3357, 68);
            joined.u32(8, kMiraParty);
            party_entry(joined, 12, kPartyTova, "Tova", 1u << 2, 19);
            send(kGame, joined.b);
            break;
        }
        case 3: send(kGame, Message(3361, 16).u32(8, kMiraParty).u32(12, kPartyMira).b); break;
        case 4: send(kGame, Message(3368, 16).u32(8, kPartyMira).u32(12, kCharacterSwordId).b); break;
        case 5: send(kGame, Message(3359, 16).u32(8, kMiraParty).u32(12, kPartyTova).b); break;
        default:
            send(kGame, Message(3362, 12).u32(8, kMiraParty).b);
            mira_party_due.reset();
            std::printf("sample server: Mira's party came and went\n");
            std::fflush(stdout);
            return;
        }
        *mira_party_due = now + std::chrono::seconds(1);
    }
    void trade_road_landed(std::chrono::steady_clock::time_point now) {
        trade_road_state = TradeRoad{};
        trade_road_state.invite_due = now + kInviteAfter;
    }
    void trade_road_timers(std::chrono::steady_clock::time_point now) {
        TradeRoad& t = trade_road_state;
        if (playing == 0) return;
        if (t.invite_due && now >= *t.invite_due) {
            t.invite_due.reset();
            send(kField, Message(3354, 24).u32(8, 1).u32(12, kScout).u32(16, 0x0002).u32(20, 0x0001).b);
        }
        if (t.challenge_due && now >= *t.challenge_due) {
            t.challenge_due.reset();
            Message c(3404, 32);
            c.u32(8, 1).u32(12, kScout).u8(16, 0).u8(17, 1).u16(18, 20).f32(20, 1.5f).f32(24, 1.0f);
            send(kField, c.b);
        }
    }

    // ---- The personal stores (docs/protocol.md, "Personal store") ----
    // Brisa (1100) stands 30 units from the spawn point with her store open:
    // 30 healing potions at 150 gold, a short sword at 1,500 and a cap
    // already sold. Cato (1200) is known only from a listing (no title).
    static constexpr std::uint32_t kBrisa = 1100;
    static constexpr std::uint32_t kCato = 1200;
    struct StoreOffer {
        std::uint16_t x;
        std::uint32_t item;
        std::uint64_t price;
        std::uint32_t quantity;
        bool sold;
    };
    static constexpr StoreOffer kBrisaOffers[] = {{0, kHealingPotion, 150, 30, false},
                                                  {1, kShortSword, 1500, 1, false},
                                                  {2, kLeatherCap, 900, 0, true}};
    // What she still offers: buys lower it.
    std::vector<StoreOffer> brisa_offers{std::begin(kBrisaOffers), std::end(kBrisaOffers)};
    std::uint32_t own_store_cells = 0;  // listings the own store holds
    std::string own_store_title;

    static Bytes store_title(std::uint32_t seller, std::string_view title) {
        return Message(3601, 113).u32(8, seller).text(12, title.substr(0, 100)).b;
    }
    static Bytes store_listing(std::uint32_t seller, const StoreOffer& o) {
        Message m(3608, 113);
        m.u32(8, seller).u16(12, o.x).u16(14, 0).u16(16, o.x).u16(18, 3);
        m.u32(20, o.item).u32(24, kNoItem).u16(52, static_cast<std::uint16_t>(o.quantity == 0 ? 1 : o.quantity));
        m.u64(100, o.price).u32(108, o.quantity).u8(112, o.sold ? 1 : 0);
        return m.b;
    }
    void private_market_script() {
        send(kField, player(kBrisa, "Brisa", 1u << 1, 30, 0));
        send(kField, store_title(kBrisa, "Brisa's Bazaar"));
        for (const StoreOffer& o : brisa_offers) send(kField, store_listing(kBrisa, o));
        send(kField, store_listing(kCato, {0, kShortSword, 2000, 1, false}));
    }
    // A buy from Brisa: the units come into the first free bag cell (3092)
    // for the gold (3048), then the result (3606: 1 and the units left) and
    // the listing's new quantity (3609). Too few left answers 2 with the
    // units left, too little gold 3, a sold listing 4, a full bag 5, a
    // listing she does not have 0.
    void store_purchase(std::uint32_t seller, std::uint16_t x, std::uint16_t y, std::uint32_t units) {
        const auto answer = [&](std::uint32_t code, std::uint32_t left) {
            std::printf("sample server: personal store buy of %u at (%u, %u), result %u\n", unsigned(units),
                        unsigned(x), unsigned(y), unsigned(code));
            std::fflush(stdout);
            send(kField, Message(3606, 24).u32(8, code).u32(12, seller).u16(16, x).u16(18, y).u32(20, left).b);
        };
        const auto o = std::find_if(brisa_offers.begin(), brisa_offers.end(),
                                    [&](const StoreOffer& l) { return l.x == x && y == 0; });
        if (seller != kBrisa || o == brisa_offers.end()) return answer(0, 0);
        if (o->sold || o->quantity == 0) return answer(4, 0);
        if (units == 0 || units > o->quantity) return answer(2, o->quantity);
        if (o->price != 0 && units > purse / o->price) return answer(3, o->quantity);
        const auto cell = free_cell();
        if (!cell) return answer(5, o->quantity);
        ItemBytes r = new_item(o->item, next_shop_serial++);
        r[32] = units & 0xFF;
        r[33] = (units >> 8) & 0xFF;
        purse -= o->price * units;
        bag_cells[*cell] = r;
        send_put(*cell, r);
        send(kField, Message(3048, 16).u64(8, purse).b);
        o->quantity -= units;
        o->sold = o->quantity == 0;
        answer(1, o->quantity);
        send(kField, Message(3609, 21).u32(8, seller).u16(12, x).u16(14, y).u32(16, o->quantity).u8(20, o->sold ? 1 : 0).b);
    }
    // ---- The account locker (docs/protocol.md, "Locker") ----
    // 1,200 gold; tab 0 holds 17 mana potions at (2, 1), the short sword at
    // (0, 0), the type-3 draught at (1, 0) and the bell with a use field at
    // (3, 0); tab 1 is
    // rented until 2025-03-14 09:05 UTC (join list kind 15 and 3349), no
    // premium. A pick-up (3338 from the locker, 3195 from the bag once the
    // locker was opened) lays the item on the hand (3097 to entry 21); a
    // put-down (3339, 3340 into the locker, 3196, 3200 into the bag) places it
    // and empties the hand (3095).
    static constexpr std::uint64_t kLockerRentedUntil = 1741943100;
    // The bag's locker pieces (row 3): the storage open card, the expansion
    // card, a quest letter the locker refuses and a type-77 keepsake it takes.
    static constexpr std::uint32_t kStorageOpenCard = 0x00000050;
    static constexpr std::uint32_t kLockerExpansionCard = 0x00010050;
    static constexpr std::uint32_t kQuestLetter = 0x00020050;
    static constexpr std::uint32_t kLockerKeepsake = 0x00030050;
    static constexpr std::uint32_t kLockerDraught = 0x00040050;  // type 3
    static constexpr std::uint32_t kLockerBell = 0x00050050;     // a use field
    struct LockerHeld {
        bool from_locker = false;
        std::uint32_t tab = 0;
        Cell cell{};
        ItemBytes item{};
    };
    struct LockerRoad {
        std::uint64_t gold = 1200;
        std::array<std::map<Cell, ItemBytes>, 5> tabs;
        bool visited = false, locked = false, rentals_told = false;
        std::optional<LockerHeld> held;
        LockerRoad() {
            tabs[0][Cell{2, 1}] = with_count(new_item(kManaPotion, 0x10C0001), 17);
            tabs[0][Cell{0, 0}] = new_item(kShortSword, 0x10C0002);
            tabs[0][Cell{1, 0}] = new_item(kLockerDraught, 0x10C0003);
            tabs[0][Cell{3, 0}] = new_item(kLockerBell, 0x10C0004);
        }
    };
    LockerRoad locker_road;

    static ItemBytes with_count(ItemBytes r, std::uint16_t count) {
        r[32] = count & 0xFF;
        r[33] = count >> 8;
        return r;
    }
    static Bytes locker_extras_join() {
        Message m(1035, 16 + 38);
        m.u32(8, 15).u32(12, 1).u8(16, 1).u64(17, kLockerRentedUntil);
        return m.b;
    }
    Bytes locker_item_message(std::uint32_t type, std::uint32_t tab, Cell c, const ItemBytes& r) {
        if (type == 3343) return with_item(Message(3343, 112).u32(8, tab).u16(16, c[0]).u16(18, c[1]), 24, r).b;
        return with_item(Message(type, 108).u32(8, tab).u16(12, c[0]).u16(14, c[1]), 20, r).b;
    }
    void locker_hand(const ItemBytes& r) {
        send(kField, with_item(Message(3097, 96).u32(8, kFromBag).u32(12, kHoldSlot), 16, r).b);
    }
    void locker_log(const char* what, std::uint32_t type) {
        std::printf("sample server: locker %s %u\n", what, unsigned(type));
        std::fflush(stdout);
    }
    // The item on the hand into a cell of tab `tab` (kNoItem: the bag).
    bool locker_put(std::uint32_t type, std::uint32_t tab, Cell to, bool merge) {
        LockerRoad& L = locker_road;
        if (!L.held) return refuse(type), true;
        const ItemBytes item = L.held->item;
        auto& cells = tab == kNoItem ? bag_cells : L.tabs[tab];
        const auto there = cells.find(to);
        if (merge != (there != cells.end()) || (merge && item_of(there->second) != item_of(item)))
            return refuse(type), true;
        if (merge) {
            const auto count = std::uint16_t(count_of(there->second) + count_of(item));
            there->second = with_count(there->second, count);
            if (tab == kNoItem)
                send(kField, Message(3099, 18).u16(8, to[0]).u16(10, to[1]).u16(16, count).b);
            else
                send(kField, Message(3344, 18).u32(8, tab).u16(12, to[0]).u16(14, to[1]).u16(16, count).b);
        } else {
            cells[to] = item;
            if (tab == kNoItem) send_put(to, item);
            else send(kField, locker_item_message(3343, tab, to, item));
        }
        L.held.reset();
        send(kField, Message(3095, 12).u32(8, kHoldSlot).b);
        return true;
    }
    bool locker_answers(std::uint32_t type, const Bytes& m) {
        LockerRoad& L = locker_road;
        const auto cell_at = [&](std::size_t at) { return Cell{read16(m, at), read16(m, at + 2)}; };
        const auto tab_of = [&] { return std::min<std::uint32_t>(read32(m, 8), 4); };
        if (type == 3333 && m.size() == 16) {
            const std::uint32_t tab = tab_of();
            std::printf("sample server: locker contents 3333 tab %u locker %u\n", unsigned(tab), unsigned(read32(m, 12)));
            std::fflush(stdout);
            L.visited = true;
            if (!L.rentals_told) {
                L.rentals_told = true;
                send(kField, Message(3349, 11).u8(8, 1).b);
            }
            send(kField, Message(3334, 24).u64(8, L.gold).u32(16, tab).u32(20, std::uint32_t(L.tabs[tab].size())).b);
            for (const auto& [c, r] : L.tabs[tab]) send(kField, locker_item_message(3335, tab, c, r));
            return true;
        }
        if (type == 3338 && m.size() == 20) {
            const std::uint32_t tab = tab_of();
            const Cell c = cell_at(16);
            locker_log("pick-up", type);
            const auto it = L.tabs[tab].find(c);
            if (L.held || it == L.tabs[tab].end()) return refuse(type), true;
            L.held = LockerHeld{true, tab, c, it->second};
            L.tabs[tab].erase(it);
            send(kField, Message(3342, 16).u32(8, tab).u16(12, c[0]).u16(14, c[1]).b);
            locker_hand(L.held->item);
            return true;
        }
        if (type == 3195 && m.size() >= 12 && L.visited) {
            const Cell c = cell_at(8);
            const auto it = bag_cells.find(c);
            if (L.held || it == bag_cells.end()) return false;
            locker_log("bag pick-up", type);
            L.held = LockerHeld{false, kNoItem, c, it->second};
            bag_cells.erase(it);
            send_removed(c);
            locker_hand(L.held->item);
            return true;
        }
        if ((type == 3339 || type == 3340) && m.size() == 20) {
            locker_log("put-down", type);
            return locker_put(type, tab_of(), cell_at(16), type == 3339);
        }
        if ((type == 3196 || type == 3200) && m.size() >= 12 && L.held) {
            locker_log("bag put-down", type);
            return locker_put(type, kNoItem, cell_at(8), type == 3196);
        }
        if ((type == 3345 || type == 3346) && m.size() == 24) {
            const std::uint64_t amount = read32(m, 8) | std::uint64_t{read32(m, 12)} << 32;
            locker_log(type == 3345 ? "deposit" : "withdrawal", type);
            if (type == 3345 && amount <= purse) purse -= amount, L.gold += amount;
            if (type == 3346 && amount <= L.gold) L.gold -= amount, purse += amount;
            send(kField, Message(3347, 16).u64(8, L.gold).b);
            send(kField, Message(3048, 16).u64(8, purse).b);
            return true;
        }
        if (type == 3348 && m.size() == 24) {
            const std::uint32_t tab = tab_of();
            const Cell c = cell_at(16);
            const std::uint16_t amount = read16(m, 20);
            locker_log("split", type);
            const auto it = L.tabs[tab].find(c);
            if (it == L.tabs[tab].end() || amount == 0 || amount >= count_of(it->second)) return refuse(type), true;
            std::optional<Cell> free;
            for (std::uint16_t y = 0; y < 4 && !free; ++y)
                for (std::uint16_t x = 0; x < 6 && !free; ++x)
                    if (!L.tabs[tab].contains(Cell{x, y})) free = Cell{x, y};
            if (!free) return refuse(type), true;
            const auto left = std::uint16_t(count_of(it->second) - amount);
            it->second = with_count(it->second, left);
            L.tabs[tab][*free] = with_count(it->second, amount);
            send(kField, Message(3344, 18).u32(8, tab).u16(12, c[0]).u16(14, c[1]).u16(16, left).b);
            send(kField, locker_item_message(3343, tab, *free, L.tabs[tab][*free]));
            return true;
        }
        if (type == 4896 && m.size() == 13) {
            // The key's digits are not printed.
            locker_log("lock key", type);
            L.locked = !L.locked;
            send(kField, Message(4897, 16).u32(8, 7).u32(12, L.locked ? 1 : 0).b);
            return true;
        }
        if (type == 3458 && m.size() == 12) {
            locker_log("remote open", type);
            send(kField, Message(3459, 16).u32(8, 1).u16(12, read16(m, 8)).u16(14, read16(m, 10)).b);
            return true;
        }
        if (type == 3456 && m.size() == 14) {
            locker_log("expansion", type);
            send(kField, Message(3457, 32).u32(8, 1).u16(12, read16(m, 12)).u64(16, kLockerRentedUntil + 30 * 86400).b);
            return true;
        }
        if (type == 3460 && m.size() == 8) {
            locker_log("close", type);
            return true;
        }
        return false;
    }

    bool answer_private_market(std::uint32_t type, const Bytes& m) {
        const auto log = [&](const char* what) {
            std::printf("sample server: personal store %s (%u)\n", what, unsigned(type));
            std::fflush(stdout);
        };
        if (type == 3607 && m.size() >= 12) {
            log("view");
            if (read32(m, 8) == kBrisa)
                for (const StoreOffer& o : brisa_offers) send(kField, store_listing(kBrisa, o));
        } else if (type == 3605 && m.size() >= 20) {
            store_purchase(read32(m, 8), read16(m, 12), read16(m, 14), read32(m, 16));
        } else if (type == 3593 && m.size() >= 109) {
            log("title");
            own_store_title.assign(reinterpret_cast<const char*>(m.data() + 8), 101);
            own_store_title.resize(own_store_title.find('\0') == std::string::npos ? 101 : own_store_title.find('\0'));
            own_store_cells = 0;
            send(kField, Message(3594, 109).text(8, own_store_title).b);
        } else if (type == 3595 && m.size() >= 24) {
            log("register");
            const std::uint32_t cell = own_store_cells++;
            send(kField, Message(3596, 32).u32(8, 1).u16(12, m[8] | m[9] << 8).u16(14, m[10] | m[11] << 8)
                             .u64(16, read32(m, 12) | std::uint64_t{read32(m, 16)} << 32).u32(24, read32(m, 20))
                             .u16(28, static_cast<std::uint16_t>(cell % 6)).u16(30, static_cast<std::uint16_t>(cell / 6)).b);
        } else if (type == 3597 && m.size() >= 12) {
            log("take back");
            send(kField, Message(3598, 12).u16(8, m[8] | m[9] << 8).u16(10, m[10] | m[11] << 8).b);
        } else if (type == 3599 && m.size() >= 12) {
            log("open");
            send(kField, Message(3600, 12).u32(8, 1).b);
            send(kField, store_title(playing, own_store_title));
        } else if (type == 3602) {
            log("close");
            send(kField, Message(3604, 12).u32(8, playing).b);
        } else {
            return false;
        }
        return true;
    }

    // The pet road (docs/protocol.md, "Pets"): the wolf card's pet (card id
    // 77) comes beside the character; its requests are answered at once.
    static constexpr std::uint32_t kOwnPetId = 0x4242;
    static constexpr std::uint32_t kMiraPetId = 0x4243;
    static constexpr std::uint32_t kPetCardId = 77;
    // The sample's loot skill (effect kind 19), learned and set in slot A,
    // so the pet fetches the wolf's drop; the pet blade (an accessory).
    static constexpr std::int32_t kPetLootSkill = 0x0000004D;
    static constexpr std::uint32_t kPetBlade = 0x00080031;
    bool pet_out = false;
    Bytes mira_pet() const {
        Message m(3922, 320);
        m.text(8, "Ember");
        m.u32(24, 14).u32(28, kMiraPetId).u32(32, 2).u32(36, 0xFFFFFFFFu).u32(40, 0xFFFFFFFFu);
        m.u32(48, kMiraId).u16(54, 0x7FFF).f32(56, 18.0f).f32(60, 42.0f).u32(64, 1000);
        m.u32(72, 0xFFFFFFFFu).u32(152, 0xFFFFFFFFu).u32(232, 0xFFFFFFFFu);
        m.f32(240, 24.0f).f32(244, 0.0f).f32(248, -25.0f).f32(260, 1.0f).f32(288, 1.0f).u32(312, 5);
        return m.b;
    }
    bool answer_pet(std::uint32_t type, const Bytes& m) {
        const auto log = [&](const char* what) {
            std::printf("sample server: pet %s (%u, %zu bytes)\n", what, type, m.size());
            std::fflush(stdout);
        };
        if (type == 3924 && m.size() >= 12) {
            log("summon");
            Message r(3925, 379);
            r.text(8, "Biscuit");
            r.u32(21, 0).u32(25, kOwnPetId).u32(29, 1).u32(33, kPetLootSkill).u32(37, 0xFFFFFFFFu);
            for (std::size_t k = 0; k < 11; ++k) r.u32(45 + 8 * k, 0xFFFFFFFFu);
            r.u32(45, kPetLootSkill).u16(49, 0).u16(321, 1);
            r.u32(133, playing).u16(139, 0x7C00).f32(141, 20.0f).f32(145, 40.0f).u32(149, 800);
            r.u32(153, kPetBlade).u32(233, 0xFFFFFFFFu).u32(313, 0xFFFFFFFFu);
            r.f32(323, own_x + 12.0f).f32(327, own_y).f32(331, own_z + 6.0f).f32(343, 1.0f).f32(351, 1.0f).u32(375, kPetCardId);
            send(kField, r.b);
            pet_out = true;
        } else if (type == 3926 && m.size() >= 16) {
            log("return");
            send(kField, Message(3927, 13).u32(8, read32(m, 8)).b);
            pet_out = false;
        } else if ((type == 4035 || type == 4040) && m.size() >= 16) {
            log("skill change");
            send(kField, Message(type == 4035 ? 4036 : 4041, 16).u32(8, read32(m, 8)).u32(12, 1).b);
        } else if ((type == 4045 || type == 4047) && m.size() >= 16) {
            // The loot skill asks what lies around: the wolf's drops.
            Message r(type == 4045 ? 4046 : 4048, 614);
            std::uint16_t n = 0;
            for (const auto& [id, drop] : ground_items) {
                if (n == 30) break;
                const std::size_t e = 10 + 20 * std::size_t{n++};
                r.u16(e, 3).u32(e + 2, id).f32(e + 6, drop.x).f32(e + 10, drop.y).f32(e + 14, drop.z);
            }
            r.u16(8, n);
            send(kField, r.b);
        } else if (type == 3953 && m.size() >= 16) {
            log("upgrade");
            send(kField, Message(3954, 24).u32(8, kPetCardId).u32(16, 1).u32(20, 0).b);
        } else if (type == 3950 && m.size() >= 16) {
            log("feed");
            send(kField, Message(3951, 24).u32(8, kPetCardId).u32(16, 550).u32(20, 0).b);
        } else if (type == 4002 && m.size() >= 12) {
            log("skill book");
            send(kField, Message(4003, 16).u32(8, 1).u16(12, std::uint16_t(m[8] | m[9] << 8))
                             .u16(14, std::uint16_t(m[10] | m[11] << 8)).b);
        } else if ((type == 3945 || type == 3946 || type == 3193) && pet_out) {
            log("report");
        } else {
            return false;
        }
        return true;
    }

    bool answer_quick_slot(std::uint32_t type, const Bytes& m) {
        constexpr std::uint32_t kHoldEntry = 21;
        const auto slot_value = [&](std::uint16_t slot, std::uint16_t state, std::uint32_t item) {
            send(kField, Message(3329, 18).u16(8, slot).u16(10, state).u32(14, item).b);
        };
        if (type == 3195 && m.size() >= 12) {
            const auto it = quick.bag.find(read32(m, 8));
            if (it == quick.bag.end()) return false;  // the bag window's own hold
            quick.held = it->second;
            std::printf("sample server: quick slot hold of item %u\n", unsigned(quick.held));
            Message held(3097, 96);
            held.u32(8, kNoItem).u32(12, kHoldEntry).u32(16, quick.held).u32(20, kNoItem).u16(48, 1);
            send(kField, held.b);
        } else if (type == 3327 && m.size() >= 12) {
            const auto slot = static_cast<std::uint16_t>(m[8] | m[9] << 8);
            // The bag's hold took the item onto the hand: the slot names it
            // and the item goes back to its cell.
            if (held) {
                quick.held = item_of(held->item);
                bag_cells[held->from] = held->item;
            }
            std::printf("sample server: quick slot %u set to item %u\n", unsigned(slot), unsigned(quick.held));
            slot_value(slot, quick.held == kNoItem ? 0 : 1, quick.held);
            quick.held = kNoItem;
            send(kField, Message(3095, 12).u32(8, kHoldEntry).b);
            if (held) send_put(held->from, held->item);
            held.reset();
        } else if (type == 3328 && m.size() >= 10) {
            const auto slot = static_cast<std::uint16_t>(m[8] | m[9] << 8);
            std::printf("sample server: quick slot %u cleared\n", unsigned(slot));
            slot_value(slot, 0, kNoItem);
        } else {
            return false;
        }
        std::fflush(stdout);
        return true;
    }
    // ---- The item mall (docs/protocol.md, "Item mall") ----
    // The catalog: 24 listings in categories 1 to 3 (two of equal sales), one
    // out of stock, one of an item the client lacks, one of currency 2, one of
    // category 13; the wings at 1,200 premium points, the pet egg at 50 combat
    // points and the costume box. The balances come with the catalog: 2,000
    // and 40. The goods are the sample client's mall items (group 72).
    static constexpr std::uint32_t kMallWings = 0x00000048, kMallCostumeBox = 0x00010048, kMallPetEgg = 0x00040048;
    struct MallOffer {
        std::uint32_t product, price, stock, currency, category, item, sold;
    };
    std::vector<MallOffer> mall_offers() const {
        std::vector<MallOffer> o{{7001, 1200, 5, 0, 1, kMallWings, 90},    {7002, 50, 20, 1, 3, kMallPetEgg, 40},
                                 {7003, 300, 0, 0, 1, kShortSword, 99},    {7004, 10, 5, 0, 2, 0x00FF00FFu, 98},
                                 {7005, 10, 5, 2, 2, kShortSword, 97},     {7006, 10, 5, 0, 13, kShortSword, 96},
                                 {7007, 800, 5, 0, 2, kMallCostumeBox, 60}};
        for (std::uint32_t i = 0; o.size() < 24; ++i)
            o.push_back({7100 + i, 100 + 10 * i, 3, i % 2, 1 + i % 3, i % 2 ? kShortSword : kHealingPotion,
                         i == 1 ? 30u : 30u - i % 29});
        return o;
    }
    std::uint32_t mall_premium = 2000, mall_combat = 40;
    std::vector<std::pair<std::string, std::uint32_t>> mall_bank;  // code, item, in cell order
    bool answer_item_mall(std::uint32_t type, const Bytes& m) {
        const auto log = [&](const char* what) {
            std::printf("sample server: item mall %s (%u)\n", what, unsigned(type));
            std::fflush(stdout);
        };
        const auto points = [&] {
            send(kField, Message(3048, 24).u64(8, purse).u32(16, mall_premium).u32(20, mall_combat).b);
        };
        const auto record = [&](std::uint32_t kind, std::uint32_t slot, const MallOffer& o) {
            send(kField, Message(5933, 44).u32(8, kind).u32(12, slot).u32(16, o.sold).u32(20, o.product)
                             .u32(24, o.price).u32(28, o.stock).u32(32, o.currency).u32(36, o.category).u32(40, o.item).b);
        };
        if (type == 5932 && m.size() >= 9) {
            log("catalog");
            points();
            record(3, 0, {});
            const std::vector<MallOffer> offers = mall_offers();
            for (std::uint32_t i = 0; i < offers.size(); ++i) record(1, i, offers[i]);
            record(0, 0, {});
        } else if (type == 5934 && m.size() >= 16) {
            log("purchase");
            const std::vector<MallOffer> offers = mall_offers();
            const std::uint32_t slot = read32(m, 12);
            if (slot >= offers.size() || offers[slot].product != read32(m, 8)) {
                record(5, 0, {read32(m, 8), 0, 0, 0, 0, kNoItem, 0});
                return true;
            }
            const MallOffer& o = offers[slot];
            std::uint32_t& balance = o.currency == 0 ? mall_premium : mall_combat;
            if (balance < o.price) {
                record(5, 0, o);
                return true;
            }
            balance -= o.price;
            mall_bank.push_back({"MALL-" + std::to_string(o.product) + "-" + std::to_string(mall_bank.size()), o.item});  // shown at the next bank request
            record(4, slot, o);
            points();
        } else if (type == 3471 && m.size() >= 33) {
            log("bank");
            // Taken entries leave holes; a new list is sent without them, so
            // the client's cells follow the list's order again.
            std::erase_if(mall_bank, [](const auto& e) { return e.first.empty(); });
            if (mall_bank.empty())
                for (std::uint32_t i = 0; i < 5; ++i)
                    mall_bank.push_back({"GIFT-" + std::to_string(i), i % 2 ? kHealingPotion : kShortSword});
            for (const auto& [code, item] : mall_bank)
                send(kField, Message(3472, 47).u32(8, 1).text(12, code).u32(43, item).b);
            send(kField, Message(3472, 47).b);
        } else if (type == 3473 && m.size() >= 43) {
            log("take");
            // The client fills the cells in arrival order: row by row, six to a row.
            const std::uint32_t cell = read32(m, 8);
            const std::size_t index = (cell >> 16) * 6 + (cell & 0xFFFF);
            const bool held = index < mall_bank.size() && !mall_bank[index].first.empty();
            // The item lands in the first free bag cell (3092), as the shops'
            // do; a full bag keeps it in the bank (answer 3).
            const auto bag_cell = held ? free_cell() : std::nullopt;
            if (bag_cell) {
                const ItemBytes r = new_item(mall_bank[index].second, next_shop_serial++);
                bag_cells[*bag_cell] = r;
                send_put(*bag_cell, r);
                mall_bank[index].first.clear();
                send(kField, Message(3475, 12).u32(8, cell).b);
            }
            send(kField, Message(3474, 12).u32(8, !held ? 2 : bag_cell ? 1 : 3).b);
        } else {
            return false;
        }
        return true;
    }

    // ---- Friends (docs/protocol.md, "Friends") ----
    // After landing the lists hold Mira (online, the chat road's player in
    // view), Bram (offline), Rook (who removed the character) and Kell
    // (blocked); Tova asks to be a friend, and Bram comes online 20 s later.
    // The bag holds three Friend Cards for the move.
    static constexpr std::uint32_t kFriendCard = 0x0000003C;
    static constexpr std::uint32_t kBusTicket = 0x0000003D;  // item type 8: pays for a bus trip
    static constexpr std::uint32_t kRelationFriend = 1, kRelationRemovedYou = 2, kRelationBlocked = 0xFFFFFFFFu;
    static constexpr auto kBramOnlineAfter = std::chrono::seconds(20);
    static constexpr auto kFriendMoveAnswerAfter = std::chrono::seconds(1);
    std::optional<std::chrono::steady_clock::time_point> bram_online_due;
    std::optional<std::chrono::steady_clock::time_point> friend_move_due;

    static Bytes friend_entry(std::string_view name, std::uint32_t relation, std::uint16_t level, bool online,
                              std::uint32_t channel) {
        return Message(2949, 72).u32(12, relation).text(16, name.substr(0, 33)).u16(64, level)
            .u8(66, online ? 1 : 0).u32(68, channel).b;
    }
    static Bytes friend_status(std::string_view name, std::uint32_t relation, bool online, std::uint32_t channel,
                               std::uint16_t level) {
        return Message(2950, 53).text(8, name.substr(0, 33)).u32(42, relation).u8(46, online ? 1 : 0)
            .u32(47, channel).u16(51, level).b;
    }
    // A reply of a code and a name (2946, 2948, 2952: 46 bytes).
    static Bytes friend_result(std::uint32_t type, std::uint32_t code, std::string_view name) {
        return Message(type, 46).u32(8, code).text(12, name.substr(0, 33)).b;
    }

    void friend_script() {
        send(kGame, friend_entry("Mira", kRelationFriend, 30, true, 0));
        send(kGame, friend_entry("Bram", kRelationFriend, 12, false, 0));
        send(kGame, friend_entry("Rook", kRelationRemovedYou, 18, true, 1));
        send(kGame, friend_entry("Kell", kRelationBlocked, 22, false, 0));
        send(kGame, Message(2944, 42).text(8, "Tova").b);
        bram_online_due = std::chrono::steady_clock::now() + kBramOnlineAfter;
    }

    // The friend requests, each printed: an add (2943) is taken and the name
    // listed as an offline friend; a remove (2947), a block or unblock (2951)
    // and the answer to a friend request (2945) are done; a move (3123) arrives
    // a second later.
    bool answer_friends(Role r, std::uint32_t type, const Bytes& m) {
        if (r != kGame) return false;
        const auto name_at = [&](std::size_t at, std::size_t width) {
            std::string t;
            for (std::size_t i = at; i < std::min(m.size(), at + width) && m[i] != 0; ++i) t += char(m[i]);
            return t;
        };
        if (type == 2943 && m.size() >= 42) {
            const std::string name = name_at(8, 34);
            std::printf("sample server: friend add 2943 '%s'\n", name.c_str());
            send(kGame, friend_result(2946, 1, name));
            send(kGame, friend_entry(name, kRelationFriend, 1, false, 0));
        } else if (type == 2947 && m.size() >= 42) {
            const std::string name = name_at(8, 34);
            std::printf("sample server: friend remove 2947 '%s'\n", name.c_str());
            send(kGame, friend_result(2948, 1, name));
        } else if (type == 2951 && m.size() >= 43) {
            const std::string name = name_at(9, 34);
            std::printf("sample server: friend %s 2951 '%s'\n", m[8] != 0 ? "block" : "unblock", name.c_str());
            send(kGame, friend_result(2952, m[8] != 0 ? 1 : 2, name));
        } else if (type == 2945 && m.size() >= 43) {
            const std::string name = name_at(9, 34);
            std::printf("sample server: friend request answer 2945 %s '%s'\n", m[8] != 0 ? "accept" : "decline",
                        name.c_str());
            if (m[8] != 0) send(kGame, friend_entry(name, kRelationFriend, 9, true, 0));
        } else if (type == 3123 && m.size() >= 45) {
            std::printf("sample server: friend move 3123 to '%s' with the card at (%u, %u)\n",
                        name_at(8, 33).c_str(), unsigned(m[41] | m[42] << 8), unsigned(m[43] | m[44] << 8));
            friend_move_due = std::chrono::steady_clock::now() + kFriendMoveAnswerAfter;
        } else {
            return false;
        }
        std::fflush(stdout);
        return true;
    }

    void friend_timers(std::chrono::steady_clock::time_point now) {
        if (playing == 0) return;
        if (bram_online_due && now >= *bram_online_due) {
            bram_online_due.reset();
            send(kGame, friend_status("Bram", kRelationFriend, true, 1, 12));
        }
        if (friend_move_due && now >= *friend_move_due) {
            friend_move_due.reset();
            send(kGame, Message(3127, 12).u32(8, 1).b);
        }
    }

    // ---- The party finder (docs/protocol.md, "Party finder") ----
    // 4784 is answered with nine listings (slots 0 to 8: party 104 twice, the
    // later one led by "Nell"; one with no members; one of school 1) and the
    // end of the list; 4786 with "the party is full" (4788 code 2). Ten
    // seconds after the player's first search "Tova" asks to join, and "Uma"
    // a second later (their prompt takes the frame, so it waits for a player
    // who uses the finder rather than falling into whatever else is going on).
    // ---- The ranking (docs/protocol.md, "Ranking") ----
    // The request (5957, agent connection) is answered with the sample lists:
    // the two pages of the richest (the playing character at rank 12), the
    // club page (Ember, the own club, second) and the Kill and Swords rows. A
    // request within kSampleRankingCooldown seconds of the last answer is
    // told to wait instead.
    std::optional<std::chrono::steady_clock::time_point> ranking_answered;
    static void put_rank_player(Message& m, std::size_t at, const vanto::sample::SampleRankPlayer& p, std::uint32_t id,
                                std::string_view name, bool page) {
        const std::string_view club = p.own_club ? std::string_view("Ember") : p.club_name;
        const std::uint32_t club_id = p.own_club ? kOwnClub : p.club_id;
        m.u32(at, id).text(at + 4, name.substr(0, 32)).u16(at + 38, p.level).u32(at + 40, p.class_flags);
        m.u16(at + 44, p.school).u32(at + 48, p.online).u32(at + 52, club_id | (club_id != 0 ? 1u << 16 : 0u));
        m.text(at + 56, club.substr(0, 32));
        if (page) m.u64(at + 96, p.gold);
        else m.u32(at + 92, p.kills).u32(at + 96, p.deaths);
    }
    bool ranking_answers(std::uint32_t type) {
        if (type != 5957) return false;
        const auto now = std::chrono::steady_clock::now();
        std::printf("sample server: ranking request\n");
        std::fflush(stdout);
        if (ranking_answered && now - *ranking_answered < std::chrono::duration<float>(vanto::sample::kSampleRankingCooldown)) {
            send(kGame, Message(5958, 16).u32(8, 1).f32(12, vanto::sample::kSampleRankingWait).b);
            return true;
        }
        ranking_answered = now;
        const Character* own = find(playing);
        const std::string own_name = own ? own->name : "Guest";
        const auto rich = vanto::sample::sample_rich_list();
        for (std::size_t page = 0; page * 10 < rich.size(); ++page) {
            const std::size_t n = std::min<std::size_t>(10, rich.size() - page * 10);
            Message m(5962, 14 + 104 * n);
            m.u16(8, 12).u16(10, static_cast<std::uint16_t>(page));
            for (std::size_t k = 0; k < n; ++k) {
                const vanto::sample::SampleRankPlayer& p = rich[page * 10 + k];
                put_rank_player(m, 14 + 104 * k, p, p.own ? playing : p.character_id, p.own ? own_name : p.name, true);
            }
            send(kGame, m.b);
        }
        const auto clubs = vanto::sample::sample_club_list();
        Message c(5963, 14 + 56 * clubs.size());
        c.u16(8, 13).u16(10, 0);
        for (std::size_t k = 0; k < clubs.size(); ++k) {
            const vanto::sample::SampleRankClub& k_club = clubs[k];
            const std::size_t at = 14 + 56 * k;
            c.u16(at, static_cast<std::uint16_t>(k_club.own ? kOwnClub : k_club.club_id));
            c.text(at + 2, k_club.own ? std::string_view("Ember") : k_club.name).u16(at + 36, k_club.grade);
            c.u16(at + 38, 1).u16(at + 40, k_club.alliance).u16(at + 42, k_club.online_members);
            c.u32(at + 44, k_club.wins).u32(at + 48, k_club.losses).u32(at + 52, k_club.draws);
        }
        send(kGame, c.b);
        for (const vanto::sample::SampleRankRow& r : vanto::sample::sample_ranking_rows()) {
            Message m(5960, 116);
            m.u32(8, r.kind).u16(14, r.position);
            put_rank_player(m, 16, r.player, r.player.character_id, r.player.name, false);
            send(kGame, m.b);
        }
        return true;
    }

    bool finder_answers(std::uint32_t type, const Bytes& m) {
        if (type == 4784) {
            struct L { std::uint32_t party, leader; const char* name; std::uint32_t classes, map; std::uint16_t school, members; };
            static constexpr L kListings[] = {
                {101, 9101, "Arden", 0x0001, 22, 0, 3}, {102, 9102, "Brisk", 0x0402, 2, 0, 5},
                {103, 9103, "Cato", 0x0008, 16, 0, 2},  {104, 9104, "Dell", 0x0041, 22, 0, 4},
                {105, 9105, "Eska", 0x0004, 5, 0, 7},   {104, 9104, "Nell", 0x0041, 22, 0, 6},
                {107, 9107, "Gard", 0x0010, 22, 0, 0},  {108, 9108, "Hale", 0x0020, 23, 1, 2},
                {109, 9109, "Imre", 0xFFFF, 222, 0, 8},
            };
            for (std::uint32_t i = 0; i < 9; ++i) {
                const L& l = kListings[i];
                Message r(4785, 88);
                r.u32(8, 1).u32(12, i).u32(16, l.party).u32(20, l.leader).text(24, l.name).u32(60, l.classes).u8(64, 1);
                r.u32(68, l.map).u16(74, l.school).u16(76, l.members).u32(80, i % 4).u32(84, (i + 1) % 4);
                send(kGame, r.b);
            }
            send(kGame, Message(4785, 12).u32(8, 0).b);
            if (!finder_asks_scheduled) {
                finder_asks_scheduled = true;
                const auto now = std::chrono::steady_clock::now();
                finder_ask_due = now + std::chrono::seconds(10);
                finder_second_due = now + std::chrono::seconds(11);
            }
            return true;
        }
        if (type == 4786 && m.size() >= 16) {
            std::printf("sample server: join request to party %u (leader %u)\n", unsigned(read32(m, 12)),
                        unsigned(read32(m, 8)));
            std::fflush(stdout);
            send(kGame, Message(4788, 53).u32(12, read32(m, 8)).text(16, "Dell").u32(49, 2).b);
            return true;
        }
        if (type == 4789 && m.size() >= 28) {
            std::printf("sample server: join answer %u for request %u, rules %u/%u\n", unsigned(read32(m, 8)),
                        unsigned(read32(m, 16)), unsigned(read32(m, 20)), unsigned(read32(m, 24)));
            std::fflush(stdout);
            return true;
        }
        return false;
    }
    void finder_landed() {
        finder_asks_scheduled = false;
        finder_ask_due.reset();
        finder_second_due.reset();
    }
    static Bytes finder_asked(std::uint32_t request, const char* name, std::uint32_t classes, std::uint16_t level) {
        return Message(4787, 53).u32(8, request).text(12, name).u32(45, classes).u16(49, level).u16(51, 0).b;
    }
    void finder_timers(std::chrono::steady_clock::time_point now) {
        if (playing == 0) return;
        if (finder_ask_due && now >= *finder_ask_due) {
            finder_ask_due.reset();
            send(kGame, finder_asked(31, "Tova", 0x0402, 24));
        }
        if (finder_second_due && now >= *finder_second_due) {
            finder_second_due.reset();
            send(kGame, finder_asked(32, "Uma", 0x0001, 18));
        }
    }
    std::optional<std::chrono::steady_clock::time_point> finder_ask_due, finder_second_due;
    bool finder_asks_scheduled = false;

    static constexpr std::uint16_t kExtraBagRows = 4;  // eight rows in all
    static constexpr auto kBiteEvery = std::chrono::seconds(2);
    static constexpr auto kBiteLands = std::chrono::milliseconds(500);  // the swing clip's strike event
    std::optional<std::chrono::steady_clock::time_point> next_bite;
    std::optional<std::chrono::steady_clock::time_point> bite_lands;
    // Long enough for each leg of 20 units to end before the next.
    static constexpr auto kWolfLeg = std::chrono::milliseconds(2500);
    static constexpr auto kScoutLeg = std::chrono::milliseconds(3000);
    std::optional<std::chrono::steady_clock::time_point> leave_due;
    std::vector<Walker> walkers;
    // The summon, duel and trade road.
    static constexpr std::uint32_t kSampleSummonClass = 5;  // crow 005/000
    static constexpr std::uint32_t kSummonId = 701;
    static constexpr std::uint32_t kTradeRequest = 3372;
    static constexpr std::uint32_t kSummonMove = 4405;
    static constexpr std::uint32_t kSummonStop = 4407;
    static constexpr auto kSummonLeg = std::chrono::milliseconds(2000);
    static constexpr auto kDuelAfter = std::chrono::seconds(4);
    static constexpr auto kTradeAfter = std::chrono::seconds(6);
    std::optional<std::chrono::steady_clock::time_point> summon_walk;
    std::optional<std::chrono::steady_clock::time_point> duel_due;
    // The duel's countdown, then its fight time before the result.
    static constexpr auto kDuelCountdown = std::chrono::seconds(5);
    static constexpr auto kDuelTime = std::chrono::seconds(8);
    // The result code of a duel whose time ran out (a draw); 2 is a defeat.
    static constexpr std::uint32_t kDuelTimeExpired = 3;
    std::optional<std::chrono::steady_clock::time_point> fight_due;
    std::optional<std::chrono::steady_clock::time_point> duel_result_due;
    // The own character's hit points as the server keeps them: the join's 40
    // of 100, lowered by the wolf's blows exactly as the client lowers them,
    // raised by the heal, a healing potion and the healer, full after the
    // revive. The blow that takes the last fells the character at once (the
    // scripted fall, early), and from the fall on the wolf leaves it alone:
    // a server never leaves a standing character at 0, and the revived one
    // keeps its points.
    static constexpr std::uint32_t kOwnHpJoin = 40, kOwnHpMax = 100;
    static constexpr std::uint32_t kPotionHeal = 100;  // the Small HP Potion's text: "Restores 100 HP."
    std::uint32_t own_hp = kOwnHpJoin;
    bool wolf_done = false;
    void own_blow(std::int32_t damage, std::chrono::steady_clock::time_point now) {
        const auto d = static_cast<std::uint32_t>(std::max(damage, 0));
        own_hp = d >= own_hp ? 0 : own_hp - d;
        if (own_hp == 0 && death_due) death_due = now;
    }
    // The kill feed line, the own character's fall and its revive.
    static constexpr auto kKillFeedAfter = std::chrono::seconds(12);
    static constexpr auto kDeathAfter = std::chrono::seconds(24);
    static constexpr auto kReviveAfter = std::chrono::seconds(5);
    std::optional<std::chrono::steady_clock::time_point> kill_feed_due;
    std::optional<std::chrono::steady_clock::time_point> death_due;
    std::optional<std::chrono::steady_clock::time_point> revive_due;
    // The first gate move is refused; later ones are left unanswered.
    bool gate_refused = false;
    std::optional<std::chrono::steady_clock::time_point> trade_due;
    std::optional<std::chrono::steady_clock::time_point> stun_due;
    std::optional<std::chrono::steady_clock::time_point> stun_ends;
    static constexpr auto kStunEvery = std::chrono::seconds(20);
    static constexpr std::uint32_t kStunSeconds = 5;
    static constexpr std::uint32_t kStunStatus = 2;
    static constexpr std::uint32_t kGuardSkill = 0x00010004;
    static constexpr std::uint32_t kStrikeSkill = 0x00000001;  // Power Strike, 001/000
    bool summon_out = false;
    // The chat road.
    static constexpr std::uint32_t kMiraId = 503;
    static constexpr std::uint32_t kBoId = 504;
    std::optional<std::chrono::steady_clock::time_point> reset_due;
    bool summon_struck = false;

    // ---- The club (docs/protocol.md, "Club family") ----
    // After landing the character is the master of Ember (5, alias "Ace")
    // with Tova (character 8, the expel power) on the sample field and Brann
    // (9) on map 3/0; Ember heads an alliance with Ash (6) and fights a club
    // battle against Thorns (9). Tova asks the character to join her club a
    // few seconds later, and Thorns asks for an armistice after that. The
    // window's requests are answered as done; the window and badge requests
    // are printed.
    static constexpr std::uint32_t kOwnClub = 5, kAllyClub = 6, kFoeClub = 9;
    static constexpr std::uint32_t kTovaChar = 8, kBrannChar = 9;
    static constexpr std::uint32_t kClubMapThree = 0x00030000;
    static constexpr std::size_t kClubName = 33;
    static constexpr auto kClubJoinAskAfter = std::chrono::seconds(8);
    static constexpr auto kClubArmisticeAskAfter = std::chrono::seconds(14);
    std::optional<std::chrono::steady_clock::time_point> club_join_ask_due, club_armistice_ask_due;
    std::uint32_t club_badge_version = 1;  // the landed badge's; raised by each upload

    static std::string club_name_field(const Bytes& m, std::size_t at) {
        std::string t;
        for (std::size_t i = at; i < std::min(m.size(), at + kClubName) && m[i] != 0; ++i) t += char(m[i]);
        return t;
    }
    static Bytes club_coded(std::uint32_t type, std::uint32_t code) { return Message(type, 12).u32(8, code).b; }

    void club_landed() {
        const Character* own = find(playing);
        const std::string own_name = own ? own->name.substr(0, kClubName - 1) : "Guest";
        const std::string_view notice = "Welcome to Ember.";
        const auto founded = std::uint64_t(1715072580);
        send(kField, Message(3624, 143 + notice.size() + 1).u32(8, kOwnClub).text(12, "Ember").text(45, "Ace")
                         .u32(78, playing).text(82, own_name).u32(119, 1).u32(123, 1).u64(127, founded)
                         .text(143, notice).b);
        Message members(3626, 12 + 41 * 3);
        members.u32(8, 3).u32(12, playing).u32(16, 0).text(20, own_name);
        members.u32(53, kTovaChar).u32(57, 2).text(61, "Tova");
        members.u32(94, kBrannChar).u32(98, 0).text(102, "Brann");
        send(kField, members.b);
        Message states(3659, 12 + 13 * 3);
        states.u32(8, 3).u32(12, playing).u8(16, 1).u32(21, kSampleMap);
        states.u32(25, kTovaChar).u8(29, 1).u32(34, kSampleMap);
        states.u32(38, kBrannChar).u8(42, 1).u32(47, kClubMapThree);
        send(kField, states.b);
        send(kField, Message(3660, 12 + 12 * 2).u32(8, 2).u32(12, kTovaChar).f32(16, 260.0f).f32(20, 30.0f)
                         .u32(24, kBrannChar).f32(28, -40.0f).f32(32, 75.0f).b);
        Message badge(3636, 716);
        badge.u32(8, 1);
        for (std::size_t i = 0; i < 176; ++i) badge.u32(12 + 4 * i, (i / 16 + i % 16) % 2 ? 0xFFCC3300u : 0xFFE8C070u);
        send(kField, badge.b);
        send(kField, Message(3730, 94).u32(8, kOwnClub).u32(12, kAllyClub).text(16, "Ember").text(49, "Ash")
                         .u32(82, 1).u32(86, 0).u32(90, 0).b);
        send(kField, Message(3747, 62).u32(8, kFoeClub).text(12, "Thorns").u64(45, founded).u64(53, founded + 3600)
                         .u8(61, 0).b);
        send(kField, Message(3758, 16).u32(8, kFoeClub).u16(12, 2).u16(14, 1).b);
        const auto now = std::chrono::steady_clock::now();
        club_join_ask_due = now + kClubJoinAskAfter;
        club_armistice_ask_due = now + kClubArmisticeAskAfter;
    }

    void club_timers(std::chrono::steady_clock::time_point now) {
        if (playing == 0) return;
        if (club_join_ask_due && now >= *club_join_ask_due) {
            club_join_ask_due.reset();
            send(kField, Message(3648, 78).u32(8, kTovaChar).text(12, "Willow").text(45, "Tova").b);
        }
        if (club_armistice_ask_due && now >= *club_armistice_ask_due) {
            club_armistice_ask_due.reset();
            send(kField, Message(3751, 12).u32(8, kFoeClub).b);
        }
    }

    // Every answer comes on the field connection, as the club's own messages do.
    bool answer_club(Role, std::uint32_t type, const Bytes& m) {
        const auto u32_at = [&](std::size_t at) { return m.size() >= at + 4 ? read32(m, at) : 0u; };
        switch (type) {
            case 4162:
            case 3632:
                std::printf("sample server: club %s %u (%zu bytes), value %u\n", type == 4162 ? "window" : "badge request",
                            unsigned(type), m.size(), (type == 4162 ? (m.size() > 12 ? unsigned(m[12]) : 0u) : unsigned(u32_at(8))));
                break;
            case 3713: {  // the notice: its 419-byte field, CR LF between lines
                std::string notice;
                for (std::size_t i = 8; i < std::min(m.size(), std::size_t(8 + 419)) && m[i] != 0; ++i) notice += char(m[i]);
                std::printf("sample server: club notice 3713 (%zu bytes)\n", m.size());
                send(kField, Message(3716, 8 + notice.size() + 1).text(8, notice).b);
                send(kField, club_coded(3714, 1));
                break;
            }
            case 3653:  // expel
                std::printf("sample server: club expel 3653 of %u\n", unsigned(u32_at(8)));
                send(kField, Message(3655, 16).u32(8, kOwnClub).u32(12, u32_at(8)).b);
                send(kField, club_coded(3656, 1));
                break;
            case 3657:  // the own alias
                std::printf("sample server: club alias 3657 (%zu bytes)\n", m.size());
                send(kField, Message(3658, 45).u32(8, 1).text(12, club_name_field(m, 8)).b);
                break;
            case 3717:  // a member's powers
                std::printf("sample server: club powers 3717 of %u: %u\n", unsigned(u32_at(8)), unsigned(u32_at(12)));
                send(kField, Message(3719, 20).u32(8, u32_at(8)).u32(12, u32_at(12)).u32(16, 0).b);
                send(kField, club_coded(3718, 1));
                break;
            case 3741:  // a club battle declared: sent on to the other club
                std::printf("sample server: club battle 3741 (%zu bytes)\n", m.size());
                send(kField, club_coded(3744, 1));
                break;
            case 3612: {  // a new club: the name is taken, the club itself is left out
                const std::string name = club_name_field(m, 12);
                std::printf("sample server: club create 3612 '%s'\n", name.c_str());
                send(kField, Message(3616, 45).u32(8, 1).text(12, name).b);
                break;
            }
            case 3634: {  // a new badge: the club's next version, with the pixels as sent
                std::printf("sample server: club badge upload 3634 (%zu bytes)\n", m.size());
                if (m.size() < 8 + 176 * 4) break;
                Message badge(3636, 716);
                badge.u32(8, ++club_badge_version);
                for (std::size_t i = 0; i < 176; ++i) badge.u32(12 + 4 * i, read32(m, 8 + 4 * i));
                send(kField, badge.b);
                break;
            }
            default: return false;
        }
        std::fflush(stdout);
        return true;
    }

    // ---- The battlefields (battle_script.hpp) ----
    sample_battle::BattleScript battle;
    std::vector<Bytes> battle_out;
    bool answer_battle(std::uint32_t type, const Bytes& m) {
        battle_out.clear();
        if (!battle.answer(type, m, std::chrono::steady_clock::now(), battle_out)) return false;
        for (const Bytes& b : battle_out) send(kGame, b);
        for (const Bytes& b : std::exchange(battle.field_out, {})) send(kField, b);
        return true;
    }

    // ---- The club war (docs/protocol.md, "Club war") ----
    // The sample field is a club-war and death-match region held by Thorns
    // (9, badge version 2) at a commission of 5 %, and a club war runs. The
    // rankings answer their requests; a certification at Mirel starts at once
    // and completes after the sample's fCDCERTIFY_TIME, when Ember holds the
    // field; a commission is taken as asked.
    static constexpr std::uint32_t kWarMirel = 604;
    static constexpr auto kCertifyTakes = std::chrono::seconds(20);
    std::optional<std::chrono::steady_clock::time_point> certify_done_due;

    void club_war_landed() {
        send(kField, Message(3894, 9).u8(8, 1).b);
        send(kField, Message(3667, 12).u32(8, 600).b);
        send(kField, Message(1119, 65).u8(8, 15).u8(9, 1).u8(11, 1).u32(16, kSampleMap).u32(20, kFoeClub).u32(24, 2)
                         .f32(28, 5.0f).text(32, "Thorns").b);
    }
    std::string war_own_name() const {
        const Character* own = find(playing);
        return own ? own->name.substr(0, kClubName - 1) : "Guest";
    }
    void club_war_timers(std::chrono::steady_clock::time_point now) {
        if (!certify_done_due || now < *certify_done_due) return;
        certify_done_due.reset();
        send(kField, club_coded(3672, 16));
        send(kField, Message(4766, 74).text(8, "Ember").text(41, "Sample Field").b);
    }
    // One ranking entry: slot, character, kills, deaths, the 33-byte name, padding.
    static void war_cw_entry(Message& m, std::size_t at, std::uint32_t slot, std::uint32_t id, std::uint16_t kills,
                             std::uint16_t deaths, std::string_view name) {
        m.u32(at, slot).u32(at + 4, id).u16(at + 8, kills).u16(at + 10, deaths).text(at + 12, name);
    }
    bool answer_club_war(Role r, std::uint32_t type, const Bytes& m) {
        const auto u32_at = [&](std::size_t at) { return m.size() >= at + 4 ? read32(m, at) : 0u; };
        switch (type) {
            case 4799: {  // the club war ranking: Thorns' Rook leads, the own character third
                std::printf("sample server: club war ranking 4799 (%zu bytes)\n", m.size());
                Message rank(4800, 12 + 48 * 3);
                war_cw_entry(rank, 12, 0, 0x4401, 14, 3, "Rook");
                war_cw_entry(rank, 60, 1, 8, 9, 4, "Tova");
                war_cw_entry(rank, 108, 2, playing, 7, 2, war_own_name());
                send(kField, rank.b);
                break;
            }
            case 4801: {
                std::printf("sample server: own club war row 4801 (%zu bytes)\n", m.size());
                Message own(4802, 56);
                war_cw_entry(own, 8, 2, playing, 7, 2, war_own_name());
                send(kField, own.b);
                break;
            }
            case 4487: {  // the death match ranking of the region
                std::printf("sample server: death match ranking 4487 of region %u\n", unsigned(u32_at(8)));
                Message rows(4486, 10 + 24 * 3);
                rows.u16(8, 3);
                const char* names[] = {"Thorns", "Ember", "Ash"};
                for (std::uint16_t i = 0; i < 3; ++i)
                    rows.u32(10 + 24 * i, i).u16(14 + 24 * i, std::uint16_t(i + 1)).text(16 + 24 * i, names[i])
                        .u16(28 + 24 * i, std::uint16_t(12 - 3 * i)).u16(30 + 24 * i, std::uint16_t(2 + i));
                send(kField, rows.b);
                send(kField, Message(4485, 14 + 5).u16(8, 2).u16(10, 9).u16(12, 3).text(14, "Ember").b);
                break;
            }
            case 3672: {  // certify at an NPC: only Mirel certifies the sample field
                std::printf("sample server: certify 3672 at %u\n", unsigned(u32_at(8)));
                if (r != kField || u32_at(8) != kWarMirel) {
                    send(kField, club_coded(3672, 2));
                    break;
                }
                send(kField, club_coded(3672, 1));
                send(kField, Message(3673, 140).text(8, war_own_name()).text(41, "Sample Field").text(74, "Ember").b);
                certify_done_due = std::chrono::steady_clock::now() + kCertifyTakes;
                break;
            }
            case 3682: {  // the region's commission
                float rate = 0;
                if (m.size() >= 12) std::memcpy(&rate, m.data() + 8, 4);
                std::printf("sample server: commission 3682: %.2f\n", double(rate));
                send(kField, Message(3683, 16).u32(8, 1).f32(12, rate).b);
                send(kField, Message(3685, 12).f32(8, rate).b);
                break;
            }
            default: return false;
        }
        std::fflush(stdout);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::uint16_t port = 0;
    bool voice = false;  // --voice: the voice relay too
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--voice") voice = true;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--port") port = static_cast<std::uint16_t>(std::stoul(argv[i + 1]));
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    // Whoever reads the port line may stop reading; the server goes on serving.
    std::signal(SIGPIPE, SIG_IGN);

    Server server;
    for (int r = 0; r < 3; ++r) {
        auto l = vanto::platform::TcpListener::listen_loopback(r == kLogin ? port : 0);
        if (!l) {
            std::fprintf(stderr, "sample server: cannot listen: %s\n", l.error().full().c_str());
            return 1;
        }
        server.links[r].listener = std::move(*l);
    }
    Character swordsman{101, "Swordsman", 12, 1u << 1, 1.0f, 0, 0, 0x7FFF, {}};
    swordsman.worn[5] = {kSampleSwordId, 10};
    const Character archer{102, "Archer", 9, 1u << 2, 0.95f, 1, 1, 0x5294, {}};
    server.characters = {swordsman, archer};

    // The login line comes first: readers take the first line for it.
    auto voice_relay = voice ? sample_voice::SampleVoiceRelay::open(5090) : nullptr;
    std::printf("sample server listening on 127.0.0.1:%u\n", unsigned(server.links[kLogin].listener.port()));
    if (voice_relay) std::printf("sample server voice relay on 127.0.0.1:%u\n", unsigned(voice_relay->port()));
    std::fflush(stdout);
    while (!g_stop) {
        server.step();
        server.field_timers();
        if (voice_relay) voice_relay->step(std::chrono::steady_clock::now());
        // A tool's poll loop: a short pause between rounds keeps it off the CPU.
        // Each round asks every listener and link, so the pause sets what
        // the idle server costs; 10 ms is less than a client's frame at 60 a
        // second, and the script's timers are hundreds of milliseconds or more.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}
