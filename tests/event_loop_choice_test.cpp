// Which event loop the toolkit runs: its own only where no desktop's theme may need GLib's.
#include "platform/event_loop_choice.h"

#include <gtest/gtest.h>

namespace {

using platform::LoopEnvironment;

TEST(EventLoopChoice, TheToolkitsOwnLoopOnlyWhereNoDesktopIsNamedNorTheUserChose) {
    struct Case {
        const char* what;
        LoopEnvironment environment;
        bool own_loop;
    };
    const Case cases[] = {
        {"a bare display", {}, true},
        {"variables set empty name nothing",
         {.platform_theme = "", .current_desktop = "", .desktop_session = ""},
         true},
        {"a GNOME session", {.current_desktop = "ubuntu:GNOME"}, false},
        {"any other desktop", {.current_desktop = "KDE"}, false},
        {"a session named only by its login", {.desktop_session = "xfce"}, false},
        {"a platform theme asked for", {.platform_theme = "gtk3"}, false},
        // The toolkit reads the user's setting itself; the game neither sets nor clears it.
        {"the user's own choice", {.no_glib = "1"}, false},
        {"the user's choice set empty", {.no_glib = ""}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ToolkitsOwnLoopFits(c.environment), c.own_loop) << c.what;
    }
}

}  // namespace
