#include "patch/release_manifest.hpp"

#include <array>
#include <charconv>
#include <unordered_set>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

#ifndef VANTO_BUILT_IN_RELEASE_URL
#define VANTO_BUILT_IN_RELEASE_URL "https://releases.kynvastrelon.invalid/releases/2026.11.12-client/manifest.json"
#endif
#ifndef VANTO_BUILT_IN_RELEASE_DIGEST
#define VANTO_BUILT_IN_RELEASE_DIGEST "0000000000000000000000000000000000000000000000000000000000000000"
#endif
#ifndef VANTO_RELEASE_OVERRIDES
#define VANTO_RELEASE_OVERRIDES 0
#endif

namespace vanto::patch {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kManifestSuffix = "/manifest.json";
constexpr std::string_view kReleasesSegment = "/releases/";
constexpr std::string_view kHttpsScheme = "https://";
constexpr std::string_view kNotHttps = "The asset CDN must use HTTPS";
constexpr std::string_view kInvalidManifest = "Invalid release manifest";

// White space in the Unicode sense, as UTF-8.
constexpr std::array<std::string_view, 25> kUnicodeSpaces = {
    "\t", "\n", "\v", "\f", "\r", " ", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80",
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
    "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

// ---- The strict reader -------------------------------------------------------

// What a value stands for, found from where it stands.
enum class Slot { manifest, format, version, packages, package, name, sha256, bytes, unpacked, files, skip };

constexpr std::array<std::string_view, 3> kManifestMembers = {"format", "version", "packages"};
constexpr std::array<Slot, 3> kManifestSlots = {Slot::format, Slot::version, Slot::packages};
constexpr std::array<std::string_view, 5> kPackageMembers = {"name", "sha256", "bytes", "unpacked", "files"};
constexpr std::array<Slot, 5> kPackageSlots = {Slot::name, Slot::sha256, Slot::bytes, Slot::unpacked, Slot::files};

std::string_view slot_name(Slot slot) {
    switch (slot) {
        case Slot::manifest: return "the manifest";
        case Slot::format: return "format";
        case Slot::version: return "version";
        case Slot::packages: return "packages";
        case Slot::package: return "a package";
        case Slot::name: return "name";
        case Slot::sha256: return "sha256";
        case Slot::bytes: return "bytes";
        case Slot::unpacked: return "unpacked";
        case Slot::files: return "files";
        case Slot::skip: return "an unknown member";
    }
    return "?";
}

class ManifestReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    Manifest manifest;
    std::string fault;
    bool complete = false;

    bool null() override { return scalar("null"); }
    bool boolean(bool) override { return scalar("a boolean"); }
    bool number_integer(number_integer_t v) override {
        if (v >= 0) return number_unsigned(static_cast<number_unsigned_t>(v));
        return scalar("a negative number");
    }
    bool number_unsigned(number_unsigned_t v) override {
        Slot slot = current();
        switch (slot) {
            case Slot::skip: return advance();
            case Slot::format:
                if (v > 0xFFFFFFFFu) return refuse(fmt::format("format: {} is beyond an unsigned 32-bit number", v));
                manifest.format = static_cast<std::uint32_t>(v);
                return advance();
            case Slot::bytes: package().bytes = v; return advance();
            case Slot::unpacked: package().unpacked = v; return advance();
            case Slot::files: package().files = v; return advance();
            default: return wrong_type(slot, "an unsigned number");
        }
    }
    bool number_float(number_float_t, const string_t& text) override {
        if (current() == Slot::skip) return advance();
        return wrong_type(current(), fmt::format("the number {} (not an unsigned integer in range)", text));
    }
    bool string(string_t& v) override {
        Slot slot = current();
        switch (slot) {
            case Slot::skip: return advance();
            case Slot::version: manifest.version = std::move(v); return advance();
            case Slot::name: package().name = std::move(v); return advance();
            case Slot::sha256: package().sha256 = std::move(v); return advance();
            default: return wrong_type(slot, "a string");
        }
    }
    bool binary(binary_t&) override { return scalar("binary data"); }

    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool key(string_t& name) override {
        Frame& f = stack_.back();
        if (f.kind == Kind::skip) return true;
        f.key = Slot::skip;
        std::span<const std::string_view> members =
            f.kind == Kind::manifest_object ? std::span<const std::string_view>(kManifestMembers)
                                            : std::span<const std::string_view>(kPackageMembers);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (name != members[i]) continue;
            if (f.seen & (1u << i)) return refuse(fmt::format("duplicate member `{}`", name));
            f.seen |= 1u << i;
            f.key = f.kind == Kind::manifest_object ? kManifestSlots[i] : kPackageSlots[i];
        }
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string_view what = e.what();
        // "[json.exception.parse_error.101] parse error at ...": the bracket is the library's.
        if (what.starts_with('[')) {
            if (auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
        }
        if (fault.empty()) fault = std::string(what);
        return false;
    }

private:
    enum class Kind { manifest_object, manifest_array, packages, package_object, package_array, skip };
    struct Frame {
        Kind kind;
        Slot key = Slot::skip;  // objects: the slot of the member whose value comes next
        unsigned seen = 0;      // objects: the members given
        std::size_t index = 0;  // arrays: the next element's position
    };

    Slot current() const {
        if (stack_.empty()) return complete ? Slot::skip : Slot::manifest;
        const Frame& f = stack_.back();
        switch (f.kind) {
            case Kind::manifest_object:
            case Kind::package_object: return f.key;
            case Kind::manifest_array: return f.index < kManifestSlots.size() ? kManifestSlots[f.index] : Slot::skip;
            case Kind::package_array: return f.index < kPackageSlots.size() ? kPackageSlots[f.index] : Slot::skip;
            case Kind::packages: return Slot::package;
            case Kind::skip: return Slot::skip;
        }
        return Slot::skip;
    }

    bool in_array_past_end() const {
        if (stack_.empty()) return false;
        const Frame& f = stack_.back();
        return (f.kind == Kind::manifest_array && f.index >= kManifestSlots.size()) ||
               (f.kind == Kind::package_array && f.index >= kPackageSlots.size());
    }

    Package& package() { return manifest.packages.back(); }

    bool refuse(std::string text) {
        if (fault.empty()) fault = std::move(text);
        return false;
    }

    bool wrong_type(Slot slot, std::string_view got) {
        return refuse(fmt::format("{}: unexpected {}", slot_name(slot), got));
    }

    bool scalar(std::string_view what) {
        if (current() == Slot::skip && !in_array_past_end()) return advance();
        return wrong_type(current(), what);
    }

    bool advance() {
        if (in_array_past_end()) return refuse("too many elements in an array form");
        if (stack_.empty()) {
            complete = true;
            return true;
        }
        Frame& f = stack_.back();
        if (f.kind == Kind::manifest_object || f.kind == Kind::package_object) {
            f.key = Slot::skip;
        } else {
            ++f.index;
        }
        return true;
    }

    bool open(bool array) {
        if (in_array_past_end()) return refuse("too many elements in an array form");
        Slot slot = current();
        switch (slot) {
            case Slot::skip: stack_.push_back({Kind::skip}); return true;
            case Slot::manifest:
                stack_.push_back({array ? Kind::manifest_array : Kind::manifest_object});
                return true;
            case Slot::packages:
                if (!array) return wrong_type(slot, "an object");
                stack_.push_back({Kind::packages});
                return true;
            case Slot::package:
                manifest.packages.emplace_back();
                stack_.push_back({array ? Kind::package_array : Kind::package_object});
                return true;
            default: return wrong_type(slot, array ? "an array" : "an object");
        }
    }

    bool close() {
        Frame f = stack_.back();
        stack_.pop_back();
        switch (f.kind) {
            case Kind::manifest_object:
                if (f.seen != 0b111u) return refuse(missing(kManifestMembers, f.seen));
                break;
            case Kind::package_object:
                if (f.seen != 0b11111u) return refuse(missing(kPackageMembers, f.seen));
                break;
            case Kind::manifest_array:
                if (f.index != kManifestSlots.size()) {
                    return refuse(fmt::format("the manifest's array form holds {} of 3 elements", f.index));
                }
                break;
            case Kind::package_array:
                if (f.index != kPackageSlots.size()) {
                    return refuse(fmt::format("a package's array form holds {} of 5 elements", f.index));
                }
                break;
            case Kind::packages:
            case Kind::skip: break;
        }
        return advance();
    }

    static std::string missing(std::span<const std::string_view> names, unsigned seen) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!(seen & (1u << i))) return fmt::format("missing member `{}`", names[i]);
        }
        return "missing member";
    }

    std::vector<Frame> stack_;
};

