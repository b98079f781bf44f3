// Where the manual (manual.htm) is installed: beside the executable, or in the data folder.
#pragma once

#include <QString>
#include <QStringList>

namespace velbrook {

inline constexpr const char *kManualFileName = "manual.htm";

// The folders looked in, in order: the executable's folder, then each data folder's
// "velbrook" subfolder. The current folder is not among them.
QStringList defaultManualFolders();

// The full path of the manual in the first folder that has it; empty when none has it.
QString locateManual(const QStringList &folders);

} // namespace velbrook
