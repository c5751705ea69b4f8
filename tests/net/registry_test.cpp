// Received messages through the registry of decoders and the handlers
// features register, driven by the loopback peer over real sockets.
#include "net/registry.hpp"

#include <gtest/gtest.h>

#include <fmt/core.h>

#include <string>
#include <vector>

#include "net/dispatch.hpp"
#include "net/game_wire.hpp"
#include "net/lobby_wire.hpp"
#include "net/protocol.hpp"
#include "net/session.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "support/login_session.hpp"
#include "support/loopback_peer.hpp"
#include "support/net_pump.hpp"

namespace vanto::net {
namespace {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;
constexpr std::string_view kKey = "TestSessionKey16";

// -- A message family that exists only in this test ----------------------------
// Weather reports: type 4600 (zone and strength, 14 bytes at least) and a
// far-numbered 70001 (a calm notice, 12 bytes), to reach both ways of finding a
// type. Nothing outside this file knows them.
constexpr std::uint32_t kWeatherType = 4600;
constexpr std::uint32_t kCalmType = 70001;

struct Weather {
    static constexpr EventScope kScope = EventScope::game;
    std::uint32_t zone = 0;
    std::uint16_t strength = 0;
};
struct Calm {
    static constexpr EventScope kScope = EventScope::game;
    std::uint32_t zone = 0;
};

// The smallest size each decoder saw: the registry must never hand it less.
std::size_t g_smallest_weather = SIZE_MAX;

void decode_weather(NetSession& s, ByteView m) {
    g_smallest_weather = std::min(g_smallest_weather, m.size());
    queue_event(s, Weather{get_u32(m, 8), get_u16(m, 12)});
}
void decode_calm(NetSession& s, ByteView m) { queue_event(s, Calm{get_u32(m, 8)}); }

void register_weather_family(MessageRegistry& r) {
    r.add(kWeatherType, 14, decode_weather);
    r.add(kCalmType, 12, decode_calm);
}

// The feature that owns the weather events, and a log of every handler call.
struct Board {
    std::vector<std::string> seen;
};
void on_weather(Board& b, Weather& w) { b.seen.push_back(fmt::format("weather {} {}", w.zone, w.strength)); }
void on_calm(Board& b, Calm& c) { b.seen.push_back(fmt::format("calm {}", c.zone)); }
void on_login(Board& b, LoginResult& r) { b.seen.push_back(fmt::format("login {}", r.result)); }
void on_records(Board& b, NamedRecords& r) { b.seen.push_back(fmt::format("records {}", r.type)); }
void on_other(Board& b, Event&) { b.seen.push_back("other"); }

class Registry : public test::LoginSessionTest {
protected:

