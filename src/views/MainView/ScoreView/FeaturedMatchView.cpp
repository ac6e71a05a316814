/*
 * Fetches a list of matches when the screen is activated, when the refresh timer runs out, on a
 * match push and on a pull-down. Each answer replaces the rows, sets the screen state and then
 * either hands off to another screen or asks for the predictions of the ids just listed. A
 * prediction finds its match through an id index that is rebuilt together with the rows, so the
 * two have to change in one step. What onActivate connects, arms and watches, onDeactivate undoes.
 */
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

#include <QLocale>

#include <utility>

Q_LOGGING_CATEGORY(lcMatchList, "kestrana.matchlist", QtWarningMsg)

namespace {
// The rows of a list of matches are matches: no need to look each one up.
Ref<Match> asMatch(const ValueObjectRef &item)
{
    // Comparing the class pointer settles the usual row, so the unchecked cast is used only on an
    // exact Match. A null item or an object of another class goes through objectCast, which gives
    // null when it is no match.
    if (item && item->metaObject() == &Match::staticMetaObject)
        return item.staticCast<Match>();
    return item.objectCast<Match>();
}

const QString kViewAfter = QStringLiteral("viewAfter");
const QString kViewAfterParams = QStringLiteral("viewAfterParams");

// The screen class a navigation value names: a class, or a class name.
const QMetaObject *screenClass(const QVariant &value)
{
    // The stored type has to be exactly a class pointer or a QString. Anything else gives null,
    // which handOff treats like a screen that is not available.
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
{
    connect(m_pull, &PullDownRefresh::changed, this, &FeaturedMatchView::pullChanged);
    setCurrentState(QStringLiteral("initial"));
}

FeaturedMatchView::~FeaturedMatchView()
{
    // The timer callback captures this, so a pending one is cancelled before the members go.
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
    // Without a member the points are an empty string, not a formatted zero. The signal is emitted
    // even for equal points because firstName is announced by it too.
    m_currentPoints = me ? myFormatter(me->points_net()) : QString();
    emit currentPointsChanged();

    getMatches();

    if (KestranaEventDispatcher *source = pushEvents()) {
        // The dispatcher is remembered so that onDeactivate disconnects this very object, whatever
        // pushEvents() returns by then. The QPointer turns null if the dispatcher is destroyed
        // first.
        m_listeningTo = source;
        connect(source, &KestranaEventDispatcher::kestranaEvent, this, &FeaturedMatchView::onPushEvent,
            Qt::UniqueConnection);
    }
    armRefresh();

    if (const Ref<MobileParameter> parameter = config->mobileParameter()) {
        const QString text = parameter->featured_match_text();
        // An empty text from the server leaves the label already held, so a footer once shown is
        // not blanked.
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
    // Cancelling first keeps at most one timer pending, however often this is called.
    stopRefresh();
    m_matchRefreshIntervalId = timers()->start(refreshIntervalMs, this, [this] {
        // The timer that calls this has run out, so its id is dropped before armRefresh; otherwise
        // stopRefresh would cancel an id that is already spent. Rearming does not wait for the
        // answer, so a failed fetch does not end the refresh.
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
    setBusy(true);
    Config *config = session();
    track(api()->getMatches(config->defaultLeagueId(), config->apiToken(), gameweekNumber),
        &FeaturedMatchView::resultHandler, QStringLiteral("getMatches"));
}

void FeaturedMatchView::track(
    const services::CallRef &call, void (FeaturedMatchView::*onList)(const ValueObjectListRef &), const QString &fetch)
{
    // Raised before the callbacks are attached and lowered before a handler runs. When a list
    // answer leads to getPredictions, the count goes from 1 to 0 and back to 1, not up to 2.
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
    takeMatches(list);
    emit matchesChanged();

    if (m_matches->isEmpty()) {
        // With no match listed the ids are emptied as well, so none from an earlier answer stay
        // published. A navigation request is left in place and waits for an answer that lists a
        // match.
        setMatchIds(QString());
        setNoMatchVisible(true);
        return;
    }
    setNoMatchVisible(false);
    const Ref<Match> first = m_matches->valueAs<Match>(0);
    // Only the first row decides the state; a later match within 24 hours does not make it a
    // matchday.
    setCurrentState(first && first->is_within_24_hours() ? QStringLiteral("matchday") : QStringLiteral("featured"));

    if (handOff()) {
        // After a hand-off no predictions are requested for this answer. The request has been used
        // up by then, so the next refresh takes the normal path and fills the ids again.
        setMatchIds(QString());
        return;
    }
    // The rows hold nothing but matches, since takeMatches drops the rest, so asMatch cannot give
    // null here. Rows with ids 7 and 9 give "7,9".
    QStringList ids;
    ids.reserve(m_matches->count());
    for (const ValueObjectRef &item : m_matches->items())
        ids.append(QString::number(asMatch(item)->id()));
    setMatchIds(ids.join(QLatin1Char(',')));
    getPredictions(m_matchIds);
}

void FeaturedMatchView::takeMatches(const ValueObjectListRef &list)
{
    // Every answer is a list of its own records: the rows are given them all,
    // and each row starts again from what its new record says.
    QList<ValueObjectRef> rows;
    m_matchById.clear();
    if (list) {
        rows.reserve(list->count());
        m_matchById.reserve(list->count());
        for (const ValueObjectRef &item : list->items()) {
            const Ref<Match> match = asMatch(item);
            if (!match)
                continue;
            // A match listed twice keeps both rows, but only the first goes into the index and
            // receives the prediction.
            rows.append(match);
            // Predictions go to the first listed match of an id.
            if (!m_matchById.contains(match->id()))
                m_matchById.insert(match->id(), match);
        }
    }
    // Read before the append: leftovers mean that a releaseSpent call is already queued, and that
    // one will also free the records added now. A second chain of calls is started only from
    // empty.
    const bool idle = m_spent.isEmpty();
    m_spent.append(m_matches->items());
    m_matches->replace(rows);
    // The records of the list before go a slice at a time, so a long list does
    // not hold up the window while it is freed.
    if (idle && !m_spent.isEmpty())
        QMetaObject::invokeMethod(this, &FeaturedMatchView::releaseSpent, Qt::QueuedConnection);
}

void FeaturedMatchView::releaseSpent()
{
    constexpr qsizetype slice = 1000;
    // Records are taken from the end, so the remaining ones need not be shifted. With 2500 left,
    // three passes free 1000, 1000 and 500, and the event loop runs between them.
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
    // The request is cleared before the push, and also when its screen turns out to be
    // unavailable. Left in place, it would push the screen again with every refresh.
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
    // A null answer leaves the predictions already attached and is not announced.
    if (!list)
        return;
    for (const ValueObjectRef &item : list->items()) {
        if (const Ref<Prediction> prediction = item.objectCast<Prediction>())
            attachPredictionToMatch(prediction);
    }
    emit predictionsApplied();
}

void FeaturedMatchView::attachPredictionToMatch(const Ref<Prediction> &prediction)
{
    // A prediction whose match is no longer listed finds a null reference in the index and is
    // dropped.
    if (const Ref<Match> match = m_matchById.value(prediction->match_id()))
        match->set_prediction(prediction);
}

void FeaturedMatchView::faultHandler(const QString &fetch)
{
    // Rows, ids and the refresh timer are left as they are, so the last good list stays on show
    // after a fault.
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
    // Only the exact state "open" leads to the prediction screen; any other text, an empty one
    // included, leads to the statistics screen.
    const bool open = match->state() == QLatin1String("open");
    const QMetaObject *target = ViewStack::viewClass(open ? Screens::ChooseScoreView : Screens::ScoreStatsView);
    ViewStack *stack = navigator();
    if (!stack)
        return;
    if (!open) {
        if (Shell *app = View::app())
            app->log(QStringLiteral("FeaturedMatchView showMatchInfo"));
    }
    // The match is wrapped as a ValueObjectRef because ScoreStatsView takes that type out of the
    // variant before casting it to Match.
    stack->pushView(target, QVariantMap { { QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(match)) } });
}

void FeaturedMatchView::onPropertyChange(qreal contentY)
{
    m_pull->move(contentY);
}

void FeaturedMatchView::matchesList_mouseUpHandler(qreal contentY)
{
    // A pull that counts as a refresh fetches at once but leaves the running timer alone, so the
    // timed fetch still comes when it was due.
    if (m_pull->release(contentY))
        getMatches();
}
