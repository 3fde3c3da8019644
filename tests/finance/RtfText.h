#pragma once
// Reads back the visible text of an RTF document, so tests compare what a reader would show.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <cctype>

namespace rtftext {

// Escapes decoded (\\ \{ \} \'xx \uN with its fallback), \par and \line as line breaks, \tab as a
// tab; font, colour, style and info tables and \* destinations left out.
inline QString plainText(const QByteArray& rtf) {
    struct Group {
        bool skip = false;
        int uc = 1;  // fallback characters after each \uN
    };
    QVector<Group> groups{Group{}};
    QString out;
    int fallbackLeft = 0;
    auto put = [&](QChar c) {
        if (groups.last().skip) return;
        if (fallbackLeft > 0) {
            --fallbackLeft;
            return;
        }
        out += c;
    };
    const int n = int(rtf.size());
    int i = 0;
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            groups.push_back(groups.last());
            ++i;
        } else if (c == '}') {
            if (groups.size() > 1) groups.pop_back();
            fallbackLeft = 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            put(QChar(uchar(c)));
            ++i;
        } else if (i + 1 < n && (rtf[i + 1] == '\\' || rtf[i + 1] == '{' || rtf[i + 1] == '}')) {
            put(QChar(uchar(rtf[i + 1])));
            i += 2;
        } else if (i + 1 < n && rtf[i + 1] == '\'') {
            put(QChar(rtf.mid(i + 2, 2).toInt(nullptr, 16)));
            i += 4;
        } else if (i + 1 < n && rtf[i + 1] == '*') {
            groups.last().skip = true;
            i += 2;
        } else {
            int j = i + 1;
            while (j < n && std::isalpha(uchar(rtf[j]))) ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            if (k < n && rtf[k] == '-') ++k;
            while (k < n && std::isdigit(uchar(rtf[k]))) ++k;
            const int param = rtf.mid(j, k - j).toInt();
            if (k < n && rtf[k] == ' ') ++k;  // the delimiter belongs to the control word
            if (word.isEmpty()) k = i + 2;    // another control symbol: ignored
            i = k;
            if (word == "par" || word == "line") {
                put(u'\n');
            } else if (word == "tab") {
                put(u'\t');
            } else if (word == "u") {
                if (!groups.last().skip) out += QChar(char16_t(param < 0 ? param + 65536 : param));
                fallbackLeft = groups.last().uc;
            } else if (word == "uc") {
                groups.last().uc = param;
            } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info") {
                groups.last().skip = true;
            }
        }
    }
    return out;
}

}  // namespace rtftext
