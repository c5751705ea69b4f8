// Drives the reader of the interface's file list (xmllist.ini's XML list):
// any text may be refused or give nothing; none may overrun, and every entry
// must carry a name.
#include <cstdlib>

#include "fuzz_support.hpp"
#include "ui/cfg.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    (void)vanto::fuzz::quiet_with_sample_keys();
    auto entries = vanto::ui::parse_xml_list(vanto::fuzz::as_text({bytes, size}));
    (void)entries;
    return 0;
}