bool ascii_hex(std::string_view text) { return platform::is_sha256_hex(text); }

// ---- The canonical form ------------------------------------------------------

void append_string(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    out += fmt::format("\\u{:04x}", c);
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

// "{\n  \"format\": F,\n  \"version\": V,\n  \"packages\": ["
std::string canonical_head(const Manifest& m) {
    std::string out = fmt::format("{{\n  \"format\": {},\n  \"version\": ", m.format);
    append_string(out, m.version);
    out += ",\n  \"packages\": [";
    return out;
}

// One element of the package array, at its indentation, without separator.
void append_package(std::string& out, const Package& p) {
    out += "\n    {\n      \"name\": ";
    append_string(out, p.name);
    out += ",\n      \"sha256\": ";
    append_string(out, p.sha256);
    out += fmt::format(",\n      \"bytes\": {},\n      \"unpacked\": {},\n      \"files\": {}\n    }}", p.bytes,
                       p.unpacked, p.files);
}

constexpr std::string_view kCanonicalTail = "\n  ]\n}";

std::optional<std::string> read_text(const fs::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

ReleaseSource built_in_release_source() {
    ReleaseSource source{VANTO_BUILT_IN_RELEASE_URL, VANTO_BUILT_IN_RELEASE_DIGEST, std::nullopt};
    if constexpr (VANTO_RELEASE_OVERRIDES != 0) {
        // Never the values: a URL may carry a developer's host names.
        if (auto url = platform::env_var("VANTO_RELEASE_URL")) {
            log::warn(kLogTarget, "Developer override in use: VANTO_RELEASE_URL");
            source.manifest_url = *url;
        }
        if (auto digest = platform::env_var("VANTO_RELEASE_DIGEST")) {
            log::warn(kLogTarget, "Developer override in use: VANTO_RELEASE_DIGEST");
            source.release_digest = *digest;
        }
        if (auto ca = platform::env_var("VANTO_RELEASE_CA")) {
            log::warn(kLogTarget, "Developer override in use: VANTO_RELEASE_CA");
            source.trust_file = fs::path(*ca);
        }
    }
    return source;
}

Result<std::string> check_release_source(const ReleaseSource& source) {
    if (!platform::is_sha256_hex(source.release_digest)) return fail("Invalid built-in release checksum");
    const std::string& url = source.manifest_url;
    if (url.size() < kManifestSuffix.size() || !url.ends_with(kManifestSuffix)) {
        return fail("Expected a release manifest URL");
    }
    std::string base = url.substr(0, url.size() - kManifestSuffix.size());
    if (!base.starts_with(kHttpsScheme) || base.size() <= kHttpsScheme.size()) return fail(std::string(kNotHttps));
    if (base.find_first_of("#?@\\") != std::string::npos) return fail(std::string(kNotHttps));
    for (std::string_view space : kUnicodeSpaces) {
        if (base.find(space) != std::string::npos) return fail(std::string(kNotHttps));
    }
    return base;
}

std::expected<std::vector<std::uint8_t>, FetchFailure> fetch_manifest(HttpClient& client,
                                                                      std::string_view manifest_url,
                                                                      bool installed_known,
                                                                      const ManifestLimits& limits) {
    HttpRequest request{
        .url = std::string(manifest_url),
        .headers = {{"Accept-Encoding", "identity"}, {"Cache-Control", "no-cache"}},
        .overall_limit = installed_known ? limits.installed : limits.fresh,
        .min_speed = std::nullopt,
    };
    auto unreachable = [](Error e) {
        return std::unexpected(FetchFailure{e.context("Checking the CDN for patches"), true});
    };
    auto response = client.get(request);
    if (!response) return unreachable(response.error());
    if ((*response)->status() != 200) {
        return unreachable(Error(fmt::format("the server answered with status {}", (*response)->status())));
    }
    std::vector<std::uint8_t> body;
    std::array<std::uint8_t, 16384> chunk{};
    while (body.size() <= kManifestByteLimit) {
        std::size_t want = std::min(chunk.size(), kManifestByteLimit + 1 - body.size());
        auto n = (*response)->read(std::span(chunk).first(want));
        if (!n) return std::unexpected(FetchFailure{n.error(), true});
        if (*n == 0) return body;
        body.insert(body.end(), chunk.begin(), chunk.begin() + static_cast<long>(*n));
    }
    return std::unexpected(FetchFailure{Error("The release manifest is too large"), false});
}

Result<Manifest> parse_manifest(std::span<const std::uint8_t> bytes) {
    ManifestReader reader;
    bool ok = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &reader, nlohmann::json::input_format_t::json,
                                        true);
    if (!ok || !reader.complete) {
        Error e(reader.fault.empty() ? std::string("the document ended early") : reader.fault);
        return fail(e.context(std::string(kInvalidManifest)));
    }
    Manifest m = std::move(reader.manifest);
    if ((m.format != 1 && m.format != 2) || m.version.empty() || m.packages.empty() ||
        m.packages.size() > kMaxPackages) {
        return fail("Unsupported release manifest");
    }
    std::unordered_set<std::string_view> names;
    names.reserve(m.packages.size());
    for (std::size_t i = 0; i < m.packages.size(); ++i) {
        const Package& p = m.packages[i];
        bool ok_package = p.name == expected_package_name(m, i) && names.insert(p.name).second &&
                          ascii_hex(p.sha256) && p.bytes >= 1 && p.bytes <= kMaxPackageBytes &&
                          p.unpacked <= kMaxUnpackedBytes && (m.format == 2 || p.unpacked != 0) && p.files >= 1 &&
                          p.files <= kMaxPackageFiles;
        if (!ok_package) return fail(fmt::format("Invalid release package at position {}", i + 1));
    }
    return m;
}

Result<Manifest> parse_manifest(std::string_view text) {
    return parse_manifest(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<void> check_manifest_version(std::string_view manifest_base, const Manifest& manifest) {
    auto at = manifest_base.rfind(kReleasesSegment);
    if (at == std::string_view::npos) return fail("Invalid release CDN location");
    if (manifest_base.substr(at + kReleasesSegment.size()) != manifest.version) {
        return fail("Release version differs from the manifest URL");
    }
    return {};
}

std::string package_url_base(std::string_view manifest_base, const Manifest& manifest) {
    if (manifest.format != 2) return std::string(manifest_base);
    auto at = manifest_base.rfind(kReleasesSegment);
    if (at == std::string_view::npos) at = manifest_base.size();
    return fmt::format("{}/packs", manifest_base.substr(0, at));
}

std::string expected_package_name(const Manifest& manifest, std::size_t index) {
    if (manifest.format == 2) return ascii_lower(manifest.packages[index].sha256) + ".zip";
    return fmt::format("assets-{:03}.zip", index + 1);
}

std::string canonical_manifest_text(const Manifest& manifest) {
    std::string out = canonical_head(manifest);
    if (manifest.packages.empty()) {
        out += "]\n}";
        return out;
    }
    for (std::size_t i = 0; i < manifest.packages.size(); ++i) {
        if (i > 0) out += ',';
        append_package(out, manifest.packages[i]);
    }
    out += kCanonicalTail;
    return out;
}

Result<std::optional<std::size_t>> installed_package_prefix(const fs::path& release_folder,
                                                           std::string_view installed_digest,
                                                           const Manifest& manifest, PrefixProbe* probe) {
    if (auto copy = platform::read_file(release_folder / ".manifest.json")) {
        if (equal_ignoring_ascii_case(platform::sha256_hex(*copy), installed_digest)) {
            if (auto old = parse_manifest(*copy); old && old->version == manifest.version &&
                                                  old->format == manifest.format &&
                                                  old->packages.size() <= manifest.packages.size() &&
                                                  std::equal(old->packages.begin(), old->packages.end(),
                                                             manifest.packages.begin())) {
                return std::optional<std::size_t>(old->packages.size());
            }
        }
    }
    auto complete = read_text(release_folder / ".complete");
    if (!complete || *complete != manifest.version) return std::optional<std::size_t>();
    const std::size_t n = manifest.packages.size();
    if (n < 2) return std::optional<std::size_t>();
    // The shortened manifests share their beginning: the text of the first i
    // packages is the running text of those packages plus the closing lines, so
    // one running digest serves them all. The answer is the longest match.
    std::optional<std::size_t> found;
    platform::Sha256 running;
    running.update(canonical_head(manifest));
    std::string piece;
    for (std::size_t i = 1; i < n; ++i) {
        piece.clear();
        if (i > 1) piece += ',';
        append_package(piece, manifest.packages[i - 1]);
        running.update(piece);
        platform::Sha256 ended = running.copy();
        ended.update(kCanonicalTail);
        platform::Sha256 with_line_feed = ended.copy();
        with_line_feed.update(std::string_view("\n"));
        if (probe) ++probe->rendered;
        if (equal_ignoring_ascii_case(ended.finish_hex(), installed_digest) ||
            equal_ignoring_ascii_case(with_line_feed.finish_hex(), installed_digest)) {
            found = i;
        }
    }
    return found;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace vanto::patch
