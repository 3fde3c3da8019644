// Times the street pick list of the order panel per keystroke: the box's change moves the
// list's selection (and the list repaints) over every street of the database; and leaving the
// box, which takes the selected entry's row by its key.
// Usage: bench_typeahead DATABASE [names]   (goal: under 1 ms per keystroke with 50,000 streets)
// A database to time: mototaxi-admin init F && mototaxi-admin demo F --streets 50000
#include "ui/TypeAhead.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "data/DataSet.h"
#include "data/modules/DataModules.h"
#include "data/modules/UDMBUSCA.h"

namespace {

double percentile(QVector<qint64> ns, double p) {
    std::sort(ns.begin(), ns.end());
    return ns.isEmpty() ? 0
                        : ns[std::min<qsizetype>(ns.size() - 1, qsizetype(p * double(ns.size())))] / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_typeahead DATABASE [names]\n");
        return 2;
    }
    const QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "no database %s\n", argv[1]);
        return 2;
    }
    QTemporaryDir dir;
    const QString ini = dir.filePath("mototaxi.ini");
    {
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Text);
        QTextStream(&f) << "[MSSQLConnection]\nDriverName=SQLite\nDataBase=" << file << "\n";
    }
    DataModules modules(ini);
    // The list as the order panel fills it: every street, the most recently registered first.
    CommandDataSet& rows = *TDMBUSCA::get().cdsListalogradouro;
    rows.open();
    const int typedNames = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (rows.isEmpty()) {
        std::fprintf(stderr, "no streets in %s\n", argv[1]);
        return 2;
    }

    // As in the order panel: the box in its layout, the list over what lies under the box.
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* box = new QLineEdit(&panel);
    layout->addWidget(box);
    layout->addStretch();
    auto* list = new QListWidget(&panel);
    list->setGeometry(10, 40, 300, 150);
    panel.resize(400, 300);
    panel.show();
    QApplication::processEvents();

    QElapsedTimer fill;
    fill.start();
    ui::TypeAhead typeAhead(box, list);
    typeAhead.setEntries(rows, QStringLiteral("nome_logradouro"), QStringLiteral("id_logradouro"));
    const double fillMs = fill.nsecsElapsed() / 1e6;
    const QStringList& streets = typeAhead.entries();

    // Names typed letter by letter, as the operator types them: some whole, some as far as
    // they need, some in lower case, and a few that match nothing after a point.
    QRandomGenerator random(20090302);
    QVector<qint64> selection, withPaint, leaving;
    for (int n = 0; n < typedNames; ++n) {
        QString name = streets[random.bounded(int(streets.size()))];
        if (n % 3 == 1) name = name.toLower();
        if (n % 10 == 9) name += QStringLiteral("XQZ");
        box->clear();
        QApplication::processEvents();
        for (const QChar c : name) {
            QElapsedTimer t;
            t.start();
            box->insert(QString(c));
            selection << t.nsecsElapsed();
            QApplication::processEvents();  // the box and the list repaint
            withPaint << t.nsecsElapsed();
        }
        QElapsedTimer t;
        t.start();
        if (typeAhead.goToSelectedRow(rows, QStringLiteral("id_logradouro")))
            typeAhead.showResolved(rows.text(QStringLiteral("nome_logradouro")));
        leaving << t.nsecsElapsed();
    }
    std::printf("Street type-ahead over %lld streets (list filled in %.1f ms)\n",
                static_cast<long long>(streets.size()), fillMs);
    for (const auto& [what, ns] : {std::pair{"selection", &selection},
                                   {"selection and repaint", &withPaint},
                                   {"leaving the box", &leaving}})
        std::printf("%-22s p50 %7.1f us   p99 %7.1f us   max %7.1f us   (%lld times)\n", what,
                    percentile(*ns, 0.5), percentile(*ns, 0.99), percentile(*ns, 1.0),
                    static_cast<long long>(ns->size()));
    return 0;
}
