#include "audio/ogg_vorbis.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace vanto::audio {
namespace ogg_detail {

struct Source {
    SharedBytes bytes;
    std::size_t pos = 0;
};

std::size_t read_cb(void* ptr, std::size_t size, std::size_t nmemb, void* user) {
    auto* s = static_cast<Source*>(user);
    if (size == 0 || nmemb == 0) return 0;
    const std::size_t left = s->bytes->size() - s->pos;
    const std::size_t items = std::min(nmemb, left / size);
    if (items == 0) return 0;  // an empty file has no data pointer to copy from
    std::memcpy(ptr, s->bytes->data() + s->pos, items * size);
    s->pos += items * size;
    return items;
}

int seek_cb(void* user, ogg_int64_t offset, int whence) {
    auto* s = static_cast<Source*>(user);
    const auto size = static_cast<ogg_int64_t>(s->bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    else if (whence == SEEK_END) base = size;
    else if (whence != SEEK_SET) return -1;
    if (offset > size || offset < -size) return -1;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    s->pos = static_cast<std::size_t>(to);
    return 0;
}

long tell_cb(void* user) { return static_cast<long>(static_cast<Source*>(user)->pos); }

}  // namespace ogg_detail

struct OggStream::State {
    ogg_detail::Source source;
    OggVorbis_File file{};
    bool opened = false;
    ~State() {
        if (opened) ov_clear(&file);
    }
};

std::unique_ptr<OggStream> OggStream::open(SharedBytes bytes) {
    if (!bytes) return nullptr;
    auto state = std::make_unique<State>();
    state->source.bytes = std::move(bytes);
    const ov_callbacks cb{&ogg_detail::read_cb, &ogg_detail::seek_cb, nullptr, &ogg_detail::tell_cb};
    if (ov_open_callbacks(&state->source, &state->file, nullptr, 0, cb) != 0) return nullptr;
    state->opened = true;
    const vorbis_info* info = ov_info(&state->file, -1);
    if (!info || info->rate <= 0 || info->rate > kMaxOggRate || info->channels <= 0 || info->channels > 255)
        return nullptr;
    std::unique_ptr<OggStream> s(new OggStream());
    s->rate_ = static_cast<std::uint32_t>(info->rate);
    s->channels_ = static_cast<std::uint8_t>(info->channels);
    s->state_ = std::move(state);
    return s;
}

OggStream::~OggStream() = default;

OggStream::Read OggStream::read_packet(std::span<std::int16_t> out, std::size_t& count) {
    count = 0;
    if (out.empty()) return Read::samples;
    const int bytes = static_cast<int>(std::min<std::size_t>(out.size() * 2, INT_MAX - 1));
    int link = 0;
    const long got = ov_read(&state_->file, reinterpret_cast<char*>(out.data()), bytes & ~1,
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                             1,
#else
                             0,
#endif
                             2, 1, &link);
    if (got == 0) return Read::end;
    // A hole (a lost page) is no sound this time, not the end of the music.
    if (got == OV_HOLE) return Read::samples;
    if (got < 0) return Read::error;
    count = static_cast<std::size_t>(got) / 2;
    return Read::samples;
}

// The sample seek, not the byte seek: ov_raw_seek builds a scratch stream
// state of its own (three heap calls) on every call.
bool OggStream::rewind() { return ov_pcm_seek(&state_->file, 0) == 0; }

}  // namespace vanto::audio
