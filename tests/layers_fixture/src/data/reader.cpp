#include "data/reader.hpp"
#include <vector>
#include "ui/draw.hpp"
