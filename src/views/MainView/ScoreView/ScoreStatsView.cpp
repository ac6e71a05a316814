/*
 * Follows one match through three tabs: its events, its statistics and the member's prediction
 * results. Activation fetches the match first, and the state in that answer decides the status
 * text, whether events are fetched and whether pushes are listened to. Each events answer is
 * merged into the held list and arms the refresh timer if none is pending; from then on the timer
 * rearms itself until deactivation. The tabs share the fetched match and the current state, which
 * also tells a late events answer whether its notices may show.
 */
#include "ScoreStatsView.h"

#include "Away.h"
#include "Config.h"
#include "Event_predictions.h"
#include "Home.h"
#include "LocalizedStrings.h"
#include "MatchComment.h"
#include "MatchEventType.h"
#include "Member_points.h"
#include "NotificationsManager.h"
#include "PopUpComponent.h"
#include "Prediction.h"
#include "Screens.h"
#include "Shell.h"
#include "StatGroupContainer.h"
#include "Trivia_answers.h"
#include "Vad_match.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <algorithm>
#include <limits>

Q_LOGGING_CATEGORY(lcMatchCentre, "kestrana.matchcentre", QtWarningMsg)

namespace {
const QString kMatchId = QStringLiteral("matchId");
const QString kMatch = QStringLiteral("match");

// Makes held show incoming's events while keeping the rows of the events both
// share: only the rows between their common head and tail are removed and
// inserted, so a refresh that brings one new event adds one row. A row keeps its
// record only when the new answer's record equals it in every field, nested ones
// included, so what the rows and the event detail show is the latest answer.
void mergeEvents(ValueObjectList &held, const ValueObjectListRef &incoming)
{
    // A null answer counts as an empty list, so it removes every held row.
    const QList<ValueObjectRef> next = incoming ? incoming->items() : QList<ValueObjectRef>();
    const QList<ValueObjectRef> &old = held.items();
    auto same = [](const ValueObjectRef &x, const ValueObjectRef &y) { return x == y || (x && y && x->sameAs(*y)); };
    // With A, B, C held and D, A, B, C arriving, the head is 0 and the tail 3: nothing is removed
    // and D is inserted at 0.
    qsizetype head = 0;
    while (head < old.size() && head < next.size() && same(old.at(head), next.at(head)))
        ++head;
    // The tail may only use rows the head has left over, or one row would be counted twice. With A
    // held and A, A arriving, the head takes the first, the tail stays 0 and the second A is
    // inserted at 1.
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < next.size() - head
        && same(old.at(old.size() - 1 - tail), next.at(next.size() - 1 - tail)))
        ++tail;
    // The reference old follows the held list and shrinks with each removal, so the start index is
    // worked out once, before the loop. Going downwards keeps the lower indexes valid.
    for (qsizetype i = old.size() - tail - 1; i >= head; --i)
        held.removeAt(int(i));
    for (qsizetype i = head; i < next.size() - tail; ++i)
        held.insert(int(i), next.at(i));
}

