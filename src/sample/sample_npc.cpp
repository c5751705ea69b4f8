#include "sample/sample_npc.hpp"

#include <fmt/format.h>

#include "data/encode_type.hpp"
#include "sample/byte_out.hpp"
#include "sample/file_out.hpp"
#include "sample/sample_items.hpp"

namespace vanto::sample {

namespace {

constexpr std::size_t kTalkHeaderSize = 132;

void condition_slot(ByteOut& o, const std::optional<std::uint16_t>& version) {
    o.u32(version ? 1 : 0);
    if (version) o.append(npc_condition_block(*version));
}

void offered(ByteOut& o, const NpcTalkLine& t) {
    for (const std::uint32_t q : t.offered) o.u32(q);
}

void talk_line(ByteOut& o, const NpcTalkLine& t) {
    o.u16(t.version).u32(t.id).text(t.text).u32(t.kind).u32(t.param);
    switch (t.version) {
    case 1: return;
    case 2: o.u32(t.quest_id); break;
    case 3: o.u32(t.quest_id).u32(t.quest_step); break;
    case 4: o.u32(t.quest_id).u32(t.quest_step).text(t.param_text); break;
    case 5: o.zeros(20).u32(t.quest_id).u32(t.quest_step).text(t.param_text); break;
    case 6:
        o.zeros(20);
        offered(o, t);
        o.u32(t.quest_id).u32(t.quest_step).text(t.param_text);
        break;
    case 7:
        o.zeros(20);
        offered(o, t);
        o.zeros(24).u32(t.quest_id).u32(t.quest_step).text(t.param_text);
        break;
    case 8:
        o.u32(t.quest_id).u32(t.quest_step).zeros(20);
        offered(o, t);
        o.zeros(24).text(t.param_text);
        break;
    case 9:
    case 10:
        // Two counted arrays of 8-byte entries, one entry each.
        o.u32(t.quest_id).u32(t.quest_step).u32(1).zeros(8).u32(0);
        offered(o, t);
        o.zeros(24).text(t.param_text);
        if (t.version == 10) o.zeros(4);
        break;
    default:  // 512
        o.u32(t.quest_id).u32(t.quest_step).zeros(80);
        offered(o, t);
        o.zeros(24).text(t.param_text);
        break;
    }
    condition_slot(o, t.condition);
}

}  // namespace

std::vector<std::uint8_t> npc_condition_block(std::uint16_t v) {
    ByteOut o;
    o.u16(v);
    if (v == 8 || v == 9 || v == 16) o.zeros(1);
    o.zeros(v < 5 ? 10 : 12).zeros(28);
    auto array = [&o](std::uint32_t n, std::size_t size) { o.u32(n).zeros(n * size); };
    if (v <= 6) {
        o.zeros(8);
        array(1, 4);
        array(0, 8);
        if (v >= 4) array(0, 4);
        if (v >= 3) {
            array(2, 4);
            array(0, 4);
            o.zeros(8);
        }
    } else {
        o.zeros(16);
        array(1, 4);
        array(0, v == 7 ? 4 : 8);
        array(1, 8);
        array(0, 4);
        array(0, 4);
        if (v == 16) array(0, 8);
    }
    return std::move(o.b);
}

std::vector<std::uint8_t> npc_talk_body(const NpcTalkFile& file) {
    ByteOut o;
    o.u16(file.layout);
    for (const std::uint8_t f : file.flags) o.u8(f);
    o.u32(static_cast<std::uint32_t>(file.pages.size()));
    for (const NpcTalkPage& p : file.pages) {
        o.u16(p.version).u32(p.id).u32(static_cast<std::uint32_t>(p.cases.size()));
        for (const NpcTalkCase& c : p.cases) {
            o.u16(c.version);
            if (c.version == 2) condition_slot(o, c.condition);
            o.text(c.text);
            if (c.version == 3) condition_slot(o, c.condition);
            o.u32(c.control ? 1 : 0);
            if (!c.control) continue;
            o.u16(c.control_version).u32(static_cast<std::uint32_t>(c.talks.size()));
            for (const NpcTalkLine& t : c.talks) talk_line(o, t);
        }
    }
    return std::move(o.b);
}

Result<std::vector<std::uint8_t>> npc_talk_bytes(const NpcTalkFile& file, const data::DataKeys& keys) {
    ByteOut o;
    o.fixed("NPCTALK", 128).u32(1);
    o.append(npc_talk_body(file));
    if (file.layout >= 512) {
        const auto& table = keys.encode_tables[static_cast<std::size_t>(data::EncodeType::Npctalk)];
        if (!table) return fail(std::string("sample talk file: encode type Npctalk table is not configured"));
        for (std::size_t i = kTalkHeaderSize + 2; i < o.b.size(); ++i) o.b[i] = (*table)[o.b[i]];
    }
    return std::move(o.b);
}

NpcTalkFile sample_ardel_talk() {
    NpcTalkFile f;
    f.layout = 512;
    // Layout 512 lists 3, 1, 6, 2, 0, 11, 15, 14, 17, 16, 18, 12, 4, 7, 8, 13.
    f.flags = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0};
    NpcTalkPage greeting{3, 1, {}};
    greeting.cases.push_back({3,
                              "Welcome to the field, traveller.\nThe bus leaves from here for the town; "
                              "bring a ticket.",
                              std::nullopt,
                              true,
                              2,
                              {}});
    NpcTalkCase& services = greeting.cases.back();
    NpcTalkLine bus_first = npc_talk_line(512, 1, "The bus.", 2, 6);
    bus_first.condition = 7;
    NpcTalkLine bus_file = npc_talk_line(10, 2, "Where to?", 2, 6);
    bus_file.param_text = std::string(kSampleArdelBus);
    NpcTalkLine heal = npc_talk_line(9, 3, "Let me look at you.", 2, 2);
    heal.condition = 2;
    NpcTalkLine offers = npc_talk_line(7, 4, "Work for you.", 3, 0);
    offers.offered = {8, 9, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    offers.condition = 16;
    NpcTalkLine wolves = npc_talk_line(3, 5, "The wolves?", 4, 0);
    wolves.quest_id = 7;
    wolves.quest_step = 1;
    NpcTalkLine pelts = npc_talk_line(1, 6, "Farewell.", 0, 0);
    NpcTalkLine next = npc_talk_line(9, 7, "About your task.", 4, 0);
    next.quest_id = 8;
    next.quest_step = 0;
    services.talks = {bus_first, bus_file, heal, offers, wolves, pelts, next};
    f.pages.push_back(std::move(greeting));
    return f;
}

NpcTalkFile sample_mirel_talk() {
    NpcTalkFile f;
    f.layout = 21;  // services 0 to 18
    f.flags.assign(19, 0);
    f.flags[0] = 1;   // Locker
    f.flags[1] = 1;   // Buy / sell
    f.flags[9] = 1;   // CD verification
    f.flags[10] = 1;  // Commission
    NpcTalkPage page{2, 1, {}};
    page.cases.push_back({1, "…", std::nullopt, true, 1, {npc_talk_line(1, 1, "Goods.", 2, 1)}});
    f.pages.push_back(std::move(page));
    return f;
}

const std::string_view kSampleNpcCrowStrings = "CN_002_001\tArdel\r\nCN_002_002\tMirel\r\nCN_002_003\tRed Flag\r\n";

rules::CrowData& add_sample_npc_crow(std::vector<rules::CrowData>& crows, std::uint32_t id, std::string_view key) {
    rules::CrowData& c = crows.emplace_back();
    c.id = id;
    c.name_key = std::string(key);
    c.kind = 1;
    c.level = 30;
    c.chf_file = "sample_guard.chf";
    c.walk_speed = 10.0f;
    c.run_speed = 20.0f;
    c.max_points = 10000;
    c.body_radius = 10;
    return c;
}

void add_sample_npc_crows(std::vector<rules::CrowData>& crows) {
    auto npc = [&crows](std::uint32_t id, std::string_view key) -> rules::CrowData& {
        return add_sample_npc_crow(crows, id, key);
    };
    npc(kSampleArdelClass, "CN_002_001").talk_file = std::string(kSampleArdelTalk);
    rules::CrowData& mirel = npc(kSampleMirelClass, "CN_002_002");
    mirel.talk_file = std::string(kSampleMirelTalk);
    mirel.sale_list_flag = 1;
    mirel.shop_file = "Mirel_Shop.txt";
    npc(kSampleRedFlagClass, "CN_002_003").flag_team = 2;
}

const std::string_view kSampleNpcItemStrings = "IN_061_000\tBus Ticket\r\nID_061_000\tOne ride on the bus.\r\n";

void add_sample_npc_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& d = add_sample_item(items, kSampleBusTicket, 8, 8, 2);
    d.max_stack = 20;
    d.stackable = 1;
}

