// The match list and its rows: loading and the prediction merge, the view
// states, the hand-off to a pushed screen, the 30 s refresh and the push
// listeners while shown, overlapping answers, faults, the pull-down, and each
// row's kick-off countdown on a manual clock.
#include "Config.h"
#include "DevServer.h"
#include "FakeAnalytics.h"
#include "FeaturedMatchView.h"
#include "Kestrana.h"
#include "KestranaEvent.h"
#include "LocalizedStrings.h"
#include "Match.h"
#include "MatchItemRenderer.h"
#include "SecondClock.h"
#include "Member.h"
#include "PopUpComponent.h"
#include "Prediction.h"
#include "TestEnvironment.h"
#include "TimerSource.h"
#include "ValueObjectDecoder.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include "NotificationsManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

// A screen pushed over the list in these tests.
class ProbeScreen : public View
{
    Q_OBJECT
public:
    // QMetaObject::newInstance() can only call constructors marked Q_INVOKABLE, and the tests hand
    // the view stack nothing but this class's staticMetaObject. The single parent argument with a
    // default matches what such a call can pass.
    Q_INVOKABLE explicit ProbeScreen(QObject *parent = nullptr)
        : View(parent)
    {
    }
};

namespace {
// The route keys by which the test server is addressed: the same string counts requests, forces a
// body or a status, and sets a delay. The fault table also uses them as data, so route == kMatches
// tells its two rows apart.
const QString kMatches = QStringLiteral("GET matches");
const QString kPredictions = QStringLiteral("GET predictions");

// The caller states within24 outright and nothing derives it from kickoff or from the fixed
// match_datetime. matchJson(2, false) therefore still says 3600 seconds to kick-off while claiming
// to be days away, and the results do not depend on the day the tests run.
QByteArray matchJson(int id, bool within24, const QString &state = QStringLiteral("open"), double kickoff = 3600)
{
    return QJsonDocument(
        QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("state"), state },
            { QStringLiteral("is_within_24_hours"), within24 }, { QStringLiteral("seconds_to_kickoff"), kickoff },
            { QStringLiteral("match_datetime"), QStringLiteral("2026-12-27T15:00:00Z") } })
        .toJson(QJsonDocument::Compact);
}

// Joins ready-made JSON objects by hand, so each item must already be valid JSON. No items gives
// "[]", the empty answer.
QByteArray listJson(const QList<QByteArray> &items)
{
    return '[' + items.join(',') + ']';
}

QByteArray predictionJson(int matchId, int home, int visiting)
{
    return QJsonDocument(
        QJsonObject { { QStringLiteral("match_id"), matchId }, { QStringLiteral("home_team_score"), home },
            { QStringLiteral("visiting_team_score"), visiting } })
        .toJson(QJsonDocument::Compact);
}

// The listed match with this id, or none.
Ref<Match> rowOf(const QList<ValueObjectRef> &rows, int id)
{
    // The first hit wins, so with a repeated id the later row is never returned. Each item is
    // expected to hold a Match, since the cast is read without a check.
    for (const ValueObjectRef &item : rows) {
        if (item.objectCast<Match>()->id() == id)
            return item.objectCast<Match>();
    }
    return {};
}

QString queryOf(const devserver::LoggedRequest &r, const QString &name)
{
    return r.queryValue(name);
}

// A signed-in member and the app, with the push events coming from a plain
// dispatcher the test drives.
struct MatchListFixture
{
    // With manual timers, time moves only when a test calls env.advance(), so the 30 s refresh
    // cannot fire by itself during a wait. The network still runs in real time, which is why
    // answers are polled for with QTRY_ macros while timer effects are compared straight after
    // advance().
    TestEnvironment env { TestEnvironment::Options { .desktopSocialNetwork = true, .manualTimers = true } };
    // Stands in for the app's own source of push events, so that a test can send one with
    // dispatchEvent(). It is left unconnected when the fixture is built with ownPushes false.
    KestranaEventDispatcher pushes;
    Kestrana *app = nullptr;

    // Sets up everything the list reads before it is opened: the push source, the token and the
    // member. A test must therefore call open() only after construction, and after any forced body
    // it wants the first request to meet.
    explicit MatchListFixture(bool ownPushes = true)
    {
        app = env.app();
        if (ownPushes)
            env.handPushEvents(&pushes);
        Config *config = Config::getInstance();
        // The token comes from this fixture's own server, so each new fixture needs its own one
        // put into the shared Config, replacing what the test before left there.
        config->setApiToken(env.server().issueTokenForTests());
        auto me = ValueObject::create<Member>();
        me->set_first_name(QStringLiteral("Alex"));
        // pointsAndFooterAtActivation reads this value back in its formatted form, so the two must
        // be changed together.
        me->set_points_net(1120);
        me->set_time_zone(QStringLiteral("Europe/London"));
        config->setMe(me);
    }

