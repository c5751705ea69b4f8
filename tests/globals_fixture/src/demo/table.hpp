#pragma once

#include <string_view>
#include <vector>

namespace demo {

struct Table {
    std::vector<int> rows;
    int generation = 0;
    static Table& shared();
    static constexpr int kMaxRows = 64;
    static inline int made_ = 0;
    static int made_elsewhere;
};

Table make_table(std::vector<int> first, std::vector<int> second);

inline std::vector<int> g_cache;

template <class T>
T g_default{};

class Widget {
public:
    explicit Widget(int size);
    Widget(int size, int rows) : size_{size}, rows_(std::vector<int>{rows}) {
        static int made = 0;
        ++made;
    }
    static int lifetime_total;
    static int count() {
        static int asked = 0;
        return ++asked;
    }

private:
    int size_{0};
    std::vector<int> rows_ = {1, 2};
};

}  // namespace demo
