/*
 * Builds the side menu's rows and mini profile from a fixed table, the current language and the
 * session's member. updateUI does the whole refresh; it runs at construction, at each activation
 * and, while the menu is active, on profile and locale events. Taps are handed to the shell, which
 * pushes the chosen screen.
 */
#include "SideMenuView.h"

#include "Config.h"
#include "Helpers.h"
#include "LocalizedStrings.h"
#include "Member.h"
#include "MenuItem.h"
#include "Screens.h"
#include "Shell.h"
#include "ViewStack.h"

#include <QLocale>

namespace {
struct Row
{
    const char *key;
    // Held by reference, so the name is read when rows are built and the table does not depend on
    // the string being initialised first.
    const QString &view;
    const char *icon;
};
const Row kRows[] = {
    { "MATCHES", Screens::FeaturedMatchView, "assets/images/menu/matches-icon.png" },
    { "UPDATES", Screens::MatchReportListView, "assets/images/menu/match-reports-icon.png" },
    { "MATCH.STATS", Screens::VADTeamStatsListView, "assets/images/menu/teamstats-icon.png" },
    { "PRIZES", Screens::PrizesView, "assets/images/menu/prize-icon.png" },
    { "SETTINGS", Screens::SettingsView, "assets/images/menu/settings-icon.png" },
    { "ABOUT", Screens::AboutView, "assets/images/menu/feed-icon.png" },
};
} // namespace

SideMenuView::SideMenuView(QObject *parent)
    : View(parent)
{
    updateUI();
}

SideMenuView::~SideMenuView() = default;

QList<QObject *> SideMenuView::menuItemObjects() const
{
    QList<QObject *> out;
    for (MenuItem *item : m_menuItems)
        out.append(item);
    return out;
}

Member *SideMenuView::member() const
{
    return m_member.data();
}

QString SideMenuView::memberName() const
{
    if (!m_member)
        return {};
    // Empty parts are left out, so a lone first name gets no trailing space.
    QStringList parts;
    if (!m_member->first_name().isEmpty())
        parts.append(m_member->first_name());
    if (!m_member->last_name().isEmpty())
        parts.append(m_member->last_name());
    return parts.join(QLatin1Char(' '));
}

QString SideMenuView::pointsLabel() const
{
    return m_member ? LocalizedStrings::getString(QStringLiteral("STARS")) : QString();
}

void SideMenuView::onActivate()
{
    // Catches up with changes announced while the menu was not listening.
    updateUI();
    // The unique connection keeps a repeated activation from handling each event twice.
    connect(session(), &KestranaEventDispatcher::kestranaEvent, this, &SideMenuView::onProfileUpdated,
        Qt::UniqueConnection);
    connect(
        session(), &KestranaEventDispatcher::kestranaEvent, this, &SideMenuView::onLocaleUpdated, Qt::UniqueConnection);
}

void SideMenuView::onDeactivate()
{
    disconnect(session(), &KestranaEventDispatcher::kestranaEvent, this, &SideMenuView::onProfileUpdated);
    disconnect(session(), &KestranaEventDispatcher::kestranaEvent, this, &SideMenuView::onLocaleUpdated);
}

void SideMenuView::onProfileUpdated(const KestranaEvent &event)
{
    if (event.type() == KestranaEvent::PROFILE_UPDATED)
        updateUI();
}

void SideMenuView::onLocaleUpdated(const KestranaEvent &event)
{
    // Config still reads the old language while it announces the new one.
    if (event.type() == KestranaEvent::LOCALE_CHANGED)
        updateUI(event.params().value(QStringLiteral("locale")).toString());
}

void SideMenuView::updateUI(const QString &locale)
{
    // The old rows outlive the menuItemsChanged signal, so the look can move to the new ones
    // first. They are then deleted from the event loop, not in the middle of a handler that may
    // still use them.
    const QList<MenuItem *> old = std::exchange(m_menuItems, {});
    for (const Row &row : kRows) {
        m_menuItems.append(new MenuItem(
            LocalizedStrings::getString(QString::fromLatin1(row.key)), row.view, QString::fromLatin1(row.icon), this));
    }
    emit menuItemsChanged();
    for (MenuItem *item : old)
        item->deleteLater();

    // Needed even when the member stays the same: each refresh connects again, and without this
    // one edit would emit memberChanged several times.
    if (m_member)
        disconnect(m_member.data(), nullptr, this, nullptr);
    m_member = session()->me();
    // A name edited in place shows at once.
    if (m_member)
        connect(m_member.data(), &ValueObject::changed, this, &SideMenuView::memberChanged);
    // Set before the points are formatted, as it decides their digit grouping: 12345 reads 12,345
    // in US English.
    m_myFormatter = QLocale(locale.isEmpty() ? session()->locale() : locale);
    // Without a member no points are shown: never the previous member's.
    m_currentPoints = m_member ? m_myFormatter.toString(m_member->points_net()) : QString();
    emit memberChanged();
}

void SideMenuView::menuListTapped(int selectedIndex)
{
    // Marks are cleared before any check, so a tap that hits no row or opens nothing leaves the
    // menu unmarked.
    for (MenuItem *item : std::as_const(m_menuItems))
        item->setSelected(false);
    // With six rows, 0 to 5 are valid; -1 stops here.
    if (selectedIndex < 0 || selectedIndex >= m_menuItems.size())
        return;
    MenuItem *item = m_menuItems.at(selectedIndex);
    Shell *app = View::app();
    const QMetaObject *view = item->view();
    // Nothing opens without a shell, a signed-in member or a screen class for the row.
    if (!app || !session()->me() || !view)
        return;
    app->pushMainNavTo(view);
    // Marked only once its screen is the one shown: a choice made while the menu
    // is still closing marks nothing.
    if (app->mainNav()->activeViewClass() == view)
        item->setSelected(true);
}

void SideMenuView::miniProfileTapped()
{
    Shell *app = View::app();
    // Asks the session directly, not m_member, which is only as recent as the last refresh.
    if (!app || !session()->me())
        return;
    app->pushMainNavTo(Screens::MyProfileView);
}
