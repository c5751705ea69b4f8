// libFuzzer target for the game-text template filler and the small text
// utilities: templates come from the game's data, so any bytes may arrive as a
// template, with any list of values. The filler must not fault, must consume
// no more values than it was given, and must keep its output within what the
// template's directives can ask for; the trimmed number is a prefix of its input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "chat/chat.hpp"
#include "data/game_text.hpp"
#include "ui/text_templates.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vanto::fuzz::quiet_with_sample_keys();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The template runs to the first NUL; after it come the values: a kind byte,
    // then eight bytes of an integer (even kind) or a text of up to 32 bytes
    // whose length is the kind byte / 2 (odd kind).
    const std::size_t cut = input.find('\0');
    const std::string_view tpl = input.substr(0, cut);
    std::vector<vanto::ui::TemplateValue> values;
    std::size_t values_bytes = 0;
    if (cut != std::string_view::npos) {
        std::string_view rest = input.substr(cut + 1);
        while (!rest.empty() && values.size() < 16) {
            const auto kind = static_cast<std::uint8_t>(rest[0]);
            rest.remove_prefix(1);
            if (kind % 2 == 0) {
                std::int64_t v = 0;
                const std::size_t n = std::min<std::size_t>(8, rest.size());
                std::memcpy(&v, rest.data(), n);
                rest.remove_prefix(n);
                values.emplace_back(v);
                values_bytes += 20;
            } else {
                const std::size_t n = std::min<std::size_t>(kind / 2 % 33, rest.size());
                values.emplace_back(rest.substr(0, n));
                values_bytes += n;
                rest.remove_prefix(n);
            }
        }
    }
    const std::string out = vanto::ui::fill_printf_template(tpl, values);
    // Every directive takes at least two template bytes and yields at most its
    // value (or up to 20 digits) padded or extended to the width limits.
    const std::size_t directives = tpl.size() / 2 + 1;
    const std::size_t bound = tpl.size() + values_bytes + directives * (2 * vanto::ui::kMaxTemplateWidth + 32);
    if (out.size() > bound) std::abort();

    // The notice filler takes the same values as notice parts, integers
    // also as numbers and ids in turn; an id prints nothing, a number at most
    // its fixed form at the largest precision.
    std::vector<vanto::net::NoticePart> parts;
    std::size_t parts_bytes = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const auto* t = std::get_if<std::string_view>(&values[i])) {
            parts.emplace_back(std::string(*t));
            parts_bytes += t->size();
        } else if (const auto* v = std::get_if<std::int64_t>(&values[i])) {
            switch (i % 4) {
                case 0: parts.emplace_back(*v); break;
                case 1: {
                    double d = 0;
                    std::memcpy(&d, v, sizeof d);
                    parts.emplace_back(d);
                    break;
                }
                case 2: parts.emplace_back(vanto::net::NoticeMapId{static_cast<std::uint32_t>(*v)}); break;
                default: parts.emplace_back(vanto::net::NoticePlayerId{static_cast<std::uint32_t>(*v)}); break;
            }
            parts_bytes += 65535 + 400;
        }
    }
    const std::string notice = vanto::chat::format_notice_template(tpl, parts);
    if (notice.size() > tpl.size() + parts_bytes) std::abort();

    // The item texts' filler over the same values, every second integer read
    // as a double's bits: a directive yields at most a number's fixed form at
    // the largest precision, padded to the width limit.
    std::vector<vanto::ui::FormatArg> args;
    std::size_t args_bytes = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const auto* t = std::get_if<std::string_view>(&values[i])) {
            args.emplace_back(*t);
            args_bytes += t->size();
        } else if (i % 2 == 0) {
            args.emplace_back(std::get<std::int64_t>(values[i]));
        } else {
            double d = 0;
            std::memcpy(&d, &std::get<std::int64_t>(values[i]), sizeof d);
            args.emplace_back(d);
        }
    }
    const std::string filled = vanto::ui::format_tooltip_text(tpl, args);
    if (filled.size() > tpl.size() + args_bytes + directives * (65535 + 400 + vanto::ui::kMaxTemplateWidth)) std::abort();

    // The window filler over the same values as whole texts: each directive
    // takes one argument at most once and pads it to the width limit at most.
    std::vector<std::string> texts;
    std::size_t texts_bytes = 0;
    for (const vanto::ui::TemplateValue& v : values) {
        if (const auto* t = std::get_if<std::string_view>(&v)) texts.emplace_back(*t);
        else texts.push_back(std::to_string(std::get<std::int64_t>(v)));
        texts_bytes += texts.back().size();
    }
    const std::string window_text = vanto::ui::format_printf_text(tpl, texts);
    if (window_text.size() > tpl.size() + texts_bytes + directives * vanto::ui::kMaxTemplateWidth) std::abort();

    // The whole input as a game-text reference over a small table (keys named
    // by the input itself): a text that is no reference comes back as it is;
    // a reference gives at most three filled lines of the table's texts.
    static const vanto::data::GameTextTable kTable = [] {
        vanto::data::GameTextTable t;
        t.entries["A"] = {"%s-%s", " %05d %% %s ", "%3s%hd%"};
        t.entries["B"] = {"   ", "50%% off %s"};
        t.entries[""] = {"%999s"};
        return t;
    }();
    const std::string expanded = vanto::ui::format_game_text(kTable, input);
    const bool reference = !input.empty() && (input[0] == 1 || input[0] == 2);
    if (!reference && expanded != input) std::abort();
    if (expanded.size() > 3 * (16 + 8 * vanto::ui::kMaxTemplateWidth) + input.size()) std::abort();

    const std::string trimmed = vanto::ui::trim_decimal_zeros(std::string(input));
    if (input.substr(0, trimmed.size()) != trimmed) std::abort();
    const std::string masked = vanto::ui::mask_email(input);
    if (masked.empty()) std::abort();
    return 0;
}