    // Puts the list at the bottom of the stack without an animation, and advance(0) runs whatever
    // is already due. On return the first request has been started but its answer is not yet
    // applied: the view is busy and its state is still "initial". The data map is how a test
    // passes viewAfter and viewAfterParams.
    FeaturedMatchView *open(const QVariant &data = QVariantMap())
    {
        app->mainNav()->replaceView(&FeaturedMatchView::staticMetaObject, data, {}, ViewTransition::immediate());
        env.advance(0);
        return view();
    }
    // Looks at position 0 and not at the active view, so it still finds the list when another
    // screen covers it. The result is null if the bottom view is of some other class.
    FeaturedMatchView *view() const { return qobject_cast<FeaturedMatchView *>(app->mainNav()->viewAt(0)); }
    // This is the running total in the server's log, not the number since the last check. Tests
    // therefore compare with 1, 2, 3 and so on as the fetches add up.
    int matchRequests() { return int(env.server().requestsFor(kMatches).size()); }
    int predictionRequests() { return int(env.server().requestsFor(kPredictions).size()); }
    // Waits until the list has had as many answers (results or faults) as it sent.
    bool settled(FeaturedMatchView *v) const { return !v->isFetching() && !v->busy(); }
};
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. Each test builds its own fixture or environment, but
// Config, the pop-up dialog and NotificationsManager are reached through static accessors and so
// outlive a single test.
class TestMatchList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row. A dialog left
    // open by one row of faultLeavesNoSpinner would otherwise satisfy the next row's wait for an
    // open dialog before its own fault had arrived.
    void init()
    {
        if (PopUpComponent *d = PopUpComponent::dialog())
            d->close();
    }

    // Loading
    void loadsTheLeagueAndAttachesPredictions();
    void predictionsGoToTheFirstMatchWithThatId();
    void viewStateFollowsTheFirstMatch_data();
    void viewStateFollowsTheFirstMatch();
    void pointsAndFooterAtActivation();

    // Hand-off
    void viewAfterIsPushedOnceThenCleared_data();
    void viewAfterIsPushedOnceThenCleared();
    void emptyAnswerLeavesViewAfterWaiting();

    // Refresh and pushes
    void refreshesEvery30sOnlyWhileActive();
    void pushEventsReloadOnlyWhileActive();
    void overlappingAnswersApplyInArrivalOrder();
    void pushManagerEventsReachTheList();
    void refreshGivesEveryRowANewRecord();

    // Faults
    void faultLeavesNoSpinner_data();
    void faultLeavesNoSpinner();

    // Taps and pull-down
    void tapRoutesByState_data();
    void tapRoutesByState();
    void pullDown_data();
    void pullDown();

    // Row
    void rowStateByMatchState_data();
    void rowStateByMatchState();
    void countdownFields_data();
    void countdownFields();
    void countdownTicksAndCompletes();
    void countdownRoundsDown_data();
    void countdownRoundsDown();
    void newMatchStopsTheCountdown();
    void inactiveRowDoesNotCount();
    void rowsTickFromWhenTheyWereGiven();
    void predictionLeavesTheCountdownAlone();
    void rowShowsAttachedPredictionAndWebBadgesOnly();
};

void TestMatchList::loadsTheLeagueAndAttachesPredictions()
{
    MatchListFixture f;
    FeaturedMatchView *v = f.open();
    QVERIFY(v->busy());
    // The predictions are asked for only once the list's answer has supplied the ids, so this wait
    // also proves that the first answer was taken in.
    QTRY_COMPARE(f.predictionRequests(), 1);
    QTRY_VERIFY(f.settled(v));

    const auto matchesReq = f.env.server().requestsFor(kMatches);
    QCOMPARE(matchesReq.size(), 1);
    QCOMPARE(queryOf(matchesReq[0], QStringLiteral("league_id")), QStringLiteral("4"));
    QCOMPARE(queryOf(matchesReq[0], QStringLiteral("gameweek_number")), QStringLiteral("-1"));

    QVERIFY(v->matches()->count() > 3);
    QStringList ids;
    for (int i = 0; i < v->matches()->count(); ++i)
        ids << QString::number(v->matches()->valueAs<Match>(i)->id());
    // matchIds() must hold the ids in row order, joined by plain commas. The same string is then
    // expected unchanged as the match_ids parameter of the predictions request.
    QCOMPARE(v->matchIds(), ids.join(QLatin1Char(',')));
    QCOMPARE(queryOf(f.env.server().requestsFor(kPredictions)[0], QStringLiteral("match_ids")), v->matchIds());

    // The member's stakes on the open fixture reach its match.
    const Ref<Match> staked = rowOf(v->matches()->items(), devserver::DevServer::kOpenMatchId);
    QVERIFY(staked);
    // settled() reads only isFetching() and busy(), which is not taken here as a sign that the
    // predictions have been merged. The prediction itself is therefore polled for before its
    // fields are read.
    QTRY_VERIFY(staked->prediction());
    QCOMPARE(staked->prediction()->match_id(), devserver::DevServer::kOpenMatchId);
    QVERIFY(!v->noMatchVisible());
}

void TestMatchList::predictionsGoToTheFirstMatchWithThatId()
{
    // The forced list has id 3 twice, at rows 0 and 2. The predictions cover id 3 once, id 7,
    // which has no row, and id 9 twice, so one answer exercises the duplicate row, the unmatched
    // prediction and the duplicate prediction.
    MatchListFixture f;
    f.env.server().setForcedBody(
        kMatches, listJson({ matchJson(3, true), matchJson(5, false), matchJson(3, false), matchJson(9, false) }));
    f.env.server().setForcedBody(kPredictions,
        listJson(
            { predictionJson(3, 1, 0), predictionJson(7, 4, 4), predictionJson(9, 2, 2), predictionJson(9, 3, 1) }));
    FeaturedMatchView *v = f.open();
    QTRY_COMPARE(f.predictionRequests(), 1);
    // Row 3 is matched by the last items of the forced answer, so waiting for it lets the rows
    // checked below be read after the merge has run.
    QTRY_VERIFY(v->matches()->valueAs<Match>(3)->prediction());
    // A repeated id is neither dropped nor moved: both threes stay in the list of ids and in the
    // request.
    QCOMPARE(v->matchIds(), QStringLiteral("3,5,3,9"));
    QCOMPARE(
        queryOf(f.env.server().requestsFor(kPredictions)[0], QStringLiteral("match_ids")), QStringLiteral("3,5,3,9"));

    const ValueObjectListRef m = v->matches();
    QCOMPARE(m->valueAs<Match>(0)->prediction()->home_team_score(), 1);
    QVERIFY(!m->valueAs<Match>(1)->prediction());
    QVERIFY(!m->valueAs<Match>(2)->prediction()); // same id, but not the first
    // The later of two predictions for one match stays.
    QCOMPARE(m->valueAs<Match>(3)->prediction()->home_team_score(), 3);
    QCOMPARE(m->valueAs<Match>(3)->prediction()->visiting_team_score(), 1);
    QVERIFY(!v->busy());
}

// Only the first match decides between "matchday" and "featured": in the second row a later match
// within 24 hours changes nothing. An empty answer gives no state at all, so the view keeps
// "initial" and shows the no-match notice instead.
void TestMatchList::viewStateFollowsTheFirstMatch_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("noMatch");
    QTest::newRow("first within 24 h, the rest days away")
        << listJson({ matchJson(1, true), matchJson(2, false), matchJson(3, false) }) << "matchday" << false;
    QTest::newRow("first days away, a later one within 24 h")
        << listJson({ matchJson(1, false), matchJson(2, true) }) << "featured" << false;
    QTest::newRow("empty answer at the first display") << QByteArray("[]") << "initial" << true;
}

