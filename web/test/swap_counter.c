/* Counts the desktop game's presented frames for the browser stage's side-by-side figure: preloaded into the
   desktop build, it wraps SDL_GL_SwapWindow and prints at exit how many frames were shown, the time from the
   start of the process to the first, and the frames a second after the first. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <time.h>

static double start_s, first_s = -1, last_s;
static long frames;

static double now_s(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

__attribute__((constructor)) static void on_start(void) { start_s = now_s(); }

__attribute__((destructor)) static void on_exit_(void) {
    double fps = frames > 1 ? (double)(frames - 1) / (last_s - first_s) : 0;
    fprintf(stderr, "swap-counter: frames %ld first-frame-ms %.0f fps %.1f\n", frames,
            first_s < 0 ? -1.0 : (first_s - start_s) * 1000.0, fps);
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    real(window);
    last_s = now_s();
    if (first_s < 0) first_s = last_s;
    ++frames;
}
