#include "ui/cfg.hpp"

#include <pugixml.hpp>

#include <array>
#include <charconv>
#include <cmath>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "data/xml_text.hpp"

namespace vanto::ui {

namespace cfg_detail {

// The elements below a CONTROL whose first occurrence carries its data.
enum Part : std::size_t { kParentControl, kWindowPos, kWindowAlign, kWindowChange, kTexture, kTexturePos, kPartCount };

constexpr std::array<std::string_view, kPartCount> kPartNames = {
    "PARENT_CONTROL", "WINDOW_POS", "WINDOW_ALIGN", "WINDOW_CHANGE", "TEXTURE", "TEXTURE_POS",
};

std::string_view local_name(const pugi::xml_node& node) {
    std::string_view name = node.name();
    if (const auto colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    return name;
}

std::optional<Part> part_of(std::string_view name) {
    for (std::size_t i = 0; i < kPartCount; ++i) {
        if (kPartNames[i] == name) return static_cast<Part>(i);
    }
    return std::nullopt;
}

// A decimal number with white space around it and at most one sign; "inf",
// "nan", hex and trailing text do not count.
std::optional<float> parse_number(std::string_view text) {
    text = data::trim_white_space(text);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    std::string_view digits = text;
    if (!plus && !digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> number_attribute(const pugi::xml_node& node, const char* name) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) return std::nullopt;
    return parse_number(a.value());
}

// The element's text: its first child, when that child is text.
std::string_view element_text(const pugi::xml_node& node) {
    const pugi::xml_node first = node.first_child();
    if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) return first.value();
    return {};
}

struct ControlParts {
    pugi::xml_node control;
    std::array<pugi::xml_node, kPartCount> parts{};
};

std::optional<std::pair<std::string, ControlCfg>> read_control(const ControlParts& c, std::string_view file_name) {
    ControlCfg cfg;
    const pugi::xml_node& control = c.control;
    const pugi::xml_attribute id_attr = control.attribute("Id");
    if (!id_attr || id_attr.value()[0] == '\0') return std::nullopt;
    std::string id = id_attr.value();

    if (const pugi::xml_node& p = c.parts[kParentControl]) cfg.parent = p.attribute("Id").value();

    const pugi::xml_node& pos = c.parts[kWindowPos];
    if (!pos) return std::nullopt;
    const auto x = number_attribute(pos, "X"), y = number_attribute(pos, "Y");
    const auto w = number_attribute(pos, "W"), h = number_attribute(pos, "H");
    if (!x || !y || !w || !h) return std::nullopt;
    cfg.rect = UiRect::from_xywh(*x, *y, *w, *h);

    std::uint16_t flags = 0;
    if (const pugi::xml_node& align = c.parts[kWindowAlign]) {
        const std::string_view ax = align.attribute("X").value(), ay = align.attribute("Y").value();
        if (ax == "RIGHT") flags |= ALIGN_RIGHT;
        else if (ax == "CENTER") flags |= ALIGN_CENTER_X;
        if (ay == "BOTTOM") flags |= ALIGN_BOTTOM;
        else if (ay == "CENTER") flags |= ALIGN_CENTER_Y;
        else flags |= ALIGN_TOP;
    } else {
        flags |= ALIGN_TOP;
    }
    if (const pugi::xml_node& change = c.parts[kWindowChange]) {
        const std::string_view cx = change.attribute("X").value(), cy = change.attribute("Y").value();
        if (cx == "SIZE") flags |= SIZE_X;
        else if (cx == "PROPORTION") flags |= PROPORTION_X;
        if (cy == "SIZE") flags |= SIZE_Y;
        else if (cy == "PROPORTION") flags |= PROPORTION_Y;
    }
    cfg.flags = flags;

    if (const pugi::xml_node& tex = c.parts[kTexture]) {
        const auto sx = number_attribute(tex, "SizeX"), sy = number_attribute(tex, "SizeY");
        if (!sx || !sy) return std::nullopt;
        const std::string_view name = data::trim_white_space(element_text(tex));
        if (name.empty()) return std::nullopt;
        cfg.texture = name;
        cfg.texture_width = *sx;
        cfg.texture_height = *sy;
    }

    if (const pugi::xml_node& tp = c.parts[kTexturePos]) {
        const auto tx = number_attribute(tp, "X"), ty = number_attribute(tp, "Y");
        const auto tw = number_attribute(tp, "W"), th = number_attribute(tp, "H");
        if (!tx || !ty || !tw || !th) return std::nullopt;
        const float sx = cfg.texture_width, sy = cfg.texture_height;
        if (sx == 0 && sy == 0) return std::nullopt;
        if (sx == 0 || sy == 0) {
            // Dividing by the zero side would give infinite texture coordinates.
            log::warn(kCfgLog, "[INTERFACE] {}: control {} has texture size {}x{}; its texture rectangle is left out",
                      file_name, id, sx, sy);
        } else {
            UiRect& t = cfg.texture_rect;
            t.left = (*tx + 0.25f) / sx;
            t.top = (*ty + 0.25f) / sy;
            t.width = *tw / sx;
            t.height = *th / sy;
            t.right = t.left + t.width;
            t.bottom = t.top + t.height;
        }
    }
    return std::pair{std::move(id), std::move(cfg)};
}

// The first INTERFACE element in document order, walked without recursion.
pugi::xml_node find_interface(const pugi::xml_document& doc) {
    pugi::xml_node n = doc.first_child();
    while (n) {
        if (n.type() == pugi::node_element && local_name(n) == "INTERFACE") return n;
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling()) n = n.parent();
        if (n) n = n.next_sibling();
    }
    return {};
}

// Every CONTROL below `root` in document order with the first element of each
// part name below it. One walk serves all controls, nested ones included: the
// open controls that still lack a part always form the innermost end of the
// stack, so each control receives each part once.
std::vector<ControlParts> collect_controls(const pugi::xml_node& root) {
    std::vector<ControlParts> controls;
    std::vector<std::size_t> open;  // indices into `controls`, outermost first
    std::array<std::size_t, kPartCount> lacking_from{};  // open[i] lacks part k for i >= lacking_from[k]

    auto enter = [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) return false;
        const std::string_view name = local_name(n);
        if (auto part = part_of(name)) {
            std::size_t& from = lacking_from[*part];
            for (std::size_t i = from; i < open.size(); ++i) controls[open[i]].parts[*part] = n;
            from = open.size();
        }
        if (name == "CONTROL") {
            controls.push_back({n, {}});
            open.push_back(controls.size() - 1);
            for (auto& from : lacking_from) from = std::min(from, open.size() - 1);
            return true;
        }
        return false;
    };
    // Each element leaves a marker of whether it opened a control, so leaving it pops.
    std::vector<bool> opened;
    pugi::xml_node n = root.first_child();
    if (!n) return controls;
    while (true) {
        opened.push_back(enter(n));
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (true) {
            if (opened.back()) {
                open.pop_back();
                for (auto& from : lacking_from) from = std::min(from, open.size());
            }
            opened.pop_back();
            if (n.next_sibling()) {
                n = n.next_sibling();
                break;
            }
            n = n.parent();
            if (n == root || opened.empty()) return controls;
        }
    }
}

}  // namespace cfg_detail