std::string sample_bus_stations_text() {
    return "; bus stations of the sample world\r\n"
           "[STATION_LIST]\r\n"
           "STATION = 1, 1, 0, 2, 0, Field, Field stop\r\n"
           "STATION = 1, 2, 0, 3, 0, Town, Town square\r\n"
           "STATION = 1, 3, 0, 3, 0, Town, Town gate\r\n"
           "STATION = 0, 4, 0, 3, 0, Town, Closed stop\r\n";
}

Result<void> write_sample_npc_files(const std::filesystem::path& root, const data::DataKeys& keys,
                                    std::vector<std::uint8_t> enciphered_stations) {
    auto ardel = npc_talk_bytes(sample_ardel_talk(), keys);
    if (!ardel) return fail(ardel.error());
    auto mirel = npc_talk_bytes(sample_mirel_talk(), keys);
    if (!mirel) return fail(mirel.error());
    const std::string talk_dir = "data/glogic/npctalk/";
    if (auto r = write_under(root, talk_dir + std::string(kSampleArdelTalk), *ardel); !r) return r;
    if (auto r = write_under(root, talk_dir + std::string(kSampleMirelTalk), *mirel); !r) return r;
    if (auto r = write_under(root, "data/glogic/busstation.ini", enciphered_stations); !r) return r;
    const std::string bus = "[STATION_INFO]\r\n"
                            "Statin_Info = [0, 0, 10, 1, \"Sample Field\", \"Field stop\"]\r\n"
                            "Statin_Info = [0, 0, 10, 2, \"Sample Town\", \"Town square\"]\r\n"
                            "Statin_Info = [0, 0, 10, 3, \"Sample Town\", \"Town gate\"]\r\n"
                            "Random_Flag = 0\r\n";
    return write_under(root, "data/glogic/" + std::string(kSampleArdelBus),
                       std::span(reinterpret_cast<const std::uint8_t*>(bus.data()), bus.size()));
}

}  // namespace vanto::sample
