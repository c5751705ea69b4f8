#pragma once
// Turning any picture of the player's into a club badge: the bounded picture
// reader (header first, then the decoders), the fit to a target size with a
// Lanczos-3 resampler, the names under which pictures are registered for
// drawing, and the three workers of the badge chooser: the system file
// dialog (the picker), the gallery of the player's picture folders, and the
// one-shot load of a picked or typed picture. Pictures from the player's
// folders are untrusted: only workers read and decode them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/image.hpp"

namespace vanto::club {

// A picture is refused from its header alone when a side or the area is larger.
inline constexpr std::uint32_t kBadgePictureMaxSide = 8192;
inline constexpr std::uint64_t kBadgePictureMaxPixels = 33'554'432;
// An icon file with more directory entries than this is not read.
inline constexpr std::size_t kIconMaxEntries = 64;
inline constexpr std::uint32_t kBadgePixelsWide = 16;
inline constexpr std::uint32_t kBadgePixelsHigh = 11;
inline constexpr std::size_t kBadgePixelCount = kBadgePixelsWide * kBadgePixelsHigh;
inline constexpr std::uint32_t kGalleryThumbnailSide = 96;
inline constexpr std::size_t kGalleryMaxEntries = 240;
// A crop wider than this many times the target is first brought to
// kPrePassFactor times the target with a triangle filter.
inline constexpr std::uint32_t kPrePassThreshold = 8;
inline constexpr std::uint32_t kPrePassFactor = 4;

enum class PictureFormat : std::uint8_t { png, jpeg, bmp, tga, ico };

struct PictureHeader {
    PictureFormat format = PictureFormat::png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The format and size the picture's header announces; none for bytes that
// are no PNG, JPEG, BMP, TGA or ICO picture (for an icon: its largest entry).
std::optional<PictureHeader> read_picture_header(std::span<const std::uint8_t> bytes);
// Within kBadgePictureMaxSide on each side and kBadgePictureMaxPixels in all, and not empty.
bool picture_size_allowed(std::uint32_t width, std::uint32_t height);
// The header check, then the decoder of the format: none for anything refused
// or undecodable. `name` only names the file in warnings.
std::optional<render::RgbaImage> decode_badge_picture(std::span<const std::uint8_t> bytes, std::string_view name);
// The file read (bounded by the gallery's size limit) and decoded.
std::optional<render::RgbaImage> read_badge_picture(const std::filesystem::path& path);

// The largest centred part of the target's aspect ratio, resampled to exactly
// width x height (RGBA, channels filtered apart); an empty picture gives
// transparent black, a crop of the target size is copied.
render::RgbaImage fit_picture(const render::RgbaImage& picture, std::uint32_t width, std::uint32_t height);
// The centred crop fit_picture takes: left, top, width, height.
struct PictureCrop {
    std::uint32_t left = 0, top = 0, width = 0, height = 0;
};
PictureCrop centred_crop(std::uint32_t w, std::uint32_t h, std::uint32_t width, std::uint32_t height);
// Separable resampling of RGBA8 to the given size: Lanczos with radius 3, or
// the triangle filter with radius 1, both widened by the scale when shrinking.
enum class ResampleFilter : std::uint8_t { lanczos3, triangle };
render::RgbaImage resample_picture(const render::RgbaImage& picture, std::uint32_t width, std::uint32_t height,
                                   ResampleFilter filter);
// The picture fitted to 16 x 11 as 0xAARRGGBB words, rows top first.
std::vector<std::uint32_t> badge_picture_pixels(const render::RgbaImage& picture);

// SipHash-1-3 with the given keys over the bytes.
std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::span<const std::uint8_t> bytes);
// The path's hash (keys 0): its prefix, whether it is rooted, and each
// component, empty and "." components skipped, so separators and "."
// components do not change it.
std::uint64_t picture_path_hash(const std::filesystem::path& path);
// "@dyn/badge/<16 hex digits>": the chosen picture's preview.
std::string dynamic_image_name(const std::filesystem::path& path);
// "@dyn/gallery/<16 hex digits>": a gallery thumbnail.
std::string gallery_image_name(const std::filesystem::path& path);
// Equal up to separators and "." components.
bool same_picture_path(const std::filesystem::path& a, const std::filesystem::path& b);

// -- The picker --------------------------------------------------------------------

// One reply a run: a path, or none when nothing was chosen or no dialog ran.
using PickerReply = std::optional<std::string>;

struct PickerSlot {
    std::mutex lock;
    std::optional<PickerReply> reply;
    bool sender_gone = false;
};

// The sending end: a second send is dropped; an end dropped unsent closes the channel.
class PickerSender {
public:
    explicit PickerSender(std::shared_ptr<PickerSlot> slot) : slot_(std::move(slot)) {}
    PickerSender(PickerSender&&) = default;
    PickerSender& operator=(PickerSender&&) = delete;
    PickerSender(const PickerSender&) = delete;
    ~PickerSender();
    void send(PickerReply reply);

private:
    std::shared_ptr<PickerSlot> slot_;
};

enum class PickerPoll : std::uint8_t { waiting, replied, closed };

class PickerReceiver {
public:
    PickerReceiver() = default;
    explicit PickerReceiver(std::shared_ptr<PickerSlot> slot) : slot_(std::move(slot)) {}
    // Never waits: `out` gets the reply when there is one.
    PickerPoll poll(PickerReply& out);

private:
    std::shared_ptr<PickerSlot> slot_;
};

struct PickerChannel {
    PickerSender sender;
    PickerReceiver receiver;
};
PickerChannel make_picker_channel();

// The dialog programs to try, in order: the next is tried only when one
// cannot be started. Each is an argument list run without a shell.
using PickerCommand = std::vector<std::vector<std::string>>;
// zenity's file selection, else kdialog's, titled "Club badge picture" and
// filtered to pictures, starting in the Pictures folder under `home` when given.
PickerCommand default_picker_command(const std::optional<std::filesystem::path>& home);
// The picker thread's body: runs the dialog and sends the trimmed path (or
// none). A pipe that breaks ends it without a reply.
void run_badge_picker(PickerSender sender, const PickerCommand& command);
// Starts the picker on a thread of its own; one that cannot start answers "no path".
PickerReceiver spawn_badge_picker(const PickerCommand& command);

// -- The gallery -------------------------------------------------------------------

struct GalleryEntry {
    std::filesystem::path path;
    std::optional<std::string> thumbnail;  // the registered thumbnail's name
};

// Shared by the main thread and the gallery worker under `lock`.
struct GalleryList {
    std::mutex lock;
    std::vector<GalleryEntry> entries;
    bool scan_finished = false;
    bool stop = false;
    std::uint64_t version = 0;  // raised by every change the chooser shows
};

// The folders the gallery walks: under USERPROFILE and HOME (each when set,
// in that order) Pictures, OneDrive/Pictures, Downloads, Desktop, Documents
// and OneDrive/Documents.
std::vector<std::filesystem::path> gallery_folders();
// The listing the worker publishes: every folder's pictures, newest first,
// a record equal to the one before it left out, at most kGalleryMaxEntries.
std::vector<std::filesystem::path> list_gallery_pictures(const std::vector<std::filesystem::path>& folders);
// The worker's body: publishes the listing, then registers a 96 x 96
// thumbnail per entry until `stop`.
void scan_badge_gallery(std::shared_ptr<GalleryList> gallery, std::vector<std::filesystem::path> folders);
// Starts the worker; one that cannot start publishes an empty, finished list.
void spawn_badge_gallery(const std::shared_ptr<GalleryList>& gallery);

// -- One picture loaded off the main thread ------------------------------------------

struct PictureLoad {
    std::mutex lock;
    bool done = false;
    std::filesystem::path path;                  // the candidate that was read
    std::optional<std::vector<std::uint32_t>> pixels;  // the badge; none: no file or undecodable
};

// Reads the first candidate that is a file, turns it into badge pixels and,
// with `preview`, registers it under dynamic_image_name of its path. A worker
// that cannot start finishes the load at once as failed.
std::shared_ptr<PictureLoad> start_picture_load(std::vector<std::filesystem::path> candidates, bool preview);
// The worker's body, for callers that run it themselves.
void load_picture(PictureLoad& load, const std::vector<std::filesystem::path>& candidates, bool preview);

// The typed file name: blanks trimmed, then double quotes at both ends.
std::string clean_badge_path(std::string_view typed);
// Where a cleaned name is looked for: an absolute path alone; else under each
// of USERPROFILE and HOME that is set Documents, OneDrive/Documents, My
// Documents, Pictures and Desktop, then the current folder.
std::vector<std::filesystem::path> badge_path_candidates(std::string_view cleaned);

}  // namespace vanto::club
