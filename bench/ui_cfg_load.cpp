// Start-up cost of the interface configuration: reading 2,000 controls from
// the interface XML files of a client root, and the per-frame lookup by id.
#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "ui/cfg.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_ui_cfg_load {
namespace {

using namespace vanto::ui;

constexpr int kControls = 2000;

std::string control_xml(int i) {
    return fmt::format(
        "  <!-- control {0} -->\n"
        "  <CONTROL Local=\"{1}\" Id=\"CONTROL_{0}\">\n"
        "    <PARENT_CONTROL Id=\"CONTROL_{2}\"/>\n"
        "    <WINDOW_POS X=\"{3}\" Y=\"{4}\" W=\"120\" H=\"24\"/>\n"
        "    <WINDOW_ALIGN X=\"RIGHT\" Y=\"BOTTOM\"/>\n"
        "    <WINDOW_CHANGE X=\"SIZE\" Y=\"NONE\"/>\n"
        "    <TEXTURE SizeX=\"512\" SizeY=\"256\">ui_common_{5}.tga</TEXTURE>\n"
        "    <TEXTURE_POS X=\"{3}\" Y=\"{4}\" W=\"120\" H=\"24\"/>\n"
        "  </CONTROL>\n",
        i, i % 7 == 0 ? "English" : "Common", i / 10, i % 400, i % 300, i % 5);
}

// Five files of 400 controls each, as the game's list names them.
class ClientRootWithControls {
public:
    ClientRootWithControls() {
        root_ = std::filesystem::temp_directory_path() / fmt::format("vanto_bench_ui_cfg_{}", std::random_device{}());
        const auto gui = root_ / "data" / "gui";
        std::filesystem::create_directories(gui);
        std::ofstream(gui / "xmllist.ini") << "[XMLLIST]\n";
        for (int f = 0; f < 5; ++f) {
            const std::string name = fmt::format("uicfg{:02}.xml", f);
            std::ofstream(gui / "xmllist.ini", std::ios::app) << "NOR=" << name << "\n";
            std::ofstream out(gui / name);
            out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<INTERFACE>\n";
            for (int i = f * kControls / 5; i < (f + 1) * kControls / 5; ++i) out << control_xml(i);
            out << "</INTERFACE>\n";
        }
    }
    ~ClientRootWithControls() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
};

void quiet_log() { vanto::log::install(vanto::log::parse_filter("warn", vanto::log::Level::warn), vanto::log::ColourStyle::never); }

void BM_LoadUiConfig2000Controls(benchmark::State& state) {
    quiet_log();
    ClientRootWithControls root;
    for (auto _ : state) {
        UiConfig config = load_ui_config(root.path(), "English", vanto::data::DataKeys{});
        if (config.size() != kControls) state.SkipWithError("wrong control count");
        benchmark::DoNotOptimize(config);
    }
    state.SetItemsProcessed(state.iterations() * kControls);
}
BENCHMARK(BM_LoadUiConfig2000Controls)->Unit(benchmark::kMillisecond);

void BM_ReadUiConfigText2000Controls(benchmark::State& state) {
    quiet_log();
    std::string text = "<INTERFACE>\n";
    for (int i = 0; i < kControls; ++i) text += control_xml(i);
    text += "</INTERFACE>\n";
    for (auto _ : state) {
        UiConfig config;
        auto read = read_ui_config_text(config, "bench.xml", text, "English");
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadUiConfigText2000Controls)->Unit(benchmark::kMillisecond);

// What an immediate-mode window pays per configured image per frame.
void BM_FindUiControl(benchmark::State& state) {
    quiet_log();
    std::string text = "<INTERFACE>\n";
    for (int i = 0; i < kControls; ++i) text += control_xml(i);
    text += "</INTERFACE>\n";
    UiConfig config;
    (void)read_ui_config_text(config, "bench.xml", text, "English");
    std::vector<std::string> ids;
    for (int i = 0; i < kControls; i += 7) ids.push_back(fmt::format("CONTROL_{}", i));
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_ui_control(config, ids[k]));
        k = (k + 1) % ids.size();
    }
}
BENCHMARK(BM_FindUiControl);

}  // namespace
}  // namespace vanto::bench_ui_cfg_load
