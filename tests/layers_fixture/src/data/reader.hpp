#pragma once
#include "platform/error.hpp"
