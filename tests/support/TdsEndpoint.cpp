#include "tests/support/TdsEndpoint.h"

#include <QDateTime>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <future>

namespace {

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

const QByteArray kCollation = QByteArray::fromHex("0904d00034");  // Latin1_General_CI_AS, code page 1252
const QDate kDay0(1900, 1, 1);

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

QString ucs2Text(const QByteArray& a) {
    return QString(reinterpret_cast<const QChar*>(a.constData()), a.size() / 2);
}

// A parameter's TYPE_INFO and value, as FreeTDS writes them for an RPC.
TdsParam readParam(In& in) {
    TdsParam p;
    p.name = in.bVarchar();
    in.u8();  // status: by reference (output) or not
    const quint8 type = in.u8();
    int scale = 0;
    auto fixed = [&](const char* name, int size) {
        p.type = QString::fromLatin1(name);
        return in.take(size);
    };
    auto byteLen = [&](const char* name) {
        p.type = QString::fromLatin1(name);
        in.u8();  // declared length
        const int n = in.u8();
        return std::optional<QByteArray>(n ? in.take(n) : QByteArray());
    };
    std::optional<QByteArray> raw;
    bool null = false;
    switch (type) {
        case 0x30: raw = fixed("tinyint", 1); break;
        case 0x32: raw = fixed("bit", 1); break;
        case 0x34: raw = fixed("smallint", 2); break;
        case 0x38: raw = fixed("int", 4); break;
        case 0x7f: raw = fixed("bigint", 8); break;
        case 0x3e: raw = fixed("float", 8); break;
        case 0x3d: raw = fixed("datetime", 8); break;
        case 0x26: raw = byteLen("int"); break;
        case 0x68: raw = byteLen("bit"); break;
        case 0x6d: raw = byteLen("float"); break;
        case 0x6e: raw = byteLen("money"); break;
        case 0x6f: raw = byteLen("datetime"); break;
        case 0x6a:
        case 0x6c: {
            p.type = type == 0x6a ? "decimal" : "numeric";
            in.u8();
            in.u8();  // precision
            scale = in.u8();
            const int n = in.u8();
            raw = in.take(n);
            null = n == 0;
            break;
        }
        case 0x28: {
            p.type = "date";
            const int n = in.u8();
            raw = in.take(n);
            null = n == 0;
            break;
        }
        case 0x29:
        case 0x2a:
        case 0x2b: {
            p.type = type == 0x29 ? "time" : type == 0x2a ? "datetime2" : "datetimeoffset";
            scale = in.u8();
            const int n = in.u8();
            raw = in.take(n);
            null = n == 0;
            break;
        }
        case 0xa5:
        case 0xad:
        case 0xa7:
        case 0xaf:
        case 0xe7:
        case 0xef: {
            static const QHash<int, const char*> names = {{0xa5, "varbinary"}, {0xad, "binary"},
                                                          {0xa7, "varchar"},   {0xaf, "char"},
                                                          {0xe7, "nvarchar"},  {0xef, "nchar"}};
            p.type = QString::fromLatin1(names.value(type));
            const quint16 max = in.le<quint16>();
            if (type != 0xa5 && type != 0xad) in.take(5);  // collation
            if (max == 0xffff) {  // (max): chunks
                p.type += "(max)";
                const quint64 total = in.le<quint64>();
                null = total == ~quint64(0);
                QByteArray all;
                for (quint32 n = null ? 0 : in.le<quint32>(); n && !in.short_; n = in.le<quint32>())
                    all += in.take(n);
                raw = all;
            } else {
                const quint16 n = in.le<quint16>();
                null = n == 0xffff;
                raw = null ? QByteArray() : in.take(n);
            }
            break;
        }
        case 0x23:
        case 0x63:
        case 0x22: {
            p.type = type == 0x23 ? "text" : type == 0x63 ? "ntext" : "image";
            in.le<quint32>();
            if (type != 0x22) in.take(5);
            const qint32 n = in.le<qint32>();
            null = n < 0;
            raw = null ? QByteArray() : in.take(n);
            break;
        }
        default:
            p.type = QStringLiteral("type 0x%1").arg(type, 2, 16, QChar('0'));
            in.at = int(in.b.size());
            return p;
    }
    if (null || !raw || (raw->isEmpty() && !p.type.contains("char") && !p.type.contains("text")))
        return p;
    const QByteArray& r = *raw;
    In v{r};
    if (p.type == "nvarchar" || p.type == "nchar" || p.type == "ntext" || p.type == "nvarchar(max)") {
        p.value = ucs2Text(r);
    } else if (p.type.contains("char") || p.type == "text") {
        p.value = QString::fromLatin1(r);  // the server's code page, 1252 here
    } else if (p.type == "datetime") {
        const qint32 days = v.le<qint32>();
        const quint32 ticks = v.le<quint32>();
        p.value = QDateTime(kDay0.addDays(days), QTime(0, 0).addMSecs(int(qint64(ticks) * 10 / 3)));
    } else if (p.type == "float") {
        p.value = r.size() == 8 ? v.le<double>() : double(v.le<float>());
    } else if (p.type == "money") {
        const qint64 high = v.le<qint32>();
        const quint32 low = v.le<quint32>();
        p.value = double(high * 4294967296LL + low) / 10000.0;
    } else if (p.type == "decimal" || p.type == "numeric") {
        const bool positive = v.u8() == 1;
        double d = 0;
        for (int i = int(r.size()) - 1; i >= 1; --i) d = d * 256 + quint8(r[i]);
        for (int i = 0; i < scale; ++i) d /= 10.0;
        p.value = positive ? d : -d;
    } else if (p.type == "bit") {
        p.value = r[0] != 0;
    } else if (p.type.contains("binary") || p.type == "image") {
        p.value = r;
    } else if (p.type == "date" || p.type == "datetime2") {
        const QByteArray d = r.right(3);
        const int days = quint8(d[0]) | (quint8(d[1]) << 8) | (quint8(d[2]) << 16);
        const QDate day = QDate(1, 1, 1).addDays(days);
        quint64 units = 0;  // of 10^-scale seconds since midnight
        for (int i = int(r.size()) - 4; i >= 0; --i) units = (units << 8) | quint8(r[i]);
        for (int i = 3; i < scale; ++i) units /= 10;
        for (int i = scale; i < 3; ++i) units *= 10;
        if (p.type == "date") p.value = day;
        else p.value = QDateTime(day, QTime(0, 0).addMSecs(int(units)));
    } else {
        quint64 u = 0;
        for (int i = int(r.size()) - 1; i >= 0; --i) u = (u << 8) | quint8(r[i]);
        if (r.size() < 8 && (quint8(r.back()) & 0x80)) u -= quint64(1) << (8 * r.size());
        p.value = qint64(u);
    }
    return p;
}

void putColumnType(Out& o, TdsType t) {
    switch (t) {
        case TdsType::Int: o.u8(0x26).u8(4); break;
        case TdsType::BigInt: o.u8(0x26).u8(8); break;
        case TdsType::NVarChar: o.u8(0xe7).le(quint16(8000)).bytes(kCollation); break;
        case TdsType::DateTime: o.u8(0x6f).u8(8); break;
        case TdsType::Money: o.u8(0x6e).u8(8); break;
        case TdsType::Bit: o.u8(0x68).u8(1); break;
        case TdsType::Float: o.u8(0x6d).u8(8); break;
    }
}

void putColumnValue(Out& o, TdsType t, const QVariant& v) {
    if (t == TdsType::NVarChar) {
        if (v.isNull()) {
            o.le(quint16(0xffff));
            return;
        }
        const QString s = v.toString();
        o.le(quint16(s.size() * 2)).ucs2(s);
        return;
    }
    if (v.isNull()) {
        o.u8(0);
        return;
    }
    switch (t) {
        case TdsType::Int: o.u8(4).le(qint32(v.toInt())); break;
        case TdsType::BigInt: o.u8(8).le(qint64(v.toLongLong())); break;
        case TdsType::DateTime: {
            const QDateTime at = v.toDateTime();
            o.u8(8).le(qint32(kDay0.daysTo(at.date()))).le(quint32(at.time().msecsSinceStartOfDay() * 3 / 10));
            break;
        }
        case TdsType::Money: {
            const qint64 n = qRound64(v.toDouble() * 10000.0);
            o.u8(8).le(qint32(n >> 32)).le(quint32(n & 0xffffffff));
            break;
        }
        case TdsType::Bit: o.u8(1).u8(v.toBool() ? 1 : 0); break;
        case TdsType::Float: o.u8(8).le(v.toDouble()); break;
        case TdsType::NVarChar: break;
    }
}

void putDone(Out& o, quint8 token, quint16 status, qint64 count) {
    if (count >= 0) status |= kCountBit;
    o.u8(token).le(status).le(quint16(0xc1)).le(quint64(std::max<qint64>(0, count)));
}

void putEnvChange(Out& o, int type, const QByteArray& values) {
    o.u8(kEnvChange).le(quint16(values.size() + 1)).u8(type).bytes(values);
}

QByteArray envTexts(const QString& now, const QString& before) {
    Out o;
    o.bVarchar(now).bVarchar(before);
    return o.b;
}

void putError(Out& o, const TdsResult& r) {
    Out e;
    e.le(qint32(r.errorNumber)).u8(r.errorState).u8(r.errorClass).usVarchar(r.errorText);
    e.bVarchar(QStringLiteral("ZELVORA")).bVarchar(QString()).le(qint32(1));
    o.u8(kError).le(quint16(e.b.size())).bytes(e.b);
}

// The statement an RPC carries, and where its own values begin, by the procedure's number.
struct RpcForm {
    const char* name;
    int statement;  // -1: from the handle
    int values;
};
RpcForm rpcForm(int id) {
    switch (id) {
        case 1: return {"sp_cursor", -1, 0};
        case 2: return {"sp_cursoropen", 1, 6};
        case 3: return {"sp_cursorprepare", 3, 99};
        case 4: return {"sp_cursorexecute", -1, 5};
        case 5: return {"sp_cursorprepexec", 3, 7};
        case 6: return {"sp_cursorunprepare", -1, 99};
        case 7: return {"sp_cursorfetch", -1, 99};
        case 8: return {"sp_cursoroption", -1, 99};
        case 9: return {"sp_cursorclose", -1, 99};
        case 10: return {"sp_executesql", 0, 2};
        case 11: return {"sp_prepare", 2, 99};
        case 12: return {"sp_execute", -1, 1};
        case 13: return {"sp_prepexec", 2, 3};
        case 14: return {"sp_prepexecrpc", -1, 0};
        case 15: return {"sp_unprepare", -1, 99};
        default: return {"sp_unknown", -1, 0};
    }
}

}  // namespace

