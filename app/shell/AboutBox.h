// AboutBox.h - frmAbout: logo, product title and version, rights notice and an OK button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvane {

// The notice and the logo an edition shows (the logo's file in the resource folder).
struct AboutContent {
    QString notice;
    QString logoFile;
};
AboutContent aboutContent(int edition, int uiLanguage);

// The roots of the settings store that GetKeyValue reads: the user's own settings and the
// system-wide ones.
enum class KeyRoot { CurrentUser, LocalMachine };
// Reads the value SubKeyRef of the key KeyName ("A\\B\\C", a group path of the settings
// store) under KeyRoot into KeyVal: the text as stored (a number as its decimal text).
// On any failure KeyVal is empty and the answer false.
bool GetKeyValue(KeyRoot root, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

class AboutBox final : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const QString& resourceFolder, QWidget* parent = nullptr);

    // Form_Load: caption AppTitle, notice and logo by the edition.
    void loadForEdition();

    QLabel* lblVersion() const { return m_version; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QString m_resources;
    QLabel* m_logo = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_version = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace corvane
