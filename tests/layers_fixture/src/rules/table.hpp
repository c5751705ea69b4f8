#pragma once
#include "data/reader.hpp"
