/*
 * Loads and holds the details of one match. Activation takes the match from the data passed to the
 * screen and requests its details by game id; the result handler copies the two sides into plain
 * fields and announces them together. Both handlers clear the busy mark that activation sets.
 */
#include "VADMatchReportDetailedView.h"

#include "Config.h"
#include "Helpers.h"
#include "PreviousMatchDetailResponse.h"
#include "Vad_match.h"
#include "ViewStack.h"
#include "services/kestrana/Fault.h"
#include "services/kestrana/Kestrana.h"

VADMatchReportDetailedView::VADMatchReportDetailedView(QObject *parent)
    : View(parent)
{
}

VADMatchReportDetailedView::~VADMatchReportDetailedView() = default;

QQmlListProperty<StatGroupContainer> VADMatchReportDetailedView::statsVGroupList()
{
    // The property works on m_statsVGroup itself, not on a copy.
    return QQmlListProperty<StatGroupContainer>(this, &m_statsVGroup);
}

void VADMatchReportDetailedView::onActivate()
{
    const Ref<Vad_match> item
        = View::data().toMap().value(QStringLiteral("item")).value<ValueObjectRef>().objectCast<Vad_match>();
    // Leaving before the busy mark is set matters, since without a request no handler would clear
    // it.
    if (!item || item->game_id().isNull())
        return;
    setBusy(true);
    ownApi()
        ->vad_previous_match_detail(session()->apiToken(), item->game_id())
        ->onResult(this,
            [this](const Ref<PreviousMatchDetailResponse> &answer) {
                vad_previous_match_detailResult_resultHandler(answer);
            })
        ->onFault(this, [this](const services::Fault &fault) { vad_previous_match_detailResult_faultHandler(fault); });
}

void VADMatchReportDetailedView::vad_previous_match_detailResult_resultHandler(
    const Ref<PreviousMatchDetailResponse> &answer)
{
    setBusy(false);
    const Ref<Vad_match> match = answer ? answer->vad_match() : Ref<Vad_match>();
    // An answer without a match changes no field and emits nothing.
    if (!match)
        return;
    const Ref<Home> home = match->home();
    const Ref<Away> away = match->away();
    if (home) {
        m_homeTeamImageURL = Helpers::webPicture({ home->image_url() });
        m_homeTeamName = home->team_name();
        m_homeTeamScore = home->goals();
        m_homeScorerText += scorerLines(home->scorer());
    }
    if (away) {
        m_awayTeamImageURL = Helpers::webPicture({ away->image_url() });
        m_awayTeamName = away->team_name();
        m_awayTeamScore = away->goals();
        m_awayScorerText += scorerLines(away->scorer());
    }
    // Pairing still runs when one side is missing; a null list stands in for its groups.
    m_statsVGroup.append(StatGroupContainer::pairGroups(
        home ? home->stat_group() : ValueObjectListRef(), away ? away->stat_group() : ValueObjectListRef(), this));
    // Emitted after all fields are set, so QML does not see one side new and the other old.
    Q_EMIT detailChanged();
}

void VADMatchReportDetailedView::vad_previous_match_detailResult_faultHandler(const services::Fault &fault)
{
    Q_UNUSED(fault);
    setBusy(false);
}

