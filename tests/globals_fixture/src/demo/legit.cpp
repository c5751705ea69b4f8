#include "demo/legit.hpp"

#include <array>
#include <string>
#include <vector>

#define DEMO_ONCE(x)      \
    do {                  \
        static int y = x; \
    } while (false)

/* A block comment over lines:
   static int hidden = 0; {
*/
namespace demo {
namespace {

using Word = const std::string_view;
Word kWords[] = {"a", "b"};

struct Row {
    int id;
    std::string_view name;
};

const std::array<Row, 2> kRows = {{
    {1, "one"},
    {2, "two"},
}};

const auto less = [](int a, int b) {
    static_assert(sizeof(a) == sizeof(b));
    return a < b;
};

}  // namespace

extern "C" {
int c_helper(int);
}

namespace nested::inner {
bool operator<(const Point& a, const Point& b);
Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
template <class T>
concept Small = sizeof(T) <= 4;
}  // namespace nested::inner

int parse(std::string_view text, int flags) {
    int total = 0;  // static int not_this = 0;
    std::vector<int> digits{1, 2};
    const char open = '{';
    const long big = 1'000'000;
    for (char c : text) {
        if (c == open) ++total;
    }
    static constexpr std::array<int, 2> kSteps{1, 2};
    static const auto table = [] {
        std::array<int, 4> t{};
        for (int i = 0; i < 4; ++i) t[i] = i * i;
        return t;
    }();
    const static int kOnce = 3;
    struct Local {
        int value = 0;
        static int twice(int v) { return v * 2; }
    };
    return total + flags + static_cast<int>(big % 7) + table[1] + kSteps[0] + kOnce + Local::twice(digits[0]);
}

}  // namespace demo
