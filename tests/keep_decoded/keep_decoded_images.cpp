// Linked into the test programs whose tests boot the sample client one after
// another in one process: every boot decodes the same picture files again,
// about a tenth of such a test's processor time. The process keeps what it
// decoded and copies it out instead (render::keep_decoded_images); the
// pictures are the same bytes either way.
#include "render/image.hpp"

namespace {

const bool kKept = [] {
    vanto::render::keep_decoded_images();
    return true;
}();

}  // namespace
