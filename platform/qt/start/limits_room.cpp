// What the process's resource limits leave the toolkit, and a start-up helper thread, to run in.
//
// Qt on a desktop cannot run without threads of its own: on X it reads the display's events on
// one, and its D-Bus connection lives on another, which its accessibility bridge always asks for.
// A thread that cannot start leaves the X connection unread, or the bridge waiting for ever on a
// connection that is never made: a window that takes no input, or none at all. Too few file
// descriptors fail in as many ways (GLib's wake-up pipe is fatal at once, a lost X reply hangs).
// A main stack too small for font set-up and text shaping overflows. So the limits (ulimit -u,
// -n, -s, -v and the like) are looked at before the toolkit starts, soft ones raised where the hard
// ones allow, and where they leave it no room the game reports its start-up failure instead.
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <latch>
#include <vector>

#include "platform/qt/start/start_up.h"

namespace platform::qt {
namespace {

// Qt's own threads beside the main one: the display's event reader and the D-Bus connection's.
constexpr int ToolkitThreads = 2;
// The helper runs while Qt starts both of its own.
constexpr int ThreadsWithHelper = ToolkitThreads + 1;

// Fontconfig's set-up goes deep: it overran an 80 KiB thread stack, and a thread's stack holds
// the libraries' thread-local data besides. The usual default is 8 MiB.
constexpr std::size_t HelperStackLeast = 1024 * 1024;

// The main thread runs fontconfig's set-up where no helper can, and Qt's text shaping, whose
// font hinting goes deep: each overran a main stack of 80 KiB. About three times what they were
// seen to need; the usual limit is 8 MiB, which is what a low soft limit is raised to.
constexpr rlim_t MainStackLeast = 256 * 1024;
constexpr rlim_t RaisedStackLimit = 8 * 1024 * 1024;

// The address space the game was seen to take with one heap arena is about 112 MiB (more under
// a GTK theme, which loads GTK); below this bound something in the toolkit fails to map or
// allocate, anywhere. Each thread's own arena reserves 64 MiB besides, so under a bound the
// heap keeps to one arena: that cost 2 starts in 20 at 150 MiB, when a plugin's libraries
// found no room.
constexpr rlim_t AddressSpaceLeast = 128 * 1024 * 1024;

// What the toolkit opens on a full desktop (the display, the session and accessibility buses,
// its event loops' wake-ups, the theme's connections, a file or shared image at a time) comes to
// about 16; twice that leaves room for what a screen reader or a theme adds.
constexpr rlim_t ToolkitDescriptors = 32;
// A soft limit raised goes no further than the usual default, which select() can still take.
constexpr rlim_t RaisedDescriptorLimit = 1024;

// How many threads, up to wanted, the system lets run at once beside the main one: all are
// started before any ends, since the process and thread limits count the living ones. Each is
// made as Qt makes its own, with the default stack, which a bounded address space must find
// room for too; the C library keeps the stacks of ended threads for the next ones to reuse.
int ThreadsThatStart(int wanted) {
    std::latch release(1);
    std::vector<pthread_t> started;
    for (int i = 0; i < wanted; ++i) {
        pthread_t thread;
        const auto wait = [](void* latch) -> void* {
            static_cast<std::latch*>(latch)->wait();
            return nullptr;
        };
        if (pthread_create(&thread, nullptr, wait, &release) != 0) break;
        started.push_back(thread);
    }
    release.count_down();
    for (const pthread_t thread : started) pthread_join(thread, nullptr);
    return static_cast<int>(started.size());
}

bool AddressSpaceUnbounded();

// Asked once: the answer holds for the short start-up that asks. Under a bounded address space
// no helper runs, so no stack is made for one.
int SpareThreads() {
    static const int spare =
        ThreadsThatStart(AddressSpaceUnbounded() ? ThreadsWithHelper : ToolkitThreads);
    return spare;
}

// The descriptors open below the limit: only those count against it.
rlim_t OpenDescriptorsBelow(rlim_t limit) {
    rlim_t open = 0;
    for (rlim_t fd = 0; fd < limit; ++fd) {
        if (fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open;
    }
    return open;
}

bool DescriptorsLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
    // A usual limit leaves room unless hundreds were inherited; counting them is not worth it.
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= RaisedDescriptorLimit) return true;
    const rlim_t needed = OpenDescriptorsBelow(limit.rlim_cur) + ToolkitDescriptors;
    if (limit.rlim_cur >= needed) return true;
    // Any process may raise its soft limit up to the hard one.
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) return false;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY
                         ? RaisedDescriptorLimit
                         : std::min(limit.rlim_max, std::max(needed, RaisedDescriptorLimit));
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// The main thread's stack may grow as far as the soft limit says at the moment it grows, so a
// soft limit raised now serves the rest of the run.
bool MainStackRoomy() {
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0) return true;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= MainStackLeast) return true;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < MainStackLeast) return false;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? RaisedStackLimit
                                                     : std::min(limit.rlim_max, RaisedStackLimit);
    return setrlimit(RLIMIT_STACK, &limit) == 0;
}

bool AddressSpaceRoomy() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
    if (limit.rlim_cur < AddressSpaceLeast) {
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < AddressSpaceLeast) return false;
        limit.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_AS, &limit) != 0) return false;
        if (limit.rlim_cur == RLIM_INFINITY) return true;
    }
    mallopt(M_ARENA_MAX, 1);  // before any other thread allocates
    return true;
}

// The stack a thread gets without asking, which the soft stack limit sets at program start.
std::size_t DefaultThreadStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0) return 0;
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    pthread_attr_destroy(&attributes);
    return size;
}

// A thread costs its stack and, once it allocates, a heap arena of up to 64 MiB of address
// space. Under a bound on the address space that can take the room the platform plugin's
// libraries need while they load meanwhile.
bool AddressSpaceUnbounded() {
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY;
}

}  // namespace

bool LimitsLeaveRoomForToolkit() {
    bool room = true;
    if (!AddressSpaceRoomy()) {
        std::fputs("tumblet: the system gives the game too little address space (ulimit -v)\n",
                   stderr);
        room = false;
    }
    if (SpareThreads() < ToolkitThreads) {
        std::fputs("tumblet: the system lets the game start too few threads (ulimit -u, -v)\n",
                   stderr);
        room = false;
    }
    if (!MainStackRoomy()) {
        std::fputs("tumblet: the system gives the game too small a stack (ulimit -s)\n", stderr);
        room = false;
    }
    if (!DescriptorsLeft()) {
        std::fputs("tumblet: the system lets the game open too few files (ulimit -n)\n", stderr);
        room = false;
    }
    return room;
}

bool RoomForHelperThread() {
    return SpareThreads() >= ThreadsWithHelper && DefaultThreadStack() >= HelperStackLeast &&
           AddressSpaceUnbounded();
}

}  // namespace platform::qt
