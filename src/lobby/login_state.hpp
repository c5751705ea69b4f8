#pragma once
// The login page: its form, the saved user id, the version file the login
// sends, and where the login connection stands.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vanto::lobby {

// Character limits of the login boxes.
inline constexpr std::size_t kLoginFieldLimit = 14;

struct LoginForm {
    std::size_t page = 0, edit_manager = 0, save_id_button = 0;
    std::uint64_t id_max_length = kLoginFieldLimit;
    std::uint64_t password_max_length = kLoginFieldLimit;
    bool register_enabled = false;
    bool save_id = false;
    std::string saved_user_id;
    std::string pending_login;  // taken by the login form's reset
    std::string last_login_id;
    std::optional<std::vector<std::uint8_t>> version_file;  // cVer.bin as read at start-up
    // The stage closed the login connection itself and connects it again.
    bool reconnect = false;
    bool logged_in = false;
    // The last login answer's result when it refused the login.
    std::optional<std::uint16_t> refusal;
};

}  // namespace vanto::lobby
