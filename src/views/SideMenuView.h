#pragma once

#include "Helpers.h"

#include "KestranaEvent.h"
#include "View.h"

#include <QList>
#include <QLocale>

class Member;
class MenuItem;

// The side menu beneath the main view stack: six rows to the main screens and
// the member's mini profile (name and spendable points).
class SideMenuView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/SideMenuView.qml")
    Q_PROPERTY(QVariantList menuItems READ menuItemObjectsModel NOTIFY menuItemsChanged)
    Q_PROPERTY(Member *member READ member NOTIFY memberChanged)
    Q_PROPERTY(QString memberName READ memberName NOTIFY memberChanged)
    Q_PROPERTY(QString currentPoints READ currentPoints NOTIFY memberChanged)
    Q_PROPERTY(QString pointsLabel READ pointsLabel NOTIFY menuItemsChanged)
public:
    Q_INVOKABLE explicit SideMenuView(QObject *parent = nullptr);
    ~SideMenuView() override;

    const QList<MenuItem *> &menuItems() const { return m_menuItems; }
    QList<QObject *> menuItemObjects() const;
    // The same rows for the look, in a list type its tools can check.
    QVariantList menuItemObjectsModel() const { return Helpers::objectList(menuItemObjects()); }
    Member *member() const;
    QString memberName() const;
    QString currentPoints() const { return m_currentPoints; }
    QString pointsLabel() const;

    // Rebuilds the rows in the current language and takes the current member;
    // locale: the language the points are written in, when it is just changing.
    void updateUI(const QString &locale = QString());
    // A tap on the row list; -1 when no row was hit.
    Q_INVOKABLE void menuListTapped(int selectedIndex);
    Q_INVOKABLE void miniProfileTapped();

    // The points' formatter: the digit grouping of the current language.
    const QLocale &myFormatter() const { return m_myFormatter; }

    // The session's events while the menu is active; each acts on its own type only.
    void onProfileUpdated(const KestranaEvent &event);
    void onLocaleUpdated(const KestranaEvent &event);

Q_SIGNALS:
    void menuItemsChanged();
    void memberChanged();

protected:
    void onActivate() override;
    void onDeactivate() override;

private:
    QList<MenuItem *> m_menuItems;
    QLocale m_myFormatter;
    QSharedPointer<Member> m_member;
    QString m_currentPoints;
};
