#include "tests/support/TdsEndpoint.h"

#include <QDateTime>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <future>

#include "tests/support/TdsWire.h"

using namespace tdswire;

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
            case kPrelogin: prelogin(m); return true;
            case kLogin: login(m); return true;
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

    // The client's ENCRYPTION option, from the pre-login's list of (token, offset, length).
    static int encryptionAsked(const QByteArray& m) {
        for (int at = 0; at + 5 <= m.size() && quint8(m[at]) != 0xff; at += 5) {
            if (m[at] != 0x01) continue;
            const int offset = (quint8(m[at + 1]) << 8) | quint8(m[at + 2]);
            return offset < m.size() ? quint8(m[offset]) : -1;
        }
        return -1;
    }

    // A text of LOGIN7's variable part, by its (offset, length in characters) pair at field.
    static QByteArray loginField(const QByteArray& m, int field) {
        In in{m};
        in.take(field);
        const int offset = in.le<quint16>(), chars = in.le<quint16>();
        return m.mid(offset, chars * 2);
    }

    // The password travels with each byte's halves swapped and XORed with 0xA5.
    static QString unobfuscated(QByteArray b) {
        for (char& c : b) {
            const quint8 x = quint8(c) ^ 0xa5;
            c = char(quint8((x << 4) | (x >> 4)));
        }
        return ucs2Text(b);
    }

    // Never encrypted: a client that requires encryption must give up here, before its login.
    void prelogin(const QByteArray& m) {
        {
            QMutexLocker lock(&owner_.mutex_);
            TdsLogin seen;
            seen.encryption = encryptionAsked(m);
            loginAt_ = int(owner_.loginsSeen_.size());
            owner_.loginsSeen_ << seen;
        }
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
    void login(const QByteArray& m) {
        ++owner_.logins_;
        Out o;
        QVector<QPair<int, QString>> refusals;
        {
            QMutexLocker lock(&owner_.mutex_);
            refusals = owner_.loginErrors_;
            if (loginAt_ < 0) {
                loginAt_ = int(owner_.loginsSeen_.size());
                owner_.loginsSeen_ << TdsLogin{};
            }
            TdsLogin& seen = owner_.loginsSeen_[loginAt_];
            seen.userName = ucs2Text(loginField(m, 40));
            seen.password = unobfuscated(loginField(m, 44));
            seen.database = ucs2Text(loginField(m, 68));
            if (refusals.isEmpty() && !owner_.accounts_.isEmpty() &&
                owner_.accounts_.value(seen.userName, QString(QChar(0))) != seen.password)
                refusals << qMakePair(18456, "Login failed for user '" + seen.userName + "'.");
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
    int loginAt_ = -1;  // this link's entry in loginsSeen_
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

void TdsEndpoint::setAccounts(QHash<QString, QString> passwordByName) {
    QMutexLocker lock(&mutex_);
    accounts_ = std::move(passwordByName);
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

QVector<TdsLogin> TdsEndpoint::loginsSeen() const {
    QMutexLocker lock(&mutex_);
    return loginsSeen_;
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
