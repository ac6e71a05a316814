#pragma once

#include "ValueObject.h"
#include "View.h"

#include <QList>
#include <QStringList>

class League;

// The choice of the league the match list shows: the server's leagues in a
// spinner list, the one in use preselected, and a select button that stores the
// choice in the settings.
class SelectLeagueView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/SelectLeagueView.qml")
    Q_PROPERTY(QStringList leagueNames READ leagueNames NOTIFY leaguesChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
public:
    Q_INVOKABLE explicit SelectLeagueView(QObject *parent = nullptr);

    // Two spaces, the position counted from 1, four spaces, the name in capitals.
    static QString uiNameOf(int position, const QString &name);

    QList<QSharedPointer<League>> leagues() const { return m_leagues; }
    QStringList leagueNames() const;
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);

    Q_INVOKABLE void selectButtonClicked();
    Q_INVOKABLE void backPressed();

Q_SIGNALS:
    void leaguesChanged();
    void selectedIndexChanged();

protected:
    void onActivate() override;

private:
    void leaguesArrived(const ValueObjectListRef &list);

    QList<QSharedPointer<League>> m_leagues;
    int m_selectedIndex = -1;
};
