/* Drives a window for the processor-time comparison: a click whose frames it times, or a
 * pointer that only moves. */
/*
 * Usage:
 *   click_frames click PX PY [--settle MS] [--watch RX RY RW RH] [--quiet MS] [--timeout MS]
 *     Moves the pointer to PX PY (root coordinates), waits --settle ms (default 300), then
 *     presses and releases the left button through XTest. With --watch it then reads the
 *     rectangle back in a tight loop and prints "change <ms>" for each moment its picture
 *     differs from the one read before, in ms since the press, until it stayed still --quiet
 *     ms (default 400) or --timeout ms passed (default 5000); then "still <ms>".
 *   click_frames sweep X Y W H SECONDS RATE
 *     Moves the pointer back and forth over the rectangle for SECONDS, RATE moves a second,
 *     never pressing a button; prints "moves <n>".
 * The moves and presses go to the server through XTest, so the window gets real events.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static void sleep_until_ms(double at) {
    struct timespec t;
    t.tv_sec = (time_t)(at / 1e3);
    t.tv_nsec = (long)((at - t.tv_sec * 1e3) * 1e6);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, NULL) != 0) {
    }
}

static int same(XImage* a, XImage* b) {
    int row_bytes = a->width * a->bits_per_pixel / 8;
    for (int y = 0; y < a->height; ++y)
        if (memcmp(a->data + y * a->bytes_per_line, b->data + y * b->bytes_per_line, row_bytes))
            return 0;
    return 1;
}

static int click(Display* display, int argc, char** argv) {
    if (argc < 4) return 2;
    int px = atoi(argv[2]), py = atoi(argv[3]);
    double settle = 300, quiet = 400, timeout = 5000;
    int watch = 0, rx = 0, ry = 0, rw = 0, rh = 0;
    for (int i = 4; i < argc; ++i) {
        if (!strcmp(argv[i], "--settle") && i + 1 < argc) settle = atof(argv[++i]);
        else if (!strcmp(argv[i], "--quiet") && i + 1 < argc) quiet = atof(argv[++i]);
        else if (!strcmp(argv[i], "--timeout") && i + 1 < argc) timeout = atof(argv[++i]);
        else if (!strcmp(argv[i], "--watch") && i + 4 < argc) {
            watch = 1;
            rx = atoi(argv[++i]);
            ry = atoi(argv[++i]);
            rw = atoi(argv[++i]);
            rh = atoi(argv[++i]);
        } else {
            fprintf(stderr, "click_frames: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    Window root = DefaultRootWindow(display);
    XTestFakeMotionEvent(display, -1, px, py, CurrentTime);
    XSync(display, False);
    sleep_until_ms(now_ms() + settle);
    XImage* last = watch ? XGetImage(display, root, rx, ry, rw, rh, AllPlanes, ZPixmap) : NULL;
    if (watch && !last) {
        fprintf(stderr, "click_frames: cannot read the rectangle\n");
        return 2;
    }
    double pressed = now_ms();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    if (!watch) {
        XSync(display, False);
        return 0;
    }
    double still_since = pressed;
    for (;;) {
        XImage* now = XGetImage(display, root, rx, ry, rw, rh, AllPlanes, ZPixmap);
        double at = now_ms();
        if (!now) break;
        if (!same(last, now)) {
            printf("change %.3f\n", at - pressed);
            XDestroyImage(last);
            last = now;
            still_since = at;
        } else {
            XDestroyImage(now);
        }
        if (at - still_since >= quiet && still_since > pressed) break;
        if (at - pressed >= timeout) break;
    }
    printf("still %.3f\n", now_ms() - pressed);
    XDestroyImage(last);
    return 0;
}

static int sweep(Display* display, int argc, char** argv) {
    if (argc < 8) return 2;
    int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]);
    double seconds = atof(argv[6]), rate = atof(argv[7]);
    if (w < 2 || h < 2 || rate <= 0) return 2;
    double start = now_ms(), step = 1000.0 / rate;
    int moves = 0;
    /* A zigzag that never stands still: every move lands on another pixel. */
    for (double at = start; at - start < seconds * 1000; at += step, ++moves) {
        int along = moves % (2 * (w - 1));
        int mx = x + (along < w ? along : 2 * (w - 1) - along);
        int my = y + (moves * 7) % h;
        XTestFakeMotionEvent(display, -1, mx, my, CurrentTime);
        XFlush(display);
        sleep_until_ms(at + step);
    }
    XSync(display, False);
    printf("moves %d\n", moves);
    return 0;
}

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "click_frames: cannot open the display\n");
        return 2;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "click_frames: the server has no XTest\n");
        return 2;
    }
    int done = 2;
    if (argc > 1 && !strcmp(argv[1], "click")) done = click(display, argc, argv);
    else if (argc > 1 && !strcmp(argv[1], "sweep")) done = sweep(display, argc, argv);
    if (done == 2 && argc <= 1)
        fprintf(stderr, "usage: click_frames click PX PY [...] | sweep X Y W H SECONDS RATE\n");
    fflush(stdout);
    XCloseDisplay(display);
    return done;
}
