#pragma once
// Cuts a byte stream into lines (CR, LF or CR LF end one) with a bound on their length, so a
// peer that never ends a line cannot make the program hold more than one line's worth of it. Of
// an overlong line only its end is kept: what follows noise (a packet's first line) may be there.
#include <QByteArray>
#include <QByteArrayView>
#include <QVector>

namespace callerid {

class LineSplitter {
  public:
    struct Line {
        QByteArray text;        // without its terminator; for an overlong line, its last bytes only
        bool overlong = false;  // longer than the bound: its beginning was dropped
    };

    // extraTerminator: one more byte that ends a line (a caller-ID device's own), 0 for none.
    explicit LineSplitter(int maxLength, char extraTerminator = 0);

    // The lines completed by data, in order. An overlong line is reported once, when it ends.
    QVector<Line> feed(QByteArrayView data);
    void reset();
    qsizetype buffered() const { return partial_.size(); }

  private:
    int maxLength_;
    char extraTerminator_;
    QByteArray partial_;
    bool overlong_ = false;
    bool afterCr_ = false;  // a LF right after a CR belongs to it
};

}  // namespace callerid
