// One variable of each kind that outlives every object and can change.
#include "demo/table.hpp"

#include <random>
#include <string>
#include <vector>

namespace demo {

int g_hits = 0;
static std::string last_name;
const char* g_title = "pointer to const, pointer itself free";
thread_local std::vector<int> t_scratch;

namespace {
std::vector<int> pending{1, 2, 3};
}  // namespace

namespace table_detail {
Table* g_table = nullptr;
}  // namespace table_detail

std::mt19937 rng(std::random_device{}());
void (*g_hook)(int) = nullptr;
struct Totals {
    int hits = 0;
} g_totals;
int Table::made_elsewhere = 0;
__attribute__((visibility("default"))) int g_visible = 0;

extern "C" int demo_entry(int x) {
    static int entered = 0;
    return entered += x;
}

const auto count_calls = [] {
    static int calls = 0;
    return ++calls;
};

int next_id() {
    static int counter = 0;
    return ++counter;
}

const Table& events() {
    static Table table = make_table(
        {1, 2},
        {3, 4});
    return table;
}

int roll() {
    static std::mt19937 engine{42};
    thread_local std::vector<int> rolls;
    rolls.push_back(static_cast<int>(engine()));
    return rolls.back();
}

Widget::Widget(int size)
    : size_{size},
      rows_(std::vector<int>{1, 2}) {
    static int built = 0;
    ++built;
}

}  // namespace demo
