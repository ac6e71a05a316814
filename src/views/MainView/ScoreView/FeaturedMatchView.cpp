#include "FeaturedMatchView.h"

#include "Config.h"
#include "HeaderImage.h"
#include "Helpers.h"
#include "Member.h"
#include "MobileParameter.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "Screens.h"
#include "SecondClock.h"
#include "Shell.h"
#include "SocialNetwork.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"
#include "services/kestrana/ListMemo.h"

#include <QLocale>

#include <utility>

Q_LOGGING_CATEGORY(lcMatchList, "kestrana.matchlist", QtWarningMsg)

namespace {
// The rows of a list of matches are matches: no need to look each one up.
Ref<Match> asMatch(const ValueObjectRef &item)
{
    if (item && item->metaObject() == &Match::staticMetaObject)
        return item.staticCast<Match>();
    return item.objectCast<Match>();
}

const QString kViewAfter = QStringLiteral("viewAfter");
const QString kViewAfterParams = QStringLiteral("viewAfterParams");

// The screen class a navigation value names: a class, or a class name.
const QMetaObject *screenClass(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<const QMetaObject *>())
        return value.value<const QMetaObject *>();
    if (value.metaType() == QMetaType::fromType<QString>())
        return ViewStack::viewClass(value.toString());
    return nullptr;
}
} // namespace

FeaturedMatchView::FeaturedMatchView(QObject *parent)
    : View(parent)
    , m_matches(ValueObjectList::create(&Match::staticMetaObject))
    , m_pull(new PullDownRefresh(this))
    , m_memo(services::ListMemo::create("seconds_to_kickoff",
          // An answer may still arrive after the screen is gone, for nobody.
          [view = QPointer<FeaturedMatchView>(this)] {
              return view && view->clock() ? view->clock()->now() : qint64(0);
          }))
{
    connect(m_pull, &PullDownRefresh::changed, this, &FeaturedMatchView::pullChanged);
    setCurrentState(QStringLiteral("initial"));
}

FeaturedMatchView::~FeaturedMatchView()
{
    stopRefresh();
}

QString FeaturedMatchView::myFormatter(int points) const
{
    return Helpers::formatPoints(points, session()->locale());
}

double FeaturedMatchView::matchStartSecondsBuffer() const
{
    return session()->matchStartSecondsBuffer();
}

QString FeaturedMatchView::getUserFirstName() const
{
    return signedInFirstName();
}

void FeaturedMatchView::onActivate()
{
    Config *config = session();
    const Ref<Member> me = config->me();
    m_currentPoints = me ? myFormatter(me->points_net()) : QString();
    emit currentPointsChanged();

    getMatches();

    if (KestranaEventDispatcher *source = pushEvents()) {
        m_listeningTo = source;
        connect(source, &KestranaEventDispatcher::kestranaEvent, this, &FeaturedMatchView::onPushEvent,
            Qt::UniqueConnection);
    }
    armRefresh();

    if (const Ref<MobileParameter> parameter = config->mobileParameter()) {
        const QString text = parameter->featured_match_text();
        if (!text.isEmpty() && text != m_bottomLabel) {
            m_bottomLabel = text;
            emit bottomLabelChanged();
        }
    }
    m_pull->setWatching(true);

    if (Shell *app = View::app())
        app->headerImage()->setVisible(true);
}

void FeaturedMatchView::onDeactivate()
{
    if (m_listeningTo)
        disconnect(m_listeningTo, &KestranaEventDispatcher::kestranaEvent, this, &FeaturedMatchView::onPushEvent);
    m_listeningTo = nullptr;
    stopRefresh();
    m_pull->setWatching(false);
}

void FeaturedMatchView::armRefresh()
{
    stopRefresh();
    m_matchRefreshIntervalId = timers()->start(refreshIntervalMs, this, [this] {
        m_matchRefreshIntervalId = 0;
        getMatches();
        armRefresh();
    });
}

void FeaturedMatchView::stopRefresh()
{
    if (!m_matchRefreshIntervalId)
        return;
    timers()->cancel(m_matchRefreshIntervalId);
    m_matchRefreshIntervalId = 0;
}

void FeaturedMatchView::onPushEvent(const KestranaEvent &event)
{
    if (event.type() == KestranaEvent::MATCH_STARTED_NOTIFICATION)
        onMatchStartedNotification();
    else if (event.type() == KestranaEvent::MATCH_ENDED_NOTIFICATION)
        onMatchEndedNotification();
}

void FeaturedMatchView::onMatchStartedNotification()
{
    getMatches();
}

void FeaturedMatchView::onMatchEndedNotification()
{
    getMatches();
}

void FeaturedMatchView::getMatches(int gameweekNumber)
{
    fetchMatches(m_matches->isEmpty(), gameweekNumber);
}