QString TdsRequest::describe() const {
    switch (kind) {
        case Batch: return "batch: " + sql;
        case Rpc: return "rpc " + procedure + ": " + sql;
        case Begin: return QStringLiteral("begin");
        case Commit: return QStringLiteral("commit");
        case Rollback: return QStringLiteral("rollback");
    }
    return {};
}

TdsReply TdsReply::rows(QVector<TdsColumn> columns, QVector<QVector<QVariant>> rows) {
    TdsReply r;
    TdsResult result;
    result.columns = std::move(columns);
    result.rows = std::move(rows);
    result.count = result.rows.size();
    r.results << result;
    return r;
}

TdsReply TdsReply::count(qint64 n) {
    TdsReply r;
    TdsResult result;
    result.count = n;
    r.results << result;
    return r;
}

TdsReply TdsReply::error(int number, const QString& text, int state, int cls) {
    TdsReply r;
    TdsResult result;
    result.errorNumber = number;
    result.errorText = text;
    result.errorState = state;
    result.errorClass = cls;
    r.results << result;
    return r;
}

TdsReply TdsReply::drop() {
    TdsReply r;
    r.dropLink = true;
    return r;
}

// One client's connection, served on a thread of its own.
class TdsEndpoint::Link {
  public:
    Link(TdsEndpoint& owner, qintptr descriptor, int number)
        : owner_(owner), descriptor_(descriptor), number_(number) {}