std::optional<std::string_view> XmlListLines::next_line() {
    if (done_) return std::nullopt;
    const auto nl = rest_.find('\n');
    std::string_view line = rest_.substr(0, nl);
    if (nl == std::string_view::npos) {
        done_ = true;
        rest_ = {};
    } else {
        rest_.remove_prefix(nl + 1);
    }
    return line;
}

std::optional<UiListEntry> next_xml_list_entry(XmlListLines& lines) {
    while (auto raw = lines.next_line()) {
        const std::string_view line = data::trim_white_space(*raw);
        if (line.empty() || line.front() == ';') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key = data::ascii_upper(data::trim_white_space(line.substr(0, eq)));
        const std::string_view value = data::trim_white_space(line.substr(eq + 1));
        if (key == "NOR") return UiListEntry{std::string(value), false};
        if (key == "ENC") return UiListEntry{std::string(value), true};
    }
    return std::nullopt;
}

std::vector<UiListEntry> parse_xml_list(std::string_view text) {
    std::vector<UiListEntry> entries;
    XmlListLines lines(text);
    while (auto e = next_xml_list_entry(lines)) entries.push_back(std::move(*e));
    return entries;
}

Result<std::size_t> read_ui_config_text(UiConfig& config, std::string_view file_name, std::string_view text,
                                        std::string_view language) {
    using namespace cfg_detail;
    if (text.size() > kMaxUiXmlFileBytes)
        return fail(fmt::format("{}: {} bytes is over the limit of {} bytes", file_name, text.size(), kMaxUiXmlFileBytes));
    // pugixml keeps a document type declaration as a node and never expands the
    // entities it declares, so a hostile DTD cannot make the text grow.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed) return fail(fmt::format("{} at offset {}", parsed.description(), parsed.offset));

    const pugi::xml_node root = find_interface(doc);
    if (!root) return 0;
    std::size_t read = 0;
    for (const ControlParts& c : collect_controls(root)) {
        const pugi::xml_attribute local = c.control.attribute("Local");
        if (!local) continue;
        const std::string_view local_value = local.value();
        const bool is_language = local_value == language;
        if (!is_language && local_value != "Common") continue;
        auto record = read_control(c, file_name);
        if (!record) continue;
        ++read;
        if (is_language) {
            config.insert_or_assign(std::move(record->first), std::move(record->second));
        } else {
            config.try_emplace(std::move(record->first), std::move(record->second));
        }
    }
    return read;
}

