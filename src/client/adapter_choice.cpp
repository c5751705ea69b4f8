#include "client/adapter_choice.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "platform/window.hpp"

namespace vanto::client {

namespace gpu = platform::gpu;

namespace adapter_detail {

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The text after the first occurrence of `word`, up to its second occurrence.
std::optional<std::string_view> after_word(std::string_view text, std::string_view word) {
    auto at = text.find(word);
    if (at == std::string_view::npos) return std::nullopt;
    auto rest = text.substr(at + word.size());
    auto again = rest.find(word);
    return again == std::string_view::npos ? rest : rest.substr(0, again);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

template <class T, class F>
std::string bracket_list(const std::vector<T>& items, F name) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        out += name(items[i]);
    }
    return out + "]";
}

}  // namespace adapter_detail

bool is_low_end_adapter(std::string_view name) {
    using namespace adapter_detail;
    const std::string lower = ascii_lower(name);
    if (auto rest = after_word(lower, "adreno")) {
        auto digit = std::find_if(rest->begin(), rest->end(), is_digit);
        auto at = static_cast<std::size_t>(digit - rest->begin());
        if (digit != rest->end() && at + 3 <= rest->size() && is_digit((*rest)[at + 1]) && is_digit((*rest)[at + 2])) {
            int n = ((*rest)[at] - '0') * 100 + ((*rest)[at + 1] - '0') * 10 + ((*rest)[at + 2] - '0');
            return n < 520 || (n >= 600 && n <= 618);
        }
    }
    if (lower.find("powervr") != std::string::npos) return true;
    if (auto rest = after_word(lower, "mali-")) {
        if (rest->empty()) return false;
        if ((*rest)[0] == 't' || (*rest)[0] == '4') return true;
        auto head = rest->substr(0, 3);
        return head == "g31" || head == "g51" || head == "g52" || head == "g71";
    }
    return false;
}

bool apply_low_end_rule(std::string_view adapter_name, AdaptiveResolution& adaptive) {
    if (!is_low_end_adapter(adapter_name)) return false;
    // The memory size is not known on any backend we run on.
    log::info(log::kRootTarget, "low-end device ({}, {} MB): automatic quality starts lean", adapter_name, "None");
    adaptive.low_end = true;
    adaptive.tier = std::max<std::uint8_t>(adaptive.tier, 3);
    adaptive.over_timer = 0.0f;
    adaptive.relax_timer = 0.0f;
    return true;
}

gpu::TextureFormat choose_surface_format(std::span<const gpu::TextureFormat> formats) {
    for (auto f : formats)
        if (f == gpu::TextureFormat::rgba8unorm || f == gpu::TextureFormat::bgra8unorm) return f;
    return formats.empty() ? gpu::TextureFormat::undefined : formats.front();
}

gpu::CompositeAlphaMode choose_alpha_mode(std::span<const gpu::CompositeAlphaMode> modes) {
    if (modes.empty() || std::find(modes.begin(), modes.end(), gpu::CompositeAlphaMode::opaque) != modes.end())
        return gpu::CompositeAlphaMode::opaque;
    return modes.front();
}

gpu::SurfaceConfiguration surface_configuration(const gpu::SurfaceCapabilities& caps, std::uint32_t width,
                                                std::uint32_t height) {
    gpu::SurfaceConfiguration c;
    c.usage = gpu::TextureUsage::render_attachment;
    c.format = choose_surface_format(caps.formats);
    // An adapter that lists no format at all still needs one to draw with.
    if (c.format == gpu::TextureFormat::undefined) c.format = gpu::TextureFormat::rgba8unorm;
    c.width = std::max(width, 1u);
    c.height = std::max(height, 1u);
    c.present_mode = gpu::PresentMode::auto_vsync;
    c.desired_maximum_frame_latency = 2;
    c.alpha_mode = choose_alpha_mode(caps.alpha_modes);
    return c;
}

