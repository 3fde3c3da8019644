/*
 * Shows the operator's manual, a Markdown file read from disk each time the dialog is built, so a
 * replaced file appears at the next opening. The candidate paths are tried in order and the first
 * that opens wins; if none does, the dialog still opens and lists them.
 */
#include "app/ufrmManual.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include "ui/InstalledData.h"
#include "ui_ufrmManual.h"

namespace {
const QString kFile = QStringLiteral("operador.md");
}

QStringList operatorManualPlaces() {
    QStringList places{QDir(QCoreApplication::applicationDirPath()).filePath(kFile)};
    const QString installed = QDir(ui::installedDataFolder()).filePath(kFile);
    if (!places.contains(installed)) places << installed;
    return places;
}

TfrmManual::TfrmManual(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfrmManual>()) {
    ui->setupUi(this);
    const QStringList places = operatorManualPlaces();
    for (const QString& place : places) {
        QFile file(place);
        // A file that exists but cannot be read is passed over like a missing one; an empty file
        // opens and ends the search.
        if (!file.open(QIODevice::ReadOnly)) continue;
        ui->txtManual->setMarkdown(QString::fromUtf8(file.readAll()));
        ui->txtManual->setFocus();
        connect(ui->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
        return;
    }
    ui->txtManual->setPlainText(QStringLiteral("Manual do operador não encontrado. Procurado em:\n") +
                                places.join(u'\n'));
    connect(ui->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmManual::~TfrmManual() = default;
