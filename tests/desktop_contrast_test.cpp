// Which contrast the desktop asks for, from what a GTK application is told of its theme.
#include "platform/desktop_contrast.h"

#include <gtest/gtest.h>

namespace {

using platform::Contrast;
using platform::GtkThemeFacts;

// A non-empty theme variable settles the result alone. Without one, a high contrast theme name or
// GNOME's switch asks for high contrast, and an inverse name or a dark preference makes that the
// inverse. A dark preference never brings high contrast by itself.
TEST(DesktopContrast, GtksHighContrastThemesAndGnomesSwitchAskForHighContrast) {
    struct Case {
        const char* what;
        // Each row sets only the facts it needs, and the rest keep their defaults. Designated
        // initialisers must follow the order in which GtkThemeFacts declares its members, so the
        // variable comes before the name.
        GtkThemeFacts facts;
        Contrast contrast;
    };
    const Case cases[] = {
        {"GTK's own light theme", {.theme_name = "Adwaita"}, Contrast::Normal},
        {"the dark variant of a theme", {.theme_variable = "Adwaita:dark"}, Contrast::Normal},
        {"HighContrast by the variable", {.theme_variable = "HighContrast"}, Contrast::High},
        {"its inverse by the variable",
         {.theme_variable = "HighContrastInverse"},
         Contrast::HighInverse},
        {"HighContrast's dark variant is the inverse",
         {.theme_variable = "HighContrast:dark"},
         Contrast::HighInverse},
        {"a variant other than dark", {.theme_variable = "HighContrast:light"}, Contrast::High},
        {"the theme setting", {.theme_name = "HighContrastInverse"}, Contrast::HighInverse},
        {"the setting with a dark preference",
         {.theme_name = "HighContrast", .prefer_dark = true},
         Contrast::HighInverse},
        // GTK's names are exact: these name other themes.
        {"another theme's name", {.theme_name = "highcontrast"}, Contrast::Normal},
        {"a theme named after it", {.theme_variable = "HighContrastish"}, Contrast::Normal},
        {"GNOME's switch", {.theme_name = "Adwaita", .gnome_high_contrast = true}, Contrast::High},
        {"GNOME's switch with a dark preference",
         {.theme_name = "Adwaita", .prefer_dark = true, .gnome_high_contrast = true},
         Contrast::HighInverse},
        {"the switch under an inverse theme",
         {.theme_name = "HighContrastInverse", .gnome_high_contrast = true},
         Contrast::HighInverse},
        // The variable overrides everything else, as it does for GTK itself.
        {"the variable over the setting",
         {.theme_variable = "Adwaita", .theme_name = "HighContrast"},
         Contrast::Normal},
        {"the variable over GNOME's switch",
         {.theme_variable = "Adwaita:dark", .gnome_high_contrast = true},
         Contrast::Normal},
        {"the variable over a light setting",
         {.theme_variable = "HighContrastInverse", .theme_name = "Adwaita"},
         Contrast::HighInverse},
        {"nothing at all", {}, Contrast::Normal},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ContrastOf(c.facts), c.contrast) << c.what;
}

// The argument is a colon-separated list, and one entry equal to GNOME in whole, in either letter
// case, is enough. "GNOME-Classic:GNOME" passes by its second entry.
TEST(DesktopContrast, GnomesSwitchIsReadInGnomesSessionsAlone) {
    for (const char* gnome : {"GNOME", "ubuntu:GNOME", "GNOME-Classic:GNOME", "gnome", "X:GNOME:Y"})
        EXPECT_TRUE(platform::IsGnomeDesktop(gnome)) << gnome;
    // None of these has a whole entry that matches: "GNOME-Flashback" and "GNOMEish" only begin
    // with the name, while "", ":" and "MATE:" check that empty entries don't count.
    for (const char* other :
         {"", "XFCE", "X-Cinnamon", "GNOME-Flashback", "GNOMEish", ":", "MATE:"})
        EXPECT_FALSE(platform::IsGnomeDesktop(other)) << other;
}

}  // namespace
