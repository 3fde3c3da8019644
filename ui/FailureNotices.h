#pragma once
// Failures of work that repeats by itself, a lookup at every keystroke, a refresh every second:
// each failure is told once, not at every repetition and not once by each kind of work. A text
// is told when it stands for none of them; it stops standing for one when that one works again,
// and for all that shared it as soon as any of them gets through.
//
// The error box waits for the keys already typed: they reach their boxes first, so a box that
// comes up while the operator types takes none of them.
#include <QHash>
#include <QObject>
#include <QString>

namespace ui {

class FailureNotices : public QObject {
  public:
    enum class When {
        Now,           // not inside a typed key's handling: the keys waiting go first, then the box
        AfterThisKey,  // inside a typed key's handling: the box once it and the waiting keys are done
    };

    explicit FailureNotices(QObject* parent = nullptr) : QObject(parent) {}

    void failed(int work, const QString& text, When when);
    void succeeded(int work);

  private:
    bool stands(const QString& text) const;
    void tell(const QString& text);

    QHash<int, QString> standing_;  // the failure each work last had, while it has not worked since
};

}  // namespace ui
