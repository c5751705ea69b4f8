#include "land/camani.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vanto::land {

namespace camani_detail {

// Below this, two quaternions are close enough to blend linearly.
constexpr double kSlerpLinearBelow = 1e-6;

std::uint32_t saturating_ticks(double t) {
    if (!(t > 0)) return 0;
    if (t >= 4294967296.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(t);
}

math::Mat4 sample_matrix_keys(const std::vector<data::MatrixKey>& keys, double t, TrackMode mode) {
    const std::size_t n = keys.size();
    if (mode == TrackMode::clamp) {
        if (saturating_ticks(t) >= keys.back().time) t = static_cast<double>(keys.back().time) - 1.0;
    } else {
        double period = keys.back().time;
        // A last interval unlike the first marks a closing key that only joins the loop.
        if (n >= 4 && keys[1].time - keys[0].time != keys[n - 1].time - keys[n - 2].time) period = keys[n - 2].time;
        t = period == 0 ? 0.0 : std::fmod(t, period);
    }
    const std::uint32_t d = saturating_ticks(t);
    std::size_t next = 0;
    while (next < n && keys[next].time < d) ++next;
    std::size_t prev = next == 0 ? 0 : next - 1;
    if (next == n) next = prev = 0;
    const double t0 = keys[prev].time;
    const double t1 = keys[next].time;
    if (t0 == t1) return math::Mat4::from_rows(keys[prev].matrix);
    const double f = (t - t0) / (t1 - t0);
    return math::Mat4::from_rows(f > 0.5 ? keys[next].matrix : keys[prev].matrix);
}

// The two keys around `t` for one list and the fraction between them.
template <class Key>
std::pair<const Key*, double> bracket(const std::vector<Key>& keys, double t, TrackMode mode, const Key** next_out) {
    const double last = keys.back().time;
    if (mode == TrackMode::clamp) {
        if (t >= last) t = last - 1.0;
    } else {
        t = last == 0 ? 0.0 : std::fmod(t, last);
    }
    std::size_t next = 0;
    while (next < keys.size() && !(keys[next].time > t)) ++next;
    std::size_t prev = next == 0 ? 0 : next - 1;
    if (next == keys.size()) next = prev = 0;
    *next_out = &keys[next];
    const double t0 = keys[prev].time;
    const double t1 = keys[next].time;
    return {&keys[prev], t0 == t1 ? 0.0 : (t - t0) / (t1 - t0)};
}

math::Mat4 rotation_from_stored(double x, double y, double z, double w) {
    math::Mat4 r = math::Mat4::identity();
    const auto f = [](double v) { return static_cast<float>(v); };
    r.m[0][0] = f(1 - 2 * (y * y + z * z));
    r.m[0][1] = f(2 * (x * y - z * w));
    r.m[0][2] = f(2 * (x * z + y * w));
    r.m[1][0] = f(2 * (x * y + z * w));
    r.m[1][1] = f(1 - 2 * (x * x + z * z));
    r.m[1][2] = f(2 * (y * z - x * w));
    r.m[2][0] = f(2 * (x * z - y * w));
    r.m[2][1] = f(2 * (y * z + x * w));
    r.m[2][2] = f(1 - 2 * (x * x + y * y));
    return r;
}

}  // namespace camani_detail

math::Mat4 sample_camera_track(const CameraTrack& track, float time, TrackMode mode) {
    using namespace camani_detail;
    const double t = time;
    if (!track.matrix_keys.empty()) return sample_matrix_keys(track.matrix_keys, t, mode);

    math::Mat4 scale = math::Mat4::identity();
    if (!track.scale_keys.empty()) {
        const data::Vec3Key* b = nullptr;
        auto [a, f] = bracket(track.scale_keys, t, mode, &b);
        for (int i = 0; i < 3; ++i) {
            scale.m[i][i] = static_cast<float>(a->value[i] + (b->value[i] - a->value[i]) * f);
        }
    }
    math::Mat4 rotation = math::Mat4::identity();
    if (!track.rotation_keys.empty()) {
        const data::Vec4Key* bk = nullptr;
        auto [ak, f] = bracket(track.rotation_keys, t, mode, &bk);
        std::array<double, 4> a{}, b{};
        for (int i = 0; i < 4; ++i) {
            a[i] = ak->value[i];
            b[i] = bk->value[i];
        }
        double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
        if (dot < 0) {
            for (auto& v : b) v = -v;
            dot = -dot;
        }
        double wa = 1 - f;
        double wb = f;
        if (1 - dot > kSlerpLinearBelow) {
            const double theta = std::acos(std::min(dot, 1.0));
            const double s = std::sin(theta);
            wa = std::sin((1 - f) * theta) / s;
            wb = std::sin(f * theta) / s;
        }
        std::array<double, 4> q{};
        for (int i = 0; i < 4; ++i) q[i] = wa * a[i] + wb * b[i];
        rotation = rotation_from_stored(q[0], q[1], q[2], q[3]);
    }
    math::Mat4 translation = math::Mat4::identity();
    if (!track.translation_keys.empty()) {
        const data::Vec3Key* b = nullptr;
        auto [a, f] = bracket(track.translation_keys, t, mode, &b);
        for (int i = 0; i < 3; ++i) {
            translation.m[3][i] = static_cast<float>(a->value[i] + (b->value[i] - a->value[i]) * f);
        }
    }
    return math::mul_mat4(math::mul_mat4(scale, rotation), translation);
}

CameraPose play_scene_camera_animation(const CameraAnimation& animation, float t) {
    CameraPose pose;
    if (animation.kind == kCameraKindTransform) {
        if (!animation.camera_track) return pose;
        const math::Mat4 m = sample_camera_track(*animation.camera_track, t, TrackMode::clamp);
        pose.valid = true;
        pose.eye = {m.m[3][0], m.m[3][1], m.m[3][2]};
        pose.target = {pose.eye.x - kCameraTargetDistance * m.m[1][0], pose.eye.y - kCameraTargetDistance * m.m[1][1],
                       pose.eye.z - kCameraTargetDistance * m.m[1][2]};
    } else if (animation.kind == kCameraKindPoints) {
        if (!animation.camera_track || !animation.target_track) return pose;
        const math::Mat4 eye = sample_camera_track(*animation.camera_track, t, TrackMode::loop);
        const math::Mat4 target = sample_camera_track(*animation.target_track, t, TrackMode::loop);
        pose.valid = true;
        pose.eye = {eye.m[3][0], eye.m[3][1], eye.m[3][2]};
        pose.target = {target.m[3][0], target.m[3][1], target.m[3][2]};
    }
    return pose;
}

std::optional<FoundCamera> find_camera_animation(const std::vector<CameraAnimation>& animations,
                                                 std::string_view name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const std::string& n = animations[i].name;
        if (n.size() != name.size()) continue;
        if (!std::equal(n.begin(), n.end(), name.begin(), [&](char a, char b) { return lower(a) == lower(b); })) {
            continue;
        }
        const CameraAnimation& a = animations[i];
        const float initial = a.kind == kCameraKindTransform ? a.start_time : 0.0f;
        return FoundCamera{i, play_scene_camera_animation(a, initial)};
    }
    return std::nullopt;
}

}  // namespace vanto::land
