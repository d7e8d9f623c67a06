// Which event loop the toolkit runs the game's thread on: GLib's, or the toolkit's own.
#include "platform/event_loop_choice.h"

namespace platform {
namespace {

// An empty variable names nothing, as for the toolkit itself.
bool Names(const std::optional<std::string_view>& variable) {
    return variable.has_value() && !variable->empty();
}

}  // namespace

bool ToolkitsOwnLoopFits(const LoopEnvironment& environment) {
    // The user's setting is read by the toolkit itself, whatever is decided here.
    if (environment.no_glib.has_value()) return false;
    return !Names(environment.platform_theme) && !Names(environment.current_desktop) &&
           !Names(environment.desktop_session);
}

}  // namespace platform
