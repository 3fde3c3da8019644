/*
 * Works byte by byte and keeps its state between calls, so a line, or a CR LF pair, may be split
 * across two reads.
 */
#include "callerid/LineSplitter.h"

namespace callerid {

LineSplitter::LineSplitter(int maxLength, char extraTerminator)
    : maxLength_(maxLength), extraTerminator_(extraTerminator) {}

QVector<LineSplitter::Line> LineSplitter::feed(QByteArrayView data) {
    QVector<Line> lines;
    for (char c : data) {
        const bool lf = c == '\n';
        // The CR has already ended the line; counting this LF would add an empty one. "a\r\nb\n"
        // gives "a" and "b".
        if (lf && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = c == '\r';
        if (lf || afterCr_ || (extraTerminator_ && c == extraTerminator_)) {
            lines.push_back(overlong_ ? Line{{}, true} : Line{partial_, false});
            partial_.clear();
            overlong_ = false;
            continue;
        }
        if (overlong_) continue;
        // A line of exactly maxLength_ bytes still passes; one more makes it overlong.
        if (partial_.size() >= maxLength_) {
            overlong_ = true;
            partial_.clear();
            partial_.squeeze();
            continue;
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
