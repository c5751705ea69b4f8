#pragma once
// Which kind of network link the device uses, for the in-game status row.
// A background thread named "device-status" asks every 5 seconds which
// interface the kernel's routing table would carry the probe address through,
// and what kind of interface that is, and publishes the answer in a small
// record under a lock; the drawing code only reads the record.
//
// The probe address is only ever looked up in the local routing table: no
// packet goes anywhere and no IP socket is opened.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace vanto::platform {

inline constexpr std::string_view kDeviceStatusLog = "VantoClient::device_status";
inline constexpr std::string_view kDeviceStatusThread = "device-status";
inline constexpr std::chrono::seconds kDeviceStatusPeriod{5};
// 8.8.8.8: the route to it is the route to the internet.
inline constexpr std::uint32_t kProbeAddress = 0x08080808u;  // host order

// network_kind codes.
inline constexpr std::uint8_t kLinkMobile = 0;      // mobile broadband
inline constexpr std::uint8_t kLinkUnreadable = 6;  // the route's interface cannot be read
inline constexpr std::uint8_t kLinkOffline = 7;     // no route to the probe address
inline constexpr std::uint8_t kLinkWireless = 8;    // wireless LAN
inline constexpr std::uint8_t kLinkOther = 10;      // wired and everything else
// Battery: this platform gathers none; 3 draws no gauge.
inline constexpr std::uint8_t kBatteryUnknown = 3;

struct DeviceStatus {
    std::uint8_t battery_state = kBatteryUnknown;
    std::uint8_t battery_percent = 0;
    std::uint8_t network_kind = kLinkOffline;
    friend bool operator==(const DeviceStatus&, const DeviceStatus&) = default;
};

enum class InterfaceKind { mobile, wireless, other };

// The two operating-system questions of one poll, replaceable for tests.
struct DeviceQueries {
    // The name of the interface that routes to the probe address; none: no route.
    std::function<std::optional<std::string>(std::uint32_t probe)> route_interface;
    // The interface's kind; none: its details cannot be read.
    std::function<std::optional<InterfaceKind>(const std::string& name)> interface_kind;
};

// The IPv4 routing table file and the interface folders of sysfs.
inline constexpr std::string_view kRouteTable = "/proc/net/route";
inline constexpr std::string_view kInterfaceFolders = "/sys/class/net";

// The route in a routing table file in the kernel's text form: among the
// usable routes that cover the address, the longest prefix, then the lowest
// metric; none when there is no such route or it is a reject route.
std::optional<std::string> route_interface_from_table(const std::filesystem::path& table, std::uint32_t probe);
// The interface's kind from its sysfs folder: wireless with a "wireless" or
// "phy80211" entry or a wlan device type, mobile broadband with a wwan device
// type or the raw-IP link type, any other readable interface other.
std::optional<InterfaceKind> interface_kind_from_sysfs(const std::filesystem::path& folders, const std::string& name);
// The queries over the system's files.
DeviceQueries system_device_queries();

// One poll: the code for network_kind.
std::uint8_t poll_network_kind(const DeviceQueries& queries);

// The shared record and its "device-status" thread. The owner (the minimap
// widget) starts it the first time it draws the indicators; a later start
// does nothing. The thread stops and is joined when the monitor goes.
class DeviceStatusMonitor {
public:
    explicit DeviceStatusMonitor(DeviceStatus initial = {}, DeviceQueries queries = system_device_queries(),
                                 std::chrono::milliseconds period = kDeviceStatusPeriod);
    ~DeviceStatusMonitor();
    DeviceStatusMonitor(const DeviceStatusMonitor&) = delete;
    DeviceStatusMonitor& operator=(const DeviceStatusMonitor&) = delete;

    // Starts the thread once per monitor; a thread that cannot be started is
    // logged and the record keeps its initial value.
    void start();
    DeviceStatus read() const;
    // Polls finished so far.
    std::uint64_t polls() const;
    // Waits until `count` polls have finished or `limit` has passed; whether they have.
    bool wait_for_polls(std::uint64_t count, std::chrono::milliseconds limit) const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::once_flag started_;
    std::thread thread_;
};

}  // namespace vanto::platform
