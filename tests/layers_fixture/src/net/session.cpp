#include "rules/table.hpp"
#include <SDL2/SDL_timer.h>
