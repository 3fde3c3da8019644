#pragma once
// The pieces of TDS 7.4 the test endpoint reads and writes: little-endian numbers, length-prefixed
// UTF-16 texts, an RPC parameter's TYPE_INFO and value, and the reply tokens.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QtEndian>

#include "tests/support/TdsEndpoint.h"

namespace tdswire {

// Message types of the client, and the server's one.
enum : quint8 {
    kBatch = 0x01,
    kRpc = 0x03,
    kAttention = 0x06,
    kTransaction = 0x0e,
    kLogin = 0x10,
    kPrelogin = 0x12,
    kReply = 0x04
};
// Tokens.
enum : quint8 {
    kColMetadata = 0x81,
    kRow = 0xd1,
    kError = 0xaa,
    kLoginAck = 0xad,
    kEnvChange = 0xe3,
    kReturnStatus = 0x79,
    kReturnValue = 0xac,
    kDone = 0xfd,
    kDoneProc = 0xfe,
    kDoneInProc = 0xff
};
enum : quint16 { kMore = 0x01, kErrorBit = 0x02, kCountBit = 0x10, kAttentionBit = 0x20 };

inline const QByteArray kCollation = QByteArray::fromHex("0904d00034");  // Latin1_General_CI_AS, code page 1252
inline const QDate kDay0(1900, 1, 1);

// Writes little-endian values and TDS's length-prefixed texts.
struct Out {
    QByteArray b;
    template <typename T>
    Out& le(T v) {
        const T l = qToLittleEndian(v);
        b.append(reinterpret_cast<const char*>(&l), sizeof l);
        return *this;
    }
    Out& u8(int v) {
        b.append(char(v));
        return *this;
    }
    Out& ucs2(const QString& s) {
        b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        return *this;
    }
    Out& bVarchar(const QString& s) { return u8(int(s.size())).ucs2(s); }
    Out& usVarchar(const QString& s) { return le(quint16(s.size())).ucs2(s); }
    Out& bytes(const QByteArray& a) {
        b += a;
        return *this;
    }
};

// Reads what the client sent; past the end it reads zeros and says so.
struct In {
    const QByteArray& b;
    int at = 0;
    bool short_ = false;
    bool atEnd() const { return at >= b.size(); }
    QByteArray take(qint64 n) {
        if (n < 0 || at + n > b.size()) {
            short_ = true;
            at = int(b.size());
            return {};
        }
        const QByteArray r = b.mid(at, n);
        at += int(n);
        return r;
    }
    template <typename T>
    T le() {
        const QByteArray r = take(sizeof(T));
        return r.size() == sizeof(T) ? qFromLittleEndian<T>(r.constData()) : T(0);
    }
    quint8 u8() { return le<quint8>(); }
    QString ucs2(qint64 chars) {
        const QByteArray r = take(chars * 2);
        return QString(reinterpret_cast<const QChar*>(r.constData()), r.size() / 2);
    }
    QString bVarchar() { return ucs2(u8()); }
};

// The statement an RPC carries, and where its own values begin, by the procedure's number.
struct RpcForm {
    const char* name;
    int statement;  // -1: from the handle
    int values;
};
QString ucs2Text(const QByteArray& a);
// A parameter's TYPE_INFO and value, as FreeTDS writes them for an RPC.
TdsParam readParam(In& in);
void putColumnType(Out& o, TdsType t);
void putColumnValue(Out& o, TdsType t, const QVariant& v);
void putDone(Out& o, quint8 token, quint16 status, qint64 count);
void putEnvChange(Out& o, int type, const QByteArray& values);
QByteArray envTexts(const QString& now, const QString& before);
void putError(Out& o, const TdsResult& r);
RpcForm rpcForm(int id);

}  // namespace tdswire