// Raises an entry's stars by its individual awards. The server's numbers may be
// anywhere in the 32-bit range: they are added in 64 bits and the sum is held
// to that range.
template <class Entry> void addAwards(Entry &entry)
{
    // An entry with 10 points and awards of 5 and 3 ends up with 18. The total overwrites the
    // entry's own points, so a second call on the same record would add the awards again.
    qint64 sum = entry.points_obtained();
    if (const ValueObjectListRef awards = entry.member_points()) {
        for (const ValueObjectRef &item : awards->items()) {
            if (const auto award = item.objectCast<Member_points>())
                sum += award->points_obtained();
        }
    }
    entry.set_points_obtained(int(std::clamp<qint64>(
        sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

bool isOne(const QVariant &value)
{
    // Push values may come as text or as a number. Text has to be exactly "1", while a number is
    // compared by value; a missing value does not convert and counts as no.
    if (value.metaType().id() == QMetaType::QString)
        return value.toString() == QLatin1String("1");
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && n == 1;
}
} // namespace

ScoreStatsView::ScoreStatsView(QObject *parent)
    : View(parent)
    , m_matchEvents(ValueObjectList::create(&MatchEvent::staticMetaObject))
    , m_predictionResults(ValueObjectList::create(nullptr))
    , m_pull(new PullDownRefresh(this))
{
    setCurrentState(QStringLiteral("matchMonitor"));
}

ScoreStatsView::~ScoreStatsView()
{
    stopRefresh();
}

QQmlListProperty<QObject> ScoreStatsView::statGroupList()
{
    // The look reads m_statGroupObjects in place through this pointer, so that list has to change
    // together with m_statGroups, which holds the same objects.
    return QQmlListProperty<QObject>(this, &m_statGroupObjects);
}

QString ScoreStatsView::matchStatusLabel() const
{
    // The key is kept instead of the text, so the wording is looked up at each read.
    return m_matchStatusKey.isEmpty() ? QString() : LocalizedStrings::getString(m_matchStatusKey);
}

void ScoreStatsView::onActivate()
{
    if (Shell *app = View::app())
        app->passCheckPoint(QStringLiteral("VIEWED_MATCH_INFO"));

    // The follow-up runs on every activation, so the status, the events, the
    // listeners and the refresh all resume on the return from a detail screen.
    const QVariantMap data = View::data().toMap();
    // A match already held wins over the navigation data, so a return to this screen fetches the
    // same match anew. After that a non-null matchId goes before a match record, and the record
    // serves only for its id.
    if (m_match) {
        fetchMatch(QString::number(m_match->id()), true);
    } else if (data.contains(kMatchId) && !data.value(kMatchId).isNull()) {
        fetchMatch(data.value(kMatchId).toString(), true);
    } else if (const auto match = data.value(kMatch).value<ValueObjectRef>().objectCast<Match>()) {
        fetchMatch(QString::number(match->id()), true);
    }
    m_pull->setWatching(true);
}

void ScoreStatsView::onDeactivate()
{
    removeListeners();
    m_pull->setWatching(false);
    stopRefresh();
}

void ScoreStatsView::fetchMatch(const QString &matchId, bool getEventsAfter)
{
    // The id becomes a path segment: only a plain number is sent.
    if (NotificationsManager::pushId(matchId).isEmpty()) {
        qCInfo(lcMatchCentre) << "no usable match id: nothing fetched";
        return;
    }
    api()
        ->getMatch(matchId, session()->apiToken())
        ->onResult(this, [this, getEventsAfter](const Ref<Match> &match) { matchResult(match, getEventsAfter); })
        ->onFault(this, [this] { fault(); });
}

void ScoreStatsView::matchResult(const Ref<Match> &match, bool getEventsAfter)
{
    // A null answer keeps the match held so far and starts no follow-up.
    if (!match)
        return;
    m_match = match;
    emit matchChanged();
    if (getEventsAfter)
        populateMatchEvents();
}

void ScoreStatsView::populateMatchEvents()
{
    if (!m_match)
        return;
    const QString state = m_match->state();
    // Only a match in progress is listened to. Finished and finishing are treated alike: one
    // status and a fetch of the events. In any other state the not-started notice appears,
    // provided the events tab is open and has no rows.
    if (state == QLatin1String("in-progress")) {
        setStatus(QStringLiteral("MATCH.IN.PROGRESS"));
        fetchEvents();
        addListeners();
    } else if (state == QLatin1String("finished") || state == QLatin1String("finishing")) {
        setStatus(QStringLiteral("END.OF.MATCH"));
        fetchEvents();
    } else if (currentState() == QLatin1String("matchMonitor") && m_matchEvents->isEmpty()) {
        setNotices(true, false);
    }
}

void ScoreStatsView::fetchEvents()
{
    if (!m_match)
        return;
    setBusy(true);
    api()
        ->getMatchEvents(session()->apiToken(), m_match->id())
        ->onResult(this, [this](const ValueObjectListRef &list) { eventsResult(list); })
        ->onFault(this, [this] { fault(); });
}

void ScoreStatsView::eventsResult(const ValueObjectListRef &list)
{
    setBusy(false);
    mergeEvents(*m_matchEvents, list);
    // The notices belong to the events tab. An answer that arrives while another tab is open still
    // updates the rows but leaves the notices alone.
    if (currentState() == QLatin1String("matchMonitor"))
        setNotices(false, m_matchEvents->isEmpty());
    // Also under a cover: an answer is applied like any other, and only the next
    // deactivation stops what it arms.
    if (!m_refreshIntervalId)
        armRefresh();
}

void ScoreStatsView::armRefresh()
{
    // Callers must make sure that no timer is pending: the new id overwrites the old one, which
    // could then no longer be cancelled.
    m_refreshIntervalId = timers()->start(refreshIntervalMs, this, [this] {
        // Rearmed before the fetch, so that eventsResult finds an id and does not start a second
        // timer. It also keeps the refresh going when the fetch fails.
        m_refreshIntervalId = 0;
        armRefresh();
        fetchEvents();
    });
}

void ScoreStatsView::stopRefresh()
{
    if (!m_refreshIntervalId)
        return;
    timers()->cancel(m_refreshIntervalId);
    m_refreshIntervalId = 0;
}

void ScoreStatsView::addListeners()
{
    KestranaEventDispatcher *source = pushEvents();
    if (!source)
        return;
    m_listeningTo = source;
    // The follow-up can run several times between two deactivations, for instance after a
    // match-ended push. The unique connection keeps a push from being handled twice.
    connect(source, &KestranaEventDispatcher::kestranaEvent, this, &ScoreStatsView::onPushEvent, Qt::UniqueConnection);
}

void ScoreStatsView::removeListeners()
{
    if (m_listeningTo)
        disconnect(m_listeningTo, &KestranaEventDispatcher::kestranaEvent, this, &ScoreStatsView::onPushEvent);
    m_listeningTo = nullptr;
}

void ScoreStatsView::onPushEvent(const KestranaEvent &event)
{
    if (event.type() == KestranaEvent::MATCH_EVENT_NOTIFICATION)
        onMatchNotification(event.params());
    else if (event.type() == KestranaEvent::MATCH_COMMENT_NOTIFICATION)
        onMatchCommentNotification(event.params());
    else if (event.type() == KestranaEvent::MATCH_ENDED_NOTIFICATION)
        onMatchEndedNotification();
}

bool ScoreStatsView::isShownMatch(const QVariant &matchId) const
{
    if (!m_match)
        return false;
    // For a match with id 42 the text "42" and the number 42 both fit, but the text "042" does
    // not. A missing id fails the conversion and fits no match.
    if (matchId.metaType().id() == QMetaType::QString)
        return matchId.toString() == QString::number(m_match->id());
    bool ok = false;
    const double n = matchId.toDouble(&ok);
    return ok && n == double(m_match->id());
}

void ScoreStatsView::onMatchNotification(const QVariantMap &params)
{
    if (!isShownMatch(params.value(QStringLiteral("match_id"))))
        return;
    fetchEvents();
    // The match is fetched without the follow-up, because the events have just been requested and
    // would otherwise be fetched twice.
    if (isOne(params.value(QStringLiteral("needs_score_update"))))
        fetchMatch(QString::number(m_match->id()), false);
}

void ScoreStatsView::onMatchCommentNotification(const QVariantMap &params)
{
    if (isShownMatch(params.value(QStringLiteral("match_id"))))
        fetchComments();
}

void ScoreStatsView::onMatchEndedNotification()
{
    // The push is not checked for its match, so the end of any match fetches the shown one again.
    // The state in the answer then decides what changes on screen.
    if (m_match)
        fetchMatch(QString::number(m_match->id()), true);
}

void ScoreStatsView::highlightButton(const QString &button)
{
    if (m_highlightedTab == button)
        return;
    m_highlightedTab = button;
    emit highlightedTabChanged();
}

void ScoreStatsView::setStatus(const QString &key)
{
    m_matchStatusVisible = true;
    m_matchStatusKey = key;
    emit statusChanged();
}

void ScoreStatsView::setNotices(bool notStarted, bool comingSoon)
{
    if (m_matchNotStartedVisible == notStarted && m_comingSoonVisible == comingSoon)
        return;
    m_matchNotStartedVisible = notStarted;
    m_comingSoonVisible = comingSoon;
    emit noticesChanged();
}

// The tab named after the match info opens the match monitor (the events).
void ScoreStatsView::matchinfo_on_clickHandler()
{
    // Every tab works on the fetched match: before its first answer a tap does nothing.
    if (!m_match)
        return;
    if (Shell *app = View::app())
        app->log(QStringLiteral("ScoreStatsView match_info"));
    highlightButton(QStringLiteral("matchinfo_on"));
    // A not-started notice stays up until the events answer, which hides it and shows the
    // coming-soon notice instead if there are no events.
    setNotices(m_matchNotStartedVisible, false);
    setCurrentState(QStringLiteral("matchMonitor"));
    // Emptied first, so the merge has nothing in common with the answer and inserts every row
    // anew.
    m_matchEvents->clear();
    fetchEvents();
}

// The tab named after the chatter opens the match's statistics.
void ScoreStatsView::matchchatter_on_clickHandler()
{
    if (!m_match)
        return;
    if (Shell *app = View::app())
        app->log(QStringLiteral("ScoreStatsView match_stats"));
    highlightButton(QStringLiteral("matchchatter_on"));
    setNotices(false, false);
    clearStats();
    // After two quick taps the requests are numbered 1 and 2. The answer to 1 finds the counter at
    // 2 and is dropped, whichever answer arrives first.
    const quint64 request = ++m_statsRequest;
    api()
        ->vad_match_stats_detail(session()->apiToken(), QString::number(m_match->id()))
        ->onResult(this,
            [this, request](const Ref<PreviousMatchDetailResponse> &answer) {
                setBusy(false);
                // Only the latest tap's answer is shown, so two taps never show the groups twice.
                if (request == m_statsRequest)
                    statsResult(answer);
            })
        ->onFault(this, [this] { fault(); });
    setBusy(true);
    setCurrentState(QStringLiteral("matchStats"));
}

void ScoreStatsView::clearStats()
{
    // Both lists point to the same containers. They are emptied before the signal, so the look
    // does not read a deleted group.
    qDeleteAll(m_statGroups);
    m_statGroups.clear();
    m_statGroupObjects.clear();
    m_homeScorerText.clear();
    m_awayScorerText.clear();
    emit statsChanged();
}

void ScoreStatsView::statsResult(const Ref<PreviousMatchDetailResponse> &answer)
{
    // Clearing comes before the checks, so an answer without a match leaves the tab empty instead
    // of showing old figures.
    clearStats();
    const Ref<Vad_match> match = answer ? answer->vad_match() : Ref<Vad_match>();
    if (!match)
        return;
    const Ref<Home> home = match->home();
    const Ref<Away> away = match->away();
    m_homeScorerText = home ? scorerLines(home->scorer()) : QString();
    m_awayScorerText = away ? scorerLines(away->scorer()) : QString();
    // The groups are built from the home side's list. Without a home side there are none, while a
    // missing away side is passed on as a null list.
    if (home)
        m_statGroups = StatGroupContainer::pairGroups(
            home->stat_group(), away ? away->stat_group() : ValueObjectListRef(), this);
    for (StatGroupContainer *c : std::as_const(m_statGroups))
        m_statGroupObjects.append(c);
    emit statsChanged();
}

// The tab named after the monitor opens the prediction results.
void ScoreStatsView::matchmonitor_on_clickHandler()
{
    if (!m_match)
        return;
    if (Shell *app = View::app())
        app->log(QStringLiteral("ScoreStatsView match_monitor"));
    highlightButton(QStringLiteral("matchmonitor_on"));
    setNotices(false, false);
    setCurrentState(QStringLiteral("predictionResult"));
    fetchResults();
}

void ScoreStatsView::fetchResults()
{
    if (!m_match)
        return;
    setBusy(true);
    api()
        ->getPredictionResults(session()->apiToken(), m_match->id())
        ->onResult(this, [this](const Ref<PredictionResult> &answer) { resultsResult(answer); })
        ->onFault(this, [this] { fault(); });
}

void ScoreStatsView::resultsResult(const Ref<PredictionResult> &answer)
{
    setBusy(false);
    // Each answer gets a new list, created without a class because its rows mix the prediction,
    // event predictions and trivia answers.
    m_predictionResults = ValueObjectList::create(nullptr);
    const Ref<Prediction> prediction = answer ? answer->prediction() : Ref<Prediction>();
    // The emptied list is announced before the dialog, so results from an earlier answer do not
    // stay on show behind it.
    if (!prediction) {
        emit predictionResultsChanged();
        PopUpComponent::showDialog(noPredictionMessage);
        return;
    }
    addAwards(*prediction);
    m_predictionResults->append(prediction);
    // The score prediction is already the first row; event predictions follow, then trivia
    // answers. A record of neither class is skipped, since it has no awards to add.
    for (const ValueObjectListRef &entries : { answer->event_predictions(), answer->trivia_answers() }) {
        if (!entries)
            continue;
        for (const ValueObjectRef &item : entries->items()) {
            if (const auto e = item.objectCast<Event_predictions>())
                addAwards(*e);
            else if (const auto t = item.objectCast<Trivia_answers>())
                addAwards(*t);
            else
                continue;
            m_predictionResults->append(item);
        }
    }
    emit predictionResultsChanged();
}

void ScoreStatsView::fetchComments()
{
    if (!m_match)
        return;
    QString since;
    // Row 0 is the blank record put in by commentsResult, so the first real comment is row 1 and a
    // count of 1 means there is none yet. In that case since goes out empty.
    if (m_matchComments && m_matchComments->count() > 1) {
        if (const auto first = m_matchComments->valueAs<MatchComment>(1))
            since = QString::number(first->id());
    }
    setBusy(true);
    api()
        ->getMatchComments(session()->apiToken(), m_match->id(), since)
        ->onResult(this, [this](const ValueObjectListRef &list) { commentsResult(list); })
        ->onFault(this, [this] { fault(); });
}

void ScoreStatsView::commentsResult(const ValueObjectListRef &list)
{
    setBusy(false);
    if (!m_matchComments) {
        m_matchComments = ValueObjectList::create(&MatchComment::staticMetaObject);
        m_matchComments->append(ValueObject::create<MatchComment>());
    }
    if (!list)
        return;
    // New comments go in below the blank row and above the older ones. With blank, c5 held and c7,
    // c6 arriving, the list becomes blank, c7, c6, c5, and fetchComments next asks from c7.
    int at = 1;
    for (const ValueObjectRef &item : list->items())
        m_matchComments->insert(at++, item);
}

void ScoreStatsView::matchMonitorList_clickHandler(int index)
{
    const Ref<MatchEvent> event = m_matchEvents->valueAs<MatchEvent>(index);
    ViewStack *stack = navigator();
    if (!event || !stack)
        return;
    // A trivia event opens its screen with just the target id, any other event hands over its
    // whole record. An event without a type counts as not trivia.
    const bool trivia = event->matchEventType() && event->matchEventType()->id() == triviaEventKind;
    const QMetaObject *target
        = ViewStack::viewClass(trivia ? Screens::TriviaDetailView : Screens::MatchEventDetailView);
    if (!target)
        return;
    if (trivia)
        stack->pushView(target, QVariantMap { { QStringLiteral("triviaId"), event->target_id() } });
    else
        stack->pushView(
            target, QVariantMap { { QStringLiteral("matchEvent"), QVariant::fromValue(ValueObjectRef(event)) } });
}

void ScoreStatsView::onPropertyChange(qreal contentY)
{
    m_pull->move(contentY);
}

void ScoreStatsView::matchMonitorList_mouseUpHandler(qreal contentY)
{
    if (m_pull->release(contentY))
        fetchEvents();
}

void ScoreStatsView::fault()
{
    // Shared by the match, events, statistics, results and comments requests. Only the busy state
    // is reset: what is on show stays, a running refresh timer goes on and no dialog appears.
    setBusy(false);
}