    // Sends the messages and pumps until `count` events were queued and the
    // peer's bytes are all out, then a few rounds more; every event in queue order.
    std::vector<Event> exchange(const std::vector<PeerBytes>& messages, std::size_t count) {
        for (const PeerBytes& m : messages) peer.send(PeerRole::login, m);
        std::vector<Event> got;
        test::pump_until(s, peer, [&] {
            for (Event& e : take_events(s)) got.push_back(std::move(e));
            return got.size() >= count && peer.unsent(PeerRole::login) == 0;
        });
        test::pump(s, peer, 3);
        for (Event& e : take_events(s)) got.push_back(std::move(e));
        return got;
    }
};

TEST_F(Registry, ANewFamilyAndItsHandlersJoinByRegistrationOnly) {
    register_weather_family(s.decoders);
    g_smallest_weather = SIZE_MAX;
    Board board;
    EventHandlers<Board> handlers;
    handlers.on<Weather>(on_weather);
    handlers.on<Calm>(on_calm);
    handlers.on<LoginResult>(on_login);
    handlers.on<NamedRecords>(on_records);
    handlers.otherwise(on_other);

    // Messages of three families, interleaved: each handler runs in the order
    // its message arrived, whatever its family.
    auto events = exchange({PeerMessage(kWeatherType, 14).u32(8, 3).u16(12, 7).bytes(),
                            LoopbackPeer::login_answer(8, 0, 0),
                            PeerMessage(msg::kNamedRecordOne, 53).text(20, "x").bytes(),
                            PeerMessage(kCalmType, 12).u32(8, 3).bytes(),
                            LoopbackPeer::character_ids({5}),  // a lobby kind without a handler here
                            PeerMessage(kWeatherType, 20).u32(8, 4).u16(12, 1).bytes()},
                           6);
    for (Event& e : events) EXPECT_TRUE(handlers.dispatch(board, e));
    EXPECT_EQ(board.seen, (std::vector<std::string>{"weather 3 7", "login 8", "records 1910", "calm 3", "other",
                                                    "weather 4 1"}));
    EXPECT_EQ(g_smallest_weather, 14u);
}

TEST_F(Registry, ShortMessagesNeverReachTheirDecoder) {
    register_weather_family(s.decoders);
    g_smallest_weather = SIZE_MAX;
    log::Capture cap(log::Level::debug);
    auto events = exchange({PeerMessage(kWeatherType, 13).bytes(), PeerMessage(kCalmType, 11).bytes(),
                            PeerMessage(kWeatherType, 14).u32(8, 9).bytes()},
                           1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].get_if<Weather>()->zone, 9u);
    EXPECT_EQ(g_smallest_weather, 14u);
    EXPECT_TRUE(cap.contains("agent connection: msg 4600 of 13 bytes is shorter than the 14 its decoder reads: dropped"));
    EXPECT_TRUE(cap.contains("agent connection: 2 message(s) shorter than their decoder reads dropped (last msg 70001)"));
}

// The session's own messages: they change the session (its handshake, server
// table, field order and join) and come only from the login or game server.
struct SessionType {
    std::uint32_t type;
    std::size_t least;
    MessageRoute route;
};
constexpr SessionType kSessionTypes[] = {
    {msg::kHelloAnswer, 60, MessageRoute::handshake}, {msg::kServerEntry, 44, MessageRoute::agent},
    {msg::kServerListEnd, 8, MessageRoute::agent},    {msg::kFieldOrder, 42, MessageRoute::agent},
    {msg::kCharJoinAnswer, 244, MessageRoute::agent}, {msg::kJoinList, 16, MessageRoute::agent},
    {msg::kGameComplete, 8, MessageRoute::agent},     {msg::kJoinFailed, 12, MessageRoute::agent},
};

// Every type the client registers, with the least size its decoder reads: one
// byte less is dropped before the decoder runs, the least size itself decodes.
TEST_F(Registry, LeastSizesOfTheClientsFamilies) {
    struct Case {
        std::uint32_t type;
        std::size_t least;
        // Events a zero-filled message of the least size gives: none where the
        // body counts an embedded record that zero bytes cannot hold.
        std::size_t events = 1;
    };
    const Case cases[] = {
        {2050, 10},  {2248, 12}, {2332, 40}, {2144, 12}, {2154, 12}, {2155, 12}, {2157, 12}, {2382, 12},
        {2389, 12},  {2391, 12}, {2393, 16}, {2395, 40}, {2397, 12}, {2399, 16}, {1908, 12}, {1910, 53},
        // The quest family.
        {3539, 12},  {3547, 12, 0}, {3548, 24, 0}, {3544, 12}, {3546, 12, 0}, {3545, 12}, {3554, 16}, {3555, 17},
        {3556, 17},  {3557, 17}, {3558, 17}, {3559, 17}, {3561, 16}, {3562, 12}, {3563, 12}, {4382, 12},
        {3564, 12},  {3565, 16}, {3574, 12},
        // The world family, and the raw field messages it keeps whole.
        {1100, 224}, {1101, 108}, {1102, 37}, {1103, 13}, {1104, 17}, {1105, 136}, {1106, 36}, {1107, 36},
        {1108, 16},  {1109, 24}, {1110, 21}, {1111, 12}, {1112, 16}, {1113, 21}, {1114, 16}, {1115, 12},
        {1116, 16},  {1117, 12}, {1118, 9},  {1119, 65}, {1120, 16}, {4576, 45},
        // Movement: positions, moves, motions and points.
        {1140, 36},  {1141, 41}, {1142, 16}, {1143, 32}, {1144, 20}, {1145, 28}, {1146, 28}, {1147, 37},
        {1148, 45},  {1149, 40}, {1150, 20}, {1151, 45},
        // Own riding.
        {1160, 9},   {1161, 9},  {1162, 8},  {1163, 14}, {1164, 16},
        // Weather.
        {1165, 12},  {1166, 12}, {1167, 20},
        // The kill feed.
        {1230, 86},
        // The map-move result.
        {1231, 32},
        {3354, 24},  {3373, 16}, {3374, 12}, {3378, 16}, {3380, 108}, {3382, 16}, {3384, 20}, {3385, 8},
        {3387, 8},   {3398, 8},  {3404, 32}, {3406, 8},  {3408, 44}, {3409, 8},  {3411, 12}, {3412, 16},
        {3513, 45},  {3516, 45}, {3968, 25}, {3969, 25}, {4506, 13}, {4507, 8},  {4591, 16}, {4607, 12},
        // The combat family: most read 0 past their end.
        {3043, 8},   {3044, 8},  {4416, 24}, {3041, 8},  {3042, 8},  {3505, 8},  {4415, 16}, {3037, 8},
        {3504, 8},   {3506, 8},
        // The status family.
        {3278, 8},   {3280, 8},  {4575, 45}, {4578, 8},  {1180, 12}, {1181, 8},  {1182, 8},  {1183, 16},
        {1184, 20},  {1185, 10}, {1186, 47}, {1187, 12}, {1188, 12}, {1189, 12}, {1190, 9},  {1191, 10},
        {1192, 16},  {1193, 12}, {1194, 21}, {1195, 57}, {1196, 20}, {1197, 20}, {1198, 28}, {1199, 16},
        {1200, 16},
        // The bonus-time event: its tails (rates, 4300's start time) are read only when they came.
        {4301, 24},  {4302, 8},  {4299, 16}, {4300, 8},  {4304, 33},
        // The skills' learn and raise answer, and the skill results.
        {1300, 18},
        {3304, 8},   {3305, 36}, {3306, 32}, {3307, 34}, {3308, 26}, {3310, 8},  {3311, 30}, {3312, 194},
        {3325, 8},   {4424, 17}, {4490, 182}, {4515, 52}, {5943, 16}, {5946, 16}, {5944, 12}, {5947, 12},
        {3439, 18},  {3440, 16}, {3441, 20},
        // The GM replies, kept whole.
        {3794, 8},   {3796, 8},  {3798, 8},  {3800, 8},  {3802, 8},  {3804, 8},  {3842, 8},  {3844, 8},
        {3846, 8},   {3851, 8},  {3854, 8},  {3856, 8},  {3866, 8},  {3875, 8},  {3876, 8},  {3883, 8},
        {3886, 8},   {3912, 8},  {4308, 8},  {4388, 8},  {4740, 8},
        // Progress: the battle-pass record (exactly its size) and the codex completion.
        {6003, 280}, {1220, 16},
        // Items: the bag events the shop counts, its purchase result, a refused request.
        {3092, 104}, {3101, 92}, {3099, 8},  {4499, 12}, {3202, 8},
        // The rest of the items family: bag, body, gold, drops and the answers.
        {3455, 14}, {3048, 16}, {3093, 8}, {3094, 112}, {3095, 12}, {3097, 96}, {3100, 14}, {3113, 24},
        {3114, 8}, {3012, 8}, {3013, 36}, {3192, 8}, {3389, 12}, {3453, 8}, {3478, 8}, {3501, 8}, {4489, 8},
        {3447, 16}, {3490, 14}, {4359, 12}, {3484, 8}, {3494, 8}, {6007, 32},
        // The summon family.
        {4403, 72},  {4404, 12}, {4406, 40}, {4408, 29}, {4409, 16}, {4411, 116}, {4412, 116}, {4413, 42},
        {4414, 42},  {4417, 12}, {4418, 12}, {4419, 12}, {4420, 12}, {4421, 12}, {4422, 12},
        // The item family's quick-slot value.
        {3329, 18},
        {1400, 21},  // the Destiny Box pickup result (ours)
        // The buff HUD's news.
        {1250, 30},
        {1251, 28},
        {1252, 20},
        {1253, 28},
        {1254, 10},
        // The quest item's effect and its end.
        {3437, 28}, {3438, 12},
        // Chat: lines (none from zeros: kind 0 is no channel), system texts and
        // the answers to the own chat requests.
        {2993, 46, 0}, {4361, 46, 0}, {3839, 20}, {2994, 42}, {2997, 12}, {2998, 8}, {4798, 8},
        // Friends: a reply whose name is empty gives none.
        {2944, 42, 0}, {2946, 46, 0}, {2948, 46, 0}, {2949, 72, 0}, {2950, 53, 0}, {2952, 46, 0}, {3127, 12},
        {3520, 78, 0},
        // Party: the loot-rule answer, of exactly its size.
        {5982, 28},
        // Party: the news of the own party.
        {3353, 16}, {3357, 68}, {3359, 16}, {3361, 16}, {3362, 8}, {3363, 28}, {3364, 40}, {3365, 20},
        {3366, 28}, {3367, 40}, {3368, 16}, {3370, 20}, {3518, 17},
        // Clubs: a badge answer of zeros is no found badge.
        {3519, 16}, {3616, 12}, {3619, 20}, {3621, 8}, {3622, 12}, {3624, 143}, {3625, 16}, {3626, 12},
        {3627, 20}, {3628, 16}, {3629, 12}, {3633, 724, 0}, {3636, 716}, {3645, 12}, {3646, 16}, {3648, 45},
        {3651, 45}, {3655, 16}, {3656, 12}, {3658, 12}, {3659, 12}, {3660, 12}, {3662, 12}, {3714, 12}, {3716, 9}, {3718, 12}, {3719, 20}, {3724, 12}, {3726, 20}, {3730, 94},
        {3732, 12}, {3734, 12}, {3736, 12}, {3738, 12}, {3740, 9}, {3742, 49}, {3763, 49}, {3744, 12},
        {3765, 12}, {3746, 42}, {3747, 62}, {3749, 20}, {3751, 12}, {3767, 12}, {3753, 12}, {3769, 12},
        {3755, 12}, {3771, 12}, {3758, 16}, {3759, 16}, {4470, 8}, {4472, 24}, {4473, 12}, {4474, 16},
        // Party finder: the list reply, a join request to the own party, the own join result.
        {4785, 12}, {4787, 53}, {4788, 53},
        // Personal store: the own title, the register, removal, open, seller title, close, buy, listing and update answers.
        {3594, 109}, {3596, 32}, {3598, 12}, {3600, 12}, {3601, 113}, {3604, 12}, {3606, 24}, {3608, 113}, {3609, 21},
        // NPC travel: the bus trip's result.
        {3301, 12},
        // Locker: contents, items, gold, tabs, lock and the card and key results (3462 and 3457 at their least).
        {3334, 24}, {3335, 108}, {3341, 108}, {3342, 16}, {3343, 112}, {3344, 18}, {3347, 16}, {3349, 11},
        {3350, 9}, {3462, 28}, {3457, 30}, {3459, 16}, {4897, 16}, {4894, 16}, {4906, 20},
        // Item mall: the catalog record, a bank record, the take answer, a bank entry removed.
        {5933, 44}, {3472, 47}, {3474, 12}, {3475, 12},
        // Codex: a slot's progress, an entry completed, its chat line, the registration result.
        {5965, 88}, {5966, 88}, {5968, 41}, {5969, 12},
        // Ranking: the wait order, a row update, the rich and the club pages.
        {5958, 16}, {5960, 116}, {5962, 14}, {5963, 14},
        // Zavidid's Box: the box settings, the open and item results, the held results, the clear result.
        {5970, 26}, {5972, 12}, {5973, 237}, {5975, 12}, {5978, 12},
        // Club war: timers, rankings, certification and commission (3669 and 3671 carry the club's battle notices).
        {3667, 12}, {3669, 12}, {3671, 8}, {3672, 12}, {3673, 140}, {3674, 144}, {3683, 16}, {3685, 12},
        {3701, 12}, {3894, 9}, {4476, 12}, {4479, 12}, {4481, 8}, {4482, 9}, {4484, 9}, {4485, 14},
        {4486, 10}, {4766, 74}, {4800, 12}, {4802, 53},
        // Battlefields: Zurodiv Wars, the land description's membership bytes, School Wars, Capture the Flag.
        {4522, 12}, {4523, 12}, {4524, 12}, {4525, 8}, {4526, 10}, {4527, 34}, {4529, 52}, {4531, 12}, {4532, 8},
        {4533, 10}, {4536, 12}, {4541, 14}, {4543, 16}, {4546, 10}, {4548, 10}, {4549, 14}, {4551, 10},
        {4562, 14}, {4563, 24}, {3027, 63}, {4632, 12}, {4633, 12}, {4634, 12}, {4635, 8}, {4636, 10},
        {4637, 34}, {4639, 64}, {4641, 14}, {4642, 8}, {4643, 10}, {4645, 12}, {4650, 33}, {4653, 26},
        {4661, 26}, {4655, 10}, {4657, 14}, {4658, 10}, {4659, 8}, {4672, 12}, {4673, 12}, {4674, 12},
        {4675, 8}, {4676, 10}, {4677, 34}, {4679, 67}, {4681, 18}, {4682, 12}, {4684, 14}, {4686, 12},
        {4691, 10}, {4692, 10}, {4693, 12}, {4696, 34}, {4701, 24}, {4703, 14}, {4706, 22}, {4707, 13},
        {4708, 48}, {4712, 13},
        // Workshop: the card, gear, seal, fee and gold answers, the rebuild, costume and enchant
        // results, and the goals answer (taken only at exactly 152 bytes).
        {3497, 12}, {3918, 12}, {3921, 12}, {3919, 16}, {3920, 16}, {3917, 36}, {3391, 12}, {3444, 12},
        {3480, 12}, {3394, 18}, {6005, 152},
        // Crafting: the answer (its code alone) and the outcome.
        {4567, 12}, {4568, 12},
        // Pets: the summon reply, pets shown, removed and gone, places and moves, the answers.
        {3925, 379}, {3922, 320}, {3923, 320}, {3927, 13}, {3928, 12}, {3947, 24}, {3949, 29}, {3948, 40},
        {3982, 12}, {3951, 24}, {3954, 24}, {4003, 16}, {4036, 16}, {4041, 16}, {4037, 20}, {4042, 20},
        {4038, 24}, {4043, 24}, {4039, 8}, {4044, 8}, {4046, 614}, {4048, 614},
    };
    // A new registration needs its line here, or in the session's own table below.
    EXPECT_EQ(s.decoders.size(), std::size(cases) + std::size(kSessionTypes));
    for (const Case& c : cases) {
        s.announced_ids = {0};  // the record of character 0 is expected
        const RegisteredType* t = s.decoders.find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->least_size, c.least) << c.type;
        // A header-only least size has no shorter message to send.
        if (c.least > kHeaderSize) {
            log::Capture cap(log::Level::debug);
            auto short_one = exchange({PeerMessage(c.type, c.least - 1).bytes()}, 0);
            EXPECT_TRUE(short_one.empty()) << c.type;
            EXPECT_TRUE(cap.contains(fmt::format("msg {} of {} bytes is shorter than the {} its decoder reads: dropped",
                                                 c.type, c.least - 1, c.least)))
                << c.type;
        }
        log::Capture at_least(log::Level::debug);
        EXPECT_EQ(exchange({PeerMessage(c.type, c.least).bytes()}, c.events).size(), c.events) << c.type;
        EXPECT_FALSE(at_least.contains("shorter than")) << c.type;
    }
}

