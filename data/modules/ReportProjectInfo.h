#pragma once
// What a report data module hands the report engine: its project file, titles and the data
// connections (by name) through which the project's layouts read the program's datasets.
#include <QString>
#include <QVector>

class DataSet;

struct ReportDataConnection {
    QString name;                // e.g. "RvDsCaixa"
    DataSet* dataSet = nullptr;  // nullptr for a connection without a dataset
};

struct ReportProjectInfo {
    QString projectName;         // e.g. "RvCaixa"
    QString projectFile;         // relative to the working directory, e.g. "RELATORIOS\\rvFinanceiro.rav"
    QString statusTitle;         // status window title
    QString previewTitle;        // preview window title
    QString printJobTitle = "Rave Report";
    QVector<ReportDataConnection> connections;
};
