/*
 * Resolves project names to files on disk and keeps the parsed projects in one cache for the whole
 * process. loadedProject looks in the cache first; on a miss, ReportProject::fromFile finds, reads
 * and parses the file, and only a complete project is stored. The cache has no lock, so calls must
 * not overlap between threads.
 */
#include "reports/engine/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "data/Errors.h"
#include "ui/InstalledData.h"

namespace reports {

namespace {

QString slashed(const QString& projectFile) {
    QString path = projectFile;
    path.replace(u'\\', u'/');
    return path;
}

QHash<QString, std::shared_ptr<const ReportProject>>& cache() {
    static QHash<QString, std::shared_ptr<const ReportProject>> projects;
    return projects;
}

[[noreturn]] void missing(const QString& projectFile) {
    throw AppError(QStringLiteral("The following reporting project does not exist: \"%1\"")
                       .arg(expandedProjectPath(projectFile)));
}

// The file under dir whose folder and file names match wanted's ignoring case (an exact
// match preferred); empty when there is none.
QString findUnder(QDir dir, const QString& wanted) {
    // The path is matched one folder at a time, since each level may differ in case from the name
    // asked for. Empty parts, such as the one before a leading slash, are dropped.
    const QStringList parts = wanted.split(u'/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i == parts.size() - 1;
        if (part == "." || part == "..") {
            // A path ending in a dot part names no file, and one that climbs above the root finds
            // nothing.
            if (last || (part == ".." && !dir.cdUp())) return {};
            continue;
        }
        QString match;
        const QFileInfo exact(dir.filePath(part));
        if (last ? exact.isFile() : exact.isDir()) {
            match = part;
        } else {
            const QDir::Filters filter =
                (last ? QDir::Files : QDir::Dirs) | QDir::Hidden | QDir::NoDotAndDotDot;
            // When several entries differ only in case and none is exact, the first one listed
            // wins.
            for (const QString& entry : dir.entryList(filter)) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
        }
        if (match.isEmpty()) return {};
        if (last) return dir.absoluteFilePath(match);
        // Descends by the name found on disk, not the one asked for.
        dir.setPath(dir.filePath(match));
    }
    return {};
}

}  // namespace

QString expandedProjectPath(const QString& projectFile) {
    return QDir::cleanPath(QDir::current().absoluteFilePath(slashed(projectFile)));
}

QString findProjectFile(const QString& projectFile) {
    const QString wanted = slashed(projectFile);
    if (wanted.trimmed().isEmpty()) return {};
    // An absolute name is tried only as it stands, without the installed folder as a second place.
    if (QDir::isAbsolutePath(wanted)) return findUnder(QDir::root(), wanted);
    const QString here = findUnder(QDir::current(), wanted);
    return here.isEmpty() ? findUnder(QDir(ui::installedDataFolder()), wanted) : here;
}

ReportProject ReportProject::fromFile(const QString& projectFile) {
    const QString path = findProjectFile(projectFile);
    if (path.isEmpty()) missing(projectFile);
    QFile file(path);
    // A file that exists but can't be opened gives the same error as a missing one.
    if (!file.open(QIODevice::ReadOnly)) missing(projectFile);
    return parse(file.readAll(), path);
}

std::shared_ptr<const ReportProject> loadedProject(const QString& projectFile) {
    // Keyed by the expanded name so a later run finds it even if the file is gone by then.
    const QString key = expandedProjectPath(projectFile).toLower();
    // The key is in lower case, so names differing only in case share an entry. A relative name is
    // expanded against the current working directory, so it gets a new key when that changes.
    auto it = cache().constFind(key);
    if (it != cache().constEnd()) return *it;
    auto project = std::make_shared<const ReportProject>(ReportProject::fromFile(projectFile));
    cache().insert(key, project);
    return project;
}

void forgetLoadedProjects() {
    // Projects that callers still hold stay alive through their shared pointers.
    cache().clear();
}

}  // namespace reports
