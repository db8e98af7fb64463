// libfirst_present.so: preloaded (LD_PRELOAD) into a program that draws with SDL2, it notes when the
// program's first frame reached the screen, without the program knowing.
//
// It wraps SDL_RenderPresent: after the real call returns for the first time, it writes the wall-clock
// time (CLOCK_REALTIME, seconds with nanoseconds) to the file named by $DM_FIRST_PRESENT_FILE. With
// $DM_EXIT_AFTER_FIRST_PRESENT=1 the program then ends at once (start-up runs need nothing more).
// bench/measure_window.sh compares that time with the moment it started the program.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static bool noted = false;
    if (real) real(renderer);
    if (noted) return;
    noted = true;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (const char* path = std::getenv("DM_FIRST_PRESENT_FILE")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fprintf(f, "%lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fclose(f);
        }
    }
    const char* quit = std::getenv("DM_EXIT_AFTER_FIRST_PRESENT");
    if (quit && quit[0] == '1') _exit(0);
}
