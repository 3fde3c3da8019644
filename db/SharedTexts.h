#pragma once
// Texts read down many rows of one column, each distinct text made into a QString once and
// shared by every row that repeats it (a city, a neighbourhood, a street's kind): fewer
// allocations and less memory for the long results the program holds. A column whose texts
// hardly repeat (names) stops being looked up after a while.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QVariant>

namespace db {

class SharedTexts {
  public:
    QVariant text(QByteArrayView utf8);

  private:
    QHash<QByteArray, QVariant> known_;
    qint64 looked_ = 0, found_ = 0;
    bool off_ = false;
};

}  // namespace db
