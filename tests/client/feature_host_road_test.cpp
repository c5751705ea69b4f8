// A feature that lives only here joins the game stage through the feature
// list the test gives the program's own entry: its message row, frame step,
// draw slot, input slot and service are reached through the program's paths
// (the loopback peer's messages, the window's events), with no change to the
// program for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "client/frame_road.hpp"
#include "client/stage_features.hpp"
#include "game/dispatch.hpp"
#include "ui/input_gate.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"

namespace vanto::client {
namespace {

// A message type no family of the program uses, and its record.
constexpr std::uint32_t kProbeType = 8100;
constexpr std::size_t kProbeSize = 12;
struct ProbePing {
    static constexpr net::EventScope kScope = net::EventScope::game;
    std::uint32_t value = 0;
};
void decode_probe(net::NetSession& session, net::ByteView m) { net::queue_event(session, ProbePing{net::get_u32(m, 8)}); }
test::PeerBytes probe_message(std::uint32_t value) { return test::PeerMessage(kProbeType, kProbeSize).u32(8, value); }

// Where the probe draws and takes clicks, in interface units.
const ui::UiRect kProbeRect = ui::UiRect::from_xywh(600, 40, 50, 30);
constexpr std::uint32_t kProbeColour = 0xff00ff7f;

// What one feature offers another.
class ProbeCounter {
public:
    virtual ~ProbeCounter() = default;
    virtual void count_step() = 0;
};

class ProbeFeature final : public game::StageFeature, public ProbeCounter, public hud::FrameStep {
public:
    std::vector<std::uint32_t> pings;
    std::size_t steps = 0;  // frame steps this feature ran
    std::size_t counted = 0;  // steps another feature counted through the service
    std::size_t clicks = 0;

    std::string_view name() const override { return "probe"; }
    void attach(game::StageHost& host) override {
        host.events().rows.on<ProbePing>(+[](game::GameState& state, ProbePing& p) {
            state.services.find<ProbeFeature>()->pings.push_back(p.value);
        });
        // A step and a row no feature of the program holds.
        host.frame_step(hud::InFrameSlot::pandora, this);
        host.draw_slot(hud::DrawSlot::pandora, [](const hud::FramePass&, ui::UiDrawList& list) {
            ui::ImageCmd box;
            box.corners = {ui::UiPoint{kProbeRect.left, kProbeRect.top}, ui::UiPoint{kProbeRect.right, kProbeRect.top},
                           ui::UiPoint{kProbeRect.right, kProbeRect.bottom}, ui::UiPoint{kProbeRect.left, kProbeRect.bottom}};
            box.colour = kProbeColour;
            list.push_back(box);
        });
        host.input_slot(hud::InputSlot::quick_slot_keys, [this](hud::FramePass&, const ui::FrameInput& in) {
            if ((in.left & ui::kButtonPressed) == 0) return false;
            const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
            if (!ui::rect_contains_inclusive(kProbeRect, x, y)) return false;
            ++clicks;
            return true;
        });
        host.services().offer(this, name());
        host.services().offer<ProbeCounter>(this, name());
    }
    void run(hud::FramePass&) override { ++steps; }
    void count_step() override { ++counted; }
};

// A second feature that finds the first's service when linked and calls it each frame.
// It calls from a draw row, which the frame runs once in each frame whose
// steps ran (every in-frame step slot is held by the program or the probe).
class CallerFeature final : public game::StageFeature {
public:
    std::string_view name() const override { return "probe caller"; }
    // A row no feature of the program holds.
    void attach(game::StageHost& host) override {
        host.draw_slot(hud::DrawSlot::stat_hint, [this](const hud::FramePass&, ui::UiDrawList&) {
            if (counter_) counter_->count_step();
        });
    }
    void link(game::StageHost& host) override { counter_ = host.services().find<ProbeCounter>(); }

private:
    ProbeCounter* counter_ = nullptr;
};

class FeatureHostRoad : public FrameRoad {
protected:
    // The program's own entry with the program's list and the test's two features.
    void enter_with_probe() {
        start(false, 1024, 768);
        client->shell->net.decoders.add(kProbeType, kProbeSize, decode_probe);
        // The first probe comes with the join's list parts: before the stage's first frame.
        std::vector<test::PeerBytes> parts = test::LoopbackPeer::every_join_list();
        parts.push_back(probe_message(7));
        peer.script.join_parts = parts;
        controller().set_enter_game_stage([this](std::unique_ptr<net::JoinRecord>& e) {
            // Zavidid's Box stands aside for the probe, which takes its step and rows.
            FeatureList list = stage_feature_list_without("pandora");
            list.push_back([](StageFrame&) { return std::make_unique<ProbeFeature>(); });
            list.push_back([](StageFrame&) { return std::make_unique<CallerFeature>(); });
            return build_stage_screen(*client, e, {}, list);
        });
        ASSERT_NO_FATAL_FAILURE(join());
        ASSERT_TRUE(redraw_until([&] { return client->in_game(); }));
        ASSERT_NE(stage_frame(), nullptr);
        ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    }
    ProbeFeature& probe() { return *stage_frame()->find<ProbeFeature>(); }
};

TEST_F(FeatureHostRoad, ATestFeatureJoinsThroughTheListAndIsReachedByTheProgramsPaths) {
    ASSERT_NO_FATAL_FAILURE(enter_with_probe());
    ASSERT_NE(stage_frame()->find<ProbeFeature>(), nullptr);
    EXPECT_TRUE(stage_frame()->error().empty()) << stage_frame()->error();
    // The early event reached the row the feature registered.
    EXPECT_EQ(probe().pings, std::vector<std::uint32_t>{7});
    // A message of the stage's time reaches it too.
    peer.send(test::PeerRole::field, probe_message(9));
    ASSERT_TRUE(redraw_until([&] { return probe().pings.size() == 2; }));
    EXPECT_EQ(probe().pings.back(), 9u);
    // Its frame step runs every frame, and the other feature reaches it through its service.
    const std::size_t steps = probe().steps;
    redraw();
    redraw();
    EXPECT_EQ(probe().steps, steps + 2);
    EXPECT_GT(probe().counted, 0u);
    EXPECT_EQ(probe().counted, probe().steps);
    // Its draw slot is in the frame's list.
    redraw();
    const auto drawn = std::ranges::count_if(list(), [](const ui::UiDrawCmd& c) {
        const auto* r = std::get_if<ui::ImageCmd>(&c);
        return r && r->colour == kProbeColour;
    });
    EXPECT_EQ(drawn, 1);
    // A click on its rectangle, through the window's events, reaches its input slot.
    click(kProbeRect);
    EXPECT_EQ(probe().clicks, 1u);
    click_at(10, 300);
    EXPECT_EQ(probe().clicks, 1u);
}

// A slot that one feature holds fails a second feature's attach, naming both;
// the first keeps its slot.
TEST_F(FeatureHostRoad, ASecondOwnerOfASlotFailsItsAttachByName) {
    struct Taker final : game::StageFeature {
        std::string_view label;
        explicit Taker(std::string_view l) : label(l) {}
        std::string_view name() const override { return label; }
        void attach(game::StageHost& host) override {
            host.draw_slot(hud::DrawSlot::game_menu, [](const hud::FramePass&, ui::UiDrawList&) {});
        }
    };
    start(false, 1024, 768);
    controller().set_enter_game_stage([this](std::unique_ptr<net::JoinRecord>& e) {
        FeatureList list = stage_feature_list();
        list.push_back([](StageFrame&) { return std::make_unique<Taker>("late menu"); });
        return build_stage_screen(*client, e, {}, list);
    });
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && stage_frame(); }));
    const std::string& error = stage_frame()->error();
    EXPECT_NE(error.find("late menu"), std::string::npos) << error;
    EXPECT_NE(error.find("game menu"), std::string::npos) << error;
}