    void serve() {
        QTcpSocket socket;
        if (!socket.setSocketDescriptor(descriptor_)) return;
        socket_ = &socket;
        for (;;) {
            quint8 type = 0;
            const std::optional<QByteArray> message = readMessage(&type);
            if (!message) break;
            if (!handle(type, *message)) break;
        }
        socket.abort();
    }

  private:
    std::optional<QByteArray> readMessage(quint8* type) {
        QByteArray payload;
        for (;;) {
            const QByteArray head = readExactly(8);
            if (head.size() < 8) return std::nullopt;
            *type = quint8(head[0]);
            const int length = (quint8(head[2]) << 8) | quint8(head[3]);
            payload += readExactly(length - 8);
            if (quint8(head[1]) & 0x01) return payload;
        }
    }
    QByteArray readExactly(int n) {
        QByteArray got;
        while (got.size() < n && !owner_.stop_) {
            if (socket_->bytesAvailable() == 0 && !socket_->waitForReadyRead(50)) {
                if (socket_->state() != QAbstractSocket::ConnectedState) return got;
                continue;
            }
            got += socket_->read(n - got.size());
        }
        return got;
    }
    void send(const QByteArray& payload) {
        const int room = 4096 - 8;
        int at = 0;
        quint8 id = 1;
        do {
            const QByteArray part = payload.mid(at, room);
            at += int(part.size());
            QByteArray packet;
            packet += char(kReply);
            packet += char(at >= payload.size() ? 0x01 : 0x00);
            packet += char(((part.size() + 8) >> 8) & 0xff);
            packet += char((part.size() + 8) & 0xff);
            packet += QByteArray::fromHex("0034");  // the session's number
            packet += char(id++);
            packet += char(0);
            socket_->write(packet + part);
        } while (at < payload.size());
        socket_->waitForBytesWritten(2000);
    }

