/*
 * Makes the folders a new database file needs and gives them, and later the file, to a group. The
 * constructor looks up the group, finds the missing folders and creates them from the top down;
 * the destructor removes them again unless keep() was called. An existing folder is left untouched
 * and at most earns an advice text. shareWithGroup is a separate step for when the database file
 * exists.
 */
#include "tools/admin/DatabaseFolder.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace admin {

namespace {

// Reads errno, so it must be called straight after the system call that failed.
[[noreturn]] void failed(const QString& what, const QString& path) {
    throw std::runtime_error(
        (what + " " + path + ": " + QString::fromLocal8Bit(std::strerror(errno))).toStdString());
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

}  // namespace

gid_t groupNamed(const QString& name) {
    std::vector<char> buffer(16384);
    group entry{};
    group* found = nullptr;
    const int rc = ::getgrnam_r(name.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found);
    // A failed lookup and a name that is not found both end here; getgrnam_r reports the latter as
    // 0 with a null result.
    if (rc != 0 || !found)
        throw std::runtime_error(("there is no group " + name +
                                  " (the package makes mototaxi; otherwise: groupadd " + name + ")")
                                     .toStdString());
    return found->gr_gid;
}

NewDatabaseFolder::NewDatabaseFolder(const QString& file, const QString& groupName) {
    if (!groupName.isEmpty()) group_ = groupNamed(groupName);
    const std::optional<gid_t>& group = group_;
    // Prepending on the way up puts parents first: with only /a there, /a/b/c/x.db gives /a/b,
    // then /a/b/c.
    QStringList missing;
    QString folder = QFileInfo(file).absolutePath();
    while (!QFileInfo::exists(folder)) {
        missing.prepend(folder);
        folder = QFileInfo(folder).absolutePath();
    }
    // Creating a file takes both write and search permission: mode 0750 gives the group only
    // search, so it draws the advice.
    if (missing.isEmpty() && group) {
        struct stat st {};
        if (::stat(native(folder).constData(), &st) == 0 &&
            (st.st_gid != *group || (st.st_mode & (S_IWGRP | S_IXGRP)) != (S_IWGRP | S_IXGRP)))
            advice_ = "the folder " + folder +
                      " was already there and the group cannot create the database's -wal and -shm in it: "
                      "chgrp " + groupName + " " + folder + " && chmod 2770 " + folder;
    }
    // On failure the folders made so far go again.
    try {
        for (const QString& dir : missing) {
            if (::mkdir(native(dir).constData(), 0700) != 0) failed("cannot create the folder", dir);
            // Recorded before chown and chmod, so a failure in either removes this folder too.
            made_.prepend(dir);
            if (!group) continue;
            if (::chown(native(dir).constData(), static_cast<uid_t>(-1), *group) != 0)
                failed("cannot give the group the folder", dir);
            // chmod, not mkdir's mode: the umask and a set-group-ID parent leave that alone.
            if (::chmod(native(dir).constData(), 02770) != 0) failed("cannot set the mode of the folder", dir);
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the cleanup is repeated here.
        for (const QString& dir : made_) ::rmdir(native(dir).constData());
        throw;
    }
}

NewDatabaseFolder::~NewDatabaseFolder() {
    if (kept_) return;
    // rmdir takes only empty folders, hence the deepest-first order; a folder that still holds a
    // file stays.
    for (const QString& dir : made_) ::rmdir(native(dir).constData());
}

void shareWithGroup(const QString& file, gid_t group) {
    // The empty suffix is the database itself, which must exist; the other two are skipped when
    // absent.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString path = file + QLatin1String(suffix);
        if (*suffix && !QFileInfo::exists(path)) continue;
        if (::chown(native(path).constData(), static_cast<uid_t>(-1), group) != 0)
            failed("cannot give the group the file", path);
        if (::chmod(native(path).constData(), 0660) != 0) failed("cannot set the mode of the file", path);
    }
}

}  // namespace admin