ConfiguredSurface configure_surface(gpu::Surface& surface, const gpu::Device& device, std::uint32_t width,
                                    std::uint32_t height) {
    ConfiguredSurface out;
    out.caps = surface.capabilities();
    out.config = surface_configuration(out.caps, width, height);
    surface.configure(device, out.config);
    return out;
}

std::string format_adapter_block(const AdapterReportFacts& f) {
    using adapter_detail::bracket_list;
    const auto& i = f.info;
    return fmt::format(
        "adapter: {} ({}, {}) vendor {:#06x} device {:#06x}\n"
        "driver: {} {}\n"
        "max texture {} | surface formats {} | alpha {} -> {} | present {}\n"
        "chosen format {} | window {}x{} scale {:.2f} | GPU skinning {}\n"
        "client root: {} | interface controls {}",
        i.name, gpu::backend_name(i.backend), gpu::device_type_name(i.device_type), i.vendor, i.device, i.driver,
        i.driver_info, f.max_texture_2d, bracket_list(f.caps.formats, gpu::format_name),
        bracket_list(f.caps.alpha_modes, gpu::alpha_mode_name), gpu::alpha_mode_name(f.config.alpha_mode),
        bracket_list(f.caps.present_modes, gpu::present_mode_name), gpu::format_name(f.config.format), f.window_width,
        f.window_height, f.scale_factor, f.gpu_skinning, f.client_root, f.interface_controls);
}

std::string driver_missing_message(std::string_view adapter_name) {
    return fmt::format(
        "This PC has no graphics driver installed, so Windows is drawing the game with the processor (\"{}\").\n"
        "\n"
        "The game will be extremely slow and the login windows may not appear.\n"
        "\n"
        "Fix: install the graphics driver for this PC's graphics chip (Intel, AMD or NVIDIA):\n"
        "- Settings > Update & Security > Windows Update > Check for updates (also open \"View optional updates\" > "
        "Driver updates), or\n"
        "- download it from the PC / motherboard maker or from https://www.intel.com/support, "
        "https://www.amd.com/support or https://www.nvidia.com/drivers.\n"
        "\n"
        "Device Manager > Display adapters shows \"Microsoft Basic Display Adapter\" until the driver is installed. "
        "Restart the PC afterwards, then start the game again.",
        adapter_name);
}

void show_driver_missing_box(const std::string& text) {
    // Without a display there is nobody to show it to: the report and the
    // log already say it.
    (void)platform::show_message_box(kDriverMissingTitle, text, platform::MessageBoxKind::warning);
}

void start_driver_missing_notice(std::string adapter_name) {
    auto text = driver_missing_message(adapter_name);
    spawn_thread("driver-notice", [text = std::move(text)] { show_driver_missing_box(text); }).detach();
}

Result<ChosenDevice> open_device(std::span<const AdapterCandidate> candidates, std::size_t requested,
                                 std::vector<ReportEntry>& report) {
    if (requested >= candidates.size()) return fail("adapter");
    if (candidates[requested].info.device_type == gpu::DeviceType::cpu) {
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const auto& c = candidates[i];
            if (i == requested || c.info.device_type == gpu::DeviceType::cpu || !c.supports_surface || !c.open) continue;
            auto device = c.open();
            if (device) return ChosenDevice{*device, i};
            report.push_back({true,
                              fmt::format("{} ({}) could not open: {}", c.info.name, gpu::backend_name(c.info.backend),
                                          device.error().message)});
        }
    }
    const auto& final_adapter = candidates[requested];
    if (!final_adapter.open) return fail("device");
    auto device = final_adapter.open();
    if (!device) return fail(device.error().context("device"));
    return ChosenDevice{*device, requested};
}

void add_adapter_report(std::vector<ReportEntry>& report, const AdapterReportFacts& facts) {
    report.push_back({false, format_adapter_block(facts)});
    if (facts.info.device_type == gpu::DeviceType::cpu) report.push_back({true, std::string(kSoftwareRendererWarning)});
}

}  // namespace vanto::client
