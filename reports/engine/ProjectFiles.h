#pragma once
// Where report project files are found and the projects already read.
// Project files are named as on the office's Windows machines ("RELATORIOS\\rvFinanceiro.rav"),
// relative to the working directory; here '\\' separates folders and names match ignoring case.
// A name the working directory lacks is looked for in the installed package's data folder.
#include <QString>
#include <memory>

#include "reports/engine/ReportDefinition.h"

namespace reports {

// The absolute path the name stands for, with '/' separators, whether or not the file exists.
QString expandedProjectPath(const QString& projectFile);

// The existing file the name denotes, each folder and file name matched ignoring case
// (an exact match preferred): in the working directory, else (for a relative name) in
// ui::installedDataFolder(); empty when there is none.
QString findProjectFile(const QString& projectFile);

// The project of that file, read from disk on first use only. A missing file throws AppError
// "The following reporting project does not exist: \"<expanded path>\"" and is not remembered.
std::shared_ptr<const ReportProject> loadedProject(const QString& projectFile);

// Drops every project read so far, so the next use reads its file again.
void forgetLoadedProjects();

}  // namespace reports
