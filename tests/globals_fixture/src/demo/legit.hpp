#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace demo {

// Constants, declarations and types: none of these is state.
constexpr int kSize = 4;
inline constexpr std::array<int, 3> kTable{1, 2, 3};
const std::string_view kName = "static int fooled = 0; {";
constinit const int kLimit = 3;
const char* const kText = "}";
extern const int kShared;
extern int g_defined_elsewhere;
extern "C" int c_entry(int);

using Callback = std::function<void(int)>;
typedef int Id;
namespace chrono_alias = std::chrono;
static_assert(sizeof(int) >= 2, "{");

enum class Mode { off, on };
struct Point {
    int x = 0;
    int y{0};
    bool operator==(const Point& other) const = default;
    Point& operator=(const Point&) = default;
    static Point origin() { return {}; }
};

int parse(std::string_view text, int flags = {});
void set(Point);
std::string describe(const Point& p, std::string_view prefix = {}, int width = 0);
Point shifted(Point p, Point by = Point{1, 1});
template <class T>
T clamp_to(T v, T lo = T{}, T hi = T{100}) {
    return v < lo ? lo : (v > hi ? hi : v);
}
template <class T>
constexpr bool kIsSmall = sizeof(T) <= 4;

}  // namespace demo
