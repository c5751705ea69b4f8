#include "platform/device_status.hpp"

#include <arpa/inet.h>
#include <pthread.h>

#include <bit>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::platform {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kRouteUp = 0x0001;      // RTF_UP
constexpr unsigned kRouteReject = 0x0200;  // RTF_REJECT
constexpr long kRawIpLink = 519;           // ARPHRD_RAWIP, what mobile broadband modems use

std::optional<std::uint32_t> hex_u32(const std::string& s) {
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::string> read_text(const fs::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

bool has_line(const std::string& text, std::string_view line) {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (l == line) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> route_interface_from_table(const fs::path& table, std::uint32_t probe) {
    std::ifstream in(table);
    if (!in) return std::nullopt;
    // The table prints addresses as the in-memory network-order word read as a
    // host number, so the probe is put in that form before masking.
    const std::uint32_t address = htonl(probe);
    std::string line;
    std::getline(in, line);  // the column titles
    std::optional<std::string> best;
    int best_prefix = -1;
    long best_metric = 0;
    unsigned best_flags = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, dest, gateway, flags_text, refcnt, use, metric_text, mask;
        if (!(fields >> iface >> dest >> gateway >> flags_text >> refcnt >> use >> metric_text >> mask)) continue;
        const auto d = hex_u32(dest), m = hex_u32(mask), flags = hex_u32(flags_text);
        long metric = 0;
        auto [end, ec] = std::from_chars(metric_text.data(), metric_text.data() + metric_text.size(), metric);
        if (!d || !m || !flags || ec != std::errc() || end != metric_text.data() + metric_text.size()) continue;
        if (!(*flags & kRouteUp) || (address & *m) != *d) continue;
        const int prefix = std::popcount(*m);
        if (prefix > best_prefix || (prefix == best_prefix && metric < best_metric)) {
            best = iface;
            best_prefix = prefix;
            best_metric = metric;
            best_flags = *flags;
        }
    }
    if (best && (best_flags & kRouteReject)) return std::nullopt;
    return best;
}

std::optional<InterfaceKind> interface_kind_from_sysfs(const fs::path& folders, const std::string& name) {
    // The name comes from the routing table: one plain folder name.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return std::nullopt;
    const fs::path folder = folders / name;
    const auto type_text = read_text(folder / "type");
    if (!type_text) return std::nullopt;
    long type = 0;
    const std::string_view t(*type_text);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), type);
    if (ec != std::errc()) return std::nullopt;
    const std::string uevent = read_text(folder / "uevent").value_or("");
    std::error_code e;
    if (fs::exists(folder / "wireless", e) || fs::exists(folder / "phy80211", e) || has_line(uevent, "DEVTYPE=wlan"))
        return InterfaceKind::wireless;
    if (has_line(uevent, "DEVTYPE=wwan") || type == kRawIpLink) return InterfaceKind::mobile;
    return InterfaceKind::other;
}

DeviceQueries system_device_queries() {
    return {[](std::uint32_t probe) { return route_interface_from_table(fs::path(kRouteTable), probe); },
            [](const std::string& name) { return interface_kind_from_sysfs(fs::path(kInterfaceFolders), name); }};
}

std::uint8_t poll_network_kind(const DeviceQueries& queries) {
    const auto iface = queries.route_interface(kProbeAddress);
    if (!iface) return kLinkOffline;
    const auto kind = queries.interface_kind(*iface);
    if (!kind) return kLinkUnreadable;
    switch (*kind) {
        case InterfaceKind::mobile: return kLinkMobile;
        case InterfaceKind::wireless: return kLinkWireless;
        case InterfaceKind::other: break;
    }
    return kLinkOther;
}

struct DeviceStatusMonitor::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    DeviceStatus status;
    std::uint64_t polls = 0;
    bool stop = false;
    DeviceQueries queries;
    std::chrono::milliseconds period{};
};

DeviceStatusMonitor::DeviceStatusMonitor(DeviceStatus initial, DeviceQueries queries, std::chrono::milliseconds period)
    : shared_(std::make_shared<Shared>()) {
    shared_->status = initial;
    shared_->queries = std::move(queries);
    shared_->period = period;
}

DeviceStatusMonitor::~DeviceStatusMonitor() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->changed.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DeviceStatusMonitor::start() {
    std::call_once(started_, [this] {
        try {
            thread_ = spawn_thread(std::string(kDeviceStatusThread), [shared = shared_] {
                pthread_setname_np(pthread_self(), std::string(kDeviceStatusThread).c_str());
                std::unique_lock lock(shared->mutex);
                while (!shared->stop) {
                    lock.unlock();
                    const std::uint8_t kind = poll_network_kind(shared->queries);
                    lock.lock();
                    shared->status = {kBatteryUnknown, 0, kind};
                    ++shared->polls;
                    shared->changed.notify_all();
                    // The next poll a whole period after this one; only a stop ends the wait early.
                    shared->changed.wait_for(lock, shared->period, [&] { return shared->stop; });
                }
            });
        } catch (const std::system_error& e) {
            log::warn(kDeviceStatusLog, "device status thread: {}", e.what());
        }
    });
}

DeviceStatus DeviceStatusMonitor::read() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->status;
}

std::uint64_t DeviceStatusMonitor::polls() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->polls;
}

bool DeviceStatusMonitor::wait_for_polls(std::uint64_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, limit, [&] { return shared_->polls >= count; });
}

}  // namespace vanto::platform
