#pragma once
// A game frame over a recording world: events are small records of the
// test's own, the session is an offline one whose queue the test fills, and
// the world records what the frame asked of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/client.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"

namespace vanto::hud::test {

// A game event carrying a number; the world orders a map move on `move_at`.
struct GameNote {
    static constexpr net::EventScope kScope = net::EventScope::game;
    int n = 0;
};
struct LobbyNote {
    static constexpr net::EventScope kScope = net::EventScope::lobby;
    int n = 0;
};

struct Notice {
    std::string text;
    bool alert = false;
};
struct Update {
    ui::FrameInput input;
    bool interface_has_input = false;
};

class RecordingWorld final : public FrameWorld {
public:
    explicit RecordingWorld(net::NetSession& session) : session_(session) {}
    std::vector<int> handled;
    std::vector<Notice> notices;
    std::vector<Update> updates;
    int move_at = -1;        // dispatching this number sets the pending map move
    int queue_at = -1;       // dispatching this number queues `queued` meanwhile
    int queued = 0;
    bool map_move = false;
    bool simple = false;
    int simple_applied = 0;
    int reports = 0;

    void clear() {
        handled.clear();
        notices.clear();
        updates.clear();
        map_move = false;
    }

    void dispatch(net::Event event) override {
        const auto* note = event.get_if<GameNote>();
        ASSERT_NE(note, nullptr);
        handled.push_back(note->n);
        if (note->n == move_at) map_move = true;
        if (note->n == queue_at) net::queue_event(session_, GameNote{queued});
    }
    bool map_move_pending() const override { return map_move; }
    void send_pending_report() override { ++reports; }
    bool simple_characters() const override { return simple; }
    void apply_simple_characters(bool s) override {
        simple = s;
        ++simple_applied;
    }
    void push_notice(std::string_view text, bool alert) override { notices.push_back({std::string(text), alert}); }
    void world_update(const ui::FrameInput& input, std::uint32_t, std::uint32_t, bool flag) override {
        updates.push_back({input, flag});
    }
    std::vector<std::uint8_t> pk_holds;
    void set_pk_hold(std::uint8_t hold) override { pk_holds.push_back(hold); }

private:
    net::NetSession& session_;
};

inline net::NetSession offline_session(const platform::Clock& clock) {
    net::SessionOptions o;
    o.offline = true;
    o.clock = &clock;
    return net::make_session(std::move(o));
}

class FrameFixture : public ::testing::Test {
protected:
    platform::Clock clock;
    net::NetSession session = offline_session(clock);
    RecordingWorld world{session};
    GameFrame frame;
    std::uint8_t overlay = kOverlayGame;
    ui::UiDrawList list;
    bool offline = false;
    bool touch = false;
    bool map_loading = false;
    bool simple_option = false;
    bool editing = false;
    std::uint32_t width = 1024, height = 768;

    FrameContext context() {
        return FrameContext{.session = session,
                            .world = world,
                            .clock = clock,
                            .width = width,
                            .height = height,
                            .offline = offline,
                            .touch_layout = touch,
                            .overlay_mode = overlay,
                            .map_loading = map_loading,
                            .character_simple_option = simple_option,
                            .hud_layout_editing = editing};
    }
    FrameResult run(const ui::FrameInput& input = {}) { return frame.update_game_frame(context(), input, list); }
    void queue(std::initializer_list<int> numbers) {
        for (int n : numbers) net::queue_event(session, GameNote{n});
    }
};

// A step that records the input it saw and may take it.
struct RecordingStep final : FrameStep {
    std::vector<ui::FrameInput> seen;
    std::vector<std::string>* order = nullptr;
    std::string name;
    bool take = false;
    bool blocks = false;
    std::optional<std::uint8_t> logout;
    void run(FramePass& pass) override {
        seen.push_back(pass.main);
        if (order) order->push_back(name);
        if (take) pass.consume(true);
        if (logout) pass.logout_request = *logout;
    }
    bool blocks_world() const override { return blocks; }
};

}  // namespace vanto::hud::test