void FeaturedMatchView::fetchMatches(bool showBusy, int gameweekNumber)
{
    // A refresh behind rows already shown runs quietly; the spinner is for a
    // list with nothing to show yet, or for the member's own pull.
    if (showBusy)
        setBusy(true);
    Config *config = session();
    const services::CallRef call = api()->getMatches(config->defaultLeagueId(), config->apiToken(), gameweekNumber);
    call->reuseRecordsFrom(m_memo);
    track(call, &FeaturedMatchView::resultHandler, QStringLiteral("getMatches"));
}

void FeaturedMatchView::track(
    const services::CallRef &call, void (FeaturedMatchView::*onList)(const ValueObjectListRef &), const QString &fetch)
{
    ++m_fetching;
    call->onResult(this,
            [this, onList](const ValueObjectListRef &list) {
                --m_fetching;
                (this->*onList)(list);
            })
        ->onFault(this, [this, fetch](const services::Fault &) {
            --m_fetching;
            faultHandler(fetch);
        });
}

void FeaturedMatchView::resultHandler(const ValueObjectListRef &list)
{
    setBusy(false);
    mergeMatches(list);
    emit matchesChanged();

    if (m_matches->isEmpty()) {
        m_idsOfRows.clear();
        setMatchIds(QString());
        setNoMatchVisible(true);
        return;
    }
    setNoMatchVisible(false);
    const Ref<Match> first = m_matches->valueAs<Match>(0);
    setCurrentState(first && first->is_within_24_hours() ? QStringLiteral("matchday") : QStringLiteral("featured"));

    if (handOff()) {
        m_idsOfRows.clear();
        setMatchIds(QString());
        return;
    }
    // The same rows have the same ids.
    if (!m_idsOfRows.isSharedWith(m_matches->items()) && m_idsOfRows != m_matches->items()) {
        QStringList ids;
        ids.reserve(m_matches->count());
        for (const ValueObjectRef &item : m_matches->items()) {
            if (const Ref<Match> match = asMatch(item))
                ids.append(QString::number(match->id()));
        }
        m_idsOfRows = m_matches->items();
        setMatchIds(ids.join(QLatin1Char(',')));
    }
    getPredictions(m_matchIds);
}

void FeaturedMatchView::mergeMatches(const ValueObjectListRef &list)
{
    const qint64 arrived = clock()->now();
    const double buffer = session()->matchStartSecondsBuffer();
    // The held record of each id, the first of its id, as the predictions go.
    QHash<int, Ref<Match>> held = std::exchange(m_matchById, {});
    // Fresh records whose text the list already shows through another record,
    // and those records; the fresh ones are all this answer leaves to free.
    QHash<const ValueObject *, ValueObjectRef> standIns;
    QList<ValueObjectRef> spent;
    // The answer in its order, each match that was shown already kept as the
    // same record, so its row stays as it is; a record is touched only when
    // something it shows changed.
    QList<ValueObjectRef> wanted;
    if (list) {
        wanted.reserve(list->count());
        m_matchById.reserve(list->count());
        for (const ValueObjectRef &item : list->items()) {
            const Ref<Match> fresh = asMatch(item);
            if (!fresh)
                continue;
            const int id = fresh->id();
            const Ref<Match> kept = held.take(id);
            // The text of a shown row came again: the memo handed back its record.
            if (kept == fresh || (!kept && fresh->isReceivedAtSet())) {
                if (!m_matchById.contains(id))
                    m_matchById.insert(id, fresh);
                wanted.append(fresh);
                continue;
            }
            const Ref<Match> shown = kept ? kept : fresh;
            if (!m_matchById.contains(id))
                m_matchById.insert(id, shown);
            wanted.append(shown);
            if (!kept) {
                fresh->setReceivedAtMs(arrived);
                continue;
            }
            standIns.insert(fresh.data(), kept);
            spent.append(fresh);
            // The prediction is attached by the client; the next predictions
            // answer replaces it.
            if (!fresh->prediction())
                fresh->set_prediction(kept->prediction());
            // A count that still runs out at the same second is the same count.
            const bool sameKickoff = kept->isReceivedAtSet()
                && qAbs((arrived + qint64(fresh->seconds_to_kickoff() * 1000))
                       - (kept->receivedAtMs() + qint64(kept->seconds_to_kickoff() * 1000)))
                    < 1000;
            if (sameKickoff)
                fresh->set_seconds_to_kickoff(kept->seconds_to_kickoff());
            // A count that runs out elsewhere starts again from the latest value,
            // even when the server gave the very same number.
            const bool recount = !sameKickoff && fresh->seconds_to_kickoff() + buffer > 0;
            if (!recount && kept->sameAs(*fresh))
                continue;
            kept->updateFrom(*fresh);
            if (!sameKickoff)
                kept->setReceivedAtMs(arrived);
        }
    }
    m_matches->assign(wanted);
    // The shown record stands for its fresh text from now on, so the next answer
    // that repeats it hands back the row's own record.
    m_memo->standFor(standIns);
    if (list)
        dropSpent(list, std::move(spent));
}

