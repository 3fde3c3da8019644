// The main of every test executable: runs each registered class with QTest and prints a total.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <exception>

#include "tests/support/TestRegistry.h"
#include "tests/support/TestServer.h"

namespace testsupport {
std::vector<std::pair<const char*, Factory>>& registry() {
    static std::vector<std::pair<const char*, Factory>> r;
    return r;
}
}  // namespace testsupport

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // "-class Name" runs one class; other arguments go to QTest.
    QString only;
    QStringList args;
    // A crashing test is reported, not handed to a debugger.
    qputenv("QTEST_DISABLE_STACK_DUMP", "1");
    qputenv("QTEST_DISABLE_CORE_DUMP", "1");
    for (int i = 0; i < argc; ++i) {
        if (QString(argv[i]) == "-class" && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        args << argv[i];
    }
    int failedClasses = 0, passedClasses = 0;
    for (auto& [name, make] : testsupport::registry()) {
        if (!only.isEmpty() && only != name) continue;
        std::unique_ptr<QObject> test(make());
        int rc = 1;
        try {
            rc = QTest::qExec(test.get(), args);
        } catch (const std::exception& e) {
            std::printf("FAIL!  : %s threw: %s\n", name, e.what());
        } catch (...) {
            std::printf("FAIL!  : %s threw an unknown exception\n", name);
        }
        (rc == 0 ? passedClasses : failedClasses)++;
    }
    std::printf("classes: %d passed, %d failed\n", passedClasses, failedClasses);
    if (failedClasses != 0) return 1;
    // PostgreSQL cases left out are never a pass: skipped where no server was meant to be there,
    // a failure where one was.
    if (testserver::anyLeftOut()) {
        if (!qEnvironmentVariableIsEmpty("MOTOTAXI_TEST_PG")) {
            std::printf("FAIL!  : PostgreSQL tests skipped: %s\n", qPrintable(testserver::unavailableReason()));
            return 1;
        }
        std::printf("SKIP   : PostgreSQL tests skipped: %s\n", qPrintable(testserver::unavailableReason()));
        return testserver::kSkippedExit;
    }
    return 0;
}
