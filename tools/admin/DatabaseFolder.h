#pragma once
// Where init puts a new database file: the folders missing on its path made, and the file shared
// with the operators' group when one is given (`init FILE --group mototaxi`).
#include <sys/types.h>

#include <QString>
#include <QStringList>
#include <optional>

namespace admin {

// The group of that name; throws std::runtime_error naming it when there is none.
gid_t groupNamed(const QString& name);

// The folders missing on the way to a new database file, made its owner's only (0700) or, with
// a group, the group's too with set-group-ID (2770): SQLite's -wal and -shm made there then belong
// to the group. Removed again, deepest first, unless the command gets to keep() them.
class NewDatabaseFolder {
  public:
    // groupName empty: no group. Throws std::runtime_error (nothing made) when the group does
    // not exist or a folder cannot be made.
    NewDatabaseFolder(const QString& file, const QString& groupName);
    ~NewDatabaseFolder();
    NewDatabaseFolder(const NewDatabaseFolder&) = delete;
    NewDatabaseFolder& operator=(const NewDatabaseFolder&) = delete;
    void keep() { kept_ = true; }
    // A folder that was already there and that the group cannot create files in: what to run.
    QString advice() const { return advice_; }
    std::optional<gid_t> group() const { return group_; }

  private:
    std::optional<gid_t> group_;
    QStringList made_;
    QString advice_;
    bool kept_ = false;
};

// The database file (and its -wal and -shm, if there) readable and writable by the group: 0660.
void shareWithGroup(const QString& file, gid_t group);

}  // namespace admin