    bool handle(quint8 type, const QByteArray& m) {
        switch (type) {
            case kPrelogin: prelogin(); return true;
            case kLogin: login(); return true;
            case kAttention: {
                Out o;
                putDone(o, kDone, kAttentionBit, -1);
                send(o.b);
                return true;
            }
            case kBatch:
            case kRpc:
            case kTransaction: return request(type, m);
            default: return false;
        }
    }

    // Without encryption: the driver asks for it only when the server offers it.
    void prelogin() {
        const QByteArray options[] = {QByteArray::fromHex("0f0007d00000"), QByteArray::fromHex("02"),
                                      QByteArray::fromHex("00"), QByteArray::fromHex("00000000"),
                                      QByteArray::fromHex("00")};
        QByteArray head, data;
        const int start = int(std::size(options)) * 5 + 1;
        for (int token = 0; token < int(std::size(options)); ++token) {
            const int offset = start + int(data.size());
            head += char(token);
            head += char(offset >> 8);
            head += char(offset & 0xff);
            head += char(0);
            head += char(options[token].size());
            data += options[token];
        }
        send(head + char(0xff) + data);
    }

    // Logged in as SQL Server answers a login whose default language is us_english.
    void login() {
        ++owner_.logins_;
        Out o;
        QVector<QPair<int, QString>> refusals;
        {
            QMutexLocker lock(&owner_.mutex_);
            refusals = owner_.loginErrors_;
        }
        if (!refusals.isEmpty()) {
            for (const auto& [number, text] : refusals) {
                TdsResult e;
                e.errorNumber = number;
                e.errorText = text;
                e.errorClass = 14;
                putError(o, e);
            }
            putDone(o, kDone, kErrorBit, -1);
            send(o.b);
            return;
        }
        putEnvChange(o, 1, envTexts(QStringLiteral("MotoTaxi"), QStringLiteral("master")));
        putEnvChange(o, 2, envTexts(QStringLiteral("us_english"), QString()));
        putEnvChange(o, 7, QByteArray(1, char(5)) + kCollation + QByteArray(1, char(0)));
        Out ack;
        ack.u8(1).bytes(QByteArray::fromHex("74000004")).bVarchar(QStringLiteral("Microsoft SQL Server"));
        ack.bytes(QByteArray::fromHex("10000fa0"));  // 16.0.4000
        o.u8(kLoginAck).le(quint16(ack.b.size())).bytes(ack.b);
        putEnvChange(o, 4, envTexts(QStringLiteral("4096"), QStringLiteral("4096")));
        putDone(o, kDone, 0, -1);
        send(o.b);
    }

