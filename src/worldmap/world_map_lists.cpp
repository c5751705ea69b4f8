#include "worldmap/world_map_lists.hpp"

#include <algorithm>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "data/text.hpp"
#include "data/token.hpp"
#include "platform/files.hpp"

namespace vanto::worldmap {

namespace {

std::optional<std::uint32_t> parse_limited(std::string_view token, std::uint64_t limit) {
    auto v = data::parse_unsigned_decimal(token);
    if (!v || *v > limit) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

constexpr std::string_view kGenItemFolders[] = {"glogicserver", "glogic", "genitem"};

}  // namespace

GenItemSpecs parse_genitem_text(std::string_view text) {
    GenItemSpecs out;
    const data::GlconstText parsed = data::parse_glconst_text(text, data::kGlconstBracketDelimiters);
    if (auto it = parsed.all_by_key.find("ITEMSPEC"); it != parsed.all_by_key.end())
        for (const auto& values : it->second)
            if (!values.empty())
                if (auto spec = parse_limited(values[0], 0xFFFFFFFFull); spec && *spec != 0) out.specs.insert(*spec);
    if (auto it = parsed.all_by_key.find("ITEMID"); it != parsed.all_by_key.end())
        for (const auto& values : it->second)
            if (values.size() >= 2) {
                auto main = parse_limited(values[0], 0xFFFF), sub = parse_limited(values[1], 0xFFFF);
                if (main && sub) out.items.insert(*main | *sub << 16);
            }
    return out;
}

std::vector<std::uint8_t> map_text_plain(std::span<const std::uint8_t> bytes, const data::DataKeys* keys) {
    static const data::DataKeys kNoKeys;
    // Text files: the zero padding of the last block goes (the trim of text readers).
    return data::decrypt_data_file(bytes, keys ? *keys : kNoKeys);
}

GenItemSpecs parse_genitem_bytes(std::span<const std::uint8_t> bytes, const data::DataKeys* keys) {
    return parse_genitem_text(data::decode_text_bytes(map_text_plain(bytes, keys)));
}

std::vector<std::string> genitem_name_pieces(std::string_view name) {
    std::string_view t = data::trim_white_space(name);
    while (!t.empty() && t.front() == '"') t.remove_prefix(1);
    while (!t.empty() && t.back() == '"') t.remove_suffix(1);
    std::string s(t);
    std::replace(s.begin(), s.end(), '\\', '/');
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t end = std::min(s.find('/', start), s.size());
        std::string piece = s.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece == ".") continue;
        // A file named from game data stays inside the client's data folders.
        if (!platform::is_plain_component(piece)) return {};
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<std::vector<std::string>> genitem_candidates(std::span<const std::string> pieces) {
    std::vector<std::vector<std::string>> out;
    if (pieces.empty()) return out;
    for (std::string_view folder : kGenItemFolders) {
        std::vector<std::string> all{"data", std::string(folder)};
        all.insert(all.end(), pieces.begin(), pieces.end());
        out.push_back(std::move(all));
        out.push_back({"data", std::string(folder), pieces.back()});
    }
    std::vector<std::string> last{"data"};
    last.insert(last.end(), pieces.begin(), pieces.end());
    out.push_back(std::move(last));
    return out;
}

std::optional<GenItemHit> find_genitem_file(const std::filesystem::path& root, std::string_view name) {
    const auto candidates = genitem_candidates(genitem_name_pieces(name));
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (auto bytes = data::read_client_file(root, std::span<const std::string>(candidates[i])))
            return GenItemHit{i, std::move(*bytes)};
    return std::nullopt;
}

std::vector<std::uint32_t> world_map_monster_ids(const WorldMapState& state, const WorldMapView& view) {
    std::vector<std::uint32_t> ids;
    if (!view.crows) return ids;
    auto keep = [&](std::uint32_t id) {
        if (const rules::CrowData* c = rules::find_crow_data(*view.crows, id); c && c->kind == 2) ids.push_back(id);
    };
    for (const land::SpawnPoint& sp : state.spawn_points) keep(sp.crow_id);
    for (const FieldCrow& e : view.field_crows) keep(e.crow_id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<std::uint32_t> load_monster_drop_items(const WorldMapView& view, std::uint32_t crow_id) {
    if (!view.crows) return {};
    const rules::CrowData* c = rules::find_crow_data(*view.crows, crow_id);
    if (!c) return {};
    std::set<std::uint32_t> items;
    std::set<std::uint32_t> specs;
    if (c->single_item != rules::kNoId) items.insert(c->single_item);
    for (const std::string& name : c->genitem_files) {
        auto hit = find_genitem_file(view.client_root, name);
        if (!hit) continue;
        GenItemSpecs got = parse_genitem_bytes(hit->bytes, view.data_keys);
        items.merge(got.items);
        specs.merge(got.specs);
    }
    std::vector<std::uint32_t> out;
    if (!view.items) return out;
    if (!specs.empty())
        for (const rules::ItemData& item : *view.items)
            if (specs.contains(item.gen_spec)) items.insert(item.id);
    for (std::uint32_t id : items)
        if (view.items->contains(id)) out.push_back(id);
    return out;
}

void prepare_world_map(WorldMapState& state, const WorldMapView& view, bool select) {
    state.open = state.minimap.has_value();
    if (!select) return;
    for (std::uint32_t id : world_map_monster_ids(state, view)) {
        auto drops = load_monster_drop_items(view, id);
        if (drops.empty()) continue;
        state.selected_monster = id;
        state.checked_monsters.insert(id);
        state.drop_items = std::move(drops);
        return;
    }
}

void prepare_world_map_for_preview(WorldMapState& state, const WorldMapView& view) {
    prepare_world_map(state, view, true);
    if (!state.drop_items.empty()) {
        state.selected_drop = state.drop_items.front();
        state.drop_popup_open = true;
    } else {
        state.selected_drop.reset();
        state.drop_popup_open = false;
    }
}

}  // namespace vanto::worldmap
