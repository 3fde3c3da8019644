#include "db/SharedTexts.h"

namespace db {

QVariant SharedTexts::text(QByteArrayView utf8) {
    constexpr qsizetype kLimit = 4096;  // distinct texts kept per column
    constexpr qint64 kTrial = 1024;     // lookups before a column that does not repeat is left alone
    if (off_) return QString::fromUtf8(utf8);
    ++looked_;
    const auto known = known_.constFind(QByteArray::fromRawData(utf8.data(), utf8.size()));
    if (known != known_.cend()) {
        ++found_;
        return *known;
    }
    QVariant text = QString::fromUtf8(utf8);
    if (looked_ >= kTrial && found_ * 4 < looked_) {
        off_ = true;
        known_ = {};
    } else if (known_.size() < kLimit) {
        known_.insert(utf8.toByteArray(), text);
    }
    return text;
}

}  // namespace db
