#include "preview/fixture_owner.hpp"

#include <string>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::preview {

void log_missing_owner(std::string_view fixture, std::string_view owner) {
    log::warn("VantoClient::preview", "{}: no {} in this game stage, the fixture does nothing", fixture, owner);
}

bool variable_present(std::string_view name) { return platform::env_var(std::string(name).c_str()).has_value(); }

}  // namespace vanto::preview
