#pragma once
// The server and channel select page: its lists, the row chosen on each, and
// the server group last connected to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vanto::lobby {

inline constexpr std::size_t kChannelCount = 10;
inline constexpr std::uint64_t kChannelFull = 3;

struct ServerSelect {
    std::size_t page = 0, list = 0, scroll_bar = 0;
    std::size_t channel_pane = 0, channel_list = 0, channel_state_list = 0;
    bool area_select = true;
    bool list_built = false;
    std::int32_t selected_group = -1;
    std::int32_t selected_channel = -1;
    std::uint32_t channel_number = 0;
    std::int32_t group_number = 0;  // the server group last connected to
    std::array<std::uint64_t, kChannelCount> channel_states{};  // by channel-list row; 3 = full
    std::vector<std::int32_t> list_values;          // per row of the server list: its group
    std::vector<std::int32_t> channel_list_values;  // per row of the channel list: its channel
};

}  // namespace vanto::lobby
