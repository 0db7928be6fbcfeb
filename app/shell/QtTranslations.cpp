/*
 * Switches Qt's translator and the default locale together, keeping the installed translator in a
 * static pointer so that the next call can take it out.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace corvane {

QString qtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool installQtTranslations(int uiLanguage) {
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        // Without this a failed load or a change to English would leave a deleted translator for
        // the next call to remove again.
        translator = nullptr;
    }
    const bool chinese = uiLanguage == 0;
    // Set before the load, so the locale becomes Chinese even when the translations are missing
    // and the answer is false.
    QLocale::setDefault(chinese ? QLocale(QLocale::Chinese, QLocale::China) : QLocale(QLocale::English, QLocale::UnitedStates));
    if (!chinese) return true;
    auto* loaded = new QTranslator;
    if (!loaded->load(QStringLiteral("qtbase_zh_CN"), qtTranslationsFolder())) {
        delete loaded;
        qWarning("corvane: Qt's Chinese translations (qtbase_zh_CN.qm) are not in %s; Qt's dialogs stay English",
                 qPrintable(qtTranslationsFolder()));
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    // The application does not own the translator, so it must stay alive while installed.
    translator = loaded;
    return true;
}

}  // namespace corvane
