// The SDL2 backend: window, renderer, audio, fonts and real input.
#pragma once