void TestMatchList::viewStateFollowsTheFirstMatch()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, state);
    QFETCH(bool, noMatch);
    MatchListFixture f;
    f.env.server().setForcedBody(kMatches, answer);
    FeaturedMatchView *v = f.open();
    // This has to be read before anything lets the event loop deliver the answer. It fixes the
    // starting state, without which the "initial" expected for the empty answer would prove
    // little.
    QCOMPARE(v->currentState(), QStringLiteral("initial"));
    QTRY_VERIFY(f.settled(v));
    QCOMPARE(v->currentState(), state);
    QCOMPARE(v->noMatchVisible(), noMatch);
    if (noMatch) {
        // Draining first gives a request sent by mistake the time to reach the server's log.
        // Comparing with zero straight away could pass merely because the request was still on its
        // way.
        QVERIFY(f.env.drainNetwork());
        QCOMPARE(f.predictionRequests(), 0);
    }
}

void TestMatchList::pointsAndFooterAtActivation()
{
    MatchListFixture f;
    // Nothing here waits for the server: the points, the name and the footer must be in place from
    // activation alone. The points are grouped in the en_US manner whatever the machine's locale,
    // so 1120 becomes "1,120".
    FeaturedMatchView *v = f.open();
    QCOMPARE(v->currentPoints(), QLocale(QStringLiteral("en_US")).toString(1120));
    // Checked first because an empty name equals its own upper-case form, and the comparison below
    // would then pass without showing anything.
    QVERIFY(!v->getUserFirstName().isEmpty());
    QCOMPARE(v->getUserFirstName(), v->getUserFirstName().toUpper());
    QCOMPARE(v->bottomLabel(), FeaturedMatchView::defaultBottomLabel);
}

// viewAfter may be a QMetaObject pointer or the name of a class known to the stack. Both kinds
// must end in the same push, so the test body does not tell them apart.
void TestMatchList::viewAfterIsPushedOnceThenCleared_data()
{
    QTest::addColumn<QVariant>("viewAfter");
    QTest::addColumn<QString>("pushedClass");
    QTest::newRow("a screen class") << QVariant::fromValue(&ProbeScreen::staticMetaObject) << "ProbeScreen";
    QTest::newRow("a registered class name") << QVariant(QStringLiteral("WelcomeView")) << "WelcomeView";
}

void TestMatchList::viewAfterIsPushedOnceThenCleared()
{
    QFETCH(QVariant, viewAfter);
    QFETCH(QString, pushedClass);
    MatchListFixture f;
    const QVariantMap params { { QStringLiteral("matchId"), QStringLiteral("12") } };
    FeaturedMatchView *v = f.open(
        QVariantMap { { QStringLiteral("viewAfter"), viewAfter }, { QStringLiteral("viewAfterParams"), params } });
    ViewStack *nav = f.app->mainNav();
    // The push is triggered by the list's answer and not by activation, so the stack grows only
    // after a network round trip. The advance that follows moves the manual clock on by 300 ms
    // before the active screen is read.
    QTRY_COMPARE(nav->length(), 2);
    f.env.advance(300);
    QCOMPARE(QString::fromLatin1(nav->activeViewClass()->className()), pushedClass);
    QCOMPARE(nav->activeView()->data(), QVariant(params));
    // Both keys must be gone from the list's own data once the hand-off is done. The list fetches
    // again when it is shown again, and a viewAfter still present would push the same screen a
    // second time.
    QVERIFY(!v->data().toMap().value(QStringLiteral("viewAfter")).isValid());
    QVERIFY(!v->data().toMap().value(QStringLiteral("viewAfterParams")).isValid());
    QVERIFY(f.env.drainNetwork());
    // An answer that leads to a hand-off does not go on to fetch predictions. That step follows
    // only when the list is back on screen and its next answer finds no viewAfter, which is why
    // one such request is expected further down.
    QCOMPARE(f.predictionRequests(), 0);

    // Back on the list: fetched again, predictions follow, nothing pushed.
    nav->popView(ViewTransition::immediate());
    f.env.advance(0);
    QCOMPARE(nav->activeView(), v);
    QTRY_COMPARE(f.matchRequests(), 2);
    QTRY_COMPARE(f.predictionRequests(), 1);
    QCOMPARE(nav->length(), 1);
}

// The hand-off is tied to the first answer that contains matches, not to the first answer. An
// empty one leaves the stack at one view and both keys in place, and a later timer refresh then
// completes the push.
void TestMatchList::emptyAnswerLeavesViewAfterWaiting()
{
    MatchListFixture f;
    f.env.server().setForcedBody(kMatches, "[]");
    FeaturedMatchView *v = f.open(QVariantMap {
        { QStringLiteral("viewAfter"), QVariant::fromValue(&ProbeScreen::staticMetaObject) },
        { QStringLiteral("viewAfterParams"), QVariantMap { { QStringLiteral("matchId"), QStringLiteral("12") } } } });
    QTRY_VERIFY(f.settled(v));
    QVERIFY(v->noMatchVisible());
    QCOMPARE(f.app->mainNav()->length(), 1);
    QVERIFY(v->data().toMap().value(QStringLiteral("viewAfter")).isValid());

    // The next answer with matches, from the timer, carries out the hand-off.
    f.env.server().reset();
    // The reset takes away the forced empty list, so the next fetch gets real matches. A token is
    // issued again afterwards, so that the refresh carries one that the server gave out after its
    // reset.
    Config::getInstance()->setApiToken(f.env.server().issueTokenForTests());
    f.env.advance(FeaturedMatchView::refreshIntervalMs);
    QTRY_COMPARE(f.app->mainNav()->length(), 2);
    f.env.advance(300);
    QVERIFY(qobject_cast<ProbeScreen *>(f.app->mainNav()->activeView()));
    QVERIFY(!v->noMatchVisible());
    QCOMPARE(f.predictionRequests(), 0);
}

