// Starts a program on the X display, waits until it maps its first window,
// and prints the time that took (milliseconds) and the program's peak
// resident memory (KiB) once it has run for a moment longer.
// Usage: mapwait SETTLE_MS PROGRAM [ARGS...]

#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: mapwait SETTLE_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int settle = atoi(argv[1]);
    Display *d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double mapped = -1;
    const double deadline = start + 20000;
    while (mapped < 0 && now_ms() < deadline) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && mapped < 0)
                mapped = now_ms() - start;
        }
        if (mapped < 0)
            usleep(200);
    }
    usleep(settle * 1000);
    kill(child, SIGTERM);
    int status;
    struct rusage usage;
    wait4(child, &status, 0, &usage);
    XCloseDisplay(d);
    if (mapped < 0) {
        fprintf(stderr, "the program mapped no window\n");
        return 1;
    }
    printf("%.2f %ld\n", mapped, usage.ru_maxrss);
    return 0;
}
