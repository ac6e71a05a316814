#pragma once

#include "Helpers.h"

#include "View.h"

#include <QList>
#include <QUrl>

class KestranaEvent;
class SettingsRow;

// The settings menu: eight rows, each opening a settings screen, the time-zone
// dialog or the store's rating page. Kept alive under the screens it pushes;
// rows are rebuilt in the current language at every activation.
class SettingsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/SettingsView.qml")
    Q_CLASSINFO("keepAliveWhenCovered", "true")
    Q_PROPERTY(QVariantList items READ itemObjectsModel NOTIFY itemsChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY titleTextChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
public:
    Q_INVOKABLE explicit SettingsView(QObject *parent = nullptr);

    static inline const QString APP_STORE_HOST = QStringLiteral("itunes.apple.com");
    static inline const QString PLAY_STORE_HOST = QStringLiteral("play.google.com");

    QList<SettingsRow *> items() const { return m_items; }
    QList<QObject *> itemObjects() const;
    // The same rows for the look, in a list type its tools can check.
    QVariantList itemObjectsModel() const { return Helpers::objectList(itemObjects()); }
    QString titleText() const { return m_titleText; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    // A tap on the list: acts on the row selected at that moment, if any.
    Q_INVOKABLE void listTapped();
    // Pushes the screen of that class name with no data; nothing when no such screen exists.
    Q_INVOKABLE void pushToView(const QString &className);

    // The store page the rating row opens for that platform text; empty when none.
    QUrl ratingUrl(const QString &platformText) const;

Q_SIGNALS:
    void itemsChanged();
    void titleTextChanged();
    void selectedIndexChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    void onLocaleUpdated(const KestranaEvent &event);
    void updateUI();
    QList<SettingsRow *> buildItems();
    bool rowsCurrent() const;
    void runAction(const QString &tag);
    void rateApp();
    void log(const QString &text);

    QList<SettingsRow *> m_items;
    QList<SettingsRow *> m_retired;
    QString m_titleText;
    int m_selectedIndex = -1;
};
