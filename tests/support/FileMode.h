#pragma once
// A file's permission bits as `ls -l` shows them (0600, 0644, ...); -1 when it is not there.
#include <sys/stat.h>

#include <QFile>
#include <QString>

inline int fileMode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return int(st.st_mode & 07777);
}
