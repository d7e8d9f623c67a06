// Every source of scaling kept to whole factors within a bound, before Qt reads them.
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "platform/qt/start/start_up.h"

namespace platform::qt {
namespace {

// The main window's size at scale 1, which the bound keeps on the screen.
constexpr int WindowWidth = 292;
constexpr int WindowHeight = 212;
// The resolution at which Qt's factor from the desktop's resolution is 1.
constexpr double BaseDpi = 96;

// A factor as a whole number from 1 to bound; anything that is not a positive finite number
// (garbage, nan, inf, 0, negative) counts as 1.
int WholeFactor(double factor, int bound) {
    if (!std::isfinite(factor) || factor <= 0) return 1;
    return std::clamp(static_cast<int>(std::min<double>(std::round(factor), bound)), 1, bound);
}

int WholeFactor(const QString& text, int bound) {
    bool ok = false;
    const double factor = text.trimmed().toDouble(&ok);
    return WholeFactor(ok ? factor : 0, bound);
}

void SetOrClear(const char* name, int factor) {
    if (factor == 1) {
        qunsetenv(name);
    } else {
        qputenv(name, QByteArray::number(factor));
    }
}

// Each factor of the list (plain or as screen=factor) made whole and bounded, in its place.
void BoundScreenFactors(int bound) {
    if (!qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) return;
    QStringList entries = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").split(QLatin1Char(';'));
    for (QString& entry : entries) {
        if (entry.isEmpty()) continue;
        const qsizetype equals = entry.lastIndexOf(QLatin1Char('='));
        const QString screen = equals < 0 ? QString() : entry.left(equals + 1);
        entry = screen + QString::number(WholeFactor(entry.mid(equals + 1), bound));
    }
    qputenv("QT_SCREEN_SCALE_FACTORS", entries.join(QLatin1Char(';')).toLocal8Bit());
}

// Qt scales by the font resolution over 96, rounded; a resolution that would scale past the
// bound is lowered to the bound's own, and one that is no positive number is dropped.
void BoundFontDpi(double desktop_dpi, int bound) {
    double dpi = desktop_dpi;
    if (qEnvironmentVariableIsSet("QT_FONT_DPI")) {
        bool ok = false;
        const int forced = qEnvironmentVariable("QT_FONT_DPI").trimmed().toInt(&ok);
        if (!ok || forced <= 0) {
            qunsetenv("QT_FONT_DPI");
        } else {
            dpi = forced;
        }
    }
    if (std::isfinite(dpi) && std::round(dpi / BaseDpi) <= bound) return;
    qputenv("QT_FONT_DPI", QByteArray::number(static_cast<int>(BaseDpi) * bound));
}

}  // namespace

void BoundScaleFactors(const DisplayFacts& display) {
    // Board pixels stay whole squares only at whole factors, so the desktop's fractional ones
    // are rounded, and no setting of the user's may pass fractions through.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
    qunsetenv("QT_USE_PHYSICAL_DPI");  // a measured resolution scales by any fraction
    int bound = MaxScaleFactor;
    if (display.width > 0 && display.height > 0) {
        bound = std::clamp(std::min(display.width / WindowWidth, display.height / WindowHeight), 1,
                           MaxScaleFactor);
    }
    // The overall factor is QT_SCALE_FACTOR times the screen's own, so the screen gets the rest.
    const int global = WholeFactor(qEnvironmentVariable("QT_SCALE_FACTOR"), bound);
    SetOrClear("QT_SCALE_FACTOR", global);
    const int per_screen = std::max(1, bound / global);
    BoundScreenFactors(per_screen);
    BoundFontDpi(display.desktop_dpi, per_screen);
}

}  // namespace platform::qt
