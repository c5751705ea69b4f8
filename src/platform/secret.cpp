#include "platform/secret.hpp"

#include <openssl/crypto.h>

namespace vanto::platform {

void wipe(std::span<std::uint8_t> bytes) {
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

void wipe(std::string& text) {
    if (text.capacity()) OPENSSL_cleanse(text.data(), text.capacity());
    text.clear();
}

}  // namespace vanto::platform
