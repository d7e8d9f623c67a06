/* Starts a program and times, from exec, when its window maps and when a known picture shows. */
/*
 * Usage: start_probe [options] -- program [args...]
 *   --match FILE X Y      wait until the window's area at (X, Y) shows the picture in FILE
 *   --match-window FILE   wait until the whole window shows the picture in FILE
 *   --save FILE MS        once the window has settled, no sooner than MS ms after the map, save
 *                         its whole picture to FILE
 *   --timeout MS          give up every wait MS ms after the fork (default 20000)
 *   --poll-us US          sleep between two screen reads (default 250)
 * A picture file is "W H\n" followed by W*H RGB triples, top row first.
 *
 * Prints, one line each and flushed at once:
 *   start <seconds since the epoch at the fork>
 *   pid <child pid>
 *   mapped <ms since fork> <window id> <x> <y> <width> <height>
 *   frame <ms since fork> <cpu ms>   (or "frame timeout")
 *   window <ms since fork> <cpu ms>  (or "window timeout"; with --match-window)
 *   saved <path>                     (or "saved failed", or "saved timeout")
 * then lets go of the display and stays the program's parent until it ends, so that the caller
 * can measure and kill it by its pid; exits with the program's status.
 *
 * The cpu figure is the CPU time the program's threads had used when the picture was seen, all
 * of them together, those that have ended included.
 * A window counts as settled once two reads of it STEADY_MS apart agree: a window still being
 * drawn when MS has passed, as on a busy machine, is waited for rather than taken unfinished.
 * The screen is read from the root window, that is what a person would see, not what the
 * program thinks it drew. Reads are a few hundred microseconds apart, so the times carry at
 * most about a millisecond of polling error.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef struct {
    int width, height;
    unsigned char* rgb;
} Picture;

/* Between the two reads of a window that must agree before its picture counts as settled. */
enum { STEADY_MS = 500 };

/* Wall-clock seconds, the clock that the caller's time.time() reads too. */
static double now_seconds(void) {
    struct timeval tv;
    gettimeofday(&tv, NULL);
    return tv.tv_sec + tv.tv_usec / 1e6;
}

/* The CPU time a process has used so far, all its threads together, in ms; -1 if unknown. */
static double cpu_ms(pid_t pid) {
    clockid_t clock;
    struct timespec used;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return -1;
    return used.tv_sec * 1e3 + used.tv_nsec / 1e6;
}

static void die(const char* message) {
    fprintf(stderr, "start_probe: %s\n", message);
    exit(2);
}

static int load_picture(const char* path, Picture* picture) {
    FILE* file = fopen(path, "rb");
    if (!file) return 0;
    if (fscanf(file, "%d %d", &picture->width, &picture->height) != 2 || fgetc(file) != '\n') {
        fclose(file);
        return 0;
    }
    size_t size = (size_t)picture->width * picture->height * 3;
    picture->rgb = malloc(size);
    int ok = picture->rgb && fread(picture->rgb, 1, size, file) == size;
    fclose(file);
    return ok;
}

static int save_picture(const char* path, const Picture* picture) {
    FILE* file = fopen(path, "wb");
    if (!file) return 0;
    fprintf(file, "%d %d\n", picture->width, picture->height);
    size_t size = (size_t)picture->width * picture->height * 3;
    int ok = fwrite(picture->rgb, 1, size, file) == size;
    return fclose(file) == 0 && ok;
}

static int ignore_errors(Display* display, XErrorEvent* event) {
    (void)display;
    (void)event;
    return 0;
}

