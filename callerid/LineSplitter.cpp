/*
 * Gathers bytes in a buffer that outlives each feed call, so a line split over several reads comes
 * out whole once its terminator arrives.
 */
#include "callerid/LineSplitter.h"

namespace callerid {

LineSplitter::LineSplitter(int maxLength, char extraTerminator)
    : maxLength_(maxLength), extraTerminator_(extraTerminator) {}

QVector<LineSplitter::Line> LineSplitter::feed(QByteArrayView data) {
    QVector<Line> lines;
    for (char c : data) {
        const bool lf = c == '\n';
        // The CR already ended the line, perhaps in the previous feed; without this skip CR LF
        // would give an extra empty line.
        if (lf && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (lf || afterCr_ || (extraTerminator_ && c == extraTerminator_)) {
            lines.push_back(Line{partial_, overlong_});
            partial_.clear();
            overlong_ = false;
            continue;
        }
        if (partial_.size() >= maxLength_) {
            // Half the bound is dropped at a time, so each byte is moved about once.
            overlong_ = true;
            // With a bound of 256, the 257th byte finds the last 128 kept and is appended to them.
            partial_.remove(0, partial_.size() - maxLength_ / 2);
        }
        partial_.append(c);
    }
    return lines;
}

void LineSplitter::reset() {
    partial_.clear();
    overlong_ = false;
    afterCr_ = false;
}

}  // namespace callerid
