// The chosen platform's plugin loaded before Qt starts, so that a plugin that cannot load is a
// platform passed over, not the abort Qt makes of it.
#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "platform/qt/start/start_up.h"

namespace platform::qt {
namespace {

constexpr char PlatformInterface[] =
    "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3";

// Where Qt looks for platform plugins, in its order: the folder named for them alone, then the
// platforms folder under each plugin path given and under Qt's own.
QStringList PluginFolders() {
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) {
        folders << own;
    }
    for (const QString& path :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        folders << path + QStringLiteral("/platforms");
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// Whether the plugin's metadata names it a platform integration under that name.
bool Provides(const QPluginLoader& plugin, const QString& name) {
    const QJsonObject data = plugin.metaData();
    if (data.value(QStringLiteral("IID")).toString() != QLatin1String(PlatformInterface)) {
        return false;
    }
    const QJsonArray keys =
        data.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
    for (const auto& key : keys) {
        if (key.toString().compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

}  // namespace

bool PlatformPluginLoads(const QString& name) {
    // Qt takes the next plugin of the name where one fails, so one that loads is enough. Kept
    // loaded for the rest of the run: Qt's own load of the same file then only finds it there.
    QString failure;
    for (const QString& folder : PluginFolders()) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            QPluginLoader plugin(dir.absoluteFilePath(file));
            if (!Provides(plugin, name)) continue;
            if (plugin.load()) return true;
            failure = plugin.errorString();
        }
    }
    // None found where Qt looks first: it knows further places, and says so if it finds none.
    if (failure.isNull()) return true;
    std::fprintf(stderr, "tumblet: the %s platform plugin cannot load: %s\n", qPrintable(name),
                 qPrintable(failure));
    return false;
}

}  // namespace platform::qt
