#pragma once

#include "Helpers.h"

#include "View.h"

#include <QList>

class SettingsRow;

// The choice of the display language. A choice applies at once (texts read
// afterwards are in the new language) and is kept in Config across restarts.
class LanguageView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/LanguageView.qml")
    Q_PROPERTY(QVariantList languages READ languageObjectsModel CONSTANT)
    Q_PROPERTY(QString titleText READ titleText NOTIFY titleTextChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
public:
    Q_INVOKABLE explicit LanguageView(QObject *parent = nullptr);

    QList<SettingsRow *> languages() const { return m_languages; }
    QList<QObject *> languageObjects() const;
    // The same rows for the look, in a list type its tools can check.
    QVariantList languageObjectsModel() const { return Helpers::objectList(languageObjects()); }
    QString titleText() const { return m_titleText; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    void setSelectedLanguage();
    // Heading text; the look relabels its back button on updated().
    void updateUI();

    // A tap on the list: switches to the selected row's language unless it is the one in use.
    Q_INVOKABLE void listTapped();
    Q_INVOKABLE void backPressed();

Q_SIGNALS:
    void titleTextChanged();
    void selectedIndexChanged();
    void updated();

protected:
    void onActivate() override;

private:
    void updateTitle();
    QList<SettingsRow *> m_languages;
    QString m_titleText;
    int m_selectedIndex = -1;
};
