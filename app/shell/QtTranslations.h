// QtTranslations.h - Qt's own texts (file dialogs, standard buttons, Qt's messages) in the
// program's language: Qt's Chinese translations when the UI is Chinese, none when English.
#pragma once

#include <QString>

namespace corvane {

// Installs Qt's translations for uiLanguage (0 Chinese, 1 English) and sets the default
// locale to match, replacing what an earlier call installed. Answers false when the Chinese
// translations are not installed (Qt's texts then stay English, and a warning says why).
bool installQtTranslations(int uiLanguage);

// The folder Qt's translations are read from.
QString qtTranslationsFolder();

}  // namespace corvane
