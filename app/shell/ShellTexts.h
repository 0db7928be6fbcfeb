// ShellTexts.h - texts of the shell's own windows and of the file dialogs that several pages
// share, in both languages.
#pragma once

#include "shell/AppState.h"

namespace corvane::shelltext {

// The help browser's address row.
inline QString addressLabel() { return tr2(QStringLiteral("地址(&A):"), QStringLiteral("&Address:")); }

// File-dialog filters of the phonebook CSV file and of the messages file (import and export).
inline QString csvFilter() { return tr2(QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("CSVfile (*.csv)")); }
inline QString messageFileFilter() { return tr2(QStringLiteral("短信文件 (*.in)"), QStringLiteral("in files (*.in)")); }

}  // namespace corvane::shelltext
