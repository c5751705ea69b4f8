#include "sample/hostile_archive.hpp"

#include <zlib.h>

#include <stdexcept>

namespace vanto::sample {
namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> deflate_raw(std::span<const std::uint8_t> data, int flush_mode, z_stream* keep = nullptr) {
    z_stream own{};
    z_stream& z = keep ? *keep : own;
    if (!keep && deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[16384];
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    do {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = deflate(&z, flush_mode);
        out.insert(out.end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (z.avail_out == 0 || (flush_mode == Z_FINISH && rc != Z_STREAM_END));
    if (!keep) deflateEnd(&z);
    return out;
}

}  // namespace

HostileEntry hostile_file(std::string name, std::string_view content) {
    HostileEntry e;
    e.name = std::move(name);
    e.data.assign(content.begin(), content.end());
    return e;
}

std::vector<std::uint8_t> write_hostile_zip(std::span<const HostileEntry> entries) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> central;
    for (const HostileEntry& e : entries) {
        const std::vector<std::uint8_t> body = e.raw_data ? *e.raw_data
                                               : e.stored ? e.data
                                                          : deflate_raw(e.data, Z_FINISH);
        const std::uint16_t method = e.method.value_or(e.stored && !e.raw_data ? 0 : 8);
        const std::uint32_t crc =
            e.crc.value_or(static_cast<std::uint32_t>(crc32(0L, e.data.data(), static_cast<uInt>(e.data.size()))));
        const std::uint32_t size = e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size()));
        const std::uint16_t flags = (e.encrypted ? 1 : 0) | (e.utf8_flag ? 0x800 : 0);
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());

        put32(out, e.bad_local_signature ? 0x04034b51 : 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, method);
        put32(out, 0);  // time and date
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(body.size()));
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);
        out.insert(out.end(), e.name.begin(), e.name.end());
        out.insert(out.end(), body.begin(), body.end());

        put32(central, 0x02014b50);
        put16(central, (static_cast<std::uint32_t>(e.made_by_system) << 8) | 20);
        put16(central, 20);
        put16(central, flags);
        put16(central, method);
        put32(central, 0);
        put32(central, crc);
        put32(central, static_cast<std::uint32_t>(body.size()));
        put32(central, size);
        put16(central, static_cast<std::uint32_t>(e.name.size()));
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, e.external_attributes);
        put32(central, offset);
        central.insert(central.end(), e.name.begin(), e.name.end());
    }
    const std::uint32_t central_offset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, central_offset);
    put16(out, 0);
    return out;
}

std::vector<std::uint8_t> deflated_zeros(std::uint64_t size) {
    constexpr std::size_t kBlock = 1 << 20;
    if (size < 2 * kBlock) {
        const std::vector<std::uint8_t> zeros(static_cast<std::size_t>(size), 0);
        return deflate_raw(zeros, Z_FINISH);
    }
    const std::vector<std::uint8_t> zeros(kBlock, 0);
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    // After a full flush the compressor forgets what came before, so the
    // second flushed block stands for any later block of zeros as well.
    std::vector<std::uint8_t> out = deflate_raw(zeros, Z_FULL_FLUSH, &z);
    const std::vector<std::uint8_t> block = deflate_raw(zeros, Z_FULL_FLUSH, &z);
    std::uint64_t done = kBlock;
    while (done + kBlock <= size) {
        out.insert(out.end(), block.begin(), block.end());
        done += kBlock;
    }
    const std::vector<std::uint8_t> rest(static_cast<std::size_t>(size - done), 0);
    const std::vector<std::uint8_t> tail = deflate_raw(rest, Z_FINISH, &z);
    out.insert(out.end(), tail.begin(), tail.end());
    deflateEnd(&z);
    return out;
}

}  // namespace vanto::sample
