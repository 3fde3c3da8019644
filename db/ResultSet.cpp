/*
 * Finds a result's column by a linear scan, the first of equal names winning.
 */
#include "db/ResultSet.h"

namespace db {

int ResultSet::columnIndex(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace db
