#pragma once
// The call area as caller ID sees it, without the main window: it records what was typed and
// whose names were looked up.
#include <QHash>
#include <QStringList>
#include <stdexcept>

#include "callerid/CallDesk.h"
#include "callerid/CallerIdSource.h"

namespace testsupport {

struct FakeDesk : callerid::CallDesk {
    bool idle = true;
    int capacity = 8;
    bool lookupFails = false;
    QStringList typed;
    QStringList lookedUp;
    QHash<QString, QString> names;

    bool isIdle() const override { return idle; }
    int telephoneCapacity() const override { return capacity; }
    void typeTelephone(const QString& telephone) override {
        typed << telephone;
        idle = false;  // the caller's lookup opened the order panel
    }
    QString lookupName(const QString& telephone) override {
        lookedUp << telephone;
        if (lookupFails) throw std::runtime_error("database is locked");
        return names.value(telephone);
    }
};

// A source the test rings by hand.
struct HandSource : callerid::CallerIdSource {
    bool started = false;
    void start() override { started = true; }
    void ring(const QString& id, const QString& number) {
        emit call({callerid::CallEvent::Ringing, id, number, {}});
    }
    void answer(const QString& id) { emit call({callerid::CallEvent::Answered, id, {}, {}}); }
    void end(const QString& id) { emit call({callerid::CallEvent::Ended, id, {}, {}}); }
    void gone(const QString& id) { emit call({callerid::CallEvent::Gone, id, {}, {}}); }
    void unknown(const QString& id) { emit call({callerid::CallEvent::Unknown, id, {}, {}}); }
};

}  // namespace testsupport
