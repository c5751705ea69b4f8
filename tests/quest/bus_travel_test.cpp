#include "quest/bus_travel.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "support/crypt_helpers.hpp"
#include "support/temp_dir.hpp"

namespace vanto::quest {
namespace {

using Fields = std::vector<std::string>;

class BusTravel : public ::testing::Test {
protected:
    test::TempDir root;
    const data::DataKeys keys{};

    void put(const std::string& name, const std::string& text) {
        const auto folder = root.path() / "data" / "glogic";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Stations 1 and 2 on 2/0, 3 on 3/0.
    void stations() {
        put("busstation.ini",
            "[STATION_LIST]\nSTATION = 1, 1, 0, 2, 0, A, B\nSTATION = 1, 2, 0, 2, 0, A, B\n"
            "STATION = 1, 3, 0, 3, 0, A, B\n");
    }
    Result<std::vector<TravelDestination>> build(const std::string& file = "bus.ini", std::uint32_t seed = 0) {
        return build_bus_destinations(root.path(), keys, file, seed);
    }
    static std::string info(const std::vector<std::string>& lines, const std::string& extra = "") {
        std::string text = "[STATION_INFO]\r\n";
        for (const std::string& l : lines) text += "Statin_Info = " + l + "\r\n";
        return text + extra;
    }
    std::vector<std::uint32_t> station_ids(const std::vector<TravelDestination>& d) {
        std::vector<std::uint32_t> out;
        for (const TravelDestination& t : d) out.push_back(t.station_id);
        return out;
    }
};

TEST_F(BusTravel, ValuesAreSplitIntoTrimmedUnquotedFields) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Fields> lines;
    };
    const Case cases[] = {
        {"bracketed with quotes", "[STATION_INFO]\nStatin_Info = [0, 0, 10, 7, \"Sample Town\", \"Gate\"]\n",
         {{"0", "0", "10", "7", "Sample Town", "Gate"}}},
        {"tabs, CR LF, comment, any letter case", "[station_info]\r\nSTATIN_INFO\t=\t1\t2 ; note\r\n", {{"1", "2"}}},
        {"the full word Station", "[STATION_INFO]\nStation_Info = 1, 2\n", {}},
        {"spaces inside the brackets", "[ STATION_INFO ]\nStatin_Info = 1, 2\n", {}},
        {"before any header", "Statin_Info = 1\n[STATION_INFO]\n", {}},
        {"another section closes it", "[STATION_INFO]\n[OTHER]\nStatin_Info = 1\n[STATION_INFO]\nStatin_Info = 2\n",
         {{"2"}}},
        {"a line without = and an empty value", "[STATION_INFO]\nStatin_Info\nStatin_Info = , \"\" ,\n", {{}}},
        {"stacked brackets in the header", "[[STATION_INFO]]\nStatin_Info = x\n", {{"x"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_glogic_ini_values(c.text, "STATION_INFO", "Statin_Info"), c.lines) << c.what;
}

TEST_F(BusTravel, StationLinesNeedAUseFlagAndSevenFields) {
    put("busstation.ini",
        "[STATION_LIST]\n"
        "STATION = 1, 7, 3, 12, 0, A, B\n"
        "STATION = 0, 8, 0, 2, 0, A, B\n"   // not in use
        "STATION = -1, 9, 0, 2, 0, A, B\n"  // not a number
        "STATION = on, 10, 0, 2, 0, A, B\n"
        "STATION = 1, 11, 0, 2, 0, A\n"     // six fields
        "STATION = +2, 12, 0, 2, 0, A, B\n"
        "STATION = 1, 13, 0, 2, 0, A, B\n"
        "STATION = 1, 13, 1, 4, 0, A, B\n");  // the second line for 13 wins
    put("bus.ini", info({"0, 0, 10, 7, Town, Gate", "0, 0, 10, 8, X, X", "0, 0, 10, 9, X, X", "0, 0, 10, 10, X, X",
                         "0, 0, 10, 11, X, X", "0, 0, 10, 12, Field, Stop", "0, 0, 10, 13, Far, End"}));
    auto d = build();
    ASSERT_TRUE(d) << d.error().message;
    EXPECT_EQ(station_ids(*d), (std::vector<std::uint32_t>{7, 12, 13}));
    EXPECT_EQ((*d)[0].map_id, 0x0003000Cu);  // main 12, sub 3
    EXPECT_EQ((*d)[0].map_name, "Town");
    EXPECT_EQ((*d)[0].stop_name, "Gate");
    EXPECT_EQ((*d)[2].map_id, 0x00010004u);
}

TEST_F(BusTravel, FailuresNameTheirCause) {
    stations();
    struct Case {
        const char* what;
        std::string travel;
        std::string error;
    };
    const Case cases[] = {
        {"no usable line", info({"0, 0, 10, 99, X, Y", "0, 0, 10, 1, X"}), "No valid destinations in bus.ini"},
        {"count 0", info({"0, 0, 10, 1, X, Y"}, "Random_Flag = 1\nRandom_Count = 0\n"), "No available travel destinations"},
        {"count above the list", info({"0, 0, 10, 1, X, Y"}, "Random_Flag = 1\nRandom_Count = 2\n"),
         "Invalid random destination count"},
        {"a weight of 0 without a count", info({"0, 0, 10, 1, X, Y", "0, 0, 0, 2, X, Y"}, "Random_Flag = 1\n"),
         "Random travel list contains insufficient eligible destinations"},
        {"weights 10 then 0 for one station", info({"0, 0, 10, 1, X, Y", "0, 0, 0, 1, X, Z"}, "Random_Flag = 1\n"),
         "Random travel list contains insufficient eligible destinations"},
    };
    for (const Case& c : cases) {
        put("bus.ini", c.travel);
        auto d = build();
        ASSERT_FALSE(d) << c.what;
        EXPECT_EQ(d.error().message, c.error) << c.what;
    }
    auto missing = build("nope.ini");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Travel data missing: nope.ini");
    // The file name comes from a talk file: anything but one plain name is refused before any read.
    stations();
    for (const char* bad : {"../glogic/bus.ini", "npctalk/../bus.ini", "/bus.ini", "..\\bus.ini"}) {
        auto refused = build(bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error().message, std::string("Travel data name refused: ") + bad);
    }
}

TEST_F(BusTravel, RandomModePicksByWeight) {
    stations();
    // Weight 10 is taken on its first visit: the first two of three.
    put("bus.ini", info({"0, 0, 10, 1, A, 1", "0, 0, 12, 2, A, 2", "0, 0, 10, 3, B, 3"},
                        "Random_Flag = 1\nRandom_Count = 2\n"));
    for (const std::uint32_t seed : {0u, 12345u, 0xFFFFFFFFu}) {
        auto d = build("bus.ini", seed);
        ASSERT_TRUE(d);
        EXPECT_EQ(station_ids(*d), (std::vector<std::uint32_t>{1, 2})) << seed;
    }
    // "01" is not "1": every destination, in file order.
    put("bus.ini", info({"0, 0, 0, 3, B, 3", "0, 0, 0, 1, A, 1"}, "Random_Flag = 01\nRandom_Count = 1\n"));
    auto plain = build();
    ASSERT_TRUE(plain);
    EXPECT_EQ(station_ids(*plain), (std::vector<std::uint32_t>{3, 1}));
    // Weight 5 with seed 0: the generator's rolls decide, the same on every run.
    put("bus.ini", info({"0, 0, 5, 1, A, 1", "0, 0, 5, 2, A, 2", "0, 0, 5, 3, B, 3"}, "Random_Flag = 1\n"));
    auto a = build("bus.ini", 7), b = build("bus.ini", 7);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(station_ids(*a), station_ids(*b));
    EXPECT_EQ(a->size(), 3u);
}

TEST_F(BusTravel, LoadingOpensTheCurrentMapsGroupOrSaysWhyNot) {
    stations();
    put("bus.ini", info({"0, 0, 10, 1, Field, One", "0, 0, 10, 3, Town, Gate", "0, 0, 10, 2, Field, Two"}));
    game::GameState st;
    st.status.marks_source.root = root.path();
    NpcServiceWindow w;
    w.pending_since = platform::SteadyClock::now();
    for (const auto& [map, group] : {std::pair{3u, 1u}, std::pair{2u, 0u}, std::pair{9u, 0u}}) {
        st.map_id = map;
        st.npc_service_line = "old";
        load_bus_stations(w, st, "bus.ini");
        EXPECT_EQ(w.page, NpcWindowPage::TravelList);
        EXPECT_EQ(w.group_index, group) << map;
        EXPECT_FALSE(w.pending_since);
        EXPECT_TRUE(st.npc_service_line.empty());
    }
    const std::vector<TravelMapGroup> groups = travel_map_groups(w.destinations);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].map_name, "Field");
    EXPECT_EQ(travel_group_destinations(w), (std::vector<std::uint64_t>{0, 2}));
    w.group_index = 2;
    EXPECT_TRUE(travel_group_destinations(w).empty());

    // A failure leaves the window as it was.
    w.page = NpcWindowPage::Talk;
    load_bus_stations(w, st, "nope.ini");
    EXPECT_EQ(st.npc_service_line, "Unable to load travel destinations: Travel data missing: nope.ini");
    EXPECT_EQ(w.page, NpcWindowPage::Talk);
    EXPECT_EQ(w.destinations.size(), 3u);
}

TEST_F(BusTravel, EncipheredStationTablesAreRead) {
    const data::DataKeys with_keys = test::test_data_keys();
    const std::string plain = "[STATION_LIST]\nSTATION = 1, 5, 0, 2, 0, A, B\n";
    const auto bytes = test::encipher_data_file(2, plain, with_keys);
    const auto folder = root.path() / "data" / "glogic";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "BusStation.ini", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    put("bus.ini", info({"0, 0, 10, 5, Field, Stop"}));
    auto d = build_bus_destinations(root.path(), with_keys, "bus.ini", 0);
    ASSERT_TRUE(d) << d.error().message;
    EXPECT_EQ(station_ids(*d), (std::vector<std::uint32_t>{5}));
}

TEST_F(BusTravel, TheAnswerWritesTheStatusAndCodeOneCloses) {
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    const Case cases[] = {{1, "Travel accepted."},
                          {2, "You need a Bus Ticket."},
                          {3, "You do not meet the destination's entry requirements."},
                          {4, "Your PK status does not allow this journey."},
                          {9, "Travel is unavailable. Try again near the NPC."},
                          {0, "Travel is unavailable. Try again near the NPC."}};
    for (const Case& c : cases) {
        game::GameState st;
        NpcServiceWindow w;
        w.window_open = 1;
        w.page = NpcWindowPage::TravelChosen;
        w.pending_since = platform::SteadyClock::now();
        show_travel_result(w, st, c.code);
        EXPECT_EQ(st.npc_service_line, c.text);
        EXPECT_FALSE(w.pending_since);
        EXPECT_EQ(w.window_open, c.code == 1 ? 0 : 1) << c.code;
    }
}

}  // namespace
}  // namespace vanto::quest
