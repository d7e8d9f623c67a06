// Which contrast the desktop asks applications for, judged from what GTK's settings say: the
// game follows GTK's two high-contrast themes as GTK's own applications do.
#pragma once

#include <string_view>

namespace platform {

enum class Contrast {
    Normal,       // the theme's own colours
    High,         // black on white, as GTK's HighContrast
    HighInverse,  // white on black, as GTK's HighContrastInverse
};

// What a GTK application learns of the theme it is to use.
struct GtkThemeFacts {
    // The GTK_THEME variable, "name" or "name:variant"; when set it overrides everything else,
    // as GTK and Qt's GTK platform theme both take it.
    std::string_view theme_variable = {};
    // GTK's gtk-theme-name and gtk-application-prefer-dark-theme settings.
    std::string_view theme_name = {};
    bool prefer_dark = false;
    // GNOME's high-contrast switch (org.gnome.desktop.a11y.interface high-contrast), which its
    // session turns into GTK's HighContrast theme.
    bool gnome_high_contrast = false;
};

// Whether XDG_CURRENT_DESKTOP ("ubuntu:GNOME", a list by colons) names GNOME, whose session
// alone has GNOME's high-contrast switch: elsewhere reading it would only cost memory.
bool IsGnomeDesktop(std::string_view current_desktop);

// The contrast GTK would show its own windows in. HighContrast in its dark variant is GTK's
// inverse theme under another name; GNOME's switch with a dark preference is the same.
Contrast ContrastOf(const GtkThemeFacts& facts);

}  // namespace platform