void FeaturedMatchView::dropSpent(const ValueObjectListRef &list, QList<ValueObjectRef> &&spent)
{
    // The answer's records that were not taken go a slice at a time, so a long
    // list does not hold up the window while it is freed; this screen is the
    // answer's only reader.
    const bool idle = m_spent.isEmpty();
    m_spent.append(std::move(spent));
    list->clear();
    if (idle && !m_spent.isEmpty())
        QMetaObject::invokeMethod(this, &FeaturedMatchView::releaseSpent, Qt::QueuedConnection);
}

void FeaturedMatchView::releaseSpent()
{
    constexpr qsizetype slice = 1000;
    const qsizetype n = std::min(m_spent.size(), slice);
    m_spent.remove(m_spent.size() - n, n);
    if (!m_spent.isEmpty())
        QMetaObject::invokeMethod(this, &FeaturedMatchView::releaseSpent, Qt::QueuedConnection);
}

void FeaturedMatchView::setMatchIds(const QString &ids)
{
    if (m_matchIds == ids)
        return;
    m_matchIds = ids;
    emit matchIdsChanged();
}

bool FeaturedMatchView::handOff()
{
    QVariantMap data = View::data().toMap();
    const QVariant viewAfter = data.value(kViewAfter);
    if (!viewAfter.isValid() || viewAfter.isNull())
        return false;
    const QVariant params = data.value(kViewAfterParams);
    data.insert(kViewAfter, QVariant());
    data.insert(kViewAfterParams, QVariant());
    setData(data);

    const QMetaObject *target = screenClass(viewAfter);
    ViewStack *stack = navigator();
    if (!stack) {
        if (Shell *app = View::app())
            stack = app->mainNav();
    }
    if (!target || !stack) {
        qCInfo(lcMatchList) << "hand-off to a screen that is not available";
        return false;
    }
    stack->pushView(target, params);
    return true;
}

void FeaturedMatchView::getPredictions(const QString &matchIds)
{
    track(api()->getPredictions(session()->apiToken(), matchIds),
        &FeaturedMatchView::getPredictionsResult_resultHandler, QStringLiteral("getPredictions"));
}

void FeaturedMatchView::getPredictionsResult_resultHandler(const ValueObjectListRef &list)
{
    setBusy(false);
    if (!list)
        return;
    for (const ValueObjectRef &item : list->items()) {
        if (const Ref<Prediction> prediction = item.objectCast<Prediction>())
            attachPredictionToMatch(prediction);
    }
}

void FeaturedMatchView::attachPredictionToMatch(const Ref<Prediction> &prediction)
{
    const Ref<Match> match = m_matchById.value(prediction->match_id());
    if (!match)
        return;
    // The same prediction again leaves the row alone.
    const Ref<Prediction> held = match->prediction();
    if (held && held->sameAs(*prediction))
        return;
    match->set_prediction(prediction);
}

void FeaturedMatchView::faultHandler(const QString &fetch)
{
    setBusy(false);
    qCInfo(lcMatchList) << fetch << "failed";
    PopUpComponent::showDialog(faultMessage);
    if (Shell *app = View::app())
        app->log(QStringLiteral("FeaturedMatchView ") + fetch + QStringLiteral(" fault"));
}

void FeaturedMatchView::setNoMatchVisible(bool visible)
{
    if (m_noMatchVisible == visible)
        return;
    m_noMatchVisible = visible;
    emit noMatchVisibleChanged();
}

void FeaturedMatchView::matchesList_clickHandler(int index)
{
    if (const Ref<Match> match = m_matches->valueAs<Match>(index))
        onMatchSelected(match);
}

void FeaturedMatchView::onMatchSelected(const Ref<Match> &match)
{
    showInfo(match);
}

void FeaturedMatchView::showInfo(const Ref<Match> &match)
{
    if (!match)
        return;
    const bool open = match->state() == QLatin1String("open");
    const QMetaObject *target = ViewStack::viewClass(open ? Screens::ChooseScoreView : Screens::ScoreStatsView);
    ViewStack *stack = navigator();
    if (!stack)
        return;
    if (!open) {
        if (Shell *app = View::app())
            app->log(QStringLiteral("FeaturedMatchView showMatchInfo"));
    }
    stack->pushView(target, QVariantMap { { QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(match)) } });
}

void FeaturedMatchView::onPropertyChange(qreal contentY)
{
    m_pull->move(contentY);
}

void FeaturedMatchView::matchesList_mouseUpHandler(qreal contentY)
{
    if (m_pull->release(contentY))
        fetchMatches(true);
}