TEST_F(Registry, TheSessionsOwnMessagesAreRegisteredWithTheirConnection) {
    for (const SessionType& c : kSessionTypes) {
        const RegisteredType* t = s.decoders.find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        EXPECT_EQ(t->least_size, c.least) << c.type;
        EXPECT_EQ(t->route, c.route) << c.type;
        if (c.least == kHeaderSize || c.route == MessageRoute::handshake) continue;
        // One byte short: dropped before the decoder, which would have changed the session.
        log::Capture cap(log::Level::debug);
        EXPECT_TRUE(exchange({PeerMessage(c.type, c.least - 1).bytes()}, 0).empty()) << c.type;
        EXPECT_TRUE(cap.contains(fmt::format("msg {} of {} bytes is shorter than the {} its decoder reads: dropped",
                                             c.type, c.least - 1, c.least)))
            << c.type;
    }
    EXPECT_EQ(s.servers[server_index(0, 1)].listed, 0u);
    EXPECT_FALSE(s.field_order.has_value());
    EXPECT_EQ(s.join_answer, nullptr);

    // Once the hello is done a repeated answer changes nothing, not even a
    // garbled one: the token and the connection stay.
    const std::uint32_t token = s.token;
    log::Capture cap(log::Level::debug);
    auto events = exchange({PeerMessage(msg::kHelloAnswer, 60).u32(24, token + 1).bytes(),
                            PeerMessage(msg::kHelloAnswer, 9).bytes(), LoopbackPeer::login_answer(0, 0, 0)},
                           1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].holds<LoginResult>());
    EXPECT_EQ(s.token, token);
    EXPECT_TRUE(agent_open(s));
    EXPECT_FALSE(cap.contains("too short"));
}