void TestMatchList::refreshesEvery30sOnlyWhileActive()
{
    MatchListFixture f;
    FeaturedMatchView *v = f.open();
    QTRY_VERIFY(f.settled(v));
    QCOMPARE(f.matchRequests(), 1);
    // Stops one millisecond short of the interval, so that the next advance(1) shows the refresh
    // comes at exactly refreshIntervalMs after activation and not merely somewhere near it.
    f.env.advance(FeaturedMatchView::refreshIntervalMs - 1);
    QCOMPARE(f.matchRequests(), 1);
    f.env.advance(1);
    QTRY_COMPARE(f.matchRequests(), 2);
    QTRY_VERIFY(f.settled(v));
    f.env.advance(FeaturedMatchView::refreshIntervalMs);
    QTRY_COMPARE(f.matchRequests(), 3);
    QTRY_VERIFY(f.settled(v));

    // Covered: the list stays alive but does not refresh.
    f.app->mainNav()->pushView(&ProbeScreen::staticMetaObject, {}, {}, ViewTransition::immediate());
    f.env.advance(0);
    QCOMPARE(f.view(), v);
    QVERIFY(!v->isActive());
    // Being covered has to disarm the timer, not just ignore its ticks. The three intervals that
    // follow, with the network drained, confirm that the total stays at 3.
    QVERIFY(!v->refreshArmed());
    f.env.advance(3 * FeaturedMatchView::refreshIntervalMs);
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.matchRequests(), 3);

    // The return fetches at once and re-arms, the busy indicator showing over the rows.
    f.app->mainNav()->popView(ViewTransition::immediate());
    f.env.advance(0);
    // No timer has run by now, since advance(0) adds no time, so the fetch must come from the
    // activation itself. The timer is armed again in the same step, ready for the next interval.
    QVERIFY(v->isFetching());
    QVERIFY(v->busy());
    QVERIFY(v->refreshArmed());
    QTRY_COMPARE(f.matchRequests(), 4);
}

void TestMatchList::pushEventsReloadOnlyWhileActive()
{
    MatchListFixture f;
    FeaturedMatchView *v = f.open();
    QTRY_VERIFY(f.settled(v));
    QCOMPARE(f.matchRequests(), 1);

    f.pushes.dispatchEvent(KestranaEvent::MATCH_STARTED_NOTIFICATION);
    QTRY_COMPARE(f.matchRequests(), 2);
    f.pushes.dispatchEvent(KestranaEvent::MATCH_ENDED_NOTIFICATION);
    QTRY_COMPARE(f.matchRequests(), 3);
    // Of the three event types sent, the started and ended ones reload the list and this one must
    // not. The drain makes the unchanged count of 3 meaningful.
    f.pushes.dispatchEvent(KestranaEvent::MATCH_EVENT_NOTIFICATION);
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.matchRequests(), 3);
    QTRY_VERIFY(f.settled(v));

    // A second activation does not register the listener twice.
    f.app->mainNav()->pushView(&ProbeScreen::staticMetaObject, {}, {}, ViewTransition::immediate());
    f.env.advance(0);
    // Sent while the probe screen covers the list, so the listeners must have been taken off by
    // then. Neither event may reach the server, and none may be saved up: the return below adds
    // exactly one fetch, from activation.
    f.pushes.dispatchEvent(KestranaEvent::MATCH_STARTED_NOTIFICATION);
    f.pushes.dispatchEvent(KestranaEvent::MATCH_ENDED_NOTIFICATION);
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.matchRequests(), 3);
    f.app->mainNav()->popView(ViewTransition::immediate());
    f.env.advance(0);
    QTRY_COMPARE(f.matchRequests(), 4);
    f.pushes.dispatchEvent(KestranaEvent::MATCH_STARTED_NOTIFICATION);
    QTRY_COMPARE(f.matchRequests(), 5);
    // With a listener registered twice, the single event above would cause two fetches. Waiting
    // for 5 alone could pass before the extra one arrived, so the network is drained and the count
    // read again.
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.matchRequests(), 5);
}

void TestMatchList::pushManagerEventsReachTheList()
{
    // With false the fixture leaves the app's push source alone, so this test covers the real
    // wiring: pushEvents() must be the NotificationsManager instance itself, and an event sent
    // through it must reach the list.
    MatchListFixture f(false);
    KestranaEventDispatcher *manager = NotificationsManager::getInstance();
    QCOMPARE(f.app->mainNav()->dependencies().pushEvents(), manager);
    FeaturedMatchView *v = f.open();
    QTRY_VERIFY(f.settled(v));
    QCOMPARE(f.matchRequests(), 1);
    manager->dispatchEvent(KestranaEvent::MATCH_ENDED_NOTIFICATION);
    QTRY_COMPARE(f.matchRequests(), 2);
}

void TestMatchList::refreshGivesEveryRowANewRecord()
{
    MatchListFixture f;
    FeaturedMatchView *v = f.open();
    QVERIFY(v->busy()); // nothing to show yet
    QTRY_VERIFY(f.settled(v));
    const ValueObjectList *model = v->matchesModel();
    // Keeps references to the old records beyond the refresh. That makes the identity comparison
    // below reliable, as no new record can be given the address of one that is still held.
    const QList<ValueObjectRef> before = v->matches()->items();
    QVERIFY(before.size() > 3);
    const int id = devserver::DevServer::kOpenFreeMatchId;
    // Held separately from the list to show that a refresh does not write into old records: after
    // the server changes this match, the new row says "in-progress" while this one still says
    // "open".
    const Ref<Match> watched = rowOf(before, id);
    QVERIFY(watched);

    // The spies are attached after the first load has settled, so the counts below belong to the
    // refresh alone.
    QSignalSpy busy(v, &View::busyChanged);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QVERIFY(f.env.server().setMatchState(id, QStringLiteral("in-progress")));
    f.env.advance(FeaturedMatchView::refreshIntervalMs);
    QTRY_COMPARE(f.matchRequests(), 2);
    QTRY_COMPARE(f.predictionRequests(), 2);
    QTRY_VERIFY(f.settled(v));

    // The same list model, the rows told that their records are new ones; the
    // record of the answer before stays as its answer gave it.
    QCOMPARE(v->matchesModel(), model);
    QCOMPARE(v->matches()->count(), before.size());
    for (int i = 0; i < before.size(); ++i)
        QVERIFY(v->matches()->value(i) != before.at(i));
    QCOMPARE(rowOf(v->matches()->items(), id)->state(), QStringLiteral("in-progress"));
    QCOMPARE(watched->state(), QStringLiteral("open"));
    QCOMPARE(removed.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 0);
    // One dataChanged covers the refresh, and no rows are inserted, removed or reset. A reset or a
    // remove and insert would make an attached view rebuild its rows, whereas here the rows stay
    // and take new records.
    QCOMPARE(changed.count(), 1);
    // Two changes are the spinner going on and off once during the refresh.
    QCOMPARE(busy.count(), 2);

    // A shorter list takes the rows past its end away.
    f.env.server().setForcedBody(kMatches, listJson({ matchJson(before.at(0).objectCast<Match>()->id(), true) }));
    v->getMatches();
    QTRY_VERIFY(f.settled(v));
    QCOMPARE(v->matches()->count(), 1);
    // The list held more than three rows and now has one, yet a single rowsRemoved is expected:
    // the tail goes as one range and not row by row.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 0);
}

