#include "client/bootstrap.hpp"

#include <algorithm>
#include <limits>
#include <system_error>

#include "audio/output.hpp"
#include "audio/sound_library.hpp"
#include "settings/options_file.hpp"
#include "client/sound_bridge.hpp"
#include "client/ui_scale.hpp"
#include "data/crypt.hpp"
#include "data/ini.hpp"
#include "data/keys.hpp"
#include "data/text.hpp"
#include "data/ui_text.hpp"
#include "net/session.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "rules/keyed_text.hpp"
#include "rules/logic.hpp"
#include "ui/cfg.hpp"

namespace vanto::client {
namespace bootstrap_detail {

std::uint16_t cut_u16(std::uint32_t v) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(v, std::numeric_limits<std::uint16_t>::max()));
}

std::shared_ptr<settings::ClientOptions> apply_first_options(const std::filesystem::path& root) {
    auto ini = settings::read_options_ini(root);
    if (!ini) return nullptr;
    auto options = std::make_shared<settings::ClientOptions>(settings::read_options(*ini));
    apply_sound_options(*options);
    data::set_interface_language(std::min<unsigned>(options->language, data::kMaxInterfaceLanguage));
    return options;
}

// The file's font style is put on the fonts; without the file the record
// takes the style the fonts start with and the language the texts are read
// in, so nothing changes until the player picks another.
std::shared_ptr<settings::ClientOptions> settle_font_style(std::shared_ptr<settings::ClientOptions> options,
                                                           ui::FontCell& fonts) {
    auto hold = fonts.hold();
    if (options) {
        ui::set_font_style(*hold, options->ui_font);
        return options;
    }
    options = std::make_shared<settings::ClientOptions>();
    options->ui_font = hold->font_style;
    options->language = static_cast<std::uint8_t>(data::interface_language());
    return options;
}

}  // namespace bootstrap_detail

BootstrapEnvironment process_environment() {
    BootstrapEnvironment env;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) env.executable = exe;
    env.current_folder = std::filesystem::current_path(ec);
    if (ec) env.current_folder = ".";
    env.touch = platform::env_var("VANTO_TOUCH").has_value();
    return env;
}

std::vector<std::filesystem::path> root_candidates(const LaunchOptions& options, const BootstrapEnvironment& env) {
    std::vector<std::filesystem::path> c;
    if (options.root) c.push_back(*options.root);
    if (env.executable && env.executable->has_parent_path()) c.push_back(env.executable->parent_path());
    c.push_back(env.current_folder);
    c.push_back(env.current_folder / ".." / kSiblingClientFolder);
    c.push_back(env.current_folder / kSiblingClientFolder);
    return c;
}

std::optional<std::filesystem::path> find_client_root(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& c : candidates) {
        if (data::resolve_path_ignore_case(c, {"data", "gui"})) return c;
    }
    return std::nullopt;
}

LoginTarget resolve_login_target(const settings::LegacySettings& settings, const std::optional<std::string>& login) {
    LoginTarget t{settings.login_address, settings.login_port};
    if (!login) return t;
    auto colon = login->find(':');
    if (colon == std::string::npos) {
        t.host = *login;
        return t;
    }
    t.host = login->substr(0, colon);
    auto port = data::parse_unsigned_decimal(std::string_view(*login).substr(colon + 1));
    if (port && *port <= 65535) t.port = static_cast<std::uint16_t>(*port);
    return t;
}

Result<BootstrapResult> bootstrap_client(const LaunchOptions& options) {
    return bootstrap_client(options, process_environment());
}