UiConfig load_ui_config(const std::filesystem::path& client_root, std::string_view language, const data::DataKeys& keys) {
    std::vector<UiListEntry> entries;
    auto list = data::read_client_file(client_root, {"data", "gui", "xmllist.ini"});
    std::optional<data::Bytes> plain_list;
    if (list) {
        if (auto plain = data::decrypt_named_data_file("xmllist.ini", *list, keys)) {
            plain_list = std::move(*plain);
        } else {
            // A list that cannot be read is like no list: the built-in files load.
            log::warn(kCfgLog, "{}", plain.error().full());
        }
    }
    if (plain_list) {
        entries = parse_xml_list(data::decode_text_bytes(*plain_list));
    } else {
        for (std::string_view name : kBuiltinUiFiles) entries.push_back({std::string(name), false});
    }

    UiConfig config;
    for (const UiListEntry& entry : entries) {
        if (!entry.file_name.empty() && !platform::is_plain_component(entry.file_name)) {
            log::warn(kCfgLog, "[INTERFACE] {}: not a file name inside data/gui, skipped", entry.file_name);
            continue;
        }
        std::optional<data::Bytes> bytes;
        if (!entry.file_name.empty()) bytes = data::read_client_file(client_root, {"data", "gui", entry.file_name});
        if (!bytes) {
            log::warn(kCfgLog, "[INTERFACE] missing {}", entry.file_name);
            continue;
        }
        if (entry.enciphered) {
            auto plain = data::decrypt_named_data_file(entry.file_name, *bytes, keys);
            if (!plain) {
                log::error(kCfgLog, "[INTERFACE] {}", plain.error().message);
                continue;
            }
            *bytes = std::move(*plain);
        }
        const std::string text = data::sanitize_xml_text(data::decode_text_bytes(*bytes));
        if (auto read = read_ui_config_text(config, entry.file_name, text, language); !read)
            log::error(kCfgLog, "[INTERFACE] {}: {}", entry.file_name, read.error().message);
    }
    log::info(kCfgLog, "interface cfg: {} controls", config.size());
    return config;
}

const ControlCfg* find_ui_control(const UiConfig& config, std::string_view id) {
    if (auto it = config.find(id); it != config.end()) return &it->second;
    log::debug(kCfgLog, "[INTERFACE] {} not found", id);
    return nullptr;
}

}  // namespace vanto::ui
