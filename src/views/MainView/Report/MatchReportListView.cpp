#include "MatchReportListView.h"

#include "Config.h"
#include "InfiniteListGroup.h"
#include "MatchReport.h"
#include "MatchReportDetailedView.h"
#include "PopUpComponent.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Fault.h"
#include "services/kestrana/Kestrana.h"

Q_LOGGING_CATEGORY(lcReports, "kestrana.reports", QtWarningMsg)

MatchReportListView::MatchReportListView(QObject *parent)
    : View(parent)
    , m_matchReportList(new InfiniteListGroup(this))
{
    m_matchReportList->setLoadCallback([this] { loadNext(); });
    connect(m_matchReportList, &InfiniteListGroup::clicked, this, &MatchReportListView::matchReportList_clickHandler);
}

MatchReportListView::~MatchReportListView() = default;

void MatchReportListView::onActivate()
{
    // A first page that failed is asked for again: the list would otherwise stay
    // empty for good.
    reloadIfFirstPageFailed();
}

void MatchReportListView::reloadIfFirstPageFailed()
{
    if (m_reports && !m_firstPageFailed)
        return;
    reload();
}

void MatchReportListView::reload()
{
    // Offset 0 swaps in a new list, and a page still on its way would then be appended to that new
    // list, so a reload waits its turn.
    if (m_matchReportList->isLoading())
        return;
    getMatchReports(0, LIMIT);
}

void MatchReportListView::getMatchReports(int offset, int limit)
{
    m_matchReportList->setIsLoading(true);
    Config *config = session();
    const int leagueId = config->defaultLeagueId();
    if (offset == 0) {
        m_reports = ValueObjectList::create(&MatchReport::staticMetaObject);
        m_matchReportList->setDataProvider(m_reports.data());
        Q_EMIT reportsChanged();
    }
    qCDebug(lcReports) << "reports from" << offset << "limit" << limit;
    api()
        ->getMatchReportsWithOffsetAndLimit(offset, limit, config->apiToken(), leagueId)
        ->onResult(this,
            [this, offset](const ValueObjectListRef &list) {
                if (offset == 0)
                    m_firstPageFailed = false;
                getMatchReportsResult_resultHandler(list);
            })
        ->onFault(this, [this, offset](const services::Fault &fault) {
            if (offset == 0)
                m_firstPageFailed = true;
            getMatchReportsResult_faultHandler(fault);
        });
}

void MatchReportListView::loadNext()
{
    // The rows held give the next offset: after one full page of 10 the request starts at 10. With
    // no rows it is 0, which makes a first page again.
    getMatchReports(m_reports ? m_reports->count() : 0, LIMIT);
}

void MatchReportListView::getMatchReportsResult_resultHandler(const ValueObjectListRef &list)
{
    m_matchReportList->setIsLoading(false);
    // Only a load that began at a nonzero offset with no list yet gets here without one.
    if (!m_reports) {
        m_reports = ValueObjectList::create(&MatchReport::staticMetaObject);
        m_matchReportList->setDataProvider(m_reports.data());
        Q_EMIT reportsChanged();
    }
    if (list) {
        QList<ValueObjectRef> rows;
        for (const ValueObjectRef &item : list->items()) {
            if (item.objectCast<MatchReport>())
                rows.append(item);
        }
        m_reports->append(rows);
    }
    // Judged by the whole list, not by this page, so an empty last page does not bring up the
    // notice.
    setNoReportsVisible(m_reports->isEmpty());
}

void MatchReportListView::setNoReportsVisible(bool visible)
{
    if (m_noReportsVisible == visible)
        return;
    m_noReportsVisible = visible;
    Q_EMIT noReportsVisibleChanged();
}

void MatchReportListView::getMatchReportsResult_faultHandler(const services::Fault &fault)
{
    Q_UNUSED(fault);
    // Must be lowered on failure too, or reload() would keep returning early.
    m_matchReportList->setIsLoading(false);
    PopUpComponent::showDialog(failMessage);
    if (Shell *application = app())
        application->log(QStringLiteral("MatchReportListView get reports fail"));
}

void MatchReportListView::matchReportList_clickHandler()
{
    auto *report = qobject_cast<MatchReport *>(m_matchReportList->selectedItem());
    if (!report)
        return;
    const Ref<MatchReport> ref = ValueObject::sharedFrom(report);
    if (ViewStack *stack = navigator())
        stack->pushView(&MatchReportDetailedView::staticMetaObject,
            QVariantMap { { QStringLiteral("report"), QVariant::fromValue(ValueObjectRef(ref)) } });
    if (Shell *application = app())
        application->log(QStringLiteral("MatchReportListView report item clicked"));
}