Result<BootstrapResult> bootstrap_client(const LaunchOptions& options, const BootstrapEnvironment& env) {
    using namespace bootstrap_detail;
    auto root = find_client_root(root_candidates(options, env));
    if (!root) return fail(std::string(kRootNotFound));
    log::info(log::kRootTarget, "client root: {}", root->string());
    // The data-file keys belong to the client root; without them enciphered and
    // scrambled files say what is missing and their features degrade.
    BootstrapResult r;
    if (auto keys = data::load_data_keys(*root)) {
        r.shell->hold_keys(std::move(*keys));
    } else {
        log::error(log::kRootTarget, "{}", keys.error().full());
    }
    const data::DataKeys& keys = r.shell->keys;

    r.files = data::index_texture_folder(*root);
    set_sound_root(*root);
    // The mixer is the program's sound output (unless a test set its own);
    // the device opens on the "sound" thread while the start-up goes on.
    audio::set_sound_output_unless_set(audio::mixer_sound_output());
    audio::start_sound_thread();
    r.options = apply_first_options(*root);
    data::load_ui_text_table(*root);

    settings::LegacySettings settings = settings::read_legacy_settings(*root, keys);
    log::info(log::kRootTarget, "param: login {}:{} country={} font={} screen={}x{}", settings.login_address,
              settings.login_port, settings.country, settings.gdi_font, settings.screen_width, settings.screen_height);

    const std::array<std::string, 4> text_files{settings.game_word_file, settings.game_in_text_file,
                                                settings.game_ex_text_file, "servertext.xml"};
    OuterScreens& outer = r.outer;
    for (std::size_t i = 0; i < text_files.size(); ++i) {
        auto bytes = data::read_client_file(*root, {"data", "gui", text_files[i]}).value_or(std::vector<std::uint8_t>{});
        r.shell->texts[i] = data::parse_game_text_xml(bytes, settings.country);
    }
    for (std::size_t i = 0; i < text_files.size(); ++i) {
        data::load_game_text_overlay(r.shell->texts[i], *root, text_files[i], settings.country);
    }

    ui::UiConfig config = ui::load_ui_config(*root, settings.country, keys);
    r.fonts = std::make_shared<ui::FontCell>(ui::load_ui_fonts(ui::find_system_fonts(*root, settings.gdi_font)));
    r.options = settle_font_style(std::move(r.options), *r.fonts);

    std::array<std::uint32_t, 2> size{settings.screen_width, settings.screen_height};
    if (options.size) size = {options.size->first, options.size->second};
    size[0] = std::max<std::uint32_t>(size[0], 1);
    size[1] = std::max<std::uint32_t>(size[1], 1);
    LoginTarget login = resolve_login_target(settings, options.login);

    net::SessionOptions session;
    session.host = login.host;
    session.port = login.port;
    session.demo = options.demo;
    session.offline = options.offline;
    session.clock = &r.shell->clock;
    r.shell->net = net::make_session(std::move(session));

    outer.stage->tree.config = std::move(config);
    outer.stage->tree.fonts = r.fonts;
    outer.width = cut_u16(size[0]);
    outer.height = cut_u16(size[1]);
    outer.client_version = settings::read_client_version_file(*root);
    play_music(data::get_game_text(r.shell->texts[0], "LOBY_BGM", 0));
    outer.settings = std::move(settings);

    if (!options.demo && !options.offline) {
        // The connect goes on in the frames; a login server that is down is
        // logged by the session with its reason once the connect gives up.
        if (net::connect_login_server(outer.net())) {
            log::info(log::kRootTarget, "connecting to the login server {}:{}", outer.net().host, outer.net().port);
        } else {
            log::error(log::kRootTarget, "login server {}:{} unreachable", outer.net().host, outer.net().port);
        }
    }

    outer.touch = env.touch;
    build_outer_screens(outer);

    auto logic = std::make_shared<const rules::GameLogicData>(rules::load_game_logic_data(*root, keys));
    outer.world_sources = lobby::LobbyWorldSources{};
    outer.world_sources.root = *root;
    outer.world_sources.keys = &keys;
    outer.world_sources.logic = logic;
    outer.world_sources.no_backgrounds = platform::env_var(std::string(lobby::kNoBackgroundEnv).c_str()).has_value();
    outer.world_sources.camera_setting = platform::env_var(std::string(lobby::kLobbyCameraEnv).c_str());
    outer.head_counts = logic->classes.head_select_counts();
    outer.hair_counts = logic->classes.hair_select_counts();
    // The names come from the comment.ini the loader read (and logged) once.
    outer.class_names = logic->class_names;
    outer.stage->select.class_names.assign(outer.class_names.begin(), outer.class_names.end());
    // Character creation steps through the faces and hair styles of the class.
    const auto cut_u32 = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, std::numeric_limits<std::uint32_t>::max()));
    };
    outer.stage->create.fourth_choices.clear();
    outer.stage->create.second_choices.clear();
    for (std::uint64_t n : outer.head_counts) outer.stage->create.fourth_choices.push_back(cut_u32(n));
    for (std::uint64_t n : outer.hair_counts) outer.stage->create.second_choices.push_back(cut_u32(n));

    r.logic = std::move(logic);
    r.touch = env.touch;
    r.screen_size = size;
    r.window_screen_size = size;
    r.language = data::interface_language();
    update_bootstrap_ui_scale(r, size[0], size[1], 0);
    return r;
}

void update_bootstrap_ui_scale(BootstrapResult& r, std::uint32_t width, std::uint32_t height,
                               std::uint8_t interface_size) {
    ui::UiTree& tree = r.outer.stage->tree;
    std::array<std::uint16_t, 2> tree_size{tree.screen_width, tree.screen_height};
    std::optional<ui::FontCellPixelScale> pixel_scale;
    if (r.fonts) pixel_scale.emplace(*r.fonts);
    UiScaleTarget target{r.in_game(), r.touch, interface_size, r.screen_size[0], r.screen_size[1], r.ui_scale,
                         &tree_size,
                         [&] {
                             tree.screen_width = tree_size[0];
                             tree.screen_height = tree_size[1];
                             lobby::realign_outer_pages(*r.outer.stage);
                         },
                         pixel_scale ? &*pixel_scale : nullptr};
    update_ui_scale(target, width, height);
}

}  // namespace vanto::client
