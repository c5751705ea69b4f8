#include "skin/library.hpp"

#include <sys/stat.h>

#include "data/fsys.hpp"
#include "platform/log.hpp"

namespace vanto::skin {

namespace library_detail {

std::optional<std::filesystem::path> model_folder(const std::filesystem::path& root,
                                                  std::initializer_list<std::string_view> components) {
    auto path = data::resolve_path_ignore_case(root, components);
    if (!path) return std::nullopt;
    struct stat st;
    if (::stat(path->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return path;
}

// Only what the model files need travels with the library: no cipher keys.
data::DataKeys model_keys_of(const data::DataKeys& keys) {
    data::DataKeys out;
    out.encode_tables = keys.encode_tables;
    for (const auto& [name, value] : keys.extra) {
        if (name.starts_with("mxf.")) out.extra.emplace(name, value);
    }
    return out;
}

}  // namespace library_detail

ModelLibrary index_skin_folders(const std::filesystem::path& root, const data::DataKeys& keys) {
    using library_detail::model_folder;
    ModelLibrary library;
    library.effect_char_folder = model_folder(root, {"data", "effect", "char"});
    library.skin_object_folder = model_folder(root, {"data", "skinobject"});
    library.animation_folder = model_folder(root, {"data", "animation"});
    library.skin_index = index_folder_files(model_folder(root, {"data", "skin"}));
    library.skeleton_index = index_folder_files(model_folder(root, {"data", "skeleton"}));
    library.keys = library_detail::model_keys_of(keys);
    log::info(kModelLogTarget, "skin tree {} files, skeleton tree {} files", library.skin_index.by_name.size(),
              library.skeleton_index.by_name.size());
    return library;
}

}  // namespace vanto::skin
