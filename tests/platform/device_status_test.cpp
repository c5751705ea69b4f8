#include "platform/device_status.hpp"

#include <dlfcn.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "support/temp_dir.hpp"

// Every IP socket this program opens is counted, so a test can show that the
// routing-table query opens none (and so can send nothing).
namespace {
std::atomic<int> ip_sockets{0};
}

extern "C" int socket(int domain, int type, int protocol) noexcept {
    using Socket = int (*)(int, int, int);
    static const Socket real = reinterpret_cast<Socket>(dlsym(RTLD_NEXT, "socket"));
    if (domain == AF_INET || domain == AF_INET6) ip_sockets.fetch_add(1);
    return real(domain, type, protocol);
}

namespace vanto::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

constexpr const char* kTitles = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(DeviceStatus, RouteTable) {
    test::TempDir dir;
    struct Case {
        const char* what;
        std::string rows;
        std::optional<std::string> want;
    } const cases[] = {
        {"lowest metric of the default routes",
         "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         "eth0"},
        {"longest prefix first",
         "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "tun0\t00000008\t00000000\t0001\t0\t0\t900\t000000FF\t0\t0\t0\n",
         "tun0"},
        {"a local network only", "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n", std::nullopt},
        {"a route that is down", "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", std::nullopt},
        {"a reject route",
         "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
         "lo\t00000008\t00000000\t0201\t0\t0\t0\t000000FF\t0\t0\t0\n",
         std::nullopt},
        {"a damaged row is passed over",
         "eth0\t0000000G\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\nwlan0\t00000000\n"
         "wlan0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         "wlan0"},
        {"no routes", "", std::nullopt},
    };
    for (const Case& c : cases) {
        write(dir.path() / "route", kTitles + c.rows);
        EXPECT_EQ(route_interface_from_table(dir.path() / "route", kProbeAddress), c.want) << c.what;
    }
    EXPECT_EQ(route_interface_from_table(dir.path() / "missing", kProbeAddress), std::nullopt);
}

TEST(DeviceStatus, InterfaceKindFromSysfs) {
    test::TempDir dir;
    const fs::path& net = dir.path();
    write(net / "eth0/type", "1\n");
    write(net / "eth0/uevent", "INTERFACE=eth0\nIFINDEX=2\n");
    write(net / "wlan0/type", "1\n");
    fs::create_directories(net / "wlan0/wireless");
    write(net / "wlp2s0/type", "1\n");
    write(net / "wlp2s0/uevent", "DEVTYPE=wlan\nINTERFACE=wlp2s0\n");
    write(net / "wwan0/type", "65534\n");
    write(net / "wwan0/uevent", "DEVTYPE=wwan\n");
    write(net / "rmnet0/type", "519\n");
    fs::create_directories(net / "broken");
    write(net / "garbled/type", "x\n");
    struct Case {
        const char* name;
        std::optional<InterfaceKind> want;
    } const cases[] = {
        {"eth0", InterfaceKind::other},    {"wlan0", InterfaceKind::wireless}, {"wlp2s0", InterfaceKind::wireless},
        {"wwan0", InterfaceKind::mobile},  {"rmnet0", InterfaceKind::mobile},  {"broken", std::nullopt},
        {"garbled", std::nullopt},         {"gone", std::nullopt},             {"../wlan0", std::nullopt},
        {"..", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(interface_kind_from_sysfs(net, c.name), c.want) << c.name;
}

DeviceQueries fixed(std::optional<std::string> iface, std::optional<InterfaceKind> kind) {
    return {[iface](std::uint32_t probe) {
                EXPECT_EQ(probe, kProbeAddress);
                return iface;
            },
            [kind](const std::string&) { return kind; }};
}

TEST(DeviceStatus, PollCodes) {
    EXPECT_EQ(poll_network_kind(fixed(std::nullopt, InterfaceKind::other)), kLinkOffline);
    EXPECT_EQ(poll_network_kind(fixed("x", std::nullopt)), kLinkUnreadable);
    EXPECT_EQ(poll_network_kind(fixed("x", InterfaceKind::wireless)), kLinkWireless);
    EXPECT_EQ(poll_network_kind(fixed("x", InterfaceKind::other)), kLinkOther);
    EXPECT_EQ(poll_network_kind(fixed("x", InterfaceKind::mobile)), kLinkMobile);
    EXPECT_EQ(kLinkOffline, 7);
    EXPECT_EQ(kLinkUnreadable, 6);
    EXPECT_EQ(kLinkWireless, 8);
    EXPECT_EQ(kLinkOther, 10);
    EXPECT_EQ(kLinkMobile, 0);
}

// Threads of this process whose system name is "device-status".
int monitor_threads() {
    int n = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        n += name == kDeviceStatusThread;
    }
    return n;
}

// Long enough for any loaded machine; the waits end as soon as the poll is done.
constexpr auto kPatience = 60s;

TEST(DeviceStatus, NoRouteGivesSevenAtTheFirstPoll) {
    DeviceStatusMonitor monitor({2, 50, kLinkOther}, fixed(std::nullopt, std::nullopt));
    EXPECT_EQ(monitor.read(), (DeviceStatus{2, 50, kLinkOther}));  // the owner's value until the first poll
    monitor.start();
    ASSERT_TRUE(monitor.wait_for_polls(1, kPatience));
    EXPECT_EQ(monitor.read(), (DeviceStatus{kBatteryUnknown, 0, kLinkOffline}));
}

TEST(DeviceStatus, NextPollSeesASwitchToWireless) {
    auto kind = std::make_shared<std::atomic<InterfaceKind>>(InterfaceKind::other);
    DeviceQueries q{[](std::uint32_t) { return std::optional<std::string>("eth0"); },
                    [kind](const std::string&) { return std::optional<InterfaceKind>(kind->load()); }};
    DeviceStatusMonitor monitor({}, q, 1ms);
    monitor.start();
    ASSERT_TRUE(monitor.wait_for_polls(1, kPatience));
    EXPECT_EQ(monitor.read().network_kind, kLinkOther);
    kind->store(InterfaceKind::wireless);
    // The poll running now may have read the old kind; the one after it has not.
    ASSERT_TRUE(monitor.wait_for_polls(monitor.polls() + 2, kPatience));
    EXPECT_EQ(monitor.read().network_kind, kLinkWireless);
}

TEST(DeviceStatus, OneThreadPerOwnerJoinedWhenTheOwnerGoes) {
    ASSERT_EQ(monitor_threads(), 0);
    {
        DeviceStatusMonitor first({}, fixed("eth0", InterfaceKind::other));
        first.start();
        first.start();
        ASSERT_TRUE(first.wait_for_polls(1, kPatience));
        EXPECT_EQ(monitor_threads(), 1);
        DeviceStatusMonitor second({}, fixed("eth0", InterfaceKind::other));
        second.start();
        ASSERT_TRUE(second.wait_for_polls(1, kPatience));
        EXPECT_EQ(monitor_threads(), 2);
        // The 5-second wait between polls ends at once when the owner goes.
    }
    EXPECT_EQ(monitor_threads(), 0);
}

TEST(DeviceStatus, TheSystemQueriesAskTheRoutingTableOnly) {
    const int before = ip_sockets.load();
    const std::uint8_t code = poll_network_kind(system_device_queries());
    EXPECT_EQ(ip_sockets.load(), before);
    EXPECT_TRUE(code == kLinkMobile || code == kLinkUnreadable || code == kLinkOffline || code == kLinkWireless ||
                code == kLinkOther)
        << int(code);
}

}  // namespace
}  // namespace vanto::platform
