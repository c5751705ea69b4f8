#include "rules/glogic_file.hpp"

#include "data/crypt.hpp"
#include "data/text.hpp"
#include "platform/log.hpp"

namespace vanto::rules {

Result<std::optional<std::string>> load_glogic_text(const std::filesystem::path& root, std::string_view name, const data::DataKeys& keys) {
    auto raw = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"), name});
    if (!raw) return std::optional<std::string>();
    auto plain = data::decrypt_named_data_file(name, *raw, keys);
    if (!plain) return fail(std::move(plain.error()));
    return std::optional<std::string>(data::decode_text_bytes(*plain));
}

std::optional<std::string> read_glogic_text(const std::filesystem::path& root, std::string_view name, const data::DataKeys& keys) {
    auto text = load_glogic_text(root, name, keys);
    if (!text) return std::nullopt;
    return std::move(*text);
}

bool read_glogic_file(data::GlconstText& out, const std::filesystem::path& root, std::string_view name,
                      const data::DataKeys& keys, std::string_view special) {
    out = {};
    auto text = load_glogic_text(root, name, keys);
    if (!text) {
        log::warn(kGlconstLog, "{}", text.error().full());
        return false;
    }
    if (!*text) return false;
    out = data::parse_glconst_text(**text, special);
    return true;
}

bool read_glogic_file(data::GlconstText& out, const data::TextureIndex& index, std::string_view name,
                      const data::DataKeys& keys, std::string_view special) {
    return read_glogic_file(out, index.root, name, keys, special);
}

}  // namespace vanto::rules
