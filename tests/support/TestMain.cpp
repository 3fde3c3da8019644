// The main of every test executable: runs each registered class with QTest and prints a total.
#include <QApplication>
#include <QTest>
#include <cstdio>

#include "tests/support/TestRegistry.h"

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
        const int rc = QTest::qExec(test.get(), args);
        (rc == 0 ? passedClasses : failedClasses)++;
    }
    std::printf("classes: %d passed, %d failed\n", passedClasses, failedClasses);
    return failedClasses == 0 ? 0 : 1;
}
