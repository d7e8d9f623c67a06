/* Times one left click from the XTest press to the first pixel that changes on the screen. */
/*
 * Usage: click_latency PX PY RX RY RW RH [--settle MS] [--timeout MS] [--quiet MS] [--split Y]
 *   PX PY        where to press, in root coordinates
 *   RX RY RW RH  the screen rectangle to watch for a change, in root coordinates
 *   --settle MS  after moving the pointer there, wait this long before the press (default 300)
 *   --timeout MS give up on a change, and on the rectangle going still after the release,
 *                after this long each (default 10000): a guard against a hang, not a limit on
 *                how slow an answer may be
 *   --quiet MS   the animation counts as over once the rectangle stayed still this long
 *                (default 300)
 *   --split Y    also time the first change above and below row Y of the rectangle apiece
 *                ("upper <ms>|none", "lower <ms>|none"), waiting up to 250 ms more for the
 *                second; a rectangle of two cells then tells which of them reacted first
 * Prints "latency <ms> <x> <y>" (x, y: the first changed pixel found, rectangle-relative; or
 * "latency timeout"), then, after the release, "settled <ms since the press>" once the
 * rectangle is still, and "changed yes|no" for whether the still picture differs from before.
 *
 * The press goes to the server through XTest, so the game sees a real button event; its time
 * is taken just before the request leaves. The rectangle is read back in a tight loop (one
 * XGetImage round trip, about a tenth of a millisecond for a cell or two), so the latency is
 * what a person would see on a display with no refresh delay of its own.
 */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* A clock that no time adjustment can move while a latency is measured. */
static double now_ms(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

static void sleep_ms(double ms) { usleep((useconds_t)(ms * 1000)); }

/* The rectangle's pixels, as the server keeps them; the caller frees the image. */
static XImage* grab(Display* display, Window root, int x, int y, int w, int h) {
    return XGetImage(display, root, x, y, w, h, AllPlanes, ZPixmap);
}

/* 1 and the first differing pixel when the two grabs differ in rows [from, to). */
static int differ_rows(XImage* a, XImage* b, int from, int to, int* at_x, int* at_y) {
    int row_bytes = a->width * a->bits_per_pixel / 8;
    for (int y = from; y < to && y < a->height; ++y) {
        const char* ra = a->data + y * a->bytes_per_line;
        const char* rb = b->data + y * b->bytes_per_line;
        if (memcmp(ra, rb, row_bytes) != 0) {
            for (int x = 0; x < a->width; ++x)
                if (XGetPixel(a, x, y) != XGetPixel(b, x, y)) {
                    *at_x = x;
                    *at_y = y;
                    return 1;
                }
        }
    }
    return 0;
}

static int differ(XImage* a, XImage* b, int* at_x, int* at_y) {
    return differ_rows(a, b, 0, a->height, at_x, at_y);
}

int main(int argc, char** argv) {
    if (argc < 7) {
        fprintf(stderr,
                "usage: click_latency PX PY RX RY RW RH [--settle MS] [--timeout MS] "
                "[--quiet MS]\n");
        return 2;
    }
    int px = atoi(argv[1]), py = atoi(argv[2]);
    int rx = atoi(argv[3]), ry = atoi(argv[4]), rw = atoi(argv[5]), rh = atoi(argv[6]);
    double settle = 300, timeout = 10000, quiet = 300;
    int split = -1;
    for (int i = 7; i + 1 < argc; i += 2) {
        if (!strcmp(argv[i], "--settle"))
            settle = atof(argv[i + 1]);
        else if (!strcmp(argv[i], "--timeout"))
            timeout = atof(argv[i + 1]);
        else if (!strcmp(argv[i], "--quiet"))
            quiet = atof(argv[i + 1]);
        else if (!strcmp(argv[i], "--split"))
            split = atoi(argv[i + 1]);
        else {
            fprintf(stderr, "click_latency: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "click_latency: cannot open the display\n");
        return 2;
    }
    int event_base, error_base, major, minor;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        fprintf(stderr, "click_latency: the server has no XTest\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);

    XTestFakeMotionEvent(display, -1, px, py, CurrentTime);
    XSync(display, False);
    sleep_ms(settle);

    XImage* before = grab(display, root, rx, ry, rw, rh);
    if (!before) {
        fprintf(stderr, "click_latency: cannot read the rectangle\n");
        return 2;
    }
    double pressed = now_ms();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);

    int found = 0, at_x = 0, at_y = 0;
    double seen = 0, upper = -1, lower = -1;
    for (;;) {
        double waited = now_ms() - pressed;
        if (!found && waited >= timeout) break;
        /* With a split, keep looking a little for the band that has not changed yet. */
        if (found && (split < 0 || (upper >= 0 && lower >= 0) || now_ms() - seen >= 250)) break;
        XImage* now = grab(display, root, rx, ry, rw, rh);
        if (!now) break;
        double at = now_ms();
        int x, y;
        if (!found && differ(before, now, &at_x, &at_y)) {
            found = 1;
            seen = at;
        }
        if (split >= 0) {
            if (upper < 0 && differ_rows(before, now, 0, split, &x, &y)) upper = at - pressed;
            if (lower < 0 && differ_rows(before, now, split, rh, &x, &y)) lower = at - pressed;
        }
        XDestroyImage(now);
    }
    if (found)
        printf("latency %.3f %d %d\n", seen - pressed, at_x, at_y);
    else
        printf("latency timeout\n");
    if (split >= 0) {
        if (upper >= 0)
            printf("upper %.3f\n", upper);
        else
            printf("upper none\n");
        if (lower >= 0)
            printf("lower %.3f\n", lower);
        else
            printf("lower none\n");
    }
    fflush(stdout);

    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);

    /* Wait for the turn to finish: the rectangle still for `quiet` ms in a row. */
    XImage* last = grab(display, root, rx, ry, rw, rh);
    double still_since = now_ms();
    double give_up = now_ms() + timeout;
    while (last && now_ms() < give_up) {
        sleep_ms(2);
        XImage* now = grab(display, root, rx, ry, rw, rh);
        if (!now) break;
        int x, y;
        if (differ(last, now, &x, &y)) {
            XDestroyImage(last);
            last = now;
            still_since = now_ms();
        } else {
            XDestroyImage(now);
            if (now_ms() - still_since >= quiet) break;
        }
    }
    printf("settled %.3f\n", still_since - pressed);
    int x, y;
    printf("changed %s\n", last && differ(before, last, &x, &y) ? "yes" : "no");
    if (last) XDestroyImage(last);
    XDestroyImage(before);
    XCloseDisplay(display);
    return found ? 0 : 1;
}
