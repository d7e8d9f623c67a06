// Which contrast the desktop asks applications for, judged from what GTK's settings say.
#include "platform/desktop_contrast.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr std::string_view HighContrastTheme = "HighContrast";
constexpr std::string_view InverseTheme = "HighContrastInverse";

// GTK's theme names are exact: "highcontrast" or "HighContrast-custom" name other themes.
Contrast ContrastOfTheme(std::string_view name, bool dark) {
    if (name == InverseTheme) return Contrast::HighInverse;
    if (name == HighContrastTheme) return dark ? Contrast::HighInverse : Contrast::High;
    return Contrast::Normal;
}

}  // namespace

bool IsGnomeDesktop(std::string_view current_desktop) {
    constexpr std::string_view Gnome = "gnome";  // names are compared in any case, as Qt does
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    };
    for (;;) {
        const std::size_t colon = current_desktop.find(':');
        const std::string_view name = current_desktop.substr(0, colon);
        if (std::equal(name.begin(), name.end(), Gnome.begin(), Gnome.end(), same)) return true;
        if (colon == std::string_view::npos) return false;
        current_desktop.remove_prefix(colon + 1);
    }
}

Contrast ContrastOf(const GtkThemeFacts& facts) {
    if (!facts.theme_variable.empty()) {
        const std::string_view value = facts.theme_variable;
        const std::size_t colon = value.find(':');
        const std::string_view name = value.substr(0, colon);
        const bool dark = colon != std::string_view::npos && value.substr(colon + 1) == "dark";
        return ContrastOfTheme(name, dark);
    }
    const Contrast themed = ContrastOfTheme(facts.theme_name, facts.prefer_dark);
    if (themed != Contrast::Normal) return themed;
    if (!facts.gnome_high_contrast) return Contrast::Normal;
    return facts.prefer_dark ? Contrast::HighInverse : Contrast::High;
}

}  // namespace platform