// Before the hello is done, a hello answer shorter than its layout closes the
// connection rather than being dropped: the handshake cannot go on without it.
TEST(RegistrySession, AShortHelloAnswerClosesTheConnection) {
    LoopbackPeer peer{kKey};
    peer.answer_hello = false;
    test::ManualClock clock;
    NetSession s = test::peer_login_session(peer, kKey, &clock);
    ASSERT_TRUE(connect_login_server(s));
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return peer.received(PeerRole::login).size() >= 2; }));
    log::Capture cap(log::Level::debug);
    peer.send(PeerRole::login, PeerMessage(msg::kHelloAnswer, 59).bytes());
    ASSERT_TRUE(test::pump_until(s, peer, [&] { return !agent_open(s); }));
    EXPECT_TRUE(cap.contains("agent connection: hello answer of 59 bytes is too short; closing it"));
    EXPECT_FALSE(s.hello_done);
    EXPECT_EQ(take_events(s).size(), 1u);
}

TEST_F(Registry, UnknownTypesAreCountedNotQueued) {
    log::Capture cap(log::Level::debug);
    // 4600 and 70001 belong to no family of the client.
    auto events = exchange({PeerMessage(kWeatherType, 14).bytes(), PeerMessage(kCalmType, 12).bytes(),
                            LoopbackPeer::login_answer(0, 0, 0)},
                           1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].holds<LoginResult>());
    EXPECT_TRUE(cap.contains("agent connection: 2 message(s) of a type without a handler dropped (last msg 70001)"));
    EXPECT_EQ(s.decoders.find(kWeatherType), nullptr);
    EXPECT_EQ(s.decoders.find(kCalmType), nullptr);
}