// Answers are applied as they arrive, with no check of which request was sent last. The test makes
// the older request the slower one and then changes the match on the server between the two
// answers, so the state of the row tells whose list is in place.
void TestMatchList::overlappingAnswersApplyInArrivalOrder()
{
    MatchListFixture f;
    FeaturedMatchView *v = f.open();
    QTRY_VERIFY(f.settled(v));
    const int id = devserver::DevServer::kOpenFreeMatchId;
    auto stateOf = [v, id] {
        const Ref<Match> row = rowOf(v->matches()->items(), id);
        return row ? row->state() : QString();
    };
    QCOMPARE(stateOf(), QStringLiteral("open"));

    // The first request is answered late, after the second; it is the later
    // answer, so its list is the one that stays.
    f.env.server().setDelay(kMatches, 600);
    v->getMatches();
    // The delay may be lifted only after the server has received the first request. Otherwise that
    // request too could be answered at once, and there would be no overlap.
    QTRY_COMPARE(f.matchRequests(), 2);
    f.env.server().setDelay(kMatches, 0);
    QSignalSpy applied(v, &FeaturedMatchView::matchesChanged);
    v->getMatches();
    QTRY_VERIFY(applied.count() >= 1);
    QCOMPARE(stateOf(), QStringLiteral("open"));
    // The second answer is already applied and still said "open", so "in-progress" can come only
    // from the delayed first request. The request count of 3 below rules out a further fetch as
    // its source.
    QVERIFY(f.env.server().setMatchState(id, QStringLiteral("in-progress")));
    QTRY_COMPARE(stateOf(), QStringLiteral("in-progress"));
    QCOMPARE(f.matchRequests(), 3);
    QTRY_VERIFY(f.settled(v));
}

void TestMatchList::faultLeavesNoSpinner_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("event");
    QTest::newRow("match list") << kMatches << "FeaturedMatchView getMatches fault";
    QTest::newRow("predictions") << kPredictions << "FeaturedMatchView getPredictions fault";
}

// A fault on either route must stop the spinner, open the dialog, log the matching event, and
// leave both the view state and the armed refresh timer as they were. The first load is allowed to
// succeed so that there are rows and a state to keep.
void TestMatchList::faultLeavesNoSpinner()
{
    QFETCH(QString, route);
    QFETCH(QString, event);
    MatchListFixture f;
    FeaturedMatchView *v = f.open();
    QTRY_VERIFY(f.settled(v));
    // The first predictions request must be out before the status is forced, or the fault could
    // hit the first load instead of the one started below.
    QTRY_COMPARE(f.predictionRequests(), 1);
    const int count = v->matches()->count();
    const QString state = v->currentState();

    f.env.server().setForcedStatus(route, 500);
    v->getMatches();
    QTRY_VERIFY(PopUpComponent::dialog() && PopUpComponent::dialog()->isOpen());
    QVERIFY(!v->busy());
    QCOMPARE(PopUpComponent::dialog()->messageText(), QStringLiteral("We're sorry but something went wrong."));
    QVERIFY(f.env.events().contains(event));
    QCOMPARE(v->currentState(), state);
    // The row count is held to the old value only when the list request fails. When the
    // predictions fail, the new list has already been applied, since its ids are what that request
    // was built from.
    if (route == kMatches)
        QCOMPARE(v->matches()->count(), count);
    QVERIFY(v->refreshArmed());
}

// The comparison is exact and case-sensitive: only "open" leads to the score chooser. "Open" and
// "postponed" go the same way as the live and finished states, so that screen is the fallback for
// states the list does not single out.
void TestMatchList::tapRoutesByState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("screen");
    QTest::newRow("open") << "open"
                          << "ChooseScoreView";
    QTest::newRow("Open is not open") << "Open"
                                      << "ScoreStatsView";
    QTest::newRow("in-progress") << "in-progress"
                                 << "ScoreStatsView";
    QTest::newRow("finished") << "finished"
                              << "ScoreStatsView";
    QTest::newRow("postponed") << "postponed"
                               << "ScoreStatsView";
}

void TestMatchList::tapRoutesByState()
{
    QFETCH(QString, state);
    QFETCH(QString, screen);
    MatchListFixture f;
    f.env.server().setForcedBody(kMatches, listJson({ matchJson(7, true, state) }));
    FeaturedMatchView *v = f.open();
    QTRY_COMPARE(v->matches()->count(), 1);
    // An index past the end must be ignored. With a single row in the list, a push caused by this
    // call would show up in the stack checks below.
    v->matchesList_clickHandler(5); // no row there
    v->matchesList_clickHandler(0);
    f.env.advance(300);
    // The table names the target screens as strings, so the test still builds when one of them is
    // not registered. The lookup then gives null and the expectation turns into a stack that has
    // not grown.
    const QMetaObject *target = ViewStack::viewClass(screen);
    if (!target) {
        // Not part of the build yet: the tap opens nothing and the list stays.
        QCOMPARE(f.app->mainNav()->length(), 1);
        return;
    }
    QCOMPARE(f.app->mainNav()->activeViewClass(), target);
    const auto match = f.app->mainNav()
                           ->activeView()
                           ->data()
                           .toMap()
                           .value(QStringLiteral("match"))
                           .value<ValueObjectRef>()
                           .objectCast<Match>();
    // The pushed screen must receive the very record held by the row, not an equal copy, so this
    // compares references.
    QCOMPARE(match, v->matches()->valueAs<Match>(0));
    QCOMPARE(f.env.events().contains(QStringLiteral("FeaturedMatchView showMatchInfo")), state != "open");
}

// Both limits are strict. At -20 the pull-down group is still hidden and at -21 it shows; at -35 a
// release does nothing, while at -36 the arrow turns from 180 to 0 and a release starts a refresh.
void TestMatchList::pullDown_data()
{
    QTest::addColumn<qreal>("contentY");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("at rest") << 0.0 << false << 180 << "Pull down to refresh" << false;
    QTest::newRow("exactly -20") << -20.0 << false << 180 << "Pull down to refresh" << false;
    QTest::newRow("-21") << -21.0 << true << 180 << "Pull down to refresh" << false;
    QTest::newRow("exactly -35") << -35.0 << true << 180 << "Pull down to refresh" << false;
    QTest::newRow("-36") << -36.0 << true << 0 << "Release to refresh..." << true;
}

