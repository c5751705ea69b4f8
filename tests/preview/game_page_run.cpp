#include "game_page_run.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <variant>

#include "client/launch_options.hpp"
#include "client/preview_runner.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "support/env_guard.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_root.hpp"
#include "support/temp_dir.hpp"

namespace vanto::test {

bool GamePageRun::drew(std::string_view text) const {
    for (const std::string& t : texts)
        if (t == text) return true;
    return false;
}

bool GamePageRun::drew_containing(std::string_view part) const {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos) return true;
    return false;
}

GamePageRun run_game_page(const std::map<std::string, std::optional<std::string>>& env,
                          const std::function<void(game::GameState&)>& look, const std::filesystem::path& given_root,
                          std::vector<std::string> more_args, std::string size) {
    GamePageRun out;
    platform::gpu::Device* device = gpu_device();
    if (!device) {
        out.error = "no headless GL device: " + gpu_device_error();
        return out;
    }
    TempDir dir;
    std::filesystem::path root = given_root;
    if (root.empty()) {
        root = dir.path() / "client";
        if (std::string e = copy_sample_client(root); !e.empty()) {
            out.error = e;
            return out;
        }
    }
    std::set<std::string> names{std::string(preview::kFramesVariable), std::string(preview::kInputVariable),
                                std::string(preview::kDumpVariable), "VANTO_GAME", "VANTO_LOBBY", "VANTO_LEVEL",
                                "VANTO_GRADE", "VANTO_PEACE", "VANTO_CAM", "VANTO_MOBS", "VANTO_PICKER",
                                "VANTO_UI_SCALE", "VANTO_TOUCH"};
    for (const preview::FixtureSlot& slot : preview::kFixtures)
        if (!slot.variable.empty()) names.insert(std::string(slot.variable));
    for (const auto& [name, value] : env) names.insert(name);
    std::vector<std::unique_ptr<ScopedEnv>> guards;
    for (const std::string& name : names) {
        std::optional<std::string> value;
        if (auto it = env.find(name); it != env.end()) value = it->second;
        else if (name == preview::kFramesVariable) value = "2";
        guards.push_back(std::make_unique<ScopedEnv>(name, value));
    }
    std::vector<std::string> args{"--root", root.string(), "--offline", "--page", "game", "--size", size};
    args.insert(args.end(), more_args.begin(), more_args.end());
    const client::LaunchOptions options = client::parse_command_line(args);
    client::PreviewHooks hooks;
    hooks.device = [device]() -> Result<platform::gpu::Device> { return *device; };
    hooks.finished = [&](game::GameState& state, const ui::UiDrawList& list) {
        out.looked = true;
        for (const ui::UiDrawCmd& cmd : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) out.texts.push_back(t->text.str());
        if (look) look(state);
    };
    if (auto r = client::run_preview(options, dir.path() / "shot.png", hooks); !r) {
        out.error = r.error().full();
        return out;
    }
    if (auto picture = load_rgba_png(dir.path() / "shot.png")) {
        out.picture = std::move(picture->pixels);
        out.width = picture->width;
        out.height = picture->height;
    }
    return out;
}

}  // namespace vanto::test
