#pragma once
// The steps a road against the sample server program takes, whatever frame
// road it stands on: waiting on the wall clock (the server runs its own), what
// the server printed, the stage's state, and turning down the Scout's trade
// request, whose modal holds the keys and clicks until it is answered.
#include <chrono>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

#include "client/frame_road.hpp"
#include "client/game_screen.hpp"
#include "game/game_state.hpp"
#include "support/function_ref.hpp"
#include "support/sample_server_process.hpp"
#include "support/wall_wait.hpp"

namespace vanto::client {

template <class Road>
class SampleServerSteps : public Road {
protected:
    test::ServerProcess server;

    bool wait_for(test::FunctionRef<bool()> done, std::chrono::milliseconds bound = test::kWallWait) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            this->redraw();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // A line the server printed since it started.
    bool printed(std::string_view line) {
        std::lock_guard lock(server.printed_lock);
        return server.printed.find(line) != std::string::npos;
    }
    game::GameState* stage_state() {
        GameScreen* g = this->controller().game();
        return g ? g->state() : nullptr;
    }
    // Escape, as the modal offers, until the request is gone.
    void decline_the_scouts_trade() {
        const auto asked = [&] {
            const game::GameState* g = stage_state();
            return g && g->tick.trade.session.request_box.has_value();
        };
        ASSERT_TRUE(wait_for(asked));
        for (int i = 0; i < 20 && asked(); ++i) {
            this->key(SDL_SCANCODE_ESCAPE);
            wait_for([&] { return !asked(); }, std::chrono::seconds(5));
        }
        ASSERT_FALSE(asked());
    }
};

}  // namespace vanto::client
