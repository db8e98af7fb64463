// bare_sdl: the least an SDL2 game window does, as a yardstick for the game's start-up, memory and idle
// CPU (bench/measure_window.sh runs both side by side under Xvfb).
//
// It opens the same window as the game (1200 x 800, resizable, high-DPI aware, centred) with the same
// renderer choice (accelerated with vsync, else software) and then, every frame, polls events, clears
// and presents. Like the game's loop, where presenting returns at once frame after frame (no vsync, as
// under Xvfb) it sleeps to about 60 frames a second instead of spinning. It ends when the window is
// closed (SIGTERM and SIGINT arrive as a quit event too) or after `--seconds N` of real time. `--size WxH`
// opens it at another size (the game's `--size`).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    double limit = 0.0;
    int width = 1200;
    int height = 800;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            limit = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
            ++i;
        } else {
            std::fprintf(stderr, "usage: bare_sdl [--seconds N] [--size WxH]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_sdl: no video (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "bare_sdl: cannot open a window (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare_sdl: no renderer (%s)\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 begin = SDL_GetPerformanceCounter();
    Uint64 last = begin;
    bool throttle = false;
    int fastFrames = 0;
    bool quit = false;
    while (!quit) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        if (quit) break;
        Uint64 start = SDL_GetPerformanceCounter();
        double frame = static_cast<double>(start - last) / frequency;
        last = start;

        SDL_SetRenderDrawColor(renderer, 250, 236, 214, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);

        if (!throttle) {
            fastFrames = frame < 0.004 ? fastFrames + 1 : 0;
            if (fastFrames >= 30) throttle = true;
        }
        if (throttle) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            double left = 1.0 / 60.0 - spent;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
        if (limit > 0.0 && static_cast<double>(SDL_GetPerformanceCounter() - begin) / frequency >= limit)
            break;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