/* The screen's RGB in a rectangle of root coordinates; 0 when it falls off the screen. */
static int read_screen(Display* display, Window root, int x, int y, int width, int height,
                       unsigned char* out) {
    int screen_w = DisplayWidth(display, DefaultScreen(display));
    int screen_h = DisplayHeight(display, DefaultScreen(display));
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > screen_w ||
        y + height > screen_h)
        return 0;
    XImage* image = XGetImage(display, root, x, y, width, height, AllPlanes, ZPixmap);
    if (!image) return 0;
    int fast = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
               image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
               image->blue_mask == 0xff;
    for (int row = 0; row < height; ++row) {
        const unsigned char* line = (const unsigned char*)image->data + row * image->bytes_per_line;
        unsigned char* dest = out + (size_t)row * width * 3;
        for (int col = 0; col < width; ++col) {
            if (fast) {
                dest[3 * col] = line[4 * col + 2];
                dest[3 * col + 1] = line[4 * col + 1];
                dest[3 * col + 2] = line[4 * col];
            } else {
                unsigned long pixel = XGetPixel(image, col, row);
                dest[3 * col] = (pixel & image->red_mask) >> __builtin_ctzl(image->red_mask);
                dest[3 * col + 1] =
                    (pixel & image->green_mask) >> __builtin_ctzl(image->green_mask);
                dest[3 * col + 2] = (pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask);
            }
        }
    }
    XDestroyImage(image);
    return 1;
}

static long window_pid(Display* display, Window window) {
    Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = *(long*)data;
    if (data) XFree(data);
    return pid;
}

/* The program's own top-level window for a window mapped on the root: the window itself, or,
 * under a reparenting window manager, the client inside the frame. */
static Window own_window(Display* display, Window mapped, pid_t child) {
    if (window_pid(display, mapped) == child) return mapped;
    Window root_return, parent, *children = NULL;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, mapped, &root_return, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            if (window_pid(display, children[i]) == child) found = children[i];
        if (children) XFree(children);
    }
    return found;
}

static int geometry(Display* display, Window root, Window window, int* x, int* y, int* width,
                    int* height) {
    XWindowAttributes attributes;
    Window unused;
    if (!XGetWindowAttributes(display, window, &attributes)) return 0;
    if (!XTranslateCoordinates(display, window, root, 0, 0, x, y, &unused)) return 0;
    *width = attributes.width;
    *height = attributes.height;
    return 1;
}

/* Reads the window until two reads STEADY_MS apart agree, then saves the last one to path.
 * Returns what to report: the path, "failed" (the window or the file could not be read or
 * written) or "timeout" (the window still changed at the deadline). */
static const char* settle_and_save(Display* display, Window root, Window window, double deadline,
                                   const char* path) {
    Picture last = {0, 0, NULL}, now = {0, 0, NULL};
    const char* outcome = "timeout";
    int x, y;
    while (now_seconds() < deadline) {
        if (!geometry(display, root, window, &x, &y, &now.width, &now.height)) {
            outcome = "failed";
            break;
        }
        size_t size = (size_t)now.width * now.height * 3;
        unsigned char* rgb = realloc(now.rgb, size);
        if (!rgb || !read_screen(display, root, x, y, now.width, now.height, rgb)) {
            now.rgb = rgb;
            outcome = "failed";
            break;
        }
        now.rgb = rgb;
        if (last.rgb && last.width == now.width && last.height == now.height &&
            memcmp(last.rgb, now.rgb, size) == 0) {
            outcome = save_picture(path, &now) ? path : "failed";
            break;
        }
        Picture swap = last;
        last = now;
        now = swap;
        usleep(STEADY_MS * 1000);
    }
    free(last.rgb);
    free(now.rgb);
    return outcome;
}

