// DriverName=SQLite: the statements go to the embedded stand-in for the server.
#include "data/Connection.h"
#include "data/Errors.h"
#include "db/EmbeddedServer.h"
#include "db/Error.h"

namespace {

template <typename F>
auto translatingErrors(F&& f) {
    try {
        return f();
    } catch (const db::Error& e) {
        throw DatabaseError(e.text());
    }
}

class EmbeddedBackend : public Backend {
public:
    explicit EmbeddedBackend(QString file) : file_(std::move(file)) {}
    void open() override {
        translatingErrors([&] { server_ = db::EmbeddedServer::open(file_, false); return 0; });
    }
    void close() override { server_.reset(); }
    bool isOpen() const override { return bool(server_); }
    db::ResultSet run(const QString& text, const QVector<QVariant>& values) override {
        return translatingErrors([&] { return server_->run(text, values); });
    }
    db::ResultSet callProcedure(const QString& name, const QVector<QPair<QString, QVariant>>& params) override {
        QVector<QVariant> args;
        for (const auto& p : params) args << p.second;
        return translatingErrors([&] { return server_->callProcedure(name, args); });
    }
    void beginTransaction() override { translatingErrors([&] { server_->beginTransaction(); return 0; }); }
    void commit() override { translatingErrors([&] { server_->commit(); return 0; }); }
    void rollback() override { translatingErrors([&] { server_->rollback(); return 0; }); }

private:
    QString file_;
    std::unique_ptr<db::EmbeddedServer> server_;
};

}  // namespace

std::unique_ptr<Backend> makeEmbeddedBackend(const QString& file) { return std::make_unique<EmbeddedBackend>(file); }