void TestMatchList::pullDown()
{
    QFETCH(qreal, contentY);
    QFETCH(bool, shown);
    QFETCH(int, rotation);
    QFETCH(QString, text);
    QFETCH(bool, refreshes);
    MatchListFixture f;
    FeaturedMatchView *v = f.open();
    QTRY_VERIFY(f.settled(v));
    v->onPropertyChange(contentY);
    QCOMPARE(v->loadingGroupVisible(), shown);
    // The offset is the pull distance turned positive, for example 21 for a contentY of -21. It is
    // compared only while the group is visible.
    if (shown)
        QCOMPARE(v->loadingGroupOffset(), -contentY);
    QCOMPARE(v->arrowRotation(), rotation);
    QCOMPARE(v->loadText(), text);
    v->matchesList_mouseUpHandler(contentY);
    // The member's own pull shows the spinner, over rows or not.
    QCOMPARE(v->busy(), refreshes);
    // The first load counts as one request, so 2 means that the release fetched and 1 that it did
    // not. The second look after the drain catches a request that was sent late or twice.
    QTRY_COMPARE(f.matchRequests(), refreshes ? 2 : 1);
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.matchRequests(), refreshes ? 2 : 1);
}

// ---- the row ----

namespace {
// A null state is left unset, so the record keeps whatever a new Match has. The seconds are the
// raw server value; the row adds 10 to them, which is why 50 here appears as a count of 60 in the
// tests.
Ref<Match> rowMatch(const QString &state, double secondsToKickoff)
{
    auto m = ValueObject::create<Match>();
    m->set_id(1);
    if (!state.isNull())
        m->set_state(state);
    m->set_seconds_to_kickoff(secondsToKickoff);
    return m;
}
} // namespace

// A missing state and the unlisted "Open" both get the look of an open match and count down,
// unlike a tap on the list, where "Open" is not treated as open. "finishing" already looks
// finished, and only the live and finished looks carry a status text.
void TestMatchList::rowStateByMatchState_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("statusKey");
    QTest::addColumn<bool>("counting");
    QTest::newRow("open") << "open"
                          << "matchday"
                          << "VS" << QString() << true;
    QTest::newRow("no state") << QString() << "matchday"
                              << "VS" << QString() << true;
    QTest::newRow("Open") << "Open"
                          << "matchday"
                          << "VS" << QString() << true;
    QTest::newRow("in-progress") << "in-progress"
                                 << "matchdayLive"
                                 << "-"
                                 << "MATCH.IN.PROGRESS" << false;
    QTest::newRow("finishing") << "finishing"
                               << "matchdayFinished"
                               << "-"
                               << "END.OF.MATCH" << false;
    QTest::newRow("finished") << "finished"
                              << "matchdayFinished"
                              << "-"
                              << "END.OF.MATCH" << false;
}

void TestMatchList::rowStateByMatchState()
{
    QFETCH(QString, state);
    QFETCH(QString, look);
    QFETCH(QString, centre);
    QFETCH(QString, statusKey);
    QFETCH(bool, counting);
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    MatchItemRenderer row(&clock);
    row.setMatch(rowMatch(state, 50));
    QCOMPARE(row.currentState(), look);
    QCOMPARE(row.centreLabel(), centre);
    QCOMPARE(row.statusText(), statusKey.isEmpty() ? QString() : LocalizedStrings::getString(statusKey));
    QCOMPARE(row.isCounting(), counting);
    // The pending timer belongs to the clock and exists only while a row is counting. A row that
    // is not counting must leave none behind, even though its match here has 50 seconds to go.
    QCOMPARE(env.timers->pendingCount(), counting ? 1 : 0);
}

// The day is split off only above 86400 seconds. Exactly 86400 stays 0 days and 24 hours, while
// 86401 becomes 1 day and 1 second, and 864000 gives 10 days and no hours. For 90000, one day
// leaves 3600, hence "01" in the hours.
void TestMatchList::countdownFields_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("hrs");
    QTest::addColumn<QString>("mins");
    QTest::addColumn<QString>("secs");
    QTest::newRow("90 000") << 90000 << 1 << "01"
                            << "00"
                            << "00";
    QTest::newRow("exactly a day") << 86400 << 0 << "24"
                                   << "00"
                                   << "00";
    QTest::newRow("a day and a second") << 86401 << 1 << "00"
                                        << "00"
                                        << "01";
    QTest::newRow("3 605") << 3605 << 0 << "01"
                           << "00"
                           << "05";
    QTest::newRow("3 599") << 3599 << 0 << "00"
                           << "59"
                           << "59";
    QTest::newRow("one minute") << 60 << 0 << "00"
                                << "01"
                                << "00";
    QTest::newRow("one second") << 1 << 0 << "00"
                                << "00"
                                << "01";
    QTest::newRow("ten days") << 864000 << 10 << "00"
                              << "00"
                              << "00";
}

void TestMatchList::countdownFields()
{
    QFETCH(int, count);
    QFETCH(int, days);
    QFETCH(QString, hrs);
    QFETCH(QString, mins);
    QFETCH(QString, secs);
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    MatchItemRenderer row(&clock);
    // Calls the formatting step directly, without a match or a tick, so the table tests only the
    // arithmetic and the two-digit padding.
    row.updateTimerLabel(count);
    QCOMPARE(row.days(), days);
    QCOMPARE(row.hrs(), hrs);
    QCOMPARE(row.mins(), mins);
    QCOMPARE(row.secs(), secs);
}

