// The party interface, each part its own benchmark, at 1024 x 768 pointer:
//
// Display: draw_party_display's display pass with 8 members of 14 buffs each
// (the own character and seven players in view). Goal: under 100 µs a frame.
// Window: draw_party_window with 8 members and the item drop-down open.
// Goal: under 150 µs a frame.
// Input: update_party_info with the pointer resting over the open window.
// Goal: under 10 µs a frame.
// Every part should make no heap call in a steady frame; the heap calls per
// frame are printed beside the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.hpp"
#include "game/game_state.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "social/party.hpp"
#include "social/party_display.hpp"
#include "social/party_input.hpp"
#include "social/party_window.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_party_ui {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1024, kH = 768;
constexpr std::uint32_t kOwn = 10;
constexpr std::uint32_t kMap = 0x00010002;
constexpr std::uint32_t kFirstSkill = 700;

ui::ControlCfg picture(float x = 0, float y = 0, float w = 0, float h = 0) {
    ui::ControlCfg c;
    c.texture = "outer_panel.tga";
    c.rect = ui::xywh(x, y, w, h);
    c.texture_rect = ui::ltrb(0, 0, 1, 1);
    c.texture_width = 64;
    c.texture_height = 64;
    return c;
}

struct PartyBench {
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    social::PartyBook book;
    ui::UiConfig config;
    net::NetSession session;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    PartyBench() {
        state->own_id = kOwn;
        state->map_id = kMap;
        state->offline = true;
        rules::GameLogicData logic;
        for (std::uint32_t k = 0; k < 14; ++k) {
            rules::SkillData s;
            s.id = kFirstSkill + k;
            s.icon_sheet = "skill_icons.dds";
            s.icon_col = static_cast<std::uint16_t>(k);
            logic.skills.insert(s.id, s);
        }
        state->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        const char* names[] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
        std::vector<social::PartyMember> members;
        for (std::uint32_t i = 0; i < 8; ++i) {
            social::PartyMember m;
            m.name = names[i];
            m.character_id = kOwn + i;
            m.map_id = kMap;
            m.hp = 50 + i;
            m.hp_max = 100;
            m.class_flags = 1u << i;
            m.level = static_cast<std::uint16_t>(10 + i);
            members.push_back(m);
            game::FieldPlayer* actor = i == 0 ? &state->own_actor : &state->player_map[kOwn + i];
            actor->label = names[i];
            actor->points = 40;
            actor->max_points = 100;
            for (std::uint16_t b = 0; b < 14; ++b) {
                game::ActorBuff buff;
                buff.skill_id = kFirstSkill + b;
                buff.time_full = 30;
                buff.time_left = static_cast<float>(b);
                actor->buffs[b] = buff;
            }
        }
        book.set_party(99, kOwn, social::PartyRules{1, 2}, std::move(members));
        for (const char* id :
             {"BASIC_WINDOW_TITLE_LEFT", "BASIC_WINDOW_TITLE_MID", "BASIC_WINDOW_TITLE_RIGHT", "BASIC_WINDOW_CLOSE",
              "BASIC_WINDOW_BODY_LEFT", "BASIC_WINDOW_BODY_UP", "BASIC_WINDOW_BODY_MAIN_BLACK", "BASIC_WINDOW_BODY_DOWN",
              "BASIC_WINDOW_BODY_RIGHT", "PARTY_WINDOW_RENEWAL_REGION", "PARTY_WINDOW_CHECKBOX_ON",
              "PARTY_INFO_SLOT_MASTER", "PARTY_INFO_OV", "PARTY_INFO_VIEW_BUTTON", "PARTY_INFO_ADD_BUTTON",
              "PARTY_INFO_SELECT", "PARTYDISPLAY_REDLINEBOX", "PARTYDISPLAY_NUMBER_M", "PARTYDISPLAY_SLOT_SCHOOL0",
              "BASIC_LINE_BOX_BODY_QUEST_LIST", "BASIC_LINE_BOX_BODY_MINIPARTY", "BASIC_LINE_BOX_BODY_COMBO"})
            config[id] = picture();
        config["KNBUTTON_DEFAULT_TEXTURE"] = picture(4, 4, 4, 4);
        for (const char* cls : {"FIGHTER_M", "ARMS_M", "ARCHER_W", "SPIRIT_W", "EXTREME_M", "EXTREME_W", "FIGHTER_W",
                                "ARMS_W"}) {
            config[std::string("PARTY_SLOT_CLASS_") + cls] = picture();
            config[std::string("PARTYDISPLAY_SLOT_CLASS_") + cls] = picture();
            config[std::string("PARTYDISPLAY_PROGRESSBAR_SLOT_CLASS_") + cls] = picture();
        }
    }
    social::PartyDrawContext context() {
        return {*state, book.state(), config, fonts, nullptr, false, kW, kH, &book.scratch()};
    }
};

void BM_PartyDisplay(benchmark::State& bs) {
    PartyBench b;
    ui::UiDrawList list;
    const hud::HudView view{.touch_layout = false, .saved = &b.state->settings.hud_layout};
    const auto frame = [&] {
        list.clear();
        social::draw_party_display(b.context(), view, false, list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_PartyDisplay)->Unit(benchmark::kMicrosecond);

void BM_PartyWindow(benchmark::State& bs) {
    PartyBench b;
    b.book.state().gate.open = true;
    b.book.state().open_drop_down = 0;
    b.book.state().selected = 3;
    ui::UiDrawList list;
    const auto frame = [&] {
        list.clear();
        social::draw_party_window(b.context(), list);
        benchmark::DoNotOptimize(list.data());
    };
    for (int i = 0; i < 3; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_draw_frames(bs, list, frame);
}
BENCHMARK(BM_PartyWindow)->Unit(benchmark::kMicrosecond);

void BM_PartyInput(benchmark::State& bs) {
    PartyBench b;
    b.book.state().gate.open = true;
    const hud::HudView view{.touch_layout = false, .saved = &b.state->settings.hud_layout};
    const social::PartyWindowFrame f = social::party_window_frame(b.book.state(), false, kW, kH);
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.cursor = {static_cast<std::int32_t>(f.x + 200), static_cast<std::int32_t>(f.y + 300)};
    const auto frame = [&] {
        social::PartyInputContext c{*b.state, b.book.state(), b.session, b.config, view, nullptr, kW, kH, {}};
        benchmark::DoNotOptimize(social::update_party_info(c, input, false));
    };
    for (int i = 0; i < 3; ++i) frame();
    bench::trace_one_frame_on_request(frame);
    bench::run_counted_frames(bs, frame);
}
BENCHMARK(BM_PartyInput)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_party_ui
