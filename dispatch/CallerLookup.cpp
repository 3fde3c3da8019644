#include "dispatch/CallerLookup.h"

#include <QMutex>
#include <QSemaphore>
#include <atomic>
#include <memory>

#include "data/Connection.h"
#include "data/CustomerByTelephone.h"
#include "data/DataSet.h"
#include "data/Telephone.h"
#include "ui/ErrorHandler.h"

namespace dispatch {

CallerAnswer readCaller(FreeQuery& customer, CommandDataSet& orders, const QString& number) {
    CallerAnswer answer;
    answer.asked = number;
    // The caller and his last orders asked together, in one round trip on a server; the
    // orders of a number nobody has cost nothing to speak of. Only a complete mobile nobody has
    // in today's form is asked again, under its older form, as telephone::findCustomer does.
    for (const QString& form : {number, QString(telephone::olderForm(number))}) {
        if (form.isEmpty()) continue;
        telephone::askCustomer(customer, form);
        orders.close();
        orders.setParam(0, form);
        DataSet::openTogether({&customer, &orders});
        if (customer.isEmpty()) continue;
        answer.registered = form;
        answer.orders = orders.result();
        break;
    }
    answer.customer = customer.result();
    return answer;
}

bool looksUpOffThread(const QString& settingsFile) {
    try {
        return !ConnectionSettings::fromFile(settingsFile.isEmpty() ? ConnectionSettings::defaultFile()
                                                                    : settingsFile)
                    .isEmbedded();
    } catch (const DatabaseError&) {
        return false;
    }
}

// Lives in the lookup's thread, with the connection and the datasets it reads on.
class CallerLookup::Reader : public QObject {
    Q_OBJECT
  public:
    Reader(QString settingsFile, QString ordersText, QVector<ParamDef> ordersParams)
        : settingsFile_(std::move(settingsFile)), ordersText_(std::move(ordersText)),
          ordersParams_(std::move(ordersParams)) {}

    void ask(const QString& number) {
        QMutexLocker lock(&mutex_);
        next_ = number;
        if (std::exchange(queued_, true)) return;  // the read already queued takes the newest
        QMetaObject::invokeMethod(this, &Reader::readNext, Qt::QueuedConnection);
    }

    // The connection opened and the reads prepared before the first number is typed (a number
    // nobody has); what fails is told by the lookup.
    void connectFirst() {
        try {
            connection().open();
            readCaller(*customer_, *orders_, QStringLiteral("0"));
        } catch (...) {
        }
    }

    std::atomic<bool> held{false};
    QSemaphore arrived, gate;

  signals:
    void answered(const dispatch::CallerAnswer& answer);

  private:
    void readNext() {
        QString number;
        {
            QMutexLocker lock(&mutex_);
            number = std::exchange(next_, {});
            queued_ = false;
        }
        CallerAnswer answer;
        try {
            connection();
            answer = readCaller(*customer_, *orders_, number);
        } catch (...) {
            answer = {};
            answer.asked = number;
            answer.error = ui::currentErrorText();
        }
        if (held) {
            arrived.release();
            gate.acquire();
        }
        emit answered(answer);
    }

    Connection& connection() {
        if (!connection_) {
            // Made here, so that the connection belongs to this thread.
            connection_ = std::make_unique<Connection>(settingsFile_);
            customer_ = std::make_unique<FreeQuery>(*connection_, QStringLiteral("QryConsultaCliente"));
            orders_ = std::make_unique<CommandDataSet>(*connection_, QStringLiteral("cdspedidoTop5ped"),
                                                       ordersText_, ordersParams_);
        }
        return *connection_;
    }

    const QString settingsFile_, ordersText_;
    const QVector<ParamDef> ordersParams_;
    QMutex mutex_;
    QString next_;
    bool queued_ = false;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<FreeQuery> customer_;
    std::unique_ptr<CommandDataSet> orders_;
};

CallerLookup::CallerLookup(const QString& settingsFile, const CommandDataSet& orders, QObject* parent)
    : QObject(parent) {
    qRegisterMetaType<dispatch::CallerAnswer>();
    reader_ = new Reader(settingsFile, orders.commandText(),
                         orders.params().defs());
    reader_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, reader_, &QObject::deleteLater);
    connect(reader_, &Reader::answered, this, &CallerLookup::answered, Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("CallerLookup"));
    thread_.start();
    QMetaObject::invokeMethod(reader_, &Reader::connectFirst, Qt::QueuedConnection);
}

CallerLookup::~CallerLookup() {
    reader_->held = false;
    reader_->gate.release(1 << 20);  // an answer held for a test is not waited for any more
    thread_.quit();
    thread_.wait();
}

void CallerLookup::ask(const QString& number) { reader_->ask(number); }

void CallerLookup::holdAnswers() { reader_->held = true; }

void CallerLookup::waitUntilHeld() { reader_->arrived.acquire(); }

void CallerLookup::letThrough(int answers) { reader_->gate.release(answers); }

}  // namespace dispatch

#include "CallerLookup.moc"