void TestMatchList::countdownTicksAndCompletes()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    MatchItemRenderer row(&clock);
    QSignalSpy events(&row, &KestranaEventDispatcher::kestranaEvent);
    // What a look bound to both sees at every change of the fields.
    QList<bool> countingAtChange;
    // Collects isCounting() as seen from inside each countdownChanged signal. A binding that reads
    // both must not see a tick while the row claims to be idle, so the flag has to be set before
    // the fields change.
    connect(&row, &MatchItemRenderer::countdownChanged, &row, [&] { countingAtChange.append(row.isCounting()); });
    row.setMatch(rowMatch(QStringLiteral("open"), 50));
    // 50 seconds from the match plus the row's 10 make 60. Setting the match stores the count
    // only; the fields keep their old "00" until the first tick.
    QCOMPARE(row.seconds_to_kickoff(), 60);
    // Nothing changes before the first tick.
    QCOMPARE(row.mins(), QStringLiteral("00"));
    env.advance(999);
    QCOMPARE(row.mins(), QStringLiteral("00"));
    env.advance(1);
    QCOMPARE(row.days(), 0);
    QCOMPARE(row.hrs(), QStringLiteral("00"));
    QCOMPARE(row.mins(), QStringLiteral("01"));
    QCOMPARE(row.secs(), QStringLiteral("00"));
    // A tick shows the count and then lowers it, so tick 1 shows 60 and tick 59 shows 2. These 58
    // seconds stop one tick before the end, while the row must still look like "matchday" and have
    // sent nothing.
    env.advance(58000);
    QCOMPARE(row.secs(), QStringLiteral("02"));
    QVERIFY(!countingAtChange.isEmpty());
    QVERIFY(!countingAtChange.contains(false));
    QCOMPARE(row.currentState(), QStringLiteral("matchday"));
    QCOMPARE(events.count(), 0);
    env.advance(1000);
    // Tick 60 shows the last second and completes in the same step: the row turns live, sends its
    // event and drops its timer. "00" is never displayed at the end.
    QCOMPARE(row.secs(), QStringLiteral("01"));
    QCOMPARE(row.currentState(), QStringLiteral("matchdayLive"));
    QCOMPARE(row.centreLabel(), QStringLiteral("-"));
    QCOMPARE(events.count(), 1);
    // The first at(0) picks the emission and the second its first argument, the event itself.
    const auto event = events.at(0).at(0).value<KestranaEvent>();
    QCOMPARE(event.type(), KestranaEvent::COUNTDOWN_COMPLETE);
    QVERIFY(event.params().isEmpty());
    QVERIFY(!event.bubbles());
    QVERIFY(!row.isCounting());
    QCOMPARE(env.timers->pendingCount(), 0);
    // Ten more seconds must not bring a second COUNTDOWN_COMPLETE.
    env.advance(10000);
    QCOMPARE(events.count(), 1);
}

// The 10 seconds are added before the fraction is dropped: -4.5 gives 5.5 and so 5, whereas
// cutting -4.5 to -4 first would give 6. A count of 0 or below never starts, so those rows expect
// no ticks.
void TestMatchList::countdownRoundsDown_data()
{
    QTest::addColumn<double>("secondsToKickoff");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("ticks");
    QTest::newRow("-4.5") << -4.5 << 5 << 5;
    QTest::newRow("-15") << -15.0 << -5 << 0;
    QTest::newRow("-10") << -10.0 << 0 << 0;
    QTest::newRow("0.9") << 0.9 << 10 << 10;
}

void TestMatchList::countdownRoundsDown()
{
    QFETCH(double, secondsToKickoff);
    QFETCH(int, count);
    QFETCH(int, ticks);
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    MatchItemRenderer row(&clock);
    QSignalSpy events(&row, &KestranaEventDispatcher::kestranaEvent);
    QSignalSpy ticked(&row, &MatchItemRenderer::countdownChanged);
    row.setMatch(rowMatch(QStringLiteral("open"), secondsToKickoff));
    QCOMPARE(row.seconds_to_kickoff(), count);
    QCOMPARE(row.isCounting(), ticks > 0);
    // Runs five seconds past the last expected tick, so an event sent twice or one tick too late
    // would be noticed. With no ticks expected, the same five seconds show that the row stays
    // "matchday" and silent.
    env.advance(ticks * 1000 + 5000);
    QCOMPARE(events.count(), ticks > 0 ? 1 : 0);
    QCOMPARE(row.currentState(), ticks > 0 ? QStringLiteral("matchdayLive") : QStringLiteral("matchday"));
    if (ticks > 0)
        QCOMPARE(row.secs(), QStringLiteral("01"));
}

void TestMatchList::newMatchStopsTheCountdown()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    MatchItemRenderer row(&clock);
    QSignalSpy events(&row, &KestranaEventDispatcher::kestranaEvent);
    row.setMatch(rowMatch(QStringLiteral("open"), 5));
    env.advance(3000);
    // The count starts at 5 + 10 = 15, and three ticks show 15, 14 and 13.
    QCOMPARE(row.secs(), QStringLiteral("13"));
    row.setMatch(rowMatch(QStringLiteral("finished"), 5));
    QCOMPARE(row.currentState(), QStringLiteral("matchdayFinished"));
    QCOMPARE(env.timers->pendingCount(), 0);
    env.advance(60000);
    QCOMPARE(row.currentState(), QStringLiteral("matchdayFinished"));
    // The finished match stops the ticking but does not clear the fields, so the last figure
    // remains. No completion event is sent either, because the countdown was cut off and did not
    // run out.
    QCOMPARE(row.secs(), QStringLiteral("13"));
    QCOMPARE(events.count(), 0);

    // An in-progress row given an open match counts down again from the new count.
    row.setMatch(rowMatch(QStringLiteral("in-progress"), 0));
    // The count alone would be 0 + 10 = 10 here, but the state decides: an in-progress match never
    // starts the timer.
    QCOMPARE(row.currentState(), QStringLiteral("matchdayLive"));
    row.setMatch(rowMatch(QStringLiteral("open"), 20));
    QCOMPARE(row.currentState(), QStringLiteral("matchday"));
    QCOMPARE(row.seconds_to_kickoff(), 30);
    env.advance(1000);
    // The first tick after the change shows the whole new count of 20 + 10, with nothing carried
    // over from the earlier countdown. One pending timer shows that the restart did not leave a
    // second one running.
    QCOMPARE(row.secs(), QStringLiteral("30"));
    QCOMPARE(env.timers->pendingCount(), 1);
}

void TestMatchList::inactiveRowDoesNotCount()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    {
        MatchItemRenderer row(&clock);
        row.setMatch(rowMatch(QStringLiteral("open"), 50));
        env.advance(2000);
        QCOMPARE(row.secs(), QStringLiteral("59"));
        // An inactive row gives up its timer and keeps its last figures, so ten seconds pass
        // without a change on display.
        row.setActive(false);
        QCOMPARE(env.timers->pendingCount(), 0);
        env.advance(10000);
        QCOMPARE(row.secs(), QStringLiteral("59"));
        // Back on screen it shows the time really left, not where it stopped.
        row.setActive(true);
        env.advance(1000);
        // 2 s active, 10 s inactive and 1 s active again make 13 s since the match was given. Tick
        // 13 shows 60 - 12 = 48, so the count follows the clock and not the number of ticks the
        // row received.
        QCOMPARE(row.secs(), QStringLiteral("48"));
    }
    // A row that goes leaves no timer behind.
    QCOMPARE(env.timers->pendingCount(), 0);
}

