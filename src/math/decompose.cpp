#include "math/decompose.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace vanto::math {

namespace decompose_detail {

using M3 = std::array<std::array<float, 3>, 3>;
using V3 = std::array<float, 3>;

V3 cross3(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float dot3(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Largest column sum of absolute values.
float norm_one(const M3& x) {
    float best = 0;
    for (int j = 0; j < 3; ++j) {
        float sum = std::fabs(x[0][j]) + std::fabs(x[1][j]) + std::fabs(x[2][j]);
        if (sum > best) best = sum;
    }
    return best;
}

// Largest row sum of absolute values.
float norm_inf(const M3& x) {
    float best = 0;
    for (int i = 0; i < 3; ++i) {
        float sum = std::fabs(x[i][0]) + std::fabs(x[i][1]) + std::fabs(x[i][2]);
        if (sum > best) best = sum;
    }
    return best;
}

V3 reflector(V3 v) {
    const float s = std::sqrt(dot3(v, v));
    V3 u{v[0], v[1], v[2] < 0 ? v[2] - s : v[2] + s};
    const float k = std::sqrt(2.0f / dot3(u, u));
    for (float& c : u) c *= k;
    return u;
}

void reflect_columns(M3& y, const V3& u) {
    for (int j = 0; j < 3; ++j) {
        const float s = u[0] * y[0][j] + u[1] * y[1][j] + u[2] * y[2][j];
        for (int i = 0; i < 3; ++i) y[i][j] -= u[i] * s;
    }
}

void reflect_rows(M3& y, const V3& u) {
    for (int i = 0; i < 3; ++i) {
        const float s = dot3(u, y[i]);
        for (int j = 0; j < 3; ++j) y[i][j] -= u[j] * s;
    }
}

// The column of the element of largest magnitude, or -1 when all are 0.
int largest_column(const M3& y) {
    int col = -1;
    float best = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const float a = std::fabs(y[i][j]);
            if (a > best) {
                best = a;
                col = j;
            }
        }
    }
    return col;
}

V3 column_of(const M3& y, int j) { return {y[0][j], y[1][j], y[2][j]}; }

M3 identity3() { return M3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

// The orthogonal polar factor of a singular matrix x with cofactor rows c.
M3 rank_deficient_polar(const M3& x, const M3& c) {
    M3 w = x;
    M3 r = identity3();
    const int cj = largest_column(c);
    if (cj >= 0) {
        const V3 h1 = reflector(column_of(c, cj));
        reflect_columns(w, h1);
        const V3 h2 = reflector(cross3(w[0], w[1]));
        reflect_rows(w, h2);
        const float ww = w[0][0], xx = w[0][1], yy = w[1][0], zz = w[1][1];
        float cs = 0, sn = 0;
        if (ww * zz > xx * yy) {
            cs = zz + ww;
            sn = yy - xx;
        } else {
            cs = zz - ww;
            sn = yy + xx;
        }
        const float len = std::sqrt(cs * cs + sn * sn);
        cs /= len;
        sn /= len;
        if (ww * zz > xx * yy) {
            r[0] = {cs, -sn, 0};
            r[1] = {sn, cs, 0};
        } else {
            r[0] = {-cs, sn, 0};
            r[1] = {sn, cs, 0};
        }
        r[2] = {0, 0, 1};
        reflect_columns(r, h1);
        reflect_rows(r, h2);
        return r;
    }
    const int wj = largest_column(w);
    if (wj >= 0) {
        const V3 h1 = reflector(column_of(w, wj));
        reflect_columns(w, h1);
        const V3 h2 = reflector(w[2]);
        reflect_rows(w, h2);
        if (w[2][2] < 0) r[2][2] = -1;
        reflect_columns(r, h1);
        reflect_rows(r, h2);
    }
    return r;
}

math::Quat quat_of(const M3& r) {
    math::Mat4 m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m.m[i][j] = r[i][j];
    }
    m.m[3][3] = 1.0f;
    return math::quat_from_matrix(m);
}

// The spectral axis adjustment, as far as it reorders the scale factors.
void order_scale(V3& k, const M3& v) {
    math::Quat u = quat_of(v);
    const auto cycle_a = [&k] { k = {k[2], k[0], k[1]}; };
    const auto cycle_b = [&k] { k = {k[1], k[2], k[0]}; };
    const bool e01 = k[0] == k[1], e02 = k[0] == k[2], e12 = k[1] == k[2];
    if (e01 && e02 && e12) return;
    if (e01 || e02 || e12) {
        const float r = std::sqrt(0.5f);
        if (e01) {
            // turn about z: neither u nor k change here
        } else if (e02) {
            u = u * math::Quat{r, 0, 0, r};
            std::swap(k[1], k[2]);
        } else {
            u = u * math::Quat{0, r, 0, r};
            std::swap(k[0], k[2]);
        }
        const double x = -u.x, y = -u.y, z = -u.z, w = u.w;
        const double m0 = std::fabs(z * z + w * w - 0.5);
        const double m1 = std::fabs(x * z - y * w);
        const double m2 = std::fabs(y * z + x * w);
        int winner = 0;
        if (m0 > m1) {
            winner = m0 > m2 ? 0 : 2;
        } else {
            winner = m1 > m2 ? 1 : 2;
        }
        if (winner == 1) cycle_a();
        if (winner == 2) cycle_b();
        return;
    }
    const std::array<float, 4> uc{u.x, u.y, u.z, u.w};
    std::array<float, 4> a{};
    int negatives = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        a[i] = std::fabs(uc[i]);
        if (uc[i] < 0) ++negatives;
    }
    const int par = negatives % 2;
    int lo = a[0] > a[1] ? 0 : 1;
    int hi = a[2] > a[3] ? 2 : 3;
    const auto at = [&a](int i) { return a[static_cast<std::size_t>(i)]; };
    if (at(lo) > at(hi)) {
        if (at(lo ^ 1) > at(hi)) {
            hi = lo;
            lo = lo ^ 1;
        } else {
            std::swap(hi, lo);
        }
    } else if (at(hi ^ 1) > at(lo)) {
        lo = hi ^ 1;
    }
    const double all = 0.5 * (static_cast<double>(a[0]) + a[1] + a[2] + a[3]);
    const double two = std::sqrt(0.5) * (static_cast<double>(at(hi)) + at(lo));
    const double big = at(hi);
    if (all > two) {
        if (all > big) {
            if (par == 1) {
                cycle_b();
            } else {
                cycle_a();
            }
        }
    } else if (two > big) {
        if (lo > hi) std::swap(lo, hi);
        if (hi == 3) {
            const int new_hi = lo == 0 ? 1 : lo == 1 ? 2 : 0;
            lo = 3 - new_hi - lo;
            hi = new_hi;
        }
        std::swap(k[static_cast<std::size_t>(hi)], k[static_cast<std::size_t>(lo)]);
    }
}

}  // namespace decompose_detail