    bool request(quint8 type, const QByteArray& m) {
        In in{m};
        in.take(qFromLittleEndian<quint32>(m.constData()));  // ALL_HEADERS
        TdsRequest r;
        r.connection = number_;
        r.inTransaction = inTransaction_;
        int handleOut = 0;
        if (type == kBatch) {
            r.kind = TdsRequest::Batch;
            r.sql = ucs2Text(m.mid(in.at));
        } else if (type == kTransaction) {
            const quint16 what = in.le<quint16>();
            r.kind = what == 5 ? TdsRequest::Begin : what == 7 ? TdsRequest::Commit : TdsRequest::Rollback;
            if (what != 5) {
                in.bVarchar();
                beginAgain_ = (in.u8() & 0x01) != 0;
            }
        } else {
            r.kind = TdsRequest::Rpc;
            const quint16 nameLength = in.le<quint16>();
            int id = 0;
            if (nameLength == 0xffff)
                id = in.le<quint16>();
            else
                r.procedure = in.ucs2(nameLength);
            in.le<quint16>();  // options
            QVector<TdsParam> all;
            while (!in.atEnd() && !in.short_) {
                if (quint8(m[in.at]) == 0x80 || quint8(m[in.at]) == 0xff) break;  // a further RPC
                all << readParam(in);
            }
            if (id) {
                const RpcForm form = rpcForm(id);
                r.procedure = QString::fromLatin1(form.name);
                if (form.statement >= 0)
                    r.sql = all.value(form.statement).value.toString();
                else if (!all.isEmpty())
                    r.sql = prepared_.value(all[0].value.toInt());
                r.params = all.mid(std::min<qsizetype>(form.values, all.size()));
                if (id == 13 || id == 11 || id == 5) {
                    handleOut = ++handles_;
                    prepared_[handleOut] = r.sql;
                }
            } else {
                r.sql = r.procedure;
                r.params = all;
            }
        }
        owner_.record(r);
        static const QStringList cleanUp = {"sp_unprepare", "sp_cursorclose", "sp_cursorunprepare"};
        std::optional<TdsReply> scripted = cleanUp.contains(r.procedure) ? std::nullopt : owner_.answer(r);
        if (scripted && scripted->dropLink) return false;
        reply(r, scripted.value_or(defaultReply(r)), handleOut);
        return true;
    }

    // What the driver asks of every server, and the transaction calls, answered as SQL Server does.
    TdsReply defaultReply(const TdsRequest& r) {
        if (r.kind == TdsRequest::Rollback && !inTransaction_)
            return TdsReply::error(3903,
                                   "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.", 1);
        if (r.sql.trimmed().compare(QLatin1String("select 'test'"), Qt::CaseInsensitive) == 0)
            return TdsReply::rows({{QString(), TdsType::NVarChar}}, {{QStringLiteral("test")}});
        return TdsReply::ok();
    }