void TestMatchList::rowsTickFromWhenTheyWereGiven()
{
    // A clock that stands 300 ms past a whole second.
    TestEnvironment env({ .manualTimers = true, .server = false });
    // Moves time on before the clock is made, so whole seconds of the environment and whole
    // seconds of a row no longer coincide. A row that ticked on the environment's full seconds
    // would then tick 700 ms after being given its match, and not 1000.
    env.advance(1300);
    SecondClock clock(env.timers);
    const Ref<Match> match = rowMatch(QStringLiteral("open"), 50);
    MatchItemRenderer first(&clock);
    first.setMatch(match);
    // A row given the same match 2.5 s later, as a row scrolled into view, counts
    // from the whole count too, a second after it was given.
    env.advance(2500);
    // 2500 ms hold two whole ticks, showing 60 and then 59; the remaining half second must not
    // count.
    QCOMPARE(first.secs(), QStringLiteral("59"));
    MatchItemRenderer late(&clock);
    late.setMatch(match);
    // The second row gets the same record and starts from 60 again, so the first row's countdown
    // cannot have been written back into the match.
    QCOMPARE(late.seconds_to_kickoff(), 60);
    QSignalSpy lateTicks(&late, &MatchItemRenderer::countdownChanged);
    env.advance(999);
    // The first row ticks during these 999 ms, 3000 ms after its own start, and the late row must
    // not tick along with it although both share one clock.
    QCOMPARE(lateTicks.count(), 0);
    env.advance(1);
    QCOMPARE(lateTicks.count(), 1);
    QCOMPARE(late.mins(), QStringLiteral("01"));
    QCOMPARE(late.secs(), QStringLiteral("00"));

    // 60 ticks 1000 ms apart: the count runs out 60 s after the match was given.
    QSignalSpy done(&first, &KestranaEventDispatcher::kestranaEvent);
    // 3500 ms have passed since the first row got its match: 2500, 999 and 1. This stops at 59999
    // ms, and the next millisecond brings tick 60.
    env.advance(60000 - 3500 - 1);
    QCOMPARE(first.currentState(), QStringLiteral("matchday"));
    QCOMPARE(done.count(), 0);
    env.advance(1);
    QCOMPARE(first.currentState(), QStringLiteral("matchdayLive"));
    QCOMPARE(done.count(), 1);
    QCOMPARE(late.currentState(), QStringLiteral("matchday"));
    // The late row is 57500 ms old, so it has had 57 ticks and 60 - 57 = 3 remain. This is the
    // count still to be shown; its display is one higher, because a tick shows first and lowers
    // afterwards.
    QCOMPARE(late.seconds_to_kickoff(), 3);
}

void TestMatchList::predictionLeavesTheCountdownAlone()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    const Ref<Match> match = rowMatch(QStringLiteral("open"), 50);
    MatchItemRenderer row(&clock);
    row.setMatch(match);
    env.advance(5000);
    // Five ticks show 60 down to 56. The spy is made after them, so any tick it records would come
    // from the prediction.
    QCOMPARE(row.secs(), QStringLiteral("56"));
    QSignalSpy ticks(&row, &MatchItemRenderer::countdownChanged);

    auto p = ValueObject::create<Prediction>();
    // The match announces the new prediction to its row, which must not treat that as a new match.
    // A restart would show "01" minute and "00" seconds at the next tick instead of 55.
    match->set_prediction(p);
    QCOMPARE(row.currentState(), QStringLiteral("matchday"));
    QCOMPARE(ticks.count(), 0);
    env.advance(1000);
    QCOMPARE(row.secs(), QStringLiteral("55"));
}

void TestMatchList::rowShowsAttachedPredictionAndWebBadgesOnly()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    SecondClock clock(env.timers);
    // Decoding real JSON runs the time and team fields through the same decoder type as server
    // data. The kick-off carries a +07:00 offset, the home name contains markup, and the two
    // badges use different URL schemes.
    const Ref<Match> match = ValueObjectDecoder::decode<Match>(
        QByteArray(R"({"id":4,"state":"open","match_datetime":"2026-05-03T19:45:00+07:00",)"
                   R"("home_team":{"name":"<b>Arsenal</b>","picture_thumb":"http://127.0.0.1/a.png"},)"
                   R"("visiting_team":{"name":"Villa","picture_thumb":"file:///etc/passwd"}})"),
        nullptr);
    QVERIFY(match);
    MatchItemRenderer row(&clock);
    QSignalSpy display(&row, &MatchItemRenderer::displayChanged);
    row.setMatch(match);
    // The row passes the name on exactly as it came, tags included, so it is up to whatever draws
    // it to treat it as plain text.
    QCOMPARE(row.homeTeamName(), QStringLiteral("<b>Arsenal</b>"));
    QCOMPARE(row.homeBadge(), QStringLiteral("http://127.0.0.1/a.png"));
    // Only the http badge comes through. The file URL is replaced by an empty string, so the row
    // offers no local path to load.
    QCOMPARE(row.visitingBadge(), QString());
    // Date and hour are those of the match's own offset. Converting to UTC would give 12:45
    // instead of 19:45.
    QCOMPARE(row.dateLabel(), QStringLiteral("03 MAY"));
    QCOMPARE(row.hourLabel(), QStringLiteral("19:45"));
    QCOMPARE(row.predictionText(), QString());

    // Drops the signals caused by setMatch(), so that the count below can only come from attaching
    // the prediction.
    display.clear();
    auto p = ValueObject::create<Prediction>();
    p->set_home_team_score(2);
    p->set_visiting_team_score(1);
    match->set_prediction(p);
    QVERIFY(display.count() > 0);
    // The row reads the prediction through the match it already holds, without a second
    // setMatch(). With no prediction the text is empty, not "0 - 0".
    QCOMPARE(row.predictionText(), QStringLiteral("2 - 1"));
    QCOMPARE(row.predictedHomeScore(), QStringLiteral("2"));
}

QTEST_MAIN(TestMatchList)
#include "tst_matchlist.moc"
