// libfirst_present.so: preloaded (LD_PRELOAD) into a program that draws with SDL2, it notes when the
// program's first frame reached the screen, and how many frames it presents, without the program
// knowing. bench/measure_window.sh preloads it into the game and into the bare SDL program alike.
//
// It wraps SDL_RenderPresent. After the real call returns:
// - the first time: writes the wall-clock time (CLOCK_REALTIME, seconds with nanoseconds) to the file
//   named by $DM_FIRST_PRESENT_FILE; with $DM_EXIT_AFTER_FIRST_PRESENT=1 the program then ends at once
//   (start-up runs need nothing more);
// - at most every half second: writes "<frames presented> <CLOCK_MONOTONIC seconds> <loop turns>" over
//   the file named by $DM_PRESENT_LOG, so the frame rate over any stretch can be read from outside.
// It also wraps SDL_PollEvent to count the turns of the program's frame loop: both the game and the bare
// program poll until the queue is empty once a frame, so each call that finds no event ends one turn. A
// program that presents only frames that changed still turns its loop 60 times a second when it keeps
// up.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Renderer;
union SDL_Event;

namespace {
unsigned long long loopTurns = 0;
}

extern "C" __attribute__((visibility("default"))) int SDL_PollEvent(SDL_Event* event) {
    using Poll = int (*)(SDL_Event*);
    static Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    const int got = real ? real(event) : 0;
    if (got == 0) ++loopTurns;
    return got;
}

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void noteFirst() {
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

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static unsigned long long presented = 0;
    static double lastLog = 0.0;
    static const char* log = std::getenv("DM_PRESENT_LOG");
    if (real) real(renderer);
    if (++presented == 1) noteFirst();
    if (log) {
        double now = seconds(CLOCK_MONOTONIC);
        if (now - lastLog >= 0.5 || presented == 1) {
            lastLog = now;
            // Written aside and renamed over the log, so a reader never sees half a line.
            static char aside[4096];
            std::snprintf(aside, sizeof aside, "%s.tmp", log);
            if (std::FILE* f = std::fopen(aside, "w")) {
                std::fprintf(f, "%llu %.6f %llu\n", presented, now, loopTurns);
                std::fclose(f);
                std::rename(aside, log);
            }
        }
    }
}
