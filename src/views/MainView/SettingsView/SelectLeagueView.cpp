/*
 * Fetches the leagues, lists them under numbered names and stores the one picked as the default.
 * Activation starts the request, leaguesArrived() replaces the list and preselects the league in
 * use, and selectButtonClicked() writes the choice to the session and leaves the view. A positive
 * selectedIndex always refers to m_leagues as last loaded.
 */
#include "SelectLeagueView.h"

#include "Config.h"
#include "Shell.h"
#include "League.h"
#include "Member.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLeague, "kestrana.league")

SelectLeagueView::SelectLeagueView(QObject *parent)
    : View(parent)
{
}

// Position 2 with the name "Cup" gives "  2    CUP".
QString SelectLeagueView::uiNameOf(int position, const QString &name)
{
    return QStringLiteral("  ") + QString::number(position) + QStringLiteral("    ") + name.toUpper();
}

// Reads the names that leaguesArrived() wrote into the leagues, so numbering and order match
// m_leagues.
QStringList SelectLeagueView::leagueNames() const
{
    QStringList out;
    out.reserve(m_leagues.size());
    for (const auto &league : m_leagues)
        out.append(league->uiName());
    return out;
}

void SelectLeagueView::setSelectedIndex(int index)
{
    if (index < -1 || index >= m_leagues.size())
        index = -1;
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void SelectLeagueView::onActivate()
{
    Config *config = session();
    services::Kestrana *server = api();
    if (!server)
        return;
    setBusy(true);
    server->getLeagues(config->apiToken())
        ->onResult(this,
            [this](const ValueObjectListRef &list) {
                setBusy(false);
                leaguesArrived(list);
            })
        ->onFault(this, [this](const services::Fault &f) {
            setBusy(false);
            qCDebug(lcLeague) << "leagues not loaded:" << f.kind;
        });
    const Ref<Member> me = config->me();
    // Asked independently of the league request: a known member without a time zone gets the
    // dialog even while the leagues are still loading.
    if (me && me->time_zone().isNull())
        TimezoneDialog::showDialog(server, config, timers());
}

void SelectLeagueView::leaguesArrived(const ValueObjectListRef &list)
{
    const int inUse = session()->defaultLeagueId();
    QList<QSharedPointer<League>> leagues;
    int chosen = -1;
    // A null list skips the loop and leaves an empty spinner with nothing selected.
    for (int i = 0; list && i < list->count(); ++i) {
        const auto league = list->valueAs<League>(i);
        if (!league)
            continue;
        // Numbered by what has been kept, not by i: if the second of three entries is unusable,
        // the third is shown as 2 and has index 1, so index and row stay in step.
        league->set_uiName(uiNameOf(int(leagues.size()) + 1, league->name()));
        if (league->id() == inUse)
            chosen = int(leagues.size());
        leagues.append(league);
    }
    m_leagues = leagues;
    // Set directly, so that listeners hear of the new names before the index into them. The index
    // is announced even when its number is unchanged, since it may now mean another league.
    m_selectedIndex = chosen;
    emit leaguesChanged();
    emit selectedIndexChanged();
}

void SelectLeagueView::selectButtonClicked()
{
    // Without a valid choice the button does nothing and the view stays open.
    if (m_selectedIndex < 0 || m_selectedIndex >= m_leagues.size())
        return;
    const QSharedPointer<League> league = m_leagues.at(m_selectedIndex);
    Config *config = session();
    // Id and name are stored together, so the displayed text belongs to the stored league.
    config->setDefaultLeagueId(league->id());
    config->setDefaultLeagueText(league->name());
    backPressed();
    if (Shell *app = View::app()) {
        app->log(QStringLiteral("SelectLeagueView select"));
        app->passCheckPoint(QStringLiteral("CHANGED_LEAGUE"));
    }
}

void SelectLeagueView::backPressed()
{
    if (ViewStack *stack = navigator(); stack && stack->activeView() == this)
        stack->popView();
}
