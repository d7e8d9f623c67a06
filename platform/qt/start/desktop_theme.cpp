// The desktop's high-contrast themes: read from GTK where Qt runs with its GTK platform theme,
// and followed with a palette of their own.
//
// Qt 6.4's GTK platform theme takes from GTK its fonts and whether the theme is dark, but not
// its colours: under GTK's HighContrast and HighContrastInverse the window would stay in Qt's
// ordinary light colours, where GTK's own applications switch. The game reads what GTK was told
// through the GTK that the platform theme loaded, and loads nothing itself: where GTK is not in
// the process, no desktop asked for its theme, and Qt's own look stays as it is.
#include <dlfcn.h>

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QPalette>
#include <string>

#include "platform/desktop_contrast.h"
#include "platform/qt/start/start_up.h"
#include "platform/qt/start/toolkit.h"

namespace platform::qt {
namespace {

bool desktop_theme_followed = false;

// The few GTK, GObject and GIO calls the reading needs, found in the GTK already loaded.
struct GtkCalls {
    void* (*settings_get_default)() = nullptr;
    void (*object_get)(void*, const char*, ...) = nullptr;
    void (*object_unref)(void*) = nullptr;
    void (*free)(void*) = nullptr;
    void* (*schema_source_get_default)() = nullptr;
    void* (*schema_source_lookup)(void*, const char*, int) = nullptr;
    int (*schema_has_key)(void*, const char*) = nullptr;
    void (*schema_unref)(void*) = nullptr;
    void* (*settings_new_full)(void*, void*, const char*) = nullptr;
    int (*settings_get_boolean)(void*, const char*) = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The calls, when GTK is loaded; the handle is kept open for the run, as GTK itself stays.
bool LoadedGtk(GtkCalls& gtk) {
    void* library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return false;
    return Find(library, "gtk_settings_get_default", gtk.settings_get_default) &&
           Find(library, "g_object_get", gtk.object_get) &&
           Find(library, "g_object_unref", gtk.object_unref) && Find(library, "g_free", gtk.free) &&
           Find(library, "g_settings_schema_source_get_default", gtk.schema_source_get_default) &&
           Find(library, "g_settings_schema_source_lookup", gtk.schema_source_lookup) &&
           Find(library, "g_settings_schema_has_key", gtk.schema_has_key) &&
           Find(library, "g_settings_schema_unref", gtk.schema_unref) &&
           Find(library, "g_settings_new_full", gtk.settings_new_full) &&
           Find(library, "g_settings_get_boolean", gtk.settings_get_boolean);
}

// GNOME's switch, where its settings' schema is installed: looking the schema up first keeps
// GIO from aborting the process over a schema that a desktop without GNOME lacks.
bool GnomeHighContrast(const GtkCalls& gtk) {
    constexpr char Schema[] = "org.gnome.desktop.a11y.interface";
    constexpr char Key[] = "high-contrast";
    void* source = gtk.schema_source_get_default();
    if (source == nullptr) return false;
    void* schema = gtk.schema_source_lookup(source, Schema, 1);
    if (schema == nullptr) return false;
    bool on = false;
    if (gtk.schema_has_key(schema, Key) != 0) {
        void* settings = gtk.settings_new_full(schema, nullptr, nullptr);
        on = gtk.settings_get_boolean(settings, Key) != 0;
        gtk.object_unref(settings);
    }
    gtk.schema_unref(schema);
    return on;
}

Contrast ReadContrast(const GtkCalls& gtk) {
    char* theme_name = nullptr;
    int prefer_dark = 0;
    if (void* settings = gtk.settings_get_default()) {
        gtk.object_get(settings, "gtk-theme-name", &theme_name, "gtk-application-prefer-dark-theme",
                       &prefer_dark, nullptr);
    }
    const QByteArray variable = qgetenv("GTK_THEME");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    const std::string name = theme_name != nullptr ? theme_name : "";
    gtk.free(theme_name);
    // GIO's settings cost half a MiB (their store's module), spent only where they can help.
    const bool gnome = IsGnomeDesktop(std::string_view(desktop.constData(), desktop.size()));
    return ContrastOf({.theme_variable = std::string_view(variable.constData(), variable.size()),
                       .theme_name = name,
                       .prefer_dark = prefer_dark != 0,
                       .gnome_high_contrast = gnome && GnomeHighContrast(gtk)});
}

// GTK's high-contrast themes in Qt's roles: text and lines in the one colour, everything
// behind them in the other, and the selection the two swapped.
QPalette HighContrastPalette(bool inverse) {
    const QColor ink = inverse ? Qt::white : Qt::black;
    const QColor paper = inverse ? Qt::black : Qt::white;
    const QColor muted(0x80, 0x80, 0x80);
    QPalette palette(ink, paper, paper, ink, ink, ink, ink, paper, paper);
    palette.setColor(QPalette::Midlight, paper);
    palette.setColor(QPalette::Shadow, ink);
    palette.setColor(QPalette::ToolTipBase, paper);
    palette.setColor(QPalette::ToolTipText, ink);
    palette.setColor(QPalette::Highlight, ink);
    palette.setColor(QPalette::HighlightedText, paper);
    palette.setColor(QPalette::PlaceholderText, muted);
    palette.setColor(QPalette::Link, ink);
    palette.setColor(QPalette::LinkVisited, ink);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, muted);
    }
    return palette;
}

}  // namespace

void FollowDesktopTheme() {
    GtkCalls gtk;
    desktop_theme_followed = LoadedGtk(gtk);
    if (!desktop_theme_followed) return;
    const Contrast contrast = ReadContrast(gtk);
    if (contrast != Contrast::Normal) {
        QApplication::setPalette(HighContrastPalette(contrast == Contrast::HighInverse));
    }
}

bool FollowingDesktopTheme() { return desktop_theme_followed; }

}  // namespace platform::qt
