// The voice group in a steady frame at 1024 x 768: the menu open with its 12
// rows (five friends to call), four players talking and a status line; each
// frame the group's input step with the pointer held over the menu, and its
// drawing, as the in-game frame calls them.
// Goals: both together under 80 µs per frame, and no heap call once warm (the
// menu rows live in a fixed list whose device copies keep their storage; the
// labels are formatted into fixed buffers; the party key, read every frame in
// a party of eight, reads the party's own list). The heap calls per frame are
// printed beside the time.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "social/party.hpp"
#include "support/gate_windows.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "voice/voice_controls.hpp"
#include "voice/voice_panel.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_voice_panel {
namespace {

using namespace vanto;
using namespace std::chrono_literals;

constexpr std::uint32_t kW = 1024, kH = 768;

struct VoiceScene {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    test::GateWindows windows;
    std::map<std::string, net::FriendInfo, std::less<>> friends;
    social::PartyBook party;
    voice::VoiceUiState ui;
    voice::VoiceMenu menu;
    voice::VoicePanelScratch scratch;
    voice::VoiceFrame frame;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    VoiceScene() {
        for (int i = 0; i < 7; ++i) friends.emplace(fmt::format("Friend{}", i), net::FriendInfo{1, 0, 20, 1});
        frame.gate = &windows.gate;
        frame.screen.width = kW;
        frame.screen.height = kH;
        frame.screen.friends = &friends;
        frame.login_host = "login.host";
        ui.menu_open = true;
        ui.voice = std::make_shared<voice::VoiceShared>();
        ui.status_text = "Mic on: Party hears you when you speak";
        state->settings.voice_panel.settings.channel = 2;
        // A party of eight, its leader the fourth member.
        std::vector<social::PartyMember> members(8);
        for (std::uint32_t i = 0; i < members.size(); ++i) {
            members[i].character_id = 100 + i;
            members[i].name = fmt::format("Member{}", i);
        }
        party.set_party(9, 103, social::PartyRules{}, std::move(members));
        state->services.offer<game::PartyView>(&party, "party");
    }
    ~VoiceScene() { voice::end_voice_session(ui); }
    void talkers(voice::VoiceTime now) {
        std::lock_guard lock(ui.voice->speakers_mutex);
        for (std::uint32_t i = 0; i < 4; ++i)
            ui.voice->speakers[i] = voice::SpeakerInfo{"Talker" + std::to_string(i), now, voice::VoiceChannel::Party};
    }
};

void BM_VoiceGroupFrame(benchmark::State& bs) {
    VoiceScene scene;
    const hud::HudTopLayout g = hud::compute_hud_top_layout(scene.frame.screen.view, kW, kH);
    voice::VoiceMenu rows;
    voice::layout_voice_menu(*scene.state, scene.ui, scene.frame.screen, rows);
    const auto panel = voice::measure_voice_menu_rect(rows);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(panel->left + 2), static_cast<std::int32_t>(g.channel.bottom + 60)};
    input.left = ui::kButtonHeld;
    input.frame_time = 0.016f;
    const voice::VoiceThreadStarter no_thread = [](std::shared_ptr<voice::VoiceShared>) { return true; };
    ui::UiDrawList list;
    const auto start = std::chrono::steady_clock::now();
    scene.talkers(start);
    scene.ui.status_until = voice::VoiceTime{} + 1h;
    const auto frame = [&] {
        benchmark::DoNotOptimize(voice::update_voice_controls(*scene.state, scene.ui, scene.menu, scene.frame, input,
                                                              no_thread));
        list.clear();
        voice::draw_voice_panel(list, scene.fonts, *scene.state, scene.ui, scene.frame, start, scene.scratch);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 16; ++i) frame();  // styles interned, glyphs cached, storage grown
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame);
    bs.counters["commands"] = static_cast<double>(list.size());
    bs.counters["rows"] = static_cast<double>(rows.count);
}
BENCHMARK(BM_VoiceGroupFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_voice_panel
