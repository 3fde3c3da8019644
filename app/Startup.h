#pragma once
// The program's start-up: the application, the Brazilian locale, the data modules in their
// order, then the main window and the event loop until it closes.
#include <QApplication>
#include <memory>

class DataModules;

// What the process sets for itself before anything else: the local time zone read once. Without
// TZ the C library looks at /etc/localtime again on every local-time conversion, which makes
// each date read from the database cost several times more (a customer list reads 100,000);
// ":/etc/localtime" names the same zone.
// And fixed limits for the C library's memory: blocks of 4 MiB and more (a long list's rows) are
// mapped on their own and given back when freed, and at most 8 MiB of freed memory is kept for
// the next allocations. Left to itself glibc raises both limits after the first large block is
// freed, and a customer list closed would keep its tens of MiB for good.
void setUpProcess();

// Catches what a handler let escape, so no exception unwinds into Qt's event loop.
class MotoTaxiApplication : public QApplication {
  public:
    MotoTaxiApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The data modules of the run. When the database cannot be reached at start-up the error is
// shown and the modules are created at the next attempt (each "&Ok" of the login).
class StartupModules {
  public:
    explicit StartupModules(QString settingsFile);
    ~StartupModules();
    bool start();   // shows the error and returns false when the modules cannot be created
    void ensure();  // creates them if they do not exist yet; throws the database error
    bool ready() const { return modules_ != nullptr; }

  private:
    QString settingsFile_;
    std::unique_ptr<DataModules> modules_;
};

// Everything after the application object exists, with the settings file the program looks
// for (or the one given); returns the program's exit code.
int runProgram();
int runProgram(const QString& settingsFile);