TEST(RegistryRules, ARegistrationThatCannotHoldPanics) {
    MessageRegistry r;
    r.add(kWeatherType, 14, decode_weather);
    EXPECT_THROW(r.add(kWeatherType, 20, decode_calm), PanicUnwind);  // the same type twice
    EXPECT_THROW(r.add(4601, 7, decode_calm), PanicUnwind);           // below the header
    EXPECT_THROW(r.add(4602, kMaxMessageSize + 1, decode_calm), PanicUnwind);
    EXPECT_THROW(r.add(4603, 12, nullptr), PanicUnwind);
    r.add(4604, 12, decode_calm, MessageRoute::handshake);
    EXPECT_THROW(r.add(4605, 12, decode_calm, MessageRoute::handshake), PanicUnwind);  // one handshake only
    EXPECT_EQ(r.size(), 2u);
    EXPECT_EQ(r.find(kWeatherType)->least_size, 14u);
}

TEST(RegistryRules, TypesAddedInAnyOrderAreEachFoundWithTheirOwnSize) {
    // Out of order, below and above the indexed range, each size telling its type apart.
    const std::uint32_t order[] = {900, 12, 9000, 13, 8191, 8192, 500, 14, 70000, 11, 901};
    MessageRegistry r;
    std::vector<std::uint32_t> added;
    for (std::uint32_t t : order) {
        r.add(t, 12 + t % 97, decode_calm);
        added.push_back(t);
        for (std::uint32_t a : added) {
            const RegisteredType* found = r.find(a);
            ASSERT_NE(found, nullptr) << a << " after adding " << t;
            EXPECT_EQ(found->type, a);
            EXPECT_EQ(found->least_size, 12 + a % 97) << a << " after adding " << t;
        }
    }
    for (std::uint32_t t : {0u, 10u, 15u, 499u, 902u, 8190u, 8193u, 8999u, 70001u})
        EXPECT_EQ(r.find(t), nullptr) << t;
}

TEST(RegistryRules, HandlersReplaceAndFallBack) {
    Board board;
    EventHandlers<Board> handlers;
    Event weather{Weather{1, 2}};
    EXPECT_FALSE(handlers.dispatch(board, weather));  // nothing registered: left as it was
    EXPECT_TRUE(weather.holds<Weather>());
    handlers.on<Weather>(on_weather);
    handlers.on<Weather>([](Board& b, Weather& w) { b.seen.push_back(fmt::format("second {}", w.zone)); });
    EXPECT_TRUE(handlers.dispatch(board, weather));
    Event calm{Calm{5}};
    EXPECT_FALSE(handlers.dispatch(board, calm));
    handlers.otherwise(on_other);
    EXPECT_TRUE(handlers.dispatch(board, calm));
    Event empty;
    EXPECT_FALSE(handlers.dispatch(board, empty));
    EXPECT_EQ(board.seen, (std::vector<std::string>{"second 1", "other"}));
}

}  // namespace
}  // namespace vanto::net
