// Which contrast the desktop asks applications for, judged from what GTK's settings say.
#include "platform/desktop_contrast.h"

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
