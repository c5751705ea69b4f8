// Writes the seed archives of the package extraction's fuzz target:
//
//   make_extract_seeds <output folder>     (normally fuzz/corpus/package_extract)
//
// Each seed is the declared file count (one byte) and unpacked size (three
// bytes, little-endian) followed by an archive of the hostile writer: a valid
// package and one archive for each way a package can lie.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "sample/hostile_archive.hpp"

namespace {
using vanto::sample::HostileEntry;
using vanto::sample::hostile_file;

std::vector<std::uint8_t> seed(const std::vector<HostileEntry>& entries, int files_delta = 0, int size_delta = 0) {
    std::uint64_t unpacked = 0;
    for (const auto& e : entries) unpacked += e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size()));
    unpacked += static_cast<std::uint64_t>(size_delta);
    const auto files = static_cast<std::uint8_t>(static_cast<int>(entries.size()) + files_delta);
    std::vector<std::uint8_t> out = {files, static_cast<std::uint8_t>(unpacked), static_cast<std::uint8_t>(unpacked >> 8),
                                     static_cast<std::uint8_t>(unpacked >> 16)};
    const auto zip = vanto::sample::write_hostile_zip(entries);
    out.insert(out.end(), zip.begin(), zip.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_extract_seeds <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::vector<HostileEntry> valid = {hostile_file("param.ini", "[SERVER]\nport=5001\n"),
                                             hostile_file("cVer.bin", "\x01\x02\x03\x04"),
                                             hostile_file("data/gui/main.xml", "<ui><frame id=\"a\"/></ui>"),
                                             hostile_file("textures/ground/grass.dds", std::string(700, 'g'))};
    HostileEntry link = hostile_file("data/gui/link.xml", "textures/ground/grass.dds");
    link.external_attributes = vanto::sample::kZipLinkMode << 16;
    HostileEntry encrypted = hostile_file("data/gui/secret.xml", "<ui/>");
    encrypted.encrypted = true;
    HostileEntry bad_crc = hostile_file("data/gui/a.xml", "<ui/>");
    bad_crc.crc = 0xDEADBEEF;
    HostileEntry bomb = hostile_file("data/gui/bomb.bin", "");
    bomb.raw_data = vanto::sample::deflated_zeros(std::uint64_t{4} << 20);
    bomb.declared_size = 100;
    HostileEntry cp437 = hostile_file("data/gui/\x81" "ber\xe1.txt", "cp437");
    HostileEntry bad_header = hostile_file("data/gui/a.xml", "<ui/>");
    bad_header.bad_local_signature = true;

    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds = {
        {"valid", seed(valid)},
        {"link", seed({valid[0], link})},
        {"parent", seed({hostile_file("../param.ini", "x")})},
        {"absolute", seed({hostile_file("/abs/param.ini", "x")})},
        {"encrypted", seed({encrypted})},
        {"bad_crc", seed({bad_crc})},
        {"files_more", seed(valid, 1)},
        {"files_fewer", seed(valid, -1)},
        {"size_more", seed(valid, 0, 1)},
        {"size_fewer", seed(valid, 0, -1)},
        {"inflating", seed({bomb})},
        {"cp437", seed({cp437})},
        {"case_twins", seed({hostile_file("data/gui/a.xml", "1"), hostile_file("data/gui/A.xml", "2")})},
        {"bad_local_header", seed({bad_header})},
    };
    for (const auto& [name, bytes] : seeds) {
        if (auto r = vanto::platform::write_file_atomic(out / name, bytes); !r) {
            std::fprintf(stderr, "%s\n", r.error().full().c_str());
            return 1;
        }
    }
    return 0;
}