// A second row for a message code, or for a record kind, that another
// feature holds fails the second feature's attach like a slot does, naming
// both; the first holder keeps its row.
constexpr std::uint32_t kProbeRawCode = 5201;  // a raw code no part of the program handles
struct ProbeEcho {
    static constexpr net::EventScope kScope = net::EventScope::game;
};
void early_raw(game::GameState&, const net::RawGameMessage&, game::RawSubject) {}
void late_raw(game::GameState&, const net::RawGameMessage&, game::RawSubject) {}

struct RowTaker final : game::StageFeature {
    std::string_view label;
    bool raw = true;
    game::RawRow row = nullptr;
    RowTaker(std::string_view l, bool r, game::RawRow f) : label(l), raw(r), row(f) {}
    std::string_view name() const override { return label; }
    void attach(game::StageHost& host) override {
        if (raw) host.events().raw(kProbeRawCode, 8, row);
        else host.events().rows.on<ProbeEcho>(+[](game::GameState&, ProbeEcho&) {});
    }
};

class RowConflictRoad : public FeatureHostRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(RowConflictRoad, ASecondRowForAMessageFailsItsAttachNamingBoth) {
    const bool raw = GetParam();
    start(false, 1024, 768);
    controller().set_enter_game_stage([this, raw](std::unique_ptr<net::JoinRecord>& e) {
        FeatureList list = stage_feature_list();
        list.push_back([raw](StageFrame&) { return std::make_unique<RowTaker>("early rows", raw, early_raw); });
        list.push_back([raw](StageFrame&) { return std::make_unique<RowTaker>("late rows", raw, late_raw); });
        return build_stage_screen(*client, e, {}, list);
    });
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(redraw_until([&] { return client->in_game() && stage_frame(); }));
    const std::string& error = stage_frame()->error();
    EXPECT_NE(error.find(raw ? "raw row of message code 5201" : "row of event variant"), std::string::npos) << error;
    EXPECT_NE(error.find("\"late rows\" is held by \"early rows\""), std::string::npos) << error;
    if (raw) {
        const game::GameEvents::RawEntry* entry = stage_frame()->events().raw_row(kProbeRawCode);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->row, &early_raw);
    }
}

INSTANTIATE_TEST_SUITE_P(RawAndRecord, RowConflictRoad, ::testing::Bool());

}  // namespace
}  // namespace vanto::client
