#pragma once
// Shared pieces of the report engine's tests: rows held in the test, a working directory of
// the test's own, and a preview that records what would have been shown.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector>

#include "data/Connection.h"
#include "data/DataSet.h"
#include "data/modules/ReportProjectInfo.h"
#include "reports/engine/ProjectFiles.h"
#include "reports/engine/ReportRunner.h"

namespace enginetest {

// Rows typed as the backends deliver them: money as double, date-times as QDateTime.
class MemoryDataSet : public DataSet {
  public:
    MemoryDataSet(Connection& c, QVector<db::ResultColumn> columns) : DataSet(c, "cdsMemoria") {
        rows_.columns = std::move(columns);
    }
    void addRow(QVector<QVariant> values) { rows_.rows.push_back(std::move(values)); }
    void clearRows() { rows_.rows.clear(); }

  protected:
    db::ResultSet fetch() override { return rows_; }

  private:
    db::ResultSet rows_;
};

// A connection that is never opened: the memory datasets need one to exist.
inline Connection& idleConnection() {
    static Connection c(QDir::temp().filePath("mototaxi-reports-test-unused.ini"));
    return c;
}

// The cash report's columns, as the cash dataset declares them, plus its RecNo.
inline MemoryDataSet* cashDataSet() {
    using T = db::ColumnType;
    auto* ds = new MemoryDataSet(idleConnection(), {{"HORA", T::Text},
                                                    {"DS_TIPO_LANCAMENTO", T::Text},
                                                    {"VL_LANCAMENTO", T::Money},
                                                    {"NR_MATRICULA", T::Integer},
                                                    {"Nm_Usuario", T::Text},
                                                    {"VL_DESPESA", T::Money},
                                                    {"VL_RECEITA", T::Money},
                                                    {"VL_SALDO", T::Money},
                                                    {"Fl_Receita", T::Bool}});
    ds->setRowNumberColumn("RecNo");
    return ds;
}

// One cash entry: a revenue when receita is not zero, else an expense.
inline void addCashRow(MemoryDataSet& ds, const QString& hora, const QString& tipo, const QVariant& matricula,
                       const QString& usuario, double receita, double despesa, double saldo) {
    ds.addRow(
        {hora, tipo, receita ? receita : despesa, matricula, usuario, despesa, receita, saldo, receita != 0});
}

// Where the program's own project files are: the source tree's RELATORIOS folder.
inline QString shippedProjectsDir() {
    const QString fromEnv = qEnvironmentVariable("MOTOTAXI_SOURCE_DIR");
    const QString root =
        fromEnv.isEmpty() ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../.." : fromEnv;
    return QDir::cleanPath(root + "/RELATORIOS");
}

// Makes a temporary directory the working directory for the test's lifetime.
class WorkDir {
  public:
    WorkDir() : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir_.path());
        reports::forgetLoadedProjects();
    }
    ~WorkDir() {
        QDir::setCurrent(previous_);
        reports::forgetLoadedProjects();
    }
    QString path() const { return QDir(dir_.path()).canonicalPath(); }
    void write(const QString& relativePath, const QByteArray& content) const {
        const QString file = dir_.filePath(relativePath);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(content);
    }
    void copyShipped(const QString& fileName, const QString& relativePath) const {
        QFile f(shippedProjectsDir() + "/" + fileName);
        f.open(QIODevice::ReadOnly);
        write(relativePath, f.readAll());
    }
    void remove(const QString& relativePath) const { QFile::remove(dir_.filePath(relativePath)); }

  private:
    QTemporaryDir dir_;
    QString previous_;
};

// Installed for its lifetime: keeps every report that reached the preview.
class CapturedPreviews {
  public:
    CapturedPreviews() {
        previous_ =
            reports::setPreviewHandler([this](const reports::LaidOutReport& r, const ReportProjectInfo& p) {
                reports.push_back(r);
                previewTitles.push_back(p.previewTitle);
            });
    }
    ~CapturedPreviews() { reports::setPreviewHandler(std::move(previous_)); }
    QVector<reports::LaidOutReport> reports;
    QStringList previewTitles;

  private:
    reports::PreviewHandler previous_;
};

// A project with one small report over the connection "RvDsTeste".
inline QByteArray smallProject(const QString& reportName = "rptTeste",
                               const QString& title = "Relatório Teste") {
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<reportProject name="RvTeste">
  <report name="%1" connection="RvDsTeste">
    <title><line><center>%2</center></line></title>
    <columns>
      <column field="RecNo" width="10" align="right"/>
      <column field="Nm_Usuario" width="50"/>
      <column field="VL_RECEITA" width="30" align="right" format="currency"/>
    </columns>
  </report>
</reportProject>
)")
        .arg(reportName, title)
        .toUtf8();
}

}  // namespace enginetest