int main(int argc, char** argv) {
    const char* match_path = NULL;
    int match_x = 0, match_y = 0;
    const char* window_path = NULL;
    const char* save_path = NULL;
    int save_after_ms = 0;
    int timeout_ms = 20000;
    int poll_us = 250;
    int arg = 1;
    for (; arg < argc && strcmp(argv[arg], "--") != 0; ++arg) {
        if (!strcmp(argv[arg], "--match") && arg + 3 < argc) {
            match_path = argv[++arg];
            match_x = atoi(argv[++arg]);
            match_y = atoi(argv[++arg]);
        } else if (!strcmp(argv[arg], "--match-window") && arg + 1 < argc) {
            window_path = argv[++arg];
        } else if (!strcmp(argv[arg], "--save") && arg + 2 < argc) {
            save_path = argv[++arg];
            save_after_ms = atoi(argv[++arg]);
        } else if (!strcmp(argv[arg], "--timeout") && arg + 1 < argc) {
            timeout_ms = atoi(argv[++arg]);
        } else if (!strcmp(argv[arg], "--poll-us") && arg + 1 < argc) {
            poll_us = atoi(argv[++arg]);
        } else {
            die("bad arguments");
        }
    }
    if (arg + 1 >= argc) die("no program given after --");
    char** program = argv + arg + 1;

    Picture expected = {0, 0, NULL};
    if (match_path && !load_picture(match_path, &expected)) die("cannot read the picture to match");
    Picture whole = {0, 0, NULL};
    if (window_path && !load_picture(window_path, &whole)) die("cannot read the window's picture");

    /* If whoever started us dies, so do we (and, below, so does the program). */
    prctl(PR_SET_PDEATHSIG, SIGKILL);

    Display* display = XOpenDisplay(NULL);
    if (!display) die("cannot open the display");
    XSetErrorHandler(ignore_errors);
    Window root = DefaultRootWindow(display);
    /* Subscribed before the fork, so no map can slip by unseen. */
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    double start = now_seconds();
    pid_t child = fork();
    if (child < 0) die("fork failed");
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(ConnectionNumber(display));
        execvp(program[0], program);
        _exit(127);
    }
    printf("start %.6f\npid %d\n", start, (int)child);
    fflush(stdout);

    double deadline = start + timeout_ms / 1000.0;
    Window window = 0;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    while (!window && now_seconds() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && !window)
                window = own_window(display, event.xmap.window, child);
        }
        if (window) break;
        if (waitpid(child, NULL, WNOHANG) == child)
            die("the program ended before its window mapped");
        usleep(poll_us);
    }
    if (!window) {
        printf("mapped timeout\n");
        fflush(stdout);
    } else {
        double mapped = now_seconds();
        geometry(display, root, window, &wx, &wy, &ww, &wh);
        printf("mapped %.3f 0x%lx %d %d %d %d\n", (mapped - start) * 1000, window, wx, wy, ww, wh);
        fflush(stdout);
    }

    if (window && (expected.rgb || whole.rgb)) {
        /* Both pictures are looked for in the same reads, each timed when it first shows. */
        Picture* wanted[2] = {expected.rgb ? &expected : NULL, whole.rgb ? &whole : NULL};
        const int at_x[2] = {match_x, 0}, at_y[2] = {match_y, 0};
        const char* names[2] = {"frame", "window"};
        unsigned char* seen[2] = {NULL, NULL};
        int left = 0;
        for (int i = 0; i < 2; ++i) {
            if (!wanted[i]) continue;
            seen[i] = malloc((size_t)wanted[i]->width * wanted[i]->height * 3);
            ++left;
        }
        while (left > 0 && now_seconds() < deadline) {
            /* Asked again each time: a window may still move or change size after mapping. */
            int placed = geometry(display, root, window, &wx, &wy, &ww, &wh);
            for (int i = 0; placed && i < 2; ++i) {
                if (!wanted[i]) continue;
                size_t size = (size_t)wanted[i]->width * wanted[i]->height * 3;
                if (read_screen(display, root, wx + at_x[i], wy + at_y[i], wanted[i]->width,
                                wanted[i]->height, seen[i]) &&
                    memcmp(seen[i], wanted[i]->rgb, size) == 0) {
                    printf("%s %.3f %.3f\n", names[i], (now_seconds() - start) * 1000,
                           cpu_ms(child));
                    fflush(stdout);
                    wanted[i] = NULL;
                    --left;
                }
            }
            if (left > 0) usleep(poll_us);
        }
        for (int i = 0; i < 2; ++i) {
            if (wanted[i]) printf("%s timeout\n", names[i]);
            free(seen[i]);
        }
        fflush(stdout);
    }

    if (window && save_path) {
        double at = now_seconds() + save_after_ms / 1000.0;
        while (now_seconds() < at) usleep(1000);
        const char* outcome = settle_and_save(display, root, window, deadline, save_path);
        printf("saved %s\n", outcome);
        fflush(stdout);
    }

    XCloseDisplay(display);
    fclose(stdout);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
