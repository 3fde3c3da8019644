/*
 * Answers whether this process may write a database file and the files beside it, and creates new
 * database files. The constructor works out the four names once, and each later question puts them
 * to the system afresh, so a changed mode shows at the next call. Creation is separate and leaves
 * a file of zero bytes.
 */
#include "db/Files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "db/Error.h"

namespace db {

namespace {

// 0 when writable, else the errno of the refusal.
int refusal(const QByteArray& path) {
    return ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

}  // namespace

DatabaseFiles::DatabaseFiles(const QString& databaseFile) {
    // Absolute names keep the answers the same if the process later changes its working directory.
    const QFileInfo file(databaseFile);
    database_ = QFile::encodeName(file.absoluteFilePath());
    wal_ = database_ + "-wal";
    shm_ = database_ + "-shm";
    folder_ = QFile::encodeName(file.absolutePath());
}

QString DatabaseFiles::unwritable() const {
    const int onDatabase = refusal(database_);
    if (onDatabase == ENOENT) return {};
    if (onDatabase != 0) return QFile::decodeName(database_);
    bool missing = false;
    for (const QByteArray* part : {&wal_, &shm_}) {
        const int onPart = refusal(*part);
        if (onPart == ENOENT) missing = true;
        else if (onPart != 0) return QFile::decodeName(*part);
    }
    // The folder matters only when a companion must be created in it; with both present, a
    // read-only folder is not reported.
    return missing && refusal(folder_) != 0 ? QFile::decodeName(folder_) : QString();
}

bool createDatabaseFile(const QString& path) {
    // O_EXCL: never takes over a file another process created meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kDatabaseFileMode);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw Error(QString("unable to open database file: %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                    SQLITE_CANTOPEN);
    }
    ::close(fd);
    return true;
}

}  // namespace db
