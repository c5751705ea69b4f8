#pragma once
// Effect fixtures with the test keys: group files in every header version
// (the scrambled one through the test Egp table), mesh containers with the
// test container constants, and a client root to put them in.
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "sample/sample_effects.hpp"
#include "skin/files.hpp"

namespace vanto::test {

// The test Egp table and test mesh-container constants.
const data::DataKeys& effect_test_keys();
skin::MxfKeys effect_test_mxf_keys();

// The group file; header versions from 512 on are scrambled with the test table.
std::vector<std::uint8_t> egp_test_file(const sample::EgpGroup& group);
// A mesh container around `x_file` with the test constants.
std::vector<std::uint8_t> mxf_test_file(const std::vector<std::uint8_t>& x_file);

}  // namespace vanto::test
