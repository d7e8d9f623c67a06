/* The least a click of 74 paced frames can cost: a bare X client that presents its whole
 * picture through MIT-SHM 74 times, 1/61 s apart, for every press of a mouse button. */
/*
 * Usage: present_floor [SCALE]
 *   SCALE  the picture is 192 x 212 pixels times this whole number (default 1), as a game's
 *          screen is at that scale factor
 * Each frame changes one cell-sized block of the picture, sleeps to its slot (an absolute
 * CLOCK_MONOTONIC deadline 1/61 s after the previous one's), puts the whole picture and waits
 * for the server to have read it (XSync), since the next frame draws into the same memory.
 * It does nothing else: no toolkit, no event beyond the presses and exposures it asks for.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#define FRAMES 74
#define INTERVAL_NS (1000000000L / 61)

static void add_ns(struct timespec* t, long ns) {
    t->tv_nsec += ns;
    while (t->tv_nsec >= 1000000000L) {
        t->tv_nsec -= 1000000000L;
        t->tv_sec += 1;
    }
}

int main(int argc, char** argv) {
    int scale = argc > 1 ? atoi(argv[1]) : 1;
    if (scale < 1 || scale > 8) {
        fprintf(stderr, "usage: present_floor [SCALE 1..8]\n");
        return 2;
    }
    const int width = 192 * scale, height = 212 * scale, cell = 32 * scale;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "present_floor: cannot open the display\n");
        return 2;
    }
    if (!XShmQueryExtension(display)) {
        fprintf(stderr, "present_floor: the server has no MIT-SHM\n");
        return 2;
    }
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, width,
                                        height, 0, 0, 0);
    XStoreName(display, window, "present floor");
    /* What tells a window's program to the probe that starts and times it. */
    long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, (unsigned char*)&pid, 1);
    XSelectInput(display, window, ButtonPressMask | ExposureMask);
    XShmSegmentInfo shm;
    XImage* image = XShmCreateImage(display, visual, depth, ZPixmap, NULL, &shm, width, height);
    shm.shmid = shmget(IPC_PRIVATE, image->bytes_per_line * image->height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = shmat(shm.shmid, NULL, 0);
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, NULL);
    memset(image->data, 0x40, (size_t)image->bytes_per_line * image->height);
    GC gc = XCreateGC(display, window, 0, NULL);
    XMapWindow(display, window);

    struct timespec last;
    clock_gettime(CLOCK_MONOTONIC, &last);
    unsigned frame_count = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
            XSync(display, False);
        }
        if (event.type != ButtonPress) continue;
        for (int i = 0; i < FRAMES; ++i, ++frame_count) {
            /* One cell of the 6 x 6 grid takes a new shade, as a turning cell would. */
            const int cx = (frame_count % 6) * cell, cy = ((frame_count / 6) % 6) * cell;
            const unsigned shade = 0x202020u + (frame_count * 0x0a0b0cu & 0x7f7f7fu);
            for (int y = cy; y < cy + cell; ++y) {
                unsigned* row = (unsigned*)(image->data + (size_t)y * image->bytes_per_line);
                for (int x = cx; x < cx + cell; ++x) row[x] = shade;
            }
            struct timespec due = last;
            add_ns(&due, INTERVAL_NS);
            struct timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (now.tv_sec < due.tv_sec || (now.tv_sec == due.tv_sec && now.tv_nsec < due.tv_nsec))
                while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, NULL) != 0) {
                }
            clock_gettime(CLOCK_MONOTONIC, &last);
            XShmPutImage(display, window, gc, image, 0, 0, 0, 0, width, height, False);
            XSync(display, False);
        }
    }
}