TransformParts decompose_matrix(const math::Mat4& stored) {
    int passes = 0;
    return decompose_matrix(stored, passes);
}

TransformParts decompose_matrix(const math::Mat4& stored, int& polar_passes) {
    using namespace decompose_detail;
    M3 m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[i][j] = stored.m[i][j];
    }
    TransformParts out;
    out.translation = {stored.m[3][0], stored.m[3][1], stored.m[3][2]};

    // Polar factor by Higham's scaled Newton iteration.
    M3 x = m;
    M3 r{};
    float det = 0;
    float n1 = norm_one(x), ninf = norm_inf(x);
    polar_passes = 0;
    for (;;) {
        ++polar_passes;
        M3 c{cross3(x[1], x[2]), cross3(x[2], x[0]), cross3(x[0], x[1])};
        det = dot3(x[0], c[0]);
        if (det == 0.0f) {
            r = rank_deficient_polar(x, c);
            break;
        }
        const float g = std::sqrt(std::sqrt((norm_one(c) * norm_inf(c)) / (n1 * ninf)) / std::fabs(det));
        const float a = g * 0.5f;
        const float b = 0.5f / (g * det);
        M3 next{};
        M3 diff{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                next[i][j] = a * x[i][j] + b * c[i][j];
                diff[i][j] = x[i][j] - next[i][j];
            }
        }
        const float e = norm_one(diff);
        x = next;
        n1 = norm_one(x);
        ninf = norm_inf(x);
        // The iteration converges quadratically; the cap only guards against
        // inputs that make it wander, keeping the last iterate.
        if (!(e > n1 * 1e-6f) || polar_passes >= kMaxPolarPasses) {
            r = x;
            break;
        }
    }

    // Stretch, from the polar factor before its sign is fixed.
    M3 s{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const V3 mj = m[j], mi = m[i];
            s[i][j] = 0.5f * (dot3(r[i], mj) + dot3(r[j], mi));
        }
    }
    float f = 1.0f;
    if (det < 0) {
        for (auto& row : r) {
            for (float& v : row) v = -v;
        }
        f = -1.0f;
    }
    out.rotation = quat_of(r);

    // Jacobi eigenvalues of the stretch.
    std::array<double, 3> d{s[0][0], s[1][1], s[2][2]};
    std::array<double, 3> o{s[1][2], s[2][0], s[0][1]};
    M3 v = identity3();
    constexpr std::array<int, 3> next_index{1, 2, 0};
    for (int sweep = 0; sweep < 20; ++sweep) {
        if (std::fabs(o[0]) + std::fabs(o[1]) + std::fabs(o[2]) == 0) break;
        for (int i = 2; i >= 0; --i) {
            const int p = next_index[static_cast<std::size_t>(i)];
            const int q = next_index[static_cast<std::size_t>(p)];
            auto& oi = o[static_cast<std::size_t>(i)];
            if (oi == 0) continue;
            auto& dp = d[static_cast<std::size_t>(p)];
            auto& dq = d[static_cast<std::size_t>(q)];
            auto& op = o[static_cast<std::size_t>(p)];
            auto& oq = o[static_cast<std::size_t>(q)];
            const double h = dq - dp;
            double tn = 0;
            if (std::fabs(h) + 100 * std::fabs(oi) == std::fabs(h)) {
                tn = oi / h;
            } else {
                const double th = 0.5 * h / oi;
                tn = 1 / (std::fabs(th) + std::sqrt(th * th + 1));
                if (th < 0) tn = -tn;
            }
            const double cs = 1 / std::sqrt(tn * tn + 1);
            const double sn = tn * cs;
            const double tau = sn / (cs + 1);
            const double ta = tn * oi;
            oi = 0;
            dp -= ta;
            dq += ta;
            const double old = oq;
            oq -= sn * (op + tau * oq);
            op += sn * (old - tau * op);
            for (int j = 2; j >= 0; --j) {
                const double va = v[p][j], vb = v[q][j];
                v[p][j] = static_cast<float>(va - sn * (vb + tau * va));
                v[q][j] = static_cast<float>(vb + sn * (va - tau * vb));
            }
        }
    }
    V3 k{static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2])};
    order_scale(k, v);
    out.scale = {f * k[0], f * k[1], f * k[2]};
    return out;
}

}  // namespace vanto::math
