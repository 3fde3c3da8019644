#pragma once
// Where the installed package keeps the program's read-only files (the report projects and the
// receipt template): share/mototaxi beside the executable's bin folder, /usr/share/mototaxi for
// /usr/bin/mototaxi. The program looks there after its own places, so it also runs from the
// desktop menu, whose working folder holds no "RELATORIOS".
#include <QString>

namespace ui {

QString installedDataFolder();
void setInstalledDataFolder(const QString& folder);  // for tests; empty: the installed one again

// The file's path inside that folder when it exists there, else empty.
QString installedDataFile(const QString& relativePath);

}  // namespace ui
