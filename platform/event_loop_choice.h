// Which event loop the toolkit runs the game's thread on: GLib's, or the toolkit's own.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The environment the choice is made from; none where a variable is not set.
struct LoopEnvironment {
    std::optional<std::string_view> no_glib = std::nullopt;  // QT_NO_GLIB, the user's own choice
    std::optional<std::string_view> platform_theme = std::nullopt;   // QT_QPA_PLATFORMTHEME
    std::optional<std::string_view> current_desktop = std::nullopt;  // XDG_CURRENT_DESKTOP
    std::optional<std::string_view> desktop_session = std::nullopt;  // DESKTOP_SESSION
};

// Whether the toolkit may run its own loop rather than GLib's. Its own wakes the thread once for
// a whole burst of the display's messages where GLib's is woken for each (at every move of the
// pointer), and takes less for each pass. Only where no desktop is named: a desktop's platform
// theme (GTK's above all) hears the desktop's changes of theme and fonts through sources that
// only GLib's loop runs. A choice the user made either way is kept.
bool ToolkitsOwnLoopFits(const LoopEnvironment& environment);

}  // namespace platform
