/*
 * Feeds a paged list of matches. The list group asks for more through a load callback, each
 * request starts at the number of rows held, and the result handler appends the page to one shared
 * list. That list is created by the first answer, and its presence marks the first load as done. A
 * click pushes the detail screen with the chosen match.
 */
#include "VADTeamStatsListView.h"

#include "Config.h"
#include "InfiniteListGroup.h"
#include "PreviousMatchesResponse.h"
#include "VADMatchReportDetailedView.h"
#include "Vad_match.h"
#include "ViewStack.h"
#include "services/kestrana/Fault.h"
#include "services/kestrana/Kestrana.h"

VADTeamStatsListView::VADTeamStatsListView(QObject *parent)
    : View(parent)
    , m_matchReportList(new InfiniteListGroup(this))
{
    m_matchReportList->setLoadCallback([this] { loadNext(); });
    connect(m_matchReportList, &InfiniteListGroup::clicked, this, &VADTeamStatsListView::matchReportList_clickHandler);
}

VADTeamStatsListView::~VADTeamStatsListView() = default;

void VADTeamStatsListView::onActivate()
{
    // A failed first request leaves m_matches null, so the next activation tries again.
    if (m_matches)
        return;
    vad_previous_matches(0);
}

void VADTeamStatsListView::loadNext()
{
    // Before the first answer the offset is 0; with 10 rows held, the next request starts at 10.
    vad_previous_matches(m_matches ? m_matches->count() : 0);
}

void VADTeamStatsListView::vad_previous_matches(int offset)
{
    // The list's calls must not share the fate of the shared interface's: the
    // screen has a server interface of its own.
    ownApi()
        ->vad_previous_matches(session()->apiToken(), LIMIT, offset)
        ->onResult(this,
            [this](const Ref<PreviousMatchesResponse> &answer) { vad_previous_matchesResult_resultHandler(answer); })
        ->onFault(this, [this](const services::Fault &fault) { vad_previous_matchesResult_faultHandler(fault); });
    m_matchReportList->setIsLoading(true);
}

void VADTeamStatsListView::vad_previous_matchesResult_resultHandler(const Ref<PreviousMatchesResponse> &answer)
{
    m_matchReportList->setIsLoading(false);
    // Created even when the answer carries no page, so an empty result counts as loaded and
    // activation does not ask again.
    if (!m_matches) {
        m_matches = ValueObjectList::create(&Vad_match::staticMetaObject);
        m_matchReportList->setDataProvider(m_matches.data());
        Q_EMIT matchesChanged();
    }
    const ValueObjectListRef page = answer ? answer->vad_match() : ValueObjectListRef();
    if (!page)
        return;
    QList<ValueObjectRef> rows;
    for (const ValueObjectRef &item : page->items()) {
        // The list is made for Vad_match objects, so entries of another type are dropped.
        if (item.objectCast<Vad_match>())
            rows.append(item);
    }
    m_matches->append(rows);
}

void VADTeamStatsListView::vad_previous_matchesResult_faultHandler(const services::Fault &fault)
{
    Q_UNUSED(fault);
    m_matchReportList->setIsLoading(false);
}

void VADTeamStatsListView::matchReportList_clickHandler()
{
    auto *match = qobject_cast<Vad_match *>(m_matchReportList->selectedItem());
    if (!match)
        return;
    // The key and the ValueObjectRef wrapping must match what the detail screen unpacks in its
    // onActivate.
    if (ViewStack *stack = navigator())
        stack->pushView(&VADMatchReportDetailedView::staticMetaObject,
            QVariantMap {
                { QStringLiteral("item"), QVariant::fromValue(ValueObjectRef(ValueObject::sharedFrom(match))) } });
}
