#include "engine/backend/sdl/sdl_backend.hpp"
