#pragma once
// A road whose pictures show what the stage renders (the figures' previews,
// the scenes) draws on GL, but only the frames its pictures are taken from are
// looked at: the frames before them run whole and rasterise nothing
// (gpu::UnseenDraws), which was most of such a road's processor time.
#include <optional>
#include <string>

#include "platform/gpu_unseen.hpp"
#include "support/gpu_device.hpp"

namespace vanto::client {

template <class Road>
class PictureFrames : public Road {
protected:
    void draw_on_gl() {
        Road::draw_on_gl();
        hold();
    }

    // While one lives, frames are drawn whole: a picture read back is taken
    // from the frames drawn meanwhile.
    class Seen {
    public:
        explicit Seen(PictureFrames& road) : road_(road), held_(road.unseen_.has_value()) { road_.unseen_.reset(); }
        ~Seen() {
            if (held_) road_.hold();
        }
        Seen(const Seen&) = delete;
        Seen& operator=(const Seen&) = delete;

    private:
        PictureFrames& road_;
        bool held_;
    };
    [[nodiscard]] Seen seen_frames() { return Seen(*this); }

    // One frame drawn whole, for a read of the window's picture after it.
    void redraw_seen() {
        const Seen seen(*this);
        this->redraw();
    }

    // The frame drawn for the picture, and the picture, are seen.
    void expect_frame_picture(const std::string& name) {
        const Seen seen(*this);
        Road::expect_frame_picture(name);
    }

private:
    void hold() {
        if (platform::gpu::Device* dev = test::gpu_device()) unseen_.emplace(*dev);
    }
    std::optional<platform::gpu::UnseenDraws> unseen_;
};

}  // namespace vanto::client