    void reply(const TdsRequest& r, const TdsReply& answer, int handleOut) {
        Out o;
        const bool rpc = r.kind == TdsRequest::Rpc;
        bool failed = false;
        for (int i = 0; i < answer.results.size(); ++i) {
            const TdsResult& result = answer.results[i];
            const bool last = i + 1 == answer.results.size();
            if (result.errorNumber) {
                putError(o, result);
                failed = true;
                if (result.abortsTransaction && inTransaction_) endTransaction(o, 10);
                if (!rpc) putDone(o, kDone, quint16(kErrorBit | (last ? 0 : kMore)), -1);
                else putDone(o, kDoneInProc, kErrorBit | kMore, -1);
                continue;
            }
            if (!result.columns.isEmpty()) {
                o.u8(kColMetadata).le(quint16(result.columns.size()));
                for (const TdsColumn& c : result.columns) {
                    o.le(quint32(0)).le(quint16(0x0001));
                    putColumnType(o, c.type);
                    o.bVarchar(c.name);
                }
                for (const QVector<QVariant>& row : result.rows) {
                    o.u8(kRow);
                    for (int c = 0; c < result.columns.size(); ++c)
                        putColumnValue(o, result.columns[c].type, row.value(c));
                }
            }
            if (rpc) putDone(o, kDoneInProc, kMore, result.count);
            else putDone(o, kDone, last ? 0 : kMore, result.count);
        }
        if (r.kind == TdsRequest::Begin && !failed) beginTransaction(o);
        if ((r.kind == TdsRequest::Commit || r.kind == TdsRequest::Rollback) && !failed) {
            endTransaction(o, r.kind == TdsRequest::Commit ? 9 : 10);
            if (beginAgain_) beginTransaction(o);
        }
        if (rpc) {
            o.u8(kReturnStatus).le(qint32(failed ? -6 : 0));
            if (handleOut) {
                o.u8(kReturnValue).le(quint16(0)).bVarchar(QStringLiteral("@handle")).u8(1);
                o.le(quint32(0)).le(quint16(0x0001));
                putColumnType(o, TdsType::Int);
                putColumnValue(o, TdsType::Int, handleOut);
            }
            putDone(o, kDoneProc, failed ? kErrorBit : 0, -1);
        } else if (answer.results.isEmpty()) {
            putDone(o, kDone, 0, -1);
        }
        send(o.b);
    }

    void beginTransaction(Out& o) {
        inTransaction_ = true;
        Out v;
        v.u8(8).le(quint64(++transactions_)).u8(0);
        putEnvChange(o, 8, v.b);
    }
    void endTransaction(Out& o, int type) {
        inTransaction_ = false;
        Out v;
        v.u8(0).u8(8).le(quint64(transactions_));
        putEnvChange(o, type, v.b);
    }

    TdsEndpoint& owner_;
    qintptr descriptor_;
    int number_;
    QTcpSocket* socket_ = nullptr;
    bool inTransaction_ = false;
    bool beginAgain_ = false;
    quint64 transactions_ = 0;
    int handles_ = 0;
    QHash<int, QString> prepared_;
};

namespace {
class Listener : public QTcpServer {
  public:
    QVector<qintptr> waiting;

  protected:
    void incomingConnection(qintptr descriptor) override { waiting << descriptor; }
};
}  // namespace

TdsEndpoint::TdsEndpoint() {
    std::promise<int> listening;
    std::future<int> port = listening.get_future();
    acceptor_ = std::thread([this, &listening] {
        Listener server;
        listening.set_value(server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0);
        int number = 0;
        while (!stop_) {
            server.waitForNewConnection(50);
            for (const qintptr d : std::exchange(server.waiting, {})) {
                const int n = ++number;
                links_.emplace_back([this, d, n] { Link(*this, d, n).serve(); });
            }
        }
    });
    port_ = port.get();
}

TdsEndpoint::~TdsEndpoint() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& t : links_) t.join();
}

void TdsEndpoint::setScript(Script script) {
    QMutexLocker lock(&mutex_);
    script_ = std::move(script);
}

void TdsEndpoint::setLoginErrors(QVector<QPair<int, QString>> errors) {
    QMutexLocker lock(&mutex_);
    loginErrors_ = std::move(errors);
}

QVector<TdsRequest> TdsEndpoint::requests() const {
    QMutexLocker lock(&mutex_);
    return requests_;
}

QStringList TdsEndpoint::described() const {
    QStringList texts;
    for (const TdsRequest& r : requests()) texts << r.describe();
    return texts;
}

void TdsEndpoint::clear() {
    QMutexLocker lock(&mutex_);
    requests_.clear();
}

QString TdsEndpoint::settingsText(const QString& database) const {
    return QStringLiteral("[MSSQLConnection]\nDriverName=MSSQL\nHostName=127.0.0.1:%1\nDataBase=%2\n"
                          "User_Name=mototaxi\nPassword=segredo\n")
        .arg(port_)
        .arg(database);
}

std::optional<TdsReply> TdsEndpoint::answer(const TdsRequest& r) {
    Script script;
    {
        QMutexLocker lock(&mutex_);
        script = script_;
    }
    return script ? script(r) : std::nullopt;
}

void TdsEndpoint::record(const TdsRequest& r) {
    QMutexLocker lock(&mutex_);
    requests_ << r;
}
