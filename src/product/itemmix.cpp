#include "product/itemmix.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "data/fsys.hpp"
#include "platform/log.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::product {

namespace itemmix_detail {

// Bytes after the record's version that each version reads.
constexpr std::uint64_t kUnused101 = 4 + 4 + 1 + 1;
constexpr std::uint64_t kUnused102 = 3 * 2;
constexpr std::uint64_t kFlag200 = 4;
// The smallest record (0x100), version field included.
constexpr std::uint64_t kMixRecordSize100 = 46;

bool accepted(std::uint32_t v) {
    return v == kMixVersion100 || v == kMixVersion101 || v == kMixVersion102 || v == kMixVersion200;
}

// The material order: the id as one value (sub above main), then the count,
// so the empty slots come last.
bool material_before(const MixMaterial& a, const MixMaterial& b) {
    if (a.item.value != b.item.value) return a.item.value < b.item.value;
    return a.count < b.count;
}

ItemMixRecipe read_record(data::SerialCursor& c, std::uint32_t version) {
    ItemMixRecipe r;
    r.recipe_id = c.u32();
    for (MixMaterial& m : r.materials) {
        m.item = c.native_id();
        m.count = c.u8();
    }
    r.result_item = c.native_id();
    r.result_count = c.u8();
    r.success_rate = c.u32();
    r.cost = c.u32();
    if (version >= kMixVersion101) {
        r.craft_time = c.f32();
        c.skip(kUnused101);
    }
    if (version >= kMixVersion102) {
        r.required_level = c.u16();
        r.category = c.u16();
        c.skip(kUnused102);
    }
    if (version >= kMixVersion200) {
        const auto bytes = c.bytes(kResultDataSize);
        if (bytes.size() == kResultDataSize) std::copy(bytes.begin(), bytes.end(), r.result_item_data.begin());
        c.skip(kFlag200);
    }
    std::sort(r.materials.begin(), r.materials.end(), material_before);
    return r;
}

}  // namespace itemmix_detail

RecipeList read_itemmix_bytes(std::vector<std::uint8_t> bytes, const data::DataKeys& keys) {
    using namespace itemmix_detail;
    auto file = data::open_serial_file(std::move(bytes), kItemMixFile, keys);
    if (!file) {
        log::warn(kProductLog, "{}: {}", kItemMixFile, file.error().full());
        return {};
    }
    data::SerialFile& f = *file;
    if (f.version > 0x1FF)
        data::switch_encode_type(f, data::EncodeType::Itemix);
    else if (f.version > 0xFF)
        data::switch_encode_type(f, data::EncodeType::Old);
    auto count = f.read_u32();
    if (!count) {
        log::warn(kProductLog, "{}: {}", kItemMixFile, count.error().full());
        return {};
    }
    const std::uint32_t records = std::min(*count, kMaxItemMixRecords);
    RecipeList out;
    // No more records than the bytes left could hold: a false count reserves nothing.
    out.reserve(std::min<std::uint64_t>(records, f.remaining() / kMixRecordSize100));
    for (std::uint32_t i = 0; i < records; ++i) {
        data::SerialCursor c = f.cursor();
        const std::uint32_t version = c.u32();
        if (c.ok() && !accepted(version)) {
            log::warn(kProductLog, "{}: unknown ITEM_MIX version {:#x}", kItemMixFile, version);
            break;
        }
        ItemMixRecipe r = c.ok() ? read_record(c, version) : ItemMixRecipe{};
        if (auto settled = f.settle(c); !settled) {
            // A damaged file gives no recipes rather than some.
            log::warn(kProductLog, "{}: {}", kItemMixFile, settled.error().full());
            return {};
        }
        out.push_back(r);
    }
    // The file's bytes go before the sorting: the list and the sort's buffer
    // are then all that is held.
    std::vector<std::uint8_t>{}.swap(f.data);
    // A later record with an id replaces the earlier: sorted by id, file order
    // kept among equals, the last of each run stays.
    platform::stable_sort(out.begin(), out.end(),
                     [](const ItemMixRecipe& a, const ItemMixRecipe& b) { return a.recipe_id < b.recipe_id; });
    auto kept = out.begin();
    for (auto it = out.begin(); it != out.end(); ++it)
        if (std::next(it) == out.end() || std::next(it)->recipe_id != it->recipe_id) *kept++ = *it;
    out.erase(kept, out.end());
    // By result item, main then sub; the ids are unique now, so the id order
    // among one result is kept without a stable sort.
    std::sort(out.begin(), out.end(), [](const ItemMixRecipe& a, const ItemMixRecipe& b) {
        if (a.result_item.main() != b.result_item.main()) return a.result_item.main() < b.result_item.main();
        if (a.result_item.sub() != b.result_item.sub()) return a.result_item.sub() < b.result_item.sub();
        return a.recipe_id < b.recipe_id;
    });
    return out;
}

SharedRecipes read_itemmix(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto bytes = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"), kItemMixFile});
    if (!bytes) {
        log::warn(kProductLog, "{} not found", kItemMixFile);
        return std::make_shared<const RecipeList>();
    }
    auto list = std::make_shared<const RecipeList>(read_itemmix_bytes(std::move(*bytes), keys));
    log::info(kProductLog, "{}: {} recipes", kItemMixFile, list->size());
    return list;
}

const ItemMixRecipe* find_recipe(const RecipeList& list, std::uint32_t recipe_id) {
    for (const ItemMixRecipe& r : list)
        if (r.recipe_id == recipe_id) return &r;
    return nullptr;
}

}  // namespace vanto::product
