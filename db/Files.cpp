/*
 * Creates a database file empty and with its restricted mode before SQLite opens it; SQLite
 * accepts an empty file as a new database.
 */
#include "db/Files.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

#include "db/Error.h"

namespace db {

bool createDatabaseFile(const QString& path) {
    // O_EXCL: never takes over a file another process created meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kDatabaseFileMode);
    if (fd < 0) {
        // Another process was first: its file is left untouched.
        if (errno == EEXIST) return false;
        throw Error(QString("unable to open database file: %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))),
                    SQLITE_CANTOPEN);
    }
    ::close(fd);
    return true;
}

}  // namespace db
