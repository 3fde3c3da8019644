/*
 * Paths are resolved against one folder: the override kept in overridden() when it is set,
 * otherwise a path relative to the executable's folder.
 */
#include "ui/InstalledData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef MOTOTAXI_DATA_FROM_BIN
// A build may define another path, still taken relative to the executable.
#define MOTOTAXI_DATA_FROM_BIN "../share/mototaxi"
#endif

namespace ui {

namespace {

QString& overridden() {
    static QString folder;
    return folder;
}

}  // namespace

QString installedDataFolder() {
    if (!overridden().isEmpty()) return overridden();
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(MOTOTAXI_DATA_FROM_BIN)));
}

void setInstalledDataFolder(const QString& folder) {
    overridden() = folder;
}

QString installedDataFile(const QString& relativePath) {
    const QString path = QDir(installedDataFolder()).filePath(relativePath);
    // A folder of that name gives an empty string too.
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace ui
