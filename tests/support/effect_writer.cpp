#include "support/effect_writer.hpp"

#include "support/scramble_helpers.hpp"

namespace vanto::test {

skin::MxfKeys effect_test_mxf_keys() { return skin::MxfKeys{0x3B, 0xA5}; }

const data::DataKeys& effect_test_keys() {
    static const data::DataKeys keys = [] {
        data::DataKeys k = with_encode_tables({data::EncodeType::Egp});
        skin::store_mxf_keys(effect_test_mxf_keys(), k);
        return k;
    }();
    return keys;
}

std::vector<std::uint8_t> egp_test_file(const sample::EgpGroup& group) {
    const EncodeTable table = test_encode_table(data::EncodeType::Egp);
    return sample::egp_file(group, &table);
}

std::vector<std::uint8_t> mxf_test_file(const std::vector<std::uint8_t>& x_file) {
    return skin::scramble_mxf(x_file, effect_test_mxf_keys());
}

}  // namespace vanto::test
