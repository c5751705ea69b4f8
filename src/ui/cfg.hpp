#pragma once
// The interface configuration: the layout of every interface control, read at
// start-up from the XML files that data/gui/xmllist.ini lists, looked up by
// control id. Log target VantoClient::ui::cfg.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "ui/draw_list.hpp"
#include "ui/string_hash.hpp"

namespace vanto::ui {

inline constexpr std::string_view kCfgLog = "VantoClient::ui::cfg";

// Layout flags of a control.
inline constexpr std::uint16_t ALIGN_RIGHT = 0x001;
inline constexpr std::uint16_t ALIGN_CENTER_X = 0x002;
inline constexpr std::uint16_t ALIGN_TOP = 0x004;
inline constexpr std::uint16_t ALIGN_BOTTOM = 0x008;
inline constexpr std::uint16_t ALIGN_CENTER_Y = 0x010;
inline constexpr std::uint16_t SIZE_X = 0x020;
inline constexpr std::uint16_t SIZE_Y = 0x040;
inline constexpr std::uint16_t PROPORTION_X = 0x080;
inline constexpr std::uint16_t PROPORTION_Y = 0x100;

// An interface file larger than this is refused before it is parsed; the
// game's largest are a few hundred kilobytes.
inline constexpr std::size_t kMaxUiXmlFileBytes = 16u << 20;

// One line of the file list.
struct UiListEntry {
    std::string file_name;  // as listed (trimmed), relative to data/gui
    bool enciphered = false;
    friend bool operator==(const UiListEntry&, const UiListEntry&) = default;
};

// The list used when xmllist.ini cannot be read.
inline constexpr std::string_view kBuiltinUiFiles[] = {
    "uiextcfg.xml", "uiinnercfg01.xml", "uiinnercfg02.xml", "uiinnercfg03.xml", "uioutercfg.xml",
};

// One control layout.
struct ControlCfg {
    std::string texture;         // sprite name; empty without TEXTURE
    std::string parent;          // parent control id; empty without PARENT_CONTROL
    UiRect rect;                 // on the 800 x 600 design screen
    UiRect texture_rect;         // texture coordinates, 0..1 across the image
    float texture_width = 0;     // texels
    float texture_height = 0;
    std::uint16_t flags = ALIGN_TOP;
};

// Control id (exact bytes) -> layout. Built once, read-only afterwards.
using UiConfig = std::unordered_map<std::string, ControlCfg, StringHash, std::equal_to<>>;

// The lines of the list text, consumed one usable entry at a time.
class XmlListLines {
public:
    explicit XmlListLines(std::string_view text) : rest_(text) {}
    // The next raw line, or none at the end.
    std::optional<std::string_view> next_line();

private:
    std::string_view rest_;
    bool done_ = false;
};

// The next NOR= or ENC= entry of the list, skipping every other line; none at the end.
std::optional<UiListEntry> next_xml_list_entry(XmlListLines& lines);
// Every entry of a list text, in order.
std::vector<UiListEntry> parse_xml_list(std::string_view text);

// Reads the controls of one interface file's text (already deciphered and
// decoded) into `config` by the insertion rules; `file_name` is only for
// messages. A parse error gives the reader's message.
Result<std::size_t> read_ui_config_text(UiConfig& config, std::string_view file_name, std::string_view text,
                                        std::string_view language);

// Reads the list and every listed file under `client_root`/data/gui. Never
// fails: a file or control with a problem is left out and logged.
UiConfig load_ui_config(const std::filesystem::path& client_root, std::string_view language, const data::DataKeys& keys);

// Exact, case-sensitive lookup; a miss logs "[INTERFACE] {} not found" at debug level.
const ControlCfg* find_ui_control(const UiConfig& config, std::string_view id);

}  // namespace vanto::ui
