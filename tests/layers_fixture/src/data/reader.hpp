#pragma once
#include "platform/error.hpp"
#include "math/vec.hpp"
