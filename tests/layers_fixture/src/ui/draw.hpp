#pragma once
#include "data/reader.hpp"
#include "rules/table.hpp"
