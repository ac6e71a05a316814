// The match centre: the fetch sequence by match state, the tabs, the 60 s events
// refresh across activations on a manual clock, the match pushes, the statistics,
// results and comments; its rows and the event detail; random sequences of
// answers beside a fresh build of the latest; the development server's live
// match; and walks through the real window.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "FakeExtensionRegistry.h"
#include "FeaturedMatchView.h"
#include "IOSTwitter.h"
#include "Kestrana.h"
#include "KestranaEvent.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Match.h"
#include "MatchComment.h"
#include "MatchEvent.h"
#include "MatchEventDetailView.h"
#include "MatchEventType.h"
#include "Member.h"
#include "NotificationsManager.h"
#include "PopUpComponent.h"
#include "Prediction.h"
#include "PredictionResultItemRenderer.h"
#include "PushStream.h"
#include "ScoreStatsMatchInforListItemRenderer.h"
#include "ScoreStatsView.h"
#include "StatGroupContainer.h"
#include "StatsRow.h"
#include "TestEnvironment.h"
#include "TimerSource.h"
#include "TriviaDetailView.h"
#include "ValueObjectDecoder.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QColor>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <functional>

// A screen pushed over the match centre to cover it.
class CoverScreen : public View
{
    Q_OBJECT
public:
    // The navigator is handed only this class's meta-object and builds the screen from it, which
    // works for constructors marked invokable. Without the mark, cover() could not push this view.
    Q_INVOKABLE explicit CoverScreen(QObject *parent = nullptr)
        : View(parent)
    {
    }
};

namespace {
using devserver::DevServer;
// The route names are the keys of the development server's request log and of its held, delayed
// and forced answers. They are also compared with what releaseHeldAt() returns, so they must match
// the server's own spelling exactly.
const QString kGetMatch = QStringLiteral("GET matches/{match_id}");
const QString kEvents = QStringLiteral("GET match_events");
const QString kStats = QStringLiteral("GET match_stats_detail");
const QString kResults = QStringLiteral("GET prediction_results");
const QString kComments = QStringLiteral("GET match_comments");

// Writes a JSON value as the compact body of an answer. A document holds an array or an object, so
// a bare number or text would come out as an empty object, {}.
QByteArray json(const QJsonValue &v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

// One statistics group as the server sends it, the items in the order given: group("Discipline",
// {{"Fouls", "11"}}) becomes {"name":"Discipline","stat_item":[{"name":"Fouls","value":"11"}]}.
// Names and values are both texts, also where they look like numbers.
QJsonObject group(const QString &name, const QList<QPair<QString, QString>> &items)
{
    QJsonArray list;
    for (const auto &[n, v] : items)
        list.append(QJsonObject { { QStringLiteral("name"), n }, { QStringLiteral("value"), v } });
    return { { QStringLiteral("name"), name }, { QStringLiteral("stat_item"), list } };
}

// A signed-in application on a manual clock, with the match centre as the bottom view of the main
// navigator. Pushes are dispatched on the fixture's own dispatcher, so a test can send them
// without the notification manager. Each test builds its own fixture, so the request counts start
// afresh.
struct CentreFixture
{
    // With manual timers the 60 s refresh and the transitions move on only when a test calls
    // advance(). Network answers do not wait for that clock, which is why the tests mix advance()
    // with QTRY checks and drainNetwork().
    TestEnvironment env { TestEnvironment::Options { .desktopSocialNetwork = true, .manualTimers = true } };
    KestranaEventDispatcher pushes;
    Kestrana *app = nullptr;

    explicit CentreFixture(bool withTwitter = false)
    {
        // The extension is registered before the application is first asked for, so it is there
        // from the start. Leaving it out is how the tweet test gets a device without Twitter.
        if (withTwitter)
            env.extensions->addExtension(IOSTwitter::extensionID);
        app = env.app();
        // Handed over before the sign-in and before any centre is opened, so that the listeners a
        // centre adds later end up on this dispatcher.
        env.handPushEvents(&pushes);
        env.signIn();
    }

    // Puts a new centre in the place of the bottom view without an animation. Advancing by 0 adds
    // no time to the manual clock, so a refresh armed afterwards still has its whole interval
    // ahead. The result is null if the bottom view is not a match centre.
    ScoreStatsView *open(const QVariant &data)
    {
        app->mainNav()->replaceView(&ScoreStatsView::staticMetaObject, data, {}, ViewTransition::immediate());
        env.advance(0);
        return view();
    }
    ScoreStatsView *openMatch(int id)
    {
        // The id goes in as a text; the rows of fetchSequenceByState also open the centre with a
        // number and with a whole record.
        return open(QVariantMap { { QStringLiteral("matchId"), QString::number(id) } });
    }
    // Reads the bottom of the stack rather than the active view, so the centre is still found
    // while a cover or a detail lies over it.
    ScoreStatsView *view() const { return qobject_cast<ScoreStatsView *>(app->mainNav()->viewAt(0)); }
    // The total since the fixture was built, not since the last look. Tests that act after the
    // opening therefore take a count first and compare with that count plus the expected number.
    int count(const QString &route) { return int(env.server().requestsFor(route).size()); }
    void cover()
    {
        // The immediate transition makes the deactivation take place at once, so a test can check
        // right after the call that the refresh and the listeners are gone.
        app->mainNav()->pushView(&CoverScreen::staticMetaObject, {}, {}, ViewTransition::immediate());
        env.advance(0);
    }
    void uncover()
    {
        app->mainNav()->popView(ViewTransition::immediate());
        env.advance(0);
    }
};

// The delegate of a list view that shows the row at that index, or nullptr.
QQuickItem *rowAt(QQuickItem *listView, int index)
{
    // A list not found yet counts as having no rows, so a QTRY check can go on polling while the
    // screen is still being built.
    if (!listView)
        return nullptr;
    // The delegates are children of the list's content item, among other items such as a
    // highlight. A child without an index property would read as index 0, so the check for a
    // record in its item property keeps such a child from passing for row 0. Invisible children
    // are passed over too. A row the view has built no delegate for gives nullptr, so a row far
    // down has to be scrolled to first.
    const auto items = listView->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *item : items) {
        if (item->isVisible() && item->property("index").toInt() == index && item->property("item").value<QObject *>())
            return item;
    }
    return nullptr;
}

// A match with only its id and state set, enough to open the centre by record. The centre still
// fetches the match by that id, as the request path checked in fetchSequenceByState shows.
Ref<Match> matchRecord(int id, const QString &state)
{
    auto m = ValueObject::create<Match>();
    m->set_id(id);
    m->set_state(state);
    return m;
}

// The window tests run in both languages.
void localeRows()
{
    // The row's name and its value are the same text. The window tests use it to start the
    // application and again in the file names of the screenshots, so the two languages do not
    // overwrite each other's pictures.
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("id_ID") << "id_ID";
}

// The application's window, signed in, with the live match's centre open over the
// match list in that language.
struct CentreWindow : looks::AppWindow
{
    // Borrowed from the navigator, which owns the view. Null until open() has found the centre on
    // top.
    ScoreStatsView *centre = nullptr;

    // Runs as well when a failed check leaves the test early, so the next test starts in English
    // even after the Indonesian row.
    ~CentreWindow() { looks::setLanguage(QStringLiteral("en_US")); }

    // Brings the window to a state of rest: the list below, the centre on top, its events in and
    // no request left that would turn the busy indicator. Returns false instead of failing the
    // test itself, since a check macro can only leave the function it stands in; the callers wrap
    // it in QVERIFY.
    bool open(const QString &locale)
    {
        if (!start(locale))
            return false;
        // Set before goToMain(), which is expected to lead to the match list instead of the
        // welcome screen.
        Config::getInstance()->setGoToMatches(true);
        env.signIn();
        app->goToMain();
        // The centre is pushed only once the list is the active view and its transition has ended.
        if (!QTest::qWaitFor([this] {
                return qobject_cast<FeaturedMatchView *>(app->mainNav()->activeView())
                    && !app->mainNav()->transitionRunning();
            }))
            return false;
        app->mainNav()->pushView(&ScoreStatsView::staticMetaObject,
            QVariantMap { { QStringLiteral("matchId"), QString::number(DevServer::kInProgressMatchId) } });
        // An armed refresh means the first events answer has been taken in, and listening means
        // the follow-up of the match answer has run. Both are needed: a push sent before the
        // listeners are there would reach no one. The pointer is looked up again on every pass, as
        // the active view changes while the push runs.
        return QTest::qWaitFor([this] {
            centre = qobject_cast<ScoreStatsView *>(app->mainNav()->activeView());
            return centre && !app->mainNav()->transitionRunning() && centre->refreshArmed() && centre->listening()
                && !centre->busy();
        });
    }
    // Searches the whole window by object name and gives null when there is no such item. The
    // tests use that null to show that the busy indicator is absent.
    QQuickItem *item(const QString &name) const { return looks::findItem(window->contentItem(), name); }
    // A match-event push for the shown match, as the push manager hands it on.
    bool push() const
    {
        // The id 203 is the live match the centre was opened with. With needs_score_update at 0
        // one push causes one events request and no match request, so the tests can count on
        // exactly one more held request per push.
        const auto notification = NotificationsManager::notificationFromAndroid(devserver::PushStream::payload(
            QStringLiteral("Goal"),
            { { QStringLiteral("type"), QStringLiteral("match_event") }, { QStringLiteral("match_id"), QStringLiteral("203") },
                { QStringLiteral("needs_score_update"), QStringLiteral("0") } }));
        // A payload that cannot be turned into a notification ends here with false, so the
        // caller's QVERIFY reports it rather than a later wait timing out.
        if (!notification)
            return false;
        NotificationsManager::getInstance()->handleNotification(*notification);
        return true;
    }
    void tap(QQuickItem *target) const
    {
        // The click goes to the window at the item's centre and not to the item itself, so
        // something lying over the item would take it, as it would take a finger.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(target));
    }
};

// Every field of a record, nested records and lists included, as plain values; a
// text keeps absent and empty apart. Records a member cannot tell apart give the
// same value.
QVariant dump(const QObject *object)
{
    // A null pointer and an object that is no record both become the marker text, so a nested
    // record that is missing compares unequal to one that is there but empty.
    const auto *record = qobject_cast<const ValueObject *>(object);
    if (!record)
        return QStringLiteral("<absent>");
    // The entity name goes in under a key of its own, so two records of different classes do not
    // compare equal just because their fields do.
    QVariantMap out { { QStringLiteral("@"), record->entityName() } };
    // The fields come from the record's own type information, so a field added to a class later is
    // compared without a change here.
    for (const FieldInfo &f : record->typeInfo().fields) {
        const QVariant v = record->fieldValue(f.name);
        switch (f.kind) {
        case FieldInfo::Record:
            // Follows nested records down until it meets an absent one. This relies on the records
            // forming a tree; one that led back to itself would not end.
            out.insert(f.name, dump(v.value<QObject *>()));
            break;
        case FieldInfo::List: {
            // An absent list gives the marker text and an empty one gives an empty list, so an
            // answer that leaves the list out is told from one that sends [].
            const auto *list = qobject_cast<const ValueObjectList *>(v.value<QObject *>());
            QVariantList items;
            for (const ValueObjectRef &item : list ? list->items() : QList<ValueObjectRef>())
                items.append(dump(item.data()));
            out.insert(f.name, list ? QVariant(items) : QVariant(QStringLiteral("<absent>")));
            break;
        }
        case FieldInfo::Text: {
            const QString text = v.toString();
            // The equals sign keeps real text apart from the marker: a null text gives "<absent>",
            // an empty one "=", and a text that really reads "<absent>" gives "=<absent>".
            out.insert(f.name, text.isNull() ? QStringLiteral("<absent>") : u'=' + text);
            break;
        }
        default:
            out.insert(f.name, v);
        }
    }
    return out;
}

// Map keys come out in sorted order, so the two texts of a failed comparison line up field by
// field.
QString dumpText(const QVariant &dumped)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(dumped).toJson(QJsonDocument::Compact));
}

// The same record as a fresh one built from the answer, or what differs.
QString differs(const QObject *shown, const QObject *fresh)
{
    // Works on contents and not on identity: two separate records with the same fields give an
    // empty result, and so do two null pointers. Tests compare the result with an empty text, so a
    // failure prints both records in full.
    const QVariant a = dump(shown);
    const QVariant b = dump(fresh);
    return a == b ? QString() : QStringLiteral("shown %1\n  fresh %2").arg(dumpText(a), dumpText(b));
}

// A live feed the server keeps correcting: events come and go, move, are listed
// twice, and have their side, player, minute, kind and text changed, often back
// again; now and then one long text makes the answer a large one.
class EventFeed
{
public:
    // The seed fixes the whole run. The feed and playEventsSequence draw from this one generator,
    // so adding, dropping or moving a draw anywhere changes what each seed plays from there on.
    explicit EventFeed(quint32 seed)
        : m_rng(seed)
    {
    }

    // A number from 0 to n - 1. For n of 0 or less it is 0 and nothing is drawn, so an empty range
    // does not reach the generator.
    int pick(int n) { return n > 0 ? int(m_rng.bounded(n)) : 0; }
    // pick(100) gives 0 to 99, so chance(20) holds for the 20 values 0 to 19; chance(0) never
    // holds and chance(100) always does.
    bool chance(int percent) { return pick(100) < percent; }

    QByteArray nextAnswer()
    {
        // One to three changes per answer, so one answer can add a row, move another and correct a
        // third. The events stay in m_events from answer to answer, and each answer is a further
        // edit of the last one.
        for (int changes = 1 + pick(3); changes > 0; --changes) {
            const int n = int(m_events.size());
            // Of the seven draws, 0 and 1 add an event, 2 removes one, 3 moves one, 4 lists one
            // twice, and 5 and 6 change a field. Adding outweighs removing two to one, so the list
            // tends to grow.
            switch (pick(7)) {
            case 0:
            case 1:
                // Seven in ten new events go to the front, as in a live feed with the newest
                // first; the others go anywhere, the end included.
                m_events.insert(chance(70) ? 0 : pick(n + 1), makeEvent());
                break;
            case 2:
                if (n)
                    m_events.removeAt(pick(n));
                break;
            case 3:
                // Moving needs two events, and the two positions drawn may be the same. Such a
                // draw changes nothing, as do the others on an empty list, so now and then an
                // answer repeats the one before.
                if (n > 1)
                    m_events.move(pick(n), pick(n));
                break;
            case 4:
                if (n)
                    m_events.insert(pick(n + 1), m_events.at(pick(n)));
                break;
            default:
                if (n)
                    change(m_events[pick(n)]);
                break;
            }
        }
        return serialized();
    }

    // An answer that fails: a server error, or one cut short.
    QByteArray failingAnswer(int *status)
    {
        // Written from the events as they stand, without a change to them, so the next good answer
        // carries on from the same list.
        const QByteArray body = serialized();
        if (chance(50)) {
            *status = 500;
            return body;
        }
        *status = 200;
        // The length drawn runs from 0 to one less than the whole, so at least the closing bracket
        // is missing and the body is not valid JSON although the status says 200. A length of 0
        // gives an empty body.
        return body.left(pick(int(body.size())));
    }

    // The state stays in-progress, so the follow-up of each good match answer goes on fetching
    // events. The scores run from 0 to 2 and the names alternate between two spellings under the
    // same team ids, so a new answer often differs from the shown match in a name alone.
    QByteArray matchAnswer()
    {
        static const char *const homes[] = { "Chelsea", "Chelsea FC" };
        static const char *const visitors[] = { "Manchester City", "Man City" };
        const QJsonObject match {
            { QStringLiteral("id"), DevServer::kInProgressMatchId },
            { QStringLiteral("state"), QStringLiteral("in-progress") },
            { QStringLiteral("home_team_score"), pick(3) },
            { QStringLiteral("visiting_team_score"), pick(3) },
            { QStringLiteral("match_datetime"), QStringLiteral("2027-01-04T15:00:00Z") },
            { QStringLiteral("home_team"), QJsonObject { { QStringLiteral("id"), 1 }, { QStringLiteral("name"), homes[pick(2)] } } },
            { QStringLiteral("visiting_team"),
                QJsonObject { { QStringLiteral("id"), 2 }, { QStringLiteral("name"), visitors[pick(2)] } } },
        };
        return QJsonDocument(match).toJson(QJsonDocument::Compact);
    }

private:
    // Each value in the list is equally likely, so naming a value twice would double its weight.
    // The list must not be empty.
    QJsonValue choose(const QList<QJsonValue> &values) { return values.at(pick(int(values.size()))); }

    static QJsonObject named(int id, const char *name)
    {
        return { { QStringLiteral("id"), id }, { QStringLiteral("name"), QString::fromUtf8(name) } };
    }

    // Draws a value for one field. The choices are close to each other on purpose: the same id
    // with two spellings, the same player with and without a number, null beside a real value. A
    // refresh that compared ids or shown text alone would take such a correction for no change.
    QJsonValue value(const QString &field)
    {
        if (field == QLatin1String("player"))
            return choose({ QJsonValue::Null, named(7, "I. Elery"), named(7, "I. Ellery"), named(9, "F. Dunmore"),
                QJsonObject { { QStringLiteral("id"), 9 }, { QStringLiteral("name"), QStringLiteral("F. Dunmore") },
                    { QStringLiteral("number"), 9 } } });
        if (field == QLatin1String("team"))
            return choose({ QJsonValue::Null, named(1, "Chelsea"), named(2, "Manchester City"), named(2, "Man City") });
        // Two kinds are titled by their id (14 and 22) and one opens a question (15), so the
        // random run passes through the title rules and both screens a tapped row can open.
        if (field == QLatin1String("matchEventType"))
            return choose({ QJsonValue::Null, named(1, "Goal"), named(1, "GOAL"), named(4, "Yellow card"),
                named(14, "Comment"), named(15, "Trivia"), named(22, "Line-up") });
        if (field == QLatin1String("minute"))
            return choose({ 0, 12, 45, 52, 90 });
        if (field == QLatin1String("comments")) {
            // About one draw in 25 gives a text of 71,680 letters, one byte each in the answer.
            if (chance(4))
                return QString(70 * 1024, u'w');
            // Null and the empty text are both among the choices because dump() tells them apart:
            // the first may be left out of the answer, the second is written as "".
            return choose({ QJsonValue::Null, QString(), QStringLiteral("GOAL! I. Ellery"),
                QStringLiteral("Yellow card for Dunmore"), QStringLiteral("Kick-off") });
        }
        if (field == QLatin1String("created_at"))
            return choose({ QStringLiteral("2027-01-04T15:12:00Z"), QStringLiteral("2027-01-04T15:13:00Z") });
        // The field left over after the comparisons above, so a name added to fields() without a
        // branch of its own would get these numbers.
        return choose({ 0, 308 }); // target_id
    }

    // The fields that may be redrawn, sent as null or left out. The object and match ids are not
    // among them, so an event keeps both for as long as it is in the feed.
    static const QStringList &fields()
    {
        static const QStringList list { QStringLiteral("player"), QStringLiteral("team"),
            QStringLiteral("matchEventType"), QStringLiteral("minute"), QStringLiteral("comments"),
            QStringLiteral("created_at"), QStringLiteral("target_id") };
        return list;
    }

    // The ids count up from 1 and are not given out again after a removal, so in one answer two
    // events share an id only where one was listed twice.
    QJsonObject makeEvent()
    {
        QJsonObject event { { QStringLiteral("object_id"), m_nextId++ },
            { QStringLiteral("match_id"), DevServer::kInProgressMatchId } };
        for (const QString &field : fields())
            event.insert(field, value(field));
        return event;
    }

    // Redraws one field out of its usual choices. The draw can hit the value already there, and it
    // can bring an earlier value back.
    void change(QJsonObject &event)
    {
        const QString field = fields().at(pick(int(fields().size())));
        event.insert(field, value(field));
    }

    // A value the server leaves out is written as null or not at all.
    QByteArray serialized()
    {
        QJsonArray array;
        // The loop works on a copy, so a field dropped from this answer is still null in the feed.
        // The next answer draws again, and the same event may then carry the null. Both forms have
        // to decode to the same absent value, since such a row has not changed.
        for (QJsonObject event : std::as_const(m_events)) {
            for (const QString &field : fields()) {
                if (event.value(field).isNull() && chance(50))
                    event.remove(field);
            }
            array.append(event);
        }
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    }

    // Every random choice of a run comes from here, which is what makes a seed replayable.
    QRandomGenerator m_rng;
    QList<QJsonObject> m_events;
    int m_nextId = 1;
};
} // namespace

// QtTest runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows of the slot it is named after. init() runs before each row.
class TestMatchCentre : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The dialog is shared by the whole process and can be left open by the test before. Still
        // open, it would make the checks that no dialog has appeared fail in a test that did
        // nothing wrong.
        if (PopUpComponent *d = PopUpComponent::dialog())
            d->close();
    }

    // Opening and the fetch sequence
    void fetchSequenceByState_data();
    void fetchSequenceByState();
    void actionsBeforeTheFirstMatchAnswerAreIgnored_data();
    void actionsBeforeTheFirstMatchAnswerAreIgnored();
    void followUpFlagBelongsToItsRequest();

    // Refresh and pushes
    void refreshArmedStoppedAndResumed();
    void answerUnderACoverSetsUpUntilTheNextDeactivation_data();
    void answerUnderACoverSetsUpUntilTheNextDeactivation();
    void pushesForTheShownMatch_data();
    void pushesForTheShownMatch();
    void commentsFetchSinceTheNewest();
    void pushOpensItsScreen_data();
    void pushOpensItsScreen();

    // Tabs
    void tabs_data();
    void tabs();
    void statisticsTwoTapsShowEachGroupOnce();
    void shorterAwayListGivesEmptyAwayValues();
    void resultsSumTheAwards();
    void awardSumsStayInTheIntegerRange_data();
    void awardSumsStayInTheIntegerRange();
    void resultsWithoutPredictionShowTheMessage();
    void eventsRefreshKeepsTheRowsItShares();
    void correctedEventOpensTheLatestRecord_data();
    void correctedEventOpensTheLatestRecord();
    void eventsAnswersEqualAFreshBuild();
    void eventTapOpensDetailOrTrivia_data();
    void eventTapOpensDetailOrTrivia();
    void pullDownReleaseFetchesEvents_data();
    void pullDownReleaseFetchesEvents();

    // Rows and detail
    void resultRowText_data();
    void resultRowText();
    void detailTitleByKind_data();
    void detailTitleByKind();
    void shareTweetsTheTextWithTheTag();

    // The development server's live match
    void liveMatchPlaysItsScriptWithPushes();

    // Through the window
    void followTheLiveMatchInTheWindow_data();
    void followTheLiveMatchInTheWindow();
    void correctedScorerInTheWindow_data();
    void correctedScorerInTheWindow();
    void busyIndicatorWhileEventsAreShown_data();
    void busyIndicatorWhileEventsAreShown();
};

namespace {
// Runs the event loop until done() holds, waking on each event rather than
// sleeping between looks; false after the time-out.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    // Measures real time, apart from the manual clock of the fixture. The condition is looked at
    // before the time-out, so one that already holds returns true without running the event loop
    // at all.
    QElapsedTimer clock;
    clock.start();
    // Waiting for more events blocks until one arrives, and with nothing going on that could last
    // for ever. The timer supplies an event about every 50 ms, so elapsed time is looked at again
    // soon enough.
    QTimer wake; // bounds each wait for an event, so the time-out is seen
    wake.start(50);
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Objects given to deleteLater() are not freed by processing events from inside a test
        // function, since control does not return to the outer event loop. They are deleted here,
        // as they would be in the running application.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// What the match centre shows after an answer, beside a fresh build of the latest
// answers to arrive: every row's record and text, the detail's title, the match;
// and no record it showed before has changed since.
QString compareWithFreshBuild(
    ScoreStatsView *v, const QByteArray &events, const QByteArray &match, QHash<const ValueObject *, QPair<ValueObjectRef, QVariant>> &seen)
{
    // The fresh build goes through the same decoder as the screen, so what is compared is how the
    // refresh merges an answer into the rows, not how the answer is read.
    const ValueObjectListRef fresh = ValueObjectDecoder::decodeList(&MatchEvent::staticMetaObject, events);
    if (!fresh)
        return QStringLiteral("the expected answer does not decode");
    const ValueObjectListRef rows = v->matchEvents();
    if (rows->count() != fresh->count())
        return QStringLiteral("%1 rows shown, the answer has %2").arg(rows->count()).arg(fresh->count());
    // An event listed twice gives two rows with equal contents, which the comparison of fields
    // cannot tell from one record shown twice. The set of records already met does.
    QSet<const ValueObject *> distinct;
    for (int i = 0; i < rows->count(); ++i) {
        const Ref<MatchEvent> shown = rows->valueAs<MatchEvent>(i);
        const Ref<MatchEvent> built = fresh->valueAs<MatchEvent>(i);
        if (!shown)
            return QStringLiteral("row %1 holds no event").arg(i);
        if (const QString d = differs(shown.data(), built.data()); !d.isEmpty())
            return QStringLiteral("row %1: %2").arg(i).arg(d);
        if (distinct.contains(shown.data()))
            return QStringLiteral("row %1 shows the record of an earlier row").arg(i);
        distinct.insert(shown.data());
        // Two row renderers, one fed with the shown record and one with the fresh one, compare
        // what a member reads: heading, text and whether sharing is offered.
        ScoreStatsMatchInforListItemRenderer a, b;
        a.setData(shown.data());
        b.setData(built.data());
        if (a.heading() != b.heading() || a.comments() != b.comments() || a.shareVisible() != b.shareVisible())
            return QStringLiteral("row %1 reads \"%2\", fresh \"%3\"").arg(i).arg(a.heading(), b.heading());
        if (MatchEventDetailView::titleFor(*shown) != MatchEventDetailView::titleFor(*built))
            return QStringLiteral("row %1 opens another title").arg(i);
    }
    // The match is compared on each call, also after an events answer, so an events answer that
    // disturbed the match would be noticed.
    const ValueObjectRef freshMatch = ValueObjectDecoder::decodeRecord(&Match::staticMetaObject, match);
    if (const QString d = differs(v->match().data(), freshMatch.data()); !d.isEmpty())
        return QStringLiteral("match: ") + d;
    // Looks at the records met in earlier calls before adding the present ones. A refresh that
    // wrote new values into a record already handed out, say to an open detail, would show up
    // here.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (dump(it.key()) != it.value().second)
            return QStringLiteral("a record changed after its answer: was %1").arg(dumpText(it.value().second));
    }
    // The key is a bare address, so the entry also holds a reference. That keeps the record alive
    // and its address from being given to another record, which would then be compared with the
    // wrong dump. A record seen before is stored again with the same dump, as the loop above has
    // just shown it unchanged.
    for (const ValueObjectRef &row : rows->items())
        seen.insert(row.data(), { row, dump(row.data()) });
    seen.insert(v->match().data(), { v->match(), dump(v->match().data()) });
    return {};
}

// One random sequence of answers through the match centre: events requests and
// match fetches, up to three or four out at once, answered in any order, some
// failing; rows tapped open the event detail, and the way back fetches the match
// again. Empty when every answer showed what a fresh build of the latest gives.
QString playEventsSequence(quint32 seed, int steps)
{
    // Keeps its own model of the screen in three values: the events that should be shown, the
    // match that should be shown and whether the busy indicator should turn. After each answer the
    // real view is compared with them. The text returned names the step, and the caller adds the
    // seed.
    CentreFixture f;
    EventFeed feed(seed);
    DevServer &server = f.env.server();
    // Events are held from the start, while the match is still answered. The opening therefore
    // ends in a known state: a match shown, no events yet and exactly one events request out.
    server.setNoAnswer(kEvents);
    QByteArray shownMatch = feed.matchAnswer();
    server.setForcedBody(kGetMatch, shownMatch);
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    if (!runUntil([&] { return v->match() && server.heldRequestCount() == 1; }))
        return QStringLiteral("the opening fetched no events");
    // From here match requests are held as well, so nothing is answered unless the loop releases
    // it.
    server.setNoAnswer(kGetMatch);
    // The model begins as the opening left it: an empty list, and an indicator that turns for the
    // events request still out.
    QByteArray shownEvents = "[]";
    bool busy = true;
    QHash<const ValueObject *, QPair<ValueObjectRef, QVariant>> seen;
    const QVariantMap shownMatchPush { { QStringLiteral("match_id"), QStringLiteral("203") } };

    for (int step = 0; step < steps; ++step) {
        const QString at = QStringLiteral("step %1: ").arg(step);
        // With nothing held, one or two actions are sent, so there is an answer to give; otherwise
        // none to two. No action starts with three or more requests held, but one action can send
        // two, so two held requests can become four.
        for (int sends = server.heldRequestCount() ? feed.pick(3) : 1 + feed.pick(2);
             sends > 0 && server.heldRequestCount() < 3; --sends) {
            const int held = server.heldRequestCount();
            int requests = 1;
            int action = feed.pick(6);
            // Opening a detail takes the listeners away, and they come back with the follow-up of
            // the match answer after the return. A push in between would cause no request, and the
            // wait below would time out, so a plain fetch takes its place.
            if (action >= 4 && !v->listening()) // a match fetch that failed added no listeners
                action = 0;
            switch (action) {
            case 0:
                v->fetchEvents();
                break;
            case 1:
                // Moving the clock by one interval fires the refresh once. Where none is armed, as
                // after a return from a detail, the same request is made directly so that the step
                // still sends one.
                if (v->refreshArmed())
                    f.env.advance(ScoreStatsView::refreshIntervalMs);
                else
                    v->fetchEvents();
                break;
            case 2:
                v->matchinfo_on_clickHandler();
                // A tap on the events tab empties the list at once, before any answer. The model
                // must follow, or a failing answer next would be compared with rows that are gone.
                shownEvents = "[]";
                break;
            case 3:
                // A pull of -40 lies past the point where a release fetches; the table of
                // pullDownReleaseFetchesEvents has -35 not fetching and -36 fetching.
                v->onPropertyChange(-40);
                v->matchMonitorList_mouseUpHandler(-40);
                break;
            case 4: {
                const bool scoreUpdate = feed.chance(50);
                QVariantMap params = shownMatchPush;
                params.insert(QStringLiteral("needs_score_update"), scoreUpdate ? "1" : "0");
                f.pushes.dispatchEvent(KestranaEvent::MATCH_EVENT_NOTIFICATION, params);
                // A score update makes the push fetch the match as well as the events, so 0 or 1
                // is added to the one request expected.
                requests += scoreUpdate;
                break;
            }
            default:
                f.pushes.dispatchEvent(KestranaEvent::MATCH_ENDED_NOTIFICATION, shownMatchPush);
                requests = 1;
                break;
            }
            // The match-ended push (5) only fetches the match, and that does not turn the
            // indicator. The other actions fetch events and do.
            busy = busy || action != 5;
            // Waits for the exact number of held requests, so an action that sent too few times
            // out here. Draining afterwards lets whatever is not held finish before the view is
            // looked at.
            if (!runUntil([&] { return server.heldRequestCount() == held + requests; }) || !f.env.drainAllButHeld())
                return at + QStringLiteral("a request did not reach the server");
        }
        if (v->busy() != busy)
            return at + QStringLiteral("busy indicator %1 with %2 requests out").arg(v->busy()).arg(server.heldRequestCount());

        // Answers between one and all of the requests held at this moment. A good match answer has
        // a follow-up that adds a new events request, so the number held need not fall with each
        // answer; the second condition ends the loop if it does reach 0.
        for (int answers = 1 + feed.pick(server.heldRequestCount()); answers > 0 && server.heldRequestCount(); --answers) {
            // Each route's next answer; the request answered takes its own.
            int status = 200;
            // The next answer is prepared for both routes because the request to be released is
            // drawn afterwards. The answer of the other route goes unused, yet the feed has moved
            // on by its changes, which is harmless as the model takes over only the body
            // delivered.
            const bool eventsFail = feed.chance(20);
            const QByteArray eventsBody = eventsFail ? feed.failingAnswer(&status) : feed.nextAnswer();
            server.setForcedBody(kEvents, eventsBody, status);
            const bool matchFails = feed.chance(10);
            const QByteArray matchBody = matchFails ? QByteArray("{\"id\":") : feed.matchAnswer();
            server.setForcedBody(kGetMatch, matchBody);
            // A good match answer puts a new record in place of this one, so a changed address
            // shows that the answer has arrived even where every field in it is the same.
            const Match *before = v->match().data();
            const int held = server.heldRequestCount();
            // Every events answer and every fault hides the indicator, and a match
            // answer brings a new record: the answer's intake shows there.
            v->setBusy(true);
            // Any held request may be next, not just the oldest, so answers overtake each other.
            // The model takes the last to arrive as the one shown, whichever was sent first.
            const QString route = server.releaseHeldAt(feed.pick(held));
            if (route.isEmpty())
                return at + QStringLiteral("nothing held");
            if (!runUntil([&] { return !v->busy() || v->match().data() != before; }) || !f.env.drainAllButHeld())
                return at + QStringLiteral("the answer was not taken in");
            if (route == kEvents) {
                // An events answer stops the indicator whether it succeeded or failed, and also
                // while further events requests are out. The expected rows change only on success;
                // a failing answer must leave the earlier ones standing.
                busy = false;
                if (!eventsFail)
                    shownEvents = eventsBody;
            } else if (matchFails) {
                // A match answer that cannot be read stops the indicator too. The match shown
                // before stays, so shownMatch is left alone.
                busy = false;
            } else {
                shownMatch = matchBody;
                // Releasing one request lowers the number by one. If it is the same as before, the
                // follow-up has already sent an events request, and that one turns the indicator.
                // With no follow-up the number is one lower.
                if (server.heldRequestCount() == held) // the follow-up fetched the events
                    busy = true;
                else
                    v->setBusy(busy); // a match answer leaves the indicator as it was
            }
            if (v->busy() != busy)
                return at + QStringLiteral("busy indicator %1 after an answer of %2").arg(v->busy()).arg(route);
            // Compares after each single answer and not at the end of the step, so a wrong row is
            // reported with the answer that caused it.
            if (const QString d = compareWithFreshBuild(v, shownEvents, shownMatch, seen); !d.isEmpty())
                return at + QStringLiteral("after an answer of %1: ").arg(route) + d;
        }

        // Now and then a row is tapped: the detail opens the row's latest record.
        const int rows = v->matchEvents()->count();
        // An empty list is tested first, so no chance is drawn for it.
        if (!rows || !feed.chance(20))
            continue;
        const int row = feed.pick(rows);
        // Decodes the expected answer afresh, so the detail is measured against what the server
        // last sent and not against the row the view holds.
        const Ref<MatchEvent> fresh = ValueObjectDecoder::decodeList(&MatchEvent::staticMetaObject, shownEvents)
                                          ->valueAs<MatchEvent>(row);
        v->matchMonitorList_clickHandler(row);
        // Moves the manual clock far enough for the tapped row's screen to become the active one.
        f.env.advance(300);
        View *opened = f.app->mainNav()->activeView();
        // An event of the trivia kind opens its question by target_id and so has no event detail
        // to compare. The other kinds, and an event without a kind, go on to the detail.
        if (fresh->matchEventType() && fresh->matchEventType()->id() == ScoreStatsView::triviaEventKind) {
            if (!qobject_cast<TriviaDetailView *>(opened)
                || opened->data().toMap().value(QStringLiteral("triviaId")) != QVariant(fresh->target_id()))
                return at + QStringLiteral("the trivia event did not open its question");
        } else {
            auto *detail = qobject_cast<MatchEventDetailView *>(opened);
            if (!detail)
                return at + QStringLiteral("row %1 opened no detail").arg(row);
            if (const QString d = differs(detail->matchEvent().data(), fresh.data()); !d.isEmpty())
                return at + QStringLiteral("the detail of row %1: %2").arg(row).arg(d);
            if (detail->titleLabel() != MatchEventDetailView::titleFor(*fresh))
                return at + QStringLiteral("the detail is titled %1").arg(detail->titleLabel());
        }
        // Returning to the centre activates it, and that fetches the match: one more request held
        // than before. The step ends with it unanswered, so a later step may release it in any
        // order with the others.
        const int held = server.heldRequestCount();
        f.uncover();
        if (f.app->mainNav()->activeView() != v || !runUntil([&] { return server.heldRequestCount() == held + 1; })
            || !f.env.drainAllButHeld())
            return at + QStringLiteral("the way back fetched no match");
    }
    return {};
}
} // namespace

void TestMatchCentre::fetchSequenceByState_data()
{
    // An id of 0 stands for data that must lead to no fetch, and an empty status key for a status
    // label that stays hidden.
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<int>("fetchedId");
    QTest::addColumn<QString>("statusKey");
    QTest::addColumn<bool>("eventsFetched");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("notStarted");

    const auto byId = [](int id) { return QVariantMap { { QStringLiteral("matchId"), QString::number(id) } }; };
    // The record is wrapped as the general reference type, the form in which a record travels in a
    // screen's data.
    const auto byRecord = [](int id, const QString &state) {
        return QVariantMap { { QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(matchRecord(id, state))) } };
    };
    QTest::newRow("matchId, in progress") << byId(DevServer::kInProgressMatchId) << DevServer::kInProgressMatchId
                                          << "MATCH.IN.PROGRESS" << true << true << false;
    QTest::newRow("match, finished") << byRecord(DevServer::kFinishedMatchId, "finished") << DevServer::kFinishedMatchId
                                     << "END.OF.MATCH" << true << false << false;
    // The record handed over says open, yet the end-of-match label and an events fetch are
    // expected. The state in the opening data is therefore not enough to tell what the centre will
    // show.
    QTest::newRow("match, finishing") << byRecord(DevServer::kFinishingMatchId, "open") << DevServer::kFinishingMatchId
                                      << "END.OF.MATCH" << true << false << false;
    QTest::newRow("open match") << byId(DevServer::kOpenMatchId) << DevServer::kOpenMatchId << "" << false << false
                                << true;
    // Both keys at once, naming two different matches, so the id fetched tells which of the two
    // was used.
    QVariantMap both = byRecord(DevServer::kFinishedMatchId, "finished");
    both.insert(QStringLiteral("matchId"), QString::number(DevServer::kInProgressMatchId));
    QTest::newRow("matchId wins over match")
        << both << DevServer::kInProgressMatchId << "MATCH.IN.PROGRESS" << true << true << false;
    // An id may also arrive as a floating-point number. It must be turned into 203 before it goes
    // into the path, as "203.0" would ask for another address.
    QTest::newRow("Android number id") << QVariantMap { { QStringLiteral("matchId"), 203.0 } } << 203
                                       << "MATCH.IN.PROGRESS" << true << true << false;
    // A text that merely begins with digits must not be cut down to 203, nor be put into the
    // request path as it is. The row expects no request at all.
    QTest::newRow("id that is no number") << QVariantMap { { QStringLiteral("matchId"), QStringLiteral("203/../x") } }
                                          << 0 << "" << false << false << false;
    QTest::newRow("no data") << QVariantMap() << 0 << "" << false << false << false;
}

void TestMatchCentre::fetchSequenceByState()
{
    QFETCH(QVariantMap, data);
    QFETCH(int, fetchedId);
    QFETCH(QString, statusKey);
    QFETCH(bool, eventsFetched);
    QFETCH(bool, listening);
    QFETCH(bool, notStarted);

    CentreFixture f;
    ScoreStatsView *v = f.open(data);
    QVERIFY(f.env.events().contains(QStringLiteral("checkPoint_VIEWED_MATCH_INFO")));
    // For data without a usable id there is nothing to wait for, so the clock is moved on a little
    // to give a stray request time to appear. The checks below need a match and are skipped.
    if (!fetchedId) {
        f.env.advance(100);
        QCOMPARE(f.count(kGetMatch), 0);
        QVERIFY(!v->match());
        return;
    }
    QTRY_VERIFY(v->match());
    QCOMPARE(v->match()->id(), fetchedId);
    // Looks at the path itself, since the route's name is the same for all matches.
    QCOMPARE(f.env.server().requestsFor(kGetMatch).constFirst().path, QStringLiteral("matches/%1").arg(fetchedId));
    QCOMPARE(v->matchStatusVisible(), !statusKey.isEmpty());
    QCOMPARE(v->matchStatusKey(), statusKey);
    if (!statusKey.isEmpty())
        QCOMPARE(v->matchStatusLabel(), LocalizedStrings::getString(statusKey));
    QCOMPARE(v->listening(), listening);
    QCOMPARE(v->matchNotStartedVisible(), notStarted);
    if (eventsFetched) {
        // The refresh is armed by the events answer, so once it is armed the first events request
        // is known to be complete and its count can be compared at once.
        QTRY_VERIFY(v->refreshArmed());
        QCOMPARE(f.count(kEvents), 1);
        QCOMPARE(f.env.server().requestsFor(kEvents).constFirst().queryValue(QStringLiteral("match_id")),
            QString::number(fetchedId));
        QVERIFY(v->matchEvents()->count() > 0);
        QVERIFY(!v->busy());
        // One interval on the manual clock brings exactly one more events request. It applies to
        // finished matches as well, which the table marks as fetching events.
        f.env.advance(ScoreStatsView::refreshIntervalMs);
        QTRY_COMPARE(f.count(kEvents), 2);
    } else {
        // Lets a whole interval pass, so a refresh armed by mistake would have fired before the
        // count is taken.
        f.env.advance(ScoreStatsView::refreshIntervalMs);
        QCOMPARE(f.count(kEvents), 0);
        QVERIFY(!v->refreshArmed());
    }
}

void TestMatchCentre::actionsBeforeTheFirstMatchAnswerAreIgnored_data()
{
    QTest::addColumn<int>("action");
    QTest::newRow("events tab") << 0;
    QTest::newRow("statistics tab") << 1;
    QTest::newRow("results tab") << 2;
    QTest::newRow("pull-down release") << 3;
}

void TestMatchCentre::actionsBeforeTheFirstMatchAnswerAreIgnored()
{
    QFETCH(int, action);
    CentreFixture f;
    // The match answer is held back, so the view stays in the time between opening and the first
    // answer for the whole test. Waiting for the held request makes sure the fetch is really out
    // before the action.
    f.env.server().setNoAnswer(kGetMatch);
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_COMPARE(f.env.server().heldRequestCount(), 1);
    switch (action) {
    case 0:
        v->matchinfo_on_clickHandler();
        break;
    case 1:
        v->matchchatter_on_clickHandler();
        break;
    case 2:
        v->matchmonitor_on_clickHandler();
        break;
    default:
        // A pull of -50 is well past the point of release, so with a match shown it would fetch
        // the events.
        v->matchMonitorList_mouseUpHandler(-50);
        break;
    }
    f.env.advance(100);
    // matchMonitor is the state the view opens in. A tab that changed the state without fetching
    // would be caught here, and one that fetched would be caught by the counts below.
    QCOMPARE(v->currentState(), QStringLiteral("matchMonitor"));
    QVERIFY(!v->busy());
    for (const QString &route : { kEvents, kStats, kResults })
        QCOMPARE(f.count(route), 0);
}

// Two match fetches out at once, the first with the follow-up and the second
// without: the first's answer still runs its follow-up.
void TestMatchCentre::followUpFlagBelongsToItsRequest()
{
    CentreFixture f;
    // Opened without an id, the centre fetches nothing by itself, so the two calls below are the
    // only match requests and the number of events requests depends on their flags alone.
    ScoreStatsView *v = f.open(QVariantMap());
    f.env.server().setDelay(QStringLiteral("GET matches/203"), 50);
    v->fetchMatch(QStringLiteral("203"), true);
    f.env.server().setDelay(QStringLiteral("GET matches/203"), 0);
    f.env.server().setDelay(kGetMatch, 0);
    v->fetchMatch(QStringLiteral("203"), false);
    // Only the first call asks for the follow-up, so one events request is expected. Were the flag
    // kept in the view instead of with its request, the second call's false would overwrite it and
    // no events would be fetched.
    QTRY_COMPARE(f.count(kEvents), 1);
    QTRY_VERIFY(v->matchStatusVisible());
}

void TestMatchCentre::refreshArmedStoppedAndResumed()
{
    CentreFixture f;
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_VERIFY(v->refreshArmed());
    QCOMPARE(f.count(kEvents), 1);
    // One millisecond short of the interval nothing may be sent, and the last millisecond sends
    // the request. Together they pin the interval to exactly refreshIntervalMs.
    f.env.advance(ScoreStatsView::refreshIntervalMs - 1);
    QCOMPARE(f.count(kEvents), 1);
    f.env.advance(1);
    QTRY_COMPARE(f.count(kEvents), 2);

    // Covered: no refresh, no listener; the events answered stay shown.
    const int rows = v->matchEvents()->count();
    f.cover();
    QCOMPARE(f.view(), v);
    QVERIFY(!v->refreshArmed());
    QVERIFY(!v->listening());
    // Three intervals under the cover, so a timer left running would have fired several times, and
    // then a push for the shown match, which a listener left in place would answer. The count has
    // to stay at 2.
    f.env.advance(3 * ScoreStatsView::refreshIntervalMs);
    f.pushes.dispatchEvent(
        KestranaEvent::MATCH_EVENT_NOTIFICATION, { { QStringLiteral("match_id"), QStringLiteral("203") } });
    QCOMPARE(f.count(kEvents), 2);

    // Back: the match again with its follow-up, so the feed goes on by itself.
    f.uncover();
    // Checked before the new answers are waited for: the rows are those kept from before the
    // cover, not an empty list that is filled again.
    QCOMPARE(v->matchEvents()->count(), rows);
    QTRY_COMPARE(f.count(kGetMatch), 2);
    QTRY_COMPARE(f.count(kEvents), 3);
    QTRY_VERIFY(v->refreshArmed());
    QVERIFY(v->listening());
    // Several answers still arm one refresh only.
    v->matchinfo_on_clickHandler();
    QTRY_COMPARE(f.count(kEvents), 4);
    QTRY_VERIFY(!v->busy());
    // Two events answers have come in since the return. If each had armed a timer of its own, one
    // interval would send two requests; the further 100 ms give a second one time to show.
    f.env.advance(ScoreStatsView::refreshIntervalMs);
    QTRY_COMPARE(f.count(kEvents), 5);
    f.env.advance(100);
    QCOMPARE(f.count(kEvents), 5);
}

void TestMatchCentre::answerUnderACoverSetsUpUntilTheNextDeactivation_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("listening");
    // The match answer runs the follow-up: the listeners, and the events answer arms the refresh.
    QTest::newRow("match answer") << kGetMatch << true;
    // An events answer alone arms the refresh; the listeners went at the deactivation.
    QTest::newRow("events answer") << kEvents << false;
}

// The screen is covered while an answer is out: the answer is applied all the
// same, and what it sets up stays until the next deactivation.
void TestMatchCentre::answerUnderACoverSetsUpUntilTheNextDeactivation()
{
    QFETCH(QString, held);
    QFETCH(bool, listening);
    CentreFixture f;
    // One route is held and the other answered. With the match held no events request can have
    // been sent yet; with the events held the match has already been answered and its follow-up
    // has run. So one request is held in both rows.
    f.env.server().setNoAnswer(held);
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_COMPARE(f.env.server().heldRequestCount(), 1);
    f.cover();
    QCOMPARE(f.view(), v);
    QVERIFY(!v->isActive());
    // The hold is lifted before the held answer is delivered, so that requests made later, such as
    // the refresh under the cover, are answered normally.
    f.env.server().setNoAnswer(held, false);
    QVERIFY(f.env.deliverHeld());
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.count(kEvents), 1);
    QVERIFY(v->matchEvents()->count() > 0);
    QVERIFY(v->refreshArmed());
    QCOMPARE(v->listening(), listening);

    // Still covered: the refresh runs and the listeners answer the match's pushes.
    f.env.advance(ScoreStatsView::refreshIntervalMs);
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.count(kEvents), 2);
    f.pushes.dispatchEvent(
        KestranaEvent::MATCH_EVENT_NOTIFICATION, { { QStringLiteral("match_id"), QStringLiteral("203") } });
    QVERIFY(f.env.drainNetwork());
    // The refresh has brought the count to 2. The push adds a third request only where the match
    // answer came in under the cover and put the listeners back.
    QCOMPARE(f.count(kEvents), listening ? 3 : 2);

    // Back and covered again: that deactivation removes and stops both.
    f.uncover();
    QVERIFY(f.env.drainNetwork());
    f.cover();
    QVERIFY(!v->refreshArmed());
    QVERIFY(!v->listening());
    const int events = f.count(kEvents);
    f.env.advance(2 * ScoreStatsView::refreshIntervalMs);
    f.pushes.dispatchEvent(
        KestranaEvent::MATCH_EVENT_NOTIFICATION, { { QStringLiteral("match_id"), QStringLiteral("203") } });
    QVERIFY(f.env.drainNetwork());
    QCOMPARE(f.count(kEvents), events);
}

void TestMatchCentre::pushesForTheShownMatch_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("matchId");
    QTest::addColumn<QVariant>("scoreUpdate");
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("matches");
    QTest::addColumn<int>("comments");

    const QString event = KestranaEvent::MATCH_EVENT_NOTIFICATION;
    // The columns events, matches and comments give how many further requests of each kind the
    // push must cause. This push carries a score update and still must cause none, as its match is
    // not the one shown.
    QTest::newRow("event, another match") << event << QVariant("204") << QVariant("1") << 0 << 0 << 0;
    QTest::newRow("event, score update 1") << event << QVariant("203") << QVariant("1") << 1 << 1 << 0;
    // The same push with numbers in place of texts: 203 and 1.0 have to count as "203" and "1".
    QTest::newRow("event, score update number 1") << event << QVariant(203) << QVariant(1.0) << 1 << 1 << 0;
    QTest::newRow("event, score update 0") << event << QVariant("203") << QVariant("0") << 1 << 0 << 0;
    // The ids are compared as they are written. "0203" equals 203 as a number but names no shown
    // match here.
    QTest::newRow("event, id with a leading zero") << event << QVariant("0203") << QVariant("1") << 0 << 0 << 0;
    QTest::newRow("comment, shown match")
        << KestranaEvent::MATCH_COMMENT_NOTIFICATION << QVariant("203") << QVariant() << 0 << 0 << 1;
    QTest::newRow("comment, another match")
        << KestranaEvent::MATCH_COMMENT_NOTIFICATION << QVariant("204") << QVariant() << 0 << 0 << 0;
    // The end of any match re-fetches the shown one with its follow-up.
    QTest::newRow("ended, another match")
        << KestranaEvent::MATCH_ENDED_NOTIFICATION << QVariant("204") << QVariant() << 1 << 1 << 0;
    QTest::newRow("started: not heard") << KestranaEvent::MATCH_STARTED_NOTIFICATION << QVariant("203") << QVariant()
                                        << 0 << 0 << 0;
}

void TestMatchCentre::pushesForTheShownMatch()
{
    QFETCH(QString, type);
    QFETCH(QVariant, matchId);
    QFETCH(QVariant, scoreUpdate);
    QFETCH(int, events);
    QFETCH(int, matches);
    QFETCH(int, comments);

    CentreFixture f;
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_VERIFY(v->refreshArmed());
    QTRY_VERIFY(!v->busy());
    // The opening has already fetched the match and the events, so the counts are taken once the
    // view is at rest. Comments are not fetched on opening, and their expected number is therefore
    // compared directly.
    const int events0 = f.count(kEvents);
    const int matches0 = f.count(kGetMatch);
    QVariantMap params { { QStringLiteral("match_id"), matchId } };
    // The table's empty value means that the key is missing from the push altogether, not that it
    // is there with nothing in it.
    if (scoreUpdate.isValid())
        params.insert(QStringLiteral("needs_score_update"), scoreUpdate);
    f.pushes.dispatchEvent(type, params);
    // Where no request is expected this passes at once, before a wrong one could have arrived. The
    // counts are therefore compared again after another 50 ms.
    QTRY_COMPARE(f.count(kEvents), events0 + events);
    QTRY_COMPARE(f.count(kGetMatch), matches0 + matches);
    QTRY_COMPARE(f.count(kComments), comments);
    f.env.advance(50);
    QCOMPARE(f.count(kEvents), events0 + events);
    QCOMPARE(f.count(kGetMatch), matches0 + matches);
    QTRY_VERIFY(!v->busy());
}

void TestMatchCentre::pushOpensItsScreen_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("screen");
    QTest::newRow("match event") << "match_event"
                                 << "ScoreStatsView";
    QTest::newRow("match comment") << "match_comment"
                                   << "ScoreStatsView";
    QTest::newRow("trivia, SHOW pressed") << "trivia"
                                          << "TriviaDetailView";
    QTest::newRow("match started: the list only") << "match_started"
                                                  << "WelcomeView";
}

// From the push manager to the screen, as a push arrives: a match push opens the
// match list, whose first answer opens the centre for that match.
void TestMatchCentre::pushOpensItsScreen()
{
    QFETCH(QString, type);
    QFETCH(QString, screen);
    // Built without the fixture, because here the push has to go through the notification manager
    // and the application's own navigation instead of a dispatcher held by the test.
    TestEnvironment env({ .manualTimers = true });
    Kestrana *app = env.app();
    env.signIn();
    app->goToMain();
    env.advance(500);
    QCOMPARE(app->mainNav()->activeViewClass(), &WelcomeView::staticMetaObject);

    // The match id and the trivia id are both there whatever the type, so it is the type alone
    // that decides which screen opens.
    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Goal!"),
        { { QStringLiteral("type"), type }, { QStringLiteral("match_id"), QStringLiteral("203") },
            { QStringLiteral("trivia_id"), QStringLiteral("308") } }));
    if (type == QLatin1String("trivia")) {
        // A trivia push does not change the screen by itself: it asks first, and pressing SHOW
        // opens the question.
        QVERIFY(PopUpComponent::dialog() && PopUpComponent::dialog()->isOpen());
        QCOMPARE(PopUpComponent::dialog()->closeButtonText(), QStringLiteral("SHOW"));
        PopUpComponent::dialog()->buttonClicked();
    }
    const QMetaObject *target = ViewStack::viewClass(screen);
    QVERIFY(target);
    // The manual clock moves the transitions on while the answers come in.
    for (int i = 0; i < 200 && app->mainNav()->activeViewClass() != target; ++i) {
        env.advance(50);
        QVERIFY(env.drainNetwork());
    }
    QCOMPARE(app->mainNav()->activeViewClass(), target);
    env.advance(500);
    View *opened = app->mainNav()->activeView();
    if (screen == QLatin1String("ScoreStatsView")) {
        auto *centre = qobject_cast<ScoreStatsView *>(opened);
        QTRY_VERIFY(centre->match());
        QCOMPARE(centre->match()->id(), DevServer::kInProgressMatchId);
        // The list must lie under the centre, so that going back from a match opened by a push
        // leads to the matches.
        QCOMPARE(qobject_cast<FeaturedMatchView *>(app->mainNav()->viewAt(0)) != nullptr, true);
    } else if (screen == QLatin1String("TriviaDetailView")) {
        QCOMPARE(opened->data().toMap().value(QStringLiteral("triviaId")).toString(), QStringLiteral("308"));
    }
}

void TestMatchCentre::commentsFetchSinceTheNewest()
{
    CentreFixture f;
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_VERIFY(v->listening());
    const QVariantMap push { { QStringLiteral("match_id"), QStringLiteral("203") } };

    f.pushes.dispatchEvent(KestranaEvent::MATCH_COMMENT_NOTIFICATION, push);
    QTRY_VERIFY(v->matchComments());
    // With no comment held there is no newest one to start from, so the first request asks for all
    // of them.
    QVERIFY(!f.env.server().requestsFor(kComments).constLast().hasQuery(QStringLiteral("since")));
    const int held = v->matchComments()->count();

    // The newer comment comes first in this answer. Both are added to those already held and
    // nothing is replaced, hence the count of held + 2 below.
    f.env.server().setForcedBody(
        kComments, R"([{"id":9002,"comment":"Come on!"},{"id":9001,"comment":"What a save"}])");
    f.pushes.dispatchEvent(KestranaEvent::MATCH_COMMENT_NOTIFICATION, push);
    QTRY_COMPARE(v->matchComments()->count(), held + 2);
    // 9002 comes first in the answer but stands second in the list, as it does when comments are
    // put in at the front one after the other. The next request still starts from 9002, so the
    // newest comment is not simply the top row.
    QCOMPARE(v->matchComments()->valueAs<MatchComment>(1)->id(), 9002);

    // An empty answer must leave the comments as they are. It also keeps the list unchanged while
    // the third request's query is looked at.
    f.env.server().setForcedBody(kComments, "[]");
    f.pushes.dispatchEvent(KestranaEvent::MATCH_COMMENT_NOTIFICATION, push);
    QTRY_COMPARE(f.count(kComments), 3);
    QCOMPARE(
        f.env.server().requestsFor(kComments).constLast().queryValue(QStringLiteral("since")), QStringLiteral("9002"));
    QTRY_VERIFY(!v->busy());
    QCOMPARE(v->matchComments()->count(), held + 2);
}

void TestMatchCentre::tabs_data()
{
    // The names do not follow the labels: the statistics tab's button is matchchatter_on and the
    // results tab's is matchmonitor_on, while the state matchMonitor belongs to the events tab.
    // The rows pair them as the view does.
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("route");
    QTest::newRow("events") << 0 << "matchMonitor"
                            << "matchinfo_on"
                            << "ScoreStatsView match_info" << kEvents;
    QTest::newRow("statistics") << 1 << "matchStats"
                                << "matchchatter_on"
                                << "ScoreStatsView match_stats" << kStats;
    QTest::newRow("results") << 2 << "predictionResult"
                             << "matchmonitor_on"
                             << "ScoreStatsView match_monitor" << kResults;
}

void TestMatchCentre::tabs()
{
    QFETCH(int, tab);
    QFETCH(QString, state);
    QFETCH(QString, button);
    QFETCH(QString, logged);
    QFETCH(QString, route);

    CentreFixture f;
    ScoreStatsView *v = f.openMatch(DevServer::kFinishedMatchId);
    QTRY_VERIFY(v->refreshArmed());
    QTRY_VERIFY(!v->busy());
    // The events have already been fetched once by the opening, so the tap is measured against
    // this count.
    const int before = f.count(route);
    auto tap = [&] {
        if (tab == 0)
            v->matchinfo_on_clickHandler();
        else if (tab == 1)
            v->matchchatter_on_clickHandler();
        else
            v->matchmonitor_on_clickHandler();
    };
    tap();
    QCOMPARE(v->currentState(), state);
    QCOMPARE(v->highlightedTab(), button);
    QVERIFY(f.env.events().contains(logged));
    // Checked without waiting: the tap itself turns the indicator, before any answer. In the same
    // moment the events tab empties its list, while the other two tabs leave the events alone.
    QVERIFY(v->busy());
    if (tab == 0)
        QCOMPARE(v->matchEvents()->count(), 0);
    QTRY_VERIFY(!v->busy());
    QCOMPARE(f.count(route), before + 1);
    QVERIFY(!v->comingSoonVisible());
    QCOMPARE(f.env.server().requestsFor(route).constLast().queryValue(QStringLiteral("match_id")),
        QString::number(DevServer::kFinishedMatchId));
    // A tap on the selected tab repeats its action.
    tap();
    QTRY_COMPARE(f.count(route), before + 2);
    QTRY_VERIFY(!v->busy());

    // A fault only hides the busy indicator.
    f.env.server().setForcedStatus(route, 500);
    tap();
    QTRY_VERIFY(!v->busy());
    QCOMPARE(v->currentState(), state);
    QVERIFY(!PopUpComponent::dialog() || !PopUpComponent::dialog()->isOpen());
}

void TestMatchCentre::statisticsTwoTapsShowEachGroupOnce()
{
    CentreFixture f;
    ScoreStatsView *v = f.openMatch(DevServer::kFinishedMatchId);
    QTRY_VERIFY(v->match());
    // The first answer arrives after the second tap's.
    f.env.server().setDelay(kStats, 150);
    v->matchchatter_on_clickHandler();
    f.env.server().setDelay(kStats, 0);
    v->matchchatter_on_clickHandler();
    // One answer gives four groups. If the second answer were added to the first, there would be
    // eight containers; the comparison of headings would notice a group shown twice even if the
    // number happened to be right.
    QTRY_COMPARE(v->statGroupContainers().size(), 4);
    QVERIFY(f.env.drainNetwork()); // the late first answer is in: what is measured is that it changes nothing
    QCOMPARE(v->statGroupContainers().size(), 4);
    QStringList headings;
    for (StatGroupContainer *c : v->statGroupContainers())
        headings << c->heading();
    QCOMPARE(headings.size(), QSet<QString>(headings.begin(), headings.end()).size());
    QVERIFY(!v->homeScorerText().isEmpty());
    // Each scorer takes a line that ends with the minutes in brackets, as in "Finn Dunmore (52')",
    // followed by a line break.
    QVERIFY(v->homeScorerText().endsWith(QStringLiteral("')\n")));
    QVERIFY(!v->busy());
}

void TestMatchCentre::shorterAwayListGivesEmptyAwayValues()
{
    CentreFixture f;
    // The home side has two groups and the away side one, and in the group they share home has two
    // items and away one. So both kinds of gap are covered: a missing item and a missing group.
    const QJsonObject home { { QStringLiteral("team_name"), QStringLiteral("Chelsea") },
        { QStringLiteral("stat_group"),
            QJsonArray { group(QStringLiteral("Attacking"), { { "Shots", "9" }, { "Corners", "4" } }),
                group(QStringLiteral("Discipline"), { { "Fouls", "11" } }) } } };
    const QJsonObject away { { QStringLiteral("team_name"), QStringLiteral("Manchester City") },
        { QStringLiteral("stat_group"), QJsonArray { group(QStringLiteral("Attacking"), { { "Shots", "5" } }) } } };
    f.env.server().setForcedBody(kStats,
        json(QJsonObject { { QStringLiteral("vad_match"),
            QJsonObject { { QStringLiteral("home"), home }, { QStringLiteral("away"), away } } } }));
    ScoreStatsView *v = f.openMatch(DevServer::kFinishedMatchId);
    QTRY_VERIFY(v->match());
    v->matchchatter_on_clickHandler();
    QTRY_COMPARE(v->statGroupContainers().size(), 2);
    // The home list decides which rows there are. Shots reads 9 against 5, while Corners and Fouls
    // keep their rows with an empty away value, neither dropped nor filled from another row.
    const auto *attacking = v->statGroupContainers().at(0);
    QCOMPARE(attacking->rows().size(), 2);
    QCOMPARE(attacking->rows().at(0)->awayStat(), QStringLiteral("5"));
    QCOMPARE(attacking->rows().at(1)->awayStat(), QString());
    const auto *discipline = v->statGroupContainers().at(1);
    QCOMPARE(discipline->rows().size(), 1);
    QCOMPARE(discipline->rows().at(0)->homeStat(), QStringLiteral("11"));
    QCOMPARE(discipline->rows().at(0)->awayStat(), QString());
    // This answer names no scorers, so both texts have to stay empty.
    QVERIFY(v->homeScorerText().isEmpty());
    QVERIFY(v->awayScorerText().isEmpty());
}

void TestMatchCentre::resultsSumTheAwards()
{
    CentreFixture f;
    // The score prediction is settled and gets its own 5 points plus the awards 2 and 3, which
    // makes 10. The corner prediction is not processed, so neither its 40 points nor the award of
    // 4 appear. The trivia answer has no points of its own and shows its award of 20.
    f.env.server().setForcedBody(kResults, R"({
        "prediction": {"home_team_score":2,"visiting_team_score":1,"wager":5,"is_processed":1,"points_obtained":5,
                       "member_points":[{"points_obtained":2},{"points_obtained":3}]},
        "event_predictions": [{"event_prediction_type":{"name":"Corners"},"count":9,"wager":10,"is_processed":0,
                               "points_obtained":40,"member_points":[{"points_obtained":4}]}],
        "trivia_answers": [{"trivium":{"question":"Who won in 1993?"},"is_processed":1,
                            "member_points":[{"points_obtained":20}]}]})");
    ScoreStatsView *v = f.openMatch(DevServer::kFinishedMatchId);
    QTRY_VERIFY(v->match());
    // The second visit fetches the same answer again and has to show the same rows. Sums added
    // onto earlier records would give 15 or 20 stars in place of 10, and rows added to the earlier
    // ones would make six.
    for (int visit = 0; visit < 2; ++visit) {
        v->matchmonitor_on_clickHandler();
        QTRY_VERIFY(!v->busy());
        QTRY_COMPARE(v->predictionResults()->count(), 3);
        QStringList rows;
        for (const ValueObjectRef &r : v->predictionResults()->items())
            rows << PredictionResultItemRenderer::messageFor(r.data());
        QCOMPARE(rows,
            QStringList({ QStringLiteral("SCORE PREDICTION: 2 - 1\nBET: 5\nSTARS OBTAINED: 10"),
                QStringLiteral("Corners: 9\nBET: 10"),
                QStringLiteral("TRIVIA: Who won in 1993?\nSTARS OBTAINED: 20") }));
    }
}

// Sums of large server numbers are made without overflow and held to the
// 32-bit range the records carry.
void TestMatchCentre::awardSumsStayInTheIntegerRange_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("awards");
    QTest::addColumn<QString>("shown");
    // 2147483647 + 2147483647 + 5 is 4294967299, which is held to the largest 32-bit number. Plain
    // 32-bit addition would wrap round to 3.
    QTest::newRow("beyond the largest") << "2147483647"
                                        << "2147483647,5"
                                        << "2147483647";
    QTest::newRow("beyond the smallest") << "-2147483648"
                                         << "-2147483648,-1"
                                         << "-2147483648";
    // The exact sum is 2147483647 + 2147483647 - 2147483648 - 100 = 2147483546, which fits.
    // Holding each step to the range would lose the excess of the first addition and end at -101,
    // so the limit may be applied only to the finished sum.
    QTest::newRow("back in range") << "2147483647"
                                   << "2147483647,-2147483648,-100"
                                   << "2147483546";
}

void TestMatchCentre::awardSumsStayInTheIntegerRange()
{
    QFETCH(QString, points);
    QFETCH(QString, awards);
    QFETCH(QString, shown);
    QStringList members;
    // The awards are kept in the table as one text with commas and become one member_points entry
    // each, so "2147483647,5" gives two entries.
    for (const QString &award : awards.split(QLatin1Char(',')))
        members << QStringLiteral(R"({"points_obtained":%1})").arg(award);
    CentreFixture f;
    f.env.server().setForcedBody(kResults,
        QStringLiteral(R"({"prediction":{"home_team_score":1,"visiting_team_score":0,"wager":5,"is_processed":1,)"
                       R"("points_obtained":%1,"member_points":[%2]}})")
            .arg(points, members.join(QLatin1Char(',')))
            .toUtf8());
    ScoreStatsView *v = f.openMatch(DevServer::kFinishedMatchId);
    QTRY_VERIFY(v->match());
    v->matchmonitor_on_clickHandler();
    QTRY_COMPARE(v->predictionResults()->count(), 1);
    QCOMPARE(PredictionResultItemRenderer::messageFor(v->predictionResults()->items().first().data()),
        QStringLiteral("SCORE PREDICTION: 1 - 0\nBET: 5\nSTARS OBTAINED: ") + shown);
}

void TestMatchCentre::resultsWithoutPredictionShowTheMessage()
{
    CentreFixture f;
    // There is a trivia answer but no prediction. The message is shown all the same and the list
    // stays empty, so the missing prediction decides and not an answer without rows.
    f.env.server().setForcedBody(kResults, R"({"trivia_answers":[{"trivium":{"question":"Q"},"is_processed":1}]})");
    ScoreStatsView *v = f.openMatch(DevServer::kFinishedMatchId);
    QTRY_VERIFY(v->match());
    v->matchmonitor_on_clickHandler();
    QTRY_VERIFY(PopUpComponent::dialog() && PopUpComponent::dialog()->isOpen());
    QCOMPARE(PopUpComponent::dialog()->messageText(),
        QStringLiteral("You have not submitted any predictions yet for this match"));
    QCOMPARE(v->predictionResults()->count(), 0);
    QVERIFY(!v->busy());
}

// A refresh that brings one new event adds one row and keeps the others' records.
void TestMatchCentre::eventsRefreshKeepsTheRowsItShares()
{
    CentreFixture f;
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_VERIFY(v->refreshArmed());
    // Keeps references to the records shown now, so that the last check can ask whether the same
    // records are still in their rows after the refresh.
    const QList<ValueObjectRef> before = v->matchEvents()->items();
    QVERIFY(!before.isEmpty());
    // A list view keeps its place and its delegates when a row is inserted, whereas a reset makes
    // it build everything again. Counting the model's signals shows which of the two happened, as
    // the final contents would be the same.
    int inserted = 0, removed = 0, reset = 0;
    QObject::connect(v->matchEventsModel(), &QAbstractItemModel::rowsInserted, v, [&] { ++inserted; });
    QObject::connect(v->matchEventsModel(), &QAbstractItemModel::rowsRemoved, v, [&] { ++removed; });
    QObject::connect(v->matchEventsModel(), &QAbstractItemModel::modelReset, v, [&] { ++reset; });

    // The event is played on the server and its push is not handed to the application, so only the
    // timed refresh can bring it in.
    QVERIFY(f.env.server().playNextLiveEvent() > 0);
    f.env.advance(ScoreStatsView::refreshIntervalMs);
    QTRY_COMPARE(v->matchEvents()->count(), before.size() + 1);
    QCOMPARE(inserted, 1);
    QCOMPARE(removed, 0);
    QCOMPARE(reset, 0);
    QCOMPARE(v->matchEvents()->valueAs<MatchEvent>(0)->minute(), 52);
    // Everything below the new top row must be the earlier list in the same order.
    QCOMPARE(v->matchEvents()->items().mid(1), before);
}

void TestMatchCentre::correctedEventOpensTheLatestRecord_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("team");

    // The part of the event that all rows share; the player and the team follow it and close the
    // object. In each row the object_id stays 5, so the second answer is a correction of the same
    // event and not a new one.
    const QByteArray goal = R"({"object_id":5,"minute":52,"matchEventType":{"id":1,"name":"Goal"},"comments":"GOAL!",)";
    const QByteArray elery = R"("player":{"id":7,"name":"I. Elery"},"team":{"id":2,"name":"Manchester City"}})";
    QTest::newRow("scorer's name corrected")
        << goal + elery << goal + R"("player":{"id":7,"name":"I. Ellery"},"team":{"id":2,"name":"Manchester City"}})"
        << "I. Ellery" << "Manchester City";
    QTest::newRow("another scorer")
        << goal + elery << goal + R"("player":{"id":9,"name":"F. Dunmore"},"team":{"id":2,"name":"Manchester City"}})"
        << "F. Dunmore" << "Manchester City";
    QTest::newRow("side corrected") << goal + elery
                                    << goal + R"("player":{"id":7,"name":"I. Elery"},"team":{"id":1,"name":"Chelsea"}})"
                                    << "I. Elery" << "Chelsea";
    // The corrected event has no player at all. The earlier name must disappear and not be kept
    // because the new answer is silent about it.
    QTest::newRow("scorer taken back") << goal + elery << goal + R"("team":{"id":2,"name":"Manchester City"}})" << ""
                                       << "Manchester City";
    // Neither the expected name nor the team changes here. Only the comparison of all fields
    // further down notices whether the number reached the row.
    QTest::newRow("scorer's squad number") << goal + elery
                                           << goal + R"("player":{"id":7,"name":"I. Elery","number":11},"team":{"id":2,"name":"Manchester City"}})"
                                           << "I. Elery" << "Manchester City";
}

// The server corrects an event already shown: the next events answer's record is
// the one the row holds and the detail opens.
void TestMatchCentre::correctedEventOpensTheLatestRecord()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(QString, player);
    QFETCH(QString, team);
    CentreFixture f;
    f.env.server().setForcedBody(kEvents, '[' + before + ']');
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_VERIFY(v->refreshArmed());
    QCOMPARE(v->matchEvents()->count(), 1);
    const Ref<MatchEvent> first = v->matchEvents()->valueAs<MatchEvent>(0);
    // Taken before the second answer arrives, so that it can be seen later whether the refresh
    // wrote into the first record.
    const QVariant firstAsAnswered = dump(first.data());

    f.env.server().setForcedBody(kEvents, '[' + after + ']');
    f.env.advance(ScoreStatsView::refreshIntervalMs);
    QTRY_COMPARE(f.count(kEvents), 2);
    // The request is counted when it is made, so its answer may still be on the way. The rows are
    // read only after it has been taken in.
    QVERIFY(f.env.drainNetwork());
    const auto fresh = ValueObjectDecoder::decodeList(&MatchEvent::staticMetaObject, '[' + after + ']');
    QCOMPARE(v->matchEvents()->count(), 1);
    QCOMPARE(differs(v->matchEvents()->at(0), fresh->at(0)), QString());
    QCOMPARE(dump(first.data()), firstAsAnswered); // the earlier answer's record stays as it came

    v->matchMonitorList_clickHandler(0);
    f.env.advance(300);
    auto *detail = qobject_cast<MatchEventDetailView *>(f.app->mainNav()->activeView());
    QVERIFY(detail);
    QCOMPARE(detail->matchEvent()->player() ? detail->matchEvent()->player()->name() : QString(), player);
    QCOMPARE(detail->matchEvent()->team()->name(), team);
    QCOMPARE(differs(detail->matchEvent().data(), fresh->at(0)), QString());
}

// Random sequences of events answers; KESTRANA_SEED replays one seed, and
// KESTRANA_SEEDS runs that many from it.
void TestMatchCentre::eventsAnswersEqualAFreshBuild()
{
    // With nothing set, seeds 1 to 12 are played. KESTRANA_SEED=7 alone plays just 7, and with
    // KESTRANA_SEEDS=100 as well it plays 7 to 106.
    const quint32 first = qEnvironmentVariableIsSet("KESTRANA_SEED") ? quint32(qEnvironmentVariableIntValue("KESTRANA_SEED")) : 1;
    const int seeds = qEnvironmentVariableIsSet("KESTRANA_SEEDS")    ? qEnvironmentVariableIntValue("KESTRANA_SEEDS")
        : qEnvironmentVariableIsSet("KESTRANA_SEED")                 ? 1
                                                                     : 12;
    for (quint32 seed = first; seed < first + quint32(seeds); ++seed) {
        const QString failure = playEventsSequence(seed, 40);
        // The message repeats the seed in the form in which it is set, so a failing run can be
        // copied and played again.
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("seed %1 (KESTRANA_SEED=%1 to replay), %2").arg(seed).arg(failure)));
    }
}

void TestMatchCentre::eventTapOpensDetailOrTrivia_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QString>("screen");
    // All three events carry the same target_id, so the kind has to be what decides between the
    // question and the detail. An event without a kind opens the detail.
    QTest::newRow("trivia question") << QByteArray(R"({"matchEventType":{"id":15,"name":"Trivia"},"target_id":308})")
                                     << "TriviaDetailView";
    QTest::newRow("line-up") << QByteArray(R"({"matchEventType":{"id":22,"name":"Line-up"},"target_id":308})")
                             << "MatchEventDetailView";
    QTest::newRow("no kind") << QByteArray(R"({"comments":"Hello","target_id":308})") << "MatchEventDetailView";
}

void TestMatchCentre::eventTapOpensDetailOrTrivia()
{
    QFETCH(QByteArray, event);
    QFETCH(QString, screen);
    CentreFixture f;
    f.env.server().setForcedBody(kEvents, '[' + event + ']');
    ScoreStatsView *v = f.openMatch(DevServer::kInProgressMatchId);
    QTRY_COMPARE(v->matchEvents()->count(), 1);
    // The list has a single row, so index 3 is past its end. The tap must be ignored and leave the
    // navigator with the centre alone.
    v->matchMonitorList_clickHandler(3); // no row there
    QCOMPARE(f.app->mainNav()->length(), 1);
    v->matchMonitorList_clickHandler(0);
    f.env.advance(300);
    const QMetaObject *target = ViewStack::viewClass(screen);
    QVERIFY(target);
    QCOMPARE(f.app->mainNav()->activeViewClass(), target);
    QCOMPARE(f.view(), v);
    const QVariantMap data = f.app->mainNav()->activeView()->data().toMap();
    if (screen == QLatin1String("TriviaDetailView")) {
        // The question's id is passed on as the number from target_id, not as a text; a push, by
        // contrast, supplies it as a text.
        QCOMPARE(data.value(QStringLiteral("triviaId")), QVariant(308));
    } else {
        auto *detail = qobject_cast<MatchEventDetailView *>(f.app->mainNav()->activeView());
        QCOMPARE(detail->matchEvent(), v->matchEvents()->valueAs<MatchEvent>(0));
        // Goes back by the detail's own pop() and not by the navigator, and then gives the
        // transition time on the manual clock.
        detail->pop();
        f.env.advance(300);
        QCOMPARE(f.app->mainNav()->activeView(), v);
    }
}

void TestMatchCentre::pullDownReleaseFetchesEvents_data()
{
    QTest::addColumn<qreal>("position");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fetches");
    // Both limits are strict. The pull notice appears below -20, so -20 is still hidden and -21 is
    // shown. The arrow turns and a release fetches below -35, so -35 does nothing and -36 does.
    QTest::newRow("-20") << -20.0 << false << 180 << "Pull down to refresh" << false;
    QTest::newRow("-21") << -21.0 << true << 180 << "Pull down to refresh" << false;
    QTest::newRow("-35") << -35.0 << true << 180 << "Pull down to refresh" << false;
    QTest::newRow("-36") << -36.0 << true << 0 << "Release to refresh..." << true;
}

void TestMatchCentre::pullDownReleaseFetchesEvents()
{
    QFETCH(qreal, position);
    QFETCH(bool, visible);
    QFETCH(int, rotation);
    QFETCH(QString, text);
    QFETCH(bool, fetches);
    CentreFixture f;
    // A match that has not started: only the pull fetches its events.
    ScoreStatsView *v = f.openMatch(DevServer::kOpenMatchId);
    QTRY_VERIFY(v->match());
    // The view is told of the position twice, as in a real pull: while the list moves, which sets
    // the notice, and when it is let go, which decides on the fetch.
    v->onPropertyChange(position);
    QCOMPARE(v->pull()->isVisible(), visible);
    QCOMPARE(v->pull()->arrowRotation(), rotation);
    QCOMPARE(v->pull()->loadText(), text);
    v->matchMonitorList_mouseUpHandler(position);
    if (fetches) {
        QTRY_VERIFY(v->refreshArmed());
        QCOMPARE(f.count(kEvents), 1);
    } else {
        f.env.advance(50);
        QCOMPARE(f.count(kEvents), 0);
    }
}

void TestMatchCentre::resultRowText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("text");
    // The stars line belongs to settled records. The open score below holds 9 points but has no
    // is_processed, so its text ends with the bet.
    QTest::newRow("settled score")
        << "Prediction"
        << QByteArray(
               R"({"home_team_score":2,"visiting_team_score":1,"wager":5,"is_processed":1,"points_obtained":10})")
        << "SCORE PREDICTION: 2 - 1\nBET: 5\nSTARS OBTAINED: 10";
    QTest::newRow("open score") << "Prediction"
                                << QByteArray(
                                       R"({"home_team_score":0,"visiting_team_score":0,"wager":3,"points_obtained":9})")
                                << "SCORE PREDICTION: 0 - 0\nBET: 3";
    // Settled here is 2 and not 1, so any state other than open brings the stars line. Without
    // points or awards it reads 0 and is not left out.
    QTest::newRow("minute kind")
        << "Event_predictions"
        << QByteArray(R"({"event_prediction_type":{"name":"First goal minute"},"count":35,"wager":4,"is_processed":2})")
        << "First goal minute: 35\nBET: 4\nSTARS OBTAINED: 0";
    // A missing kind leaves the name empty but keeps the colon and the number.
    QTest::newRow("event without kind") << "Event_predictions" << QByteArray(R"({"count":2,"wager":1})")
                                        << ": 2\nBET: 1";
    QTest::newRow("settled trivia") << "Trivia_answers"
                                    << QByteArray(
                                           R"({"trivium":{"question":"Who?"},"is_processed":1,"points_obtained":20})")
                                    << "TRIVIA: Who?\nSTARS OBTAINED: 20";
}

void TestMatchCentre::resultRowText()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, record);
    QFETCH(QString, text);
    // The table names the record class as a text, and the type system finds the class by its
    // pointer type. An unregistered name gives an invalid type, which is caught here before the
    // decoder is given its meta-object.
    const QMetaType meta = QMetaType::fromName(type.toLatin1() + '*');
    QVERIFY(meta.isValid());
    const ValueObjectRef r = ValueObjectDecoder::decodeRecord(meta.metaObject(), record);
    QVERIFY(r);
    PredictionResultItemRenderer row;
    // Reused from another record: only the new record's text.
    auto other = ValueObject::create<Prediction>();
    // A wager that none of the expected texts contains, so anything left over from the first
    // record would stand out.
    other->set_wager(77);
    row.setData(other.data());
    row.setData(r.data());
    QCOMPARE(row.message(), text);
}

void TestMatchCentre::detailTitleByKind_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<QString>("title");
    // For the kinds 22 and 14 the title comes from the id and the server's name is ignored, which
    // is why these names differ from the titles. Any other kind is titled by its own name, and an
    // event without a kind has an empty title.
    QTest::newRow("22") << QByteArray(R"({"matchEventType":{"id":22,"name":"Line-ups"}})") << "Starting Lineup";
    QTest::newRow("14") << QByteArray(R"({"matchEventType":{"id":14,"name":"Notes"}})") << "Commentary";
    QTest::newRow("other") << QByteArray(R"({"matchEventType":{"id":1,"name":"Goal"}})") << "Goal";
    QTest::newRow("no kind") << QByteArray(R"({"comments":"x"})") << "";
}

void TestMatchCentre::detailTitleByKind()
{
    QFETCH(QByteArray, event);
    QFETCH(QString, title);
    // The record is handed over directly and the title follows from it, so no server is started.
    TestEnvironment env({ .server = false });
    Kestrana *app = env.app();
    const auto e = ValueObjectDecoder::decodeRecord(&MatchEvent::staticMetaObject, event).objectCast<MatchEvent>();
    QVERIFY(e);
    app->mainNav()->pushView(&MatchEventDetailView::staticMetaObject,
        QVariantMap { { QStringLiteral("matchEvent"), QVariant::fromValue(ValueObjectRef(e)) } }, {},
        ViewTransition::immediate());
    auto *detail = qobject_cast<MatchEventDetailView *>(app->mainNav()->activeView());
    QVERIFY(detail);
    QCOMPARE(detail->titleLabel(), title);
    QCOMPARE(detail->matchEvent(), e);
}

void TestMatchCentre::shareTweetsTheTextWithTheTag()
{
    for (const bool supported : { false, true }) {
        // Run once without the Twitter extension and once with it, each time in a fixture of its
        // own, as the extension has to be registered before the application starts.
        CentreFixture f(supported);
        ScoreStatsMatchInforListItemRenderer row;
        auto e = ValueObject::create<MatchEvent>();
        row.setData(e.data());
        QVERIFY(!row.shareVisible());
        // A tap while the event has no text. The list of tweets below holds a single entry after
        // two taps, so this one must send nothing.
        row.shareGroup_clickHandler();
        e->set_comments(QStringLiteral("GOAL! I. Ellery"));
        // The text was set on the record after setData(), so the row reads it from the record when
        // asked and does not keep a copy.
        QVERIFY(row.shareVisible());
        row.shareGroup_clickHandler();
        FakeExtensionContext *context = f.env.extensions->context(IOSTwitter::extensionID);
        if (!supported) {
            // Without the extension the second tap has to pass without any context having been
            // created for it.
            QVERIFY(!context);
            continue;
        }
        QVERIFY(context);
        QList<QVariantList> tweets;
        // The context records every call made on it, so those that send a tweet are picked out.
        // The tag is added after one space.
        for (const auto &c : context->calls()) {
            if (c.function == QLatin1String("sendTweet"))
                tweets.append(c.arguments);
        }
        QCOMPARE(tweets, QList<QVariantList> { QVariantList { QStringLiteral("GOAL! I. Ellery #kestrana") } });
    }
}

void TestMatchCentre::liveMatchPlaysItsScriptWithPushes()
{
    TestEnvironment env;
    DevServer &server = env.server();
    // The device is registered before the first event is played, so that every push of the script
    // is queued for it.
    const QString device = server.pushStream().registerDevice();
    QList<QJsonObject> pushes;
    auto drain = [&] {
        // The queue's length is looked at before each read, so the stream is not asked for a push
        // when none is waiting.
        while (server.pushStream().queuedCount(device) > 0) {
            server.pushStream().next(
                device, [] { return true; },
                [&](int, const QByteArray &body) { pushes.append(QJsonDocument::fromJson(body).object()); });
        }
    };
    const int before = int(server.matchState(DevServer::kInProgressMatchId).isEmpty());
    Q_UNUSED(before);
    int played = 0;
    // A result of 0 means that the script has no further event, which ends the loop.
    while (server.playNextLiveEvent() > 0)
        ++played;
    drain();
    QCOMPARE(played, 7);
    QCOMPARE(server.matchState(DevServer::kInProgressMatchId), QStringLiteral("finished"));
    QStringList types;
    for (const QJsonObject &p : pushes) {
        QCOMPARE(p.value(QStringLiteral("from")).toString(), devserver::PushStream::kSender);
        QCOMPARE(p.value(QStringLiteral("match_id")).toString(), QStringLiteral("203"));
        types << p.value(QStringLiteral("type")).toString();
    }
    // Seven events make eight pushes: one for each event, the fourth of them a trivia question,
    // and after the last a separate one that the match has ended.
    QCOMPARE(types,
        QStringList({ "match_event", "match_event", "match_event", "trivia", "match_event", "match_event",
            "match_event", "match_ended" }));
    // The first push asks for a new score and the second does not, so a centre that shows this
    // match fetches the match for the first alone.
    QCOMPARE(pushes.at(0).value(QStringLiteral("needs_score_update")).toString(), QStringLiteral("1"));
    QCOMPARE(pushes.at(1).value(QStringLiteral("needs_score_update")).toString(), QStringLiteral("0"));
    QCOMPARE(pushes.at(3).value(QStringLiteral("trivia_id")).toString(), QStringLiteral("308"));

    // Over HTTP the match is over: nothing more to play; a reset starts it again.
    server.reset();
    QCOMPARE(server.matchState(DevServer::kInProgressMatchId), QStringLiteral("in-progress"));
    QVERIFY(server.playNextLiveEvent() > 0);
}

void TestMatchCentre::followTheLiveMatchInTheWindow_data()
{
    localeRows();
}

// Sign in, open the live match from the list, see the next event arrive by its
// push, open it, go back, then the statistics and the results.
void TestMatchCentre::followTheLiveMatchInTheWindow()
{
    QFETCH(QString, locale);
    looks::AppWindow appWindow;
    // The names are bound by position to the members of AppWindow and refer to the originals. They
    // have to follow the order in which the members are declared there.
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(locale));
    Config *config = Config::getInstance();
    config->setGoToMatches(true);
    env.signIn();
    app->goToMain();
    const QString suffix = u'-' + locale;
    auto tap = [&](QQuickItem *item) {
        QVERIFY(item);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    auto settled = [&] { return !app->mainNav()->transitionRunning(); };

    auto *list = qobject_cast<FeaturedMatchView *>(app->mainNav()->activeView());
    QVERIFY(list);
    QTRY_VERIFY(list->matches()->count() > 0);
    int liveRow = -1;
    // The live match is found by its id, as its place in the list depends on the other matches the
    // server sends.
    for (int i = 0; i < list->matches()->count(); ++i) {
        if (list->matches()->valueAs<Match>(i)->id() == DevServer::kInProgressMatchId)
            liveRow = i;
    }
    QVERIFY(liveRow >= 0);
    QQuickItem *matchesList = looks::findItem(window->contentItem(), QStringLiteral("matchesList"));
    QVERIFY(matchesList);
    // A list view builds delegates just for rows in or near view, so the row is scrolled to before
    // rowAt() looks for it. The mode 0 puts it at the top of the list.
    QMetaObject::invokeMethod(matchesList, "positionViewAtIndex", Q_ARG(int, liveRow), Q_ARG(int, 0));
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = rowAt(matchesList, liveRow)));
    tap(row);
    ScoreStatsView *centre = nullptr;
    QTRY_VERIFY((centre = qobject_cast<ScoreStatsView *>(app->mainNav()->activeView())));
    QTRY_VERIFY(settled());
    QTRY_VERIFY(centre->refreshArmed());
    QTRY_VERIFY(centre->listening());
    const int rows = centre->matchEvents()->count();

    // The server plays the next event; its push reaches the centre through the push manager.
    const QString device = env.server().pushStream().registerDevice();
    QVERIFY(env.server().playNextLiveEvent() > 0);
    QByteArray push;
    // The bytes are taken from the server's own stream and read like an Android push, so this
    // covers the whole way from the server's payload to the screen.
    env.server().pushStream().next(
        device, [] { return true; }, [&](int, const QByteArray &body) { push = body; });
    const auto notification = NotificationsManager::notificationFromAndroid(push);
    QVERIFY(notification);
    NotificationsManager::getInstance()->handleNotification(*notification);
    // The push is for the match already on the screen, so the centre stays the active view and no
    // second one is opened over it.
    QCOMPARE(app->mainNav()->activeView(), centre);
    QTRY_COMPARE(centre->matchEvents()->count(), rows + 1);
    // The event is a goal by the visiting side and its push asks for a score update, so the match
    // has to be fetched again and not the events alone.
    QTRY_COMPARE(centre->match()->visiting_team_score(), 1);
    QQuickItem *eventsList = looks::findItem(window->contentItem(), QStringLiteral("matchMonitorList"));
    QQuickItem *newest = nullptr;
    // The row may exist before its contents do, so the wait covers both, and the heading is looked
    // up only then.
    QTRY_VERIFY((newest = rowAt(eventsList, 0)) && looks::findItem(newest, QStringLiteral("eventHeading")));
    QQuickItem *heading = looks::findItem(newest, QStringLiteral("eventHeading"));
    QVERIFY2(heading->property("text").toString().startsWith(QStringLiteral("52'")),
        qPrintable(heading->property("text").toString()));
    QTRY_VERIFY(!centre->busy());
    window->grabWindow().save(looks::shotPath(QStringLiteral("matchcentre-events") + suffix));
    // The shorter screen too.
    const QSize full = window->size();
    window->resize(320, 480);
    // The list's height falls below 400 only when the new window size has reached the layout, so
    // this waits for the layout and not just for the window.
    QTRY_COMPARE(eventsList->height() < 400, true);
    QVERIFY(looks::waitUntilStill(window)); // the resized frame is drawn before it is grabbed
    window->grabWindow().save(looks::shotPath(QStringLiteral("matchcentre-events-320x480") + suffix));
    window->resize(full);
    QTRY_COMPARE(window->size(), full);

    tap(heading);
    MatchEventDetailView *detail = nullptr;
    QTRY_VERIFY((detail = qobject_cast<MatchEventDetailView *>(app->mainNav()->activeView())));
    QTRY_VERIFY(settled());
    QCOMPARE(detail->titleLabel(), QStringLiteral("Goal"));
    QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("titleLabel")));
    window->grabWindow().save(looks::shotPath(QStringLiteral("matchcentre-event-detail") + suffix));
    QQuickItem *back = looks::findItem(window->contentItem(), QStringLiteral("backButton"));
    QVERIFY(back);
    // Press and release are sent apart because the way back is taken on the press: the centre is
    // active again before the release. The release is still sent, so that no button stays down for
    // the clicks that follow.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier,
        back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    QTRY_COMPARE(app->mainNav()->activeView(), centre);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier,
        back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    QTRY_VERIFY(settled());
    // The return fetches the match and the events again, and the armed refresh shows that both
    // answers are in before the rows are looked at.
    QTRY_VERIFY(centre->refreshArmed());

    // The tapped row is the list's selected one: light grey under dark text. The
    // others stay normal, and a row under the pointer is hovered.
    const auto backgroundOf = [](QQuickItem *r) {
        return looks::findItem(r, QStringLiteral("rowBackground"))->property("color").value<QColor>();
    };
    // The row is looked up again because its delegate may have been replaced by the refresh after
    // the return.
    QTRY_VERIFY((newest = rowAt(eventsList, 0)));
    QCOMPARE(newest->state(), QStringLiteral("selected"));
    QCOMPARE(backgroundOf(newest), QColor(0xCC, 0xCC, 0xCC));
    QCOMPARE(looks::findItem(newest, QStringLiteral("eventComments"))->property("color").value<QColor>(),
        QColor(0x11, 0x14, 0x12));
    QQuickItem *other = rowAt(eventsList, 1);
    QVERIFY(other);
    QCOMPARE(other->state(), QStringLiteral("normal"));
    QVERIFY(backgroundOf(other) != QColor(0xCC, 0xCC, 0xCC));
    for (QQuickItem *r : { newest, other }) {
        QQuickItem *divider = looks::findItem(r, QStringLiteral("divider"));
        QVERIFY(divider);
        // The divider's lower edge, measured in the row's own coordinates, must be the row's lower
        // edge. Otherwise a gap would show between two rows.
        QCOMPARE(divider->mapToItem(r, QPointF(0, divider->height())).y(), r->height());
    }
    QTest::mouseMove(window, other->mapToScene(QPointF(other->width() / 3, other->height() / 2)).toPoint());
    QTRY_COMPARE(other->state(), QStringLiteral("hovered"));
    // Hovering another row must not take the selection away from the tapped one.
    QCOMPARE(newest->state(), QStringLiteral("selected"));
    window->grabWindow().save(looks::shotPath(QStringLiteral("matchcentre-events-selected") + suffix));

    tap(looks::findItem(window->contentItem(), QStringLiteral("matchchatter_on")));
    QTRY_COMPARE(centre->currentState(), QStringLiteral("matchStats"));
    QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("statGroupHeading")));
    QTRY_VERIFY(!centre->busy());
    // The statistics count the goal played a moment ago: the scorer of the 52nd minute stands in
    // the visiting side's text.
    QVERIFY(centre->awayScorerText().contains(QStringLiteral("Finn Dunmore (52')")));
    window->grabWindow().save(looks::shotPath(QStringLiteral("matchcentre-stats") + suffix));

    tap(looks::findItem(window->contentItem(), QStringLiteral("matchmonitor_on")));
    QTRY_COMPARE(centre->currentState(), QStringLiteral("predictionResult"));
    QTRY_VERIFY(!centre->busy());
    // Either outcome of the results tab will do: rows, or the message that there are no
    // predictions for this match.
    QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("resultMessage"))
        || (PopUpComponent::dialog() && PopUpComponent::dialog()->isOpen()));
    QVERIFY(looks::waitUntilStill(window));
    window->grabWindow().save(looks::shotPath(QStringLiteral("matchcentre-results") + suffix));
    // An open message would lie over the screen and could take the tap on the back button that
    // follows.
    if (PopUpComponent *d = PopUpComponent::dialog())
        d->close();

    tap(looks::findItem(window->contentItem(), QStringLiteral("backButton")));
    QTRY_VERIFY(qobject_cast<FeaturedMatchView *>(app->mainNav()->activeView()));
    // Language and setting outlive this window, so they are put back to English for the tests that
    // come after.
    LocalizedStrings::setLocaleChain({ QStringLiteral("en_US") });
    config->setLocale(QStringLiteral("en_US"));
}

void TestMatchCentre::correctedScorerInTheWindow_data()
{
    localeRows();
}

// A goal is shown with the scorer misspelt; the server corrects him and pushes:
// the row tapped then opens the corrected name.
void TestMatchCentre::correctedScorerInTheWindow()
{
    QFETCH(QString, locale);
    CentreWindow w;
    // Both answers are the same event down to the object_id and differ in the player's name alone.
    // The player's id stays 7, so a refresh that compared ids would keep the misspelt record.
    const auto answer = [](const char *scorer) {
        return QByteArray(R"([{"object_id":5,"minute":52,"matchEventType":{"id":1,"name":"Goal"},)"
                          R"("comments":"GOAL! Manchester City lead","team":{"id":2,"name":"Manchester City"},)"
                          R"("player":{"id":7,"name":")")
            + scorer + R"("}}])";
    };
    // Set before the window opens the centre, so the very first events answer already carries the
    // wrong name.
    w.env.server().setForcedBody(kEvents, answer("I. Elery"));
    QVERIFY(w.open(locale));
    QQuickItem *list = w.item(QStringLiteral("matchMonitorList"));
    QTRY_VERIFY(rowAt(list, 0));

    w.env.server().setForcedBody(kEvents, answer("I. Ellery"));
    const int fetched = int(w.env.server().requestsFor(kEvents).size());
    QVERIFY(w.push());
    QTRY_COMPARE(int(w.env.server().requestsFor(kEvents).size()), fetched + 1);
    // The request has been counted but its answer may still be on its way. A tap before it is
    // taken in could open the earlier record.
    QVERIFY(w.env.drainNetwork());
    QTRY_VERIFY(!w.centre->busy());
    QQuickItem *row = nullptr;
    QTRY_VERIFY((row = rowAt(list, 0)));
    w.tap(row);
    MatchEventDetailView *detail = nullptr;
    QTRY_VERIFY((detail = qobject_cast<MatchEventDetailView *>(w.app->mainNav()->activeView())));
    QTRY_VERIFY(!w.app->mainNav()->transitionRunning());
    QQuickItem *player = nullptr;
    QTRY_VERIFY((player = w.item(QStringLiteral("eventPlayer"))));
    // Reads the text item in the window and not the record, so the corrected name has to have come
    // all the way through to what is drawn.
    QCOMPARE(player->property("text").toString(), QStringLiteral("I. Ellery"));
    QCOMPARE(w.item(QStringLiteral("titleLabel"))->property("text").toString(), QStringLiteral("Goal"));
    QVERIFY(looks::saveShot(w.window, QStringLiteral("matchcentre-corrected-scorer-") + locale));
}

void TestMatchCentre::busyIndicatorWhileEventsAreShown_data()
{
    localeRows();
}

// An events refresh under shown events turns the busy indicator; an answer or a
// fault stops it, the first of two answers already.
void TestMatchCentre::busyIndicatorWhileEventsAreShown()
{
    QFETCH(QString, locale);
    CentreWindow w;
    QVERIFY(w.open(locale));
    DevServer &server = w.env.server();
    QQuickItem *list = w.item(QStringLiteral("matchMonitorList"));
    QTRY_VERIFY(rowAt(list, 0));
    const int rows = list->property("count").toInt();
    // At rest there is no item of this name to be found, so finding one later is enough to show
    // that the indicator is on.
    QVERIFY(!w.item(QStringLiteral("busyIndicator")));

    // Holding the answer freezes the refresh halfway, so the window can be examined and
    // photographed while the indicator turns.
    server.setNoAnswer(kEvents);
    QVERIFY(w.push());
    QTRY_COMPARE(server.heldRequestCount(), 1);
    QVERIFY(w.centre->busy());
    QTRY_VERIFY(w.item(QStringLiteral("busyIndicator")));
    // The rows must stay in place under the indicator; a push does not empty the list as a tap on
    // the events tab does.
    QVERIFY(rowAt(list, 0));
    QVERIFY(looks::waitForFrames(w.window));
    w.window->grabWindow().save(looks::shotPath(QStringLiteral("matchcentre-events-refreshing-") + locale));

    // The failure is set while the request is already held. The held request takes it on when it
    // is released.
    server.setForcedStatus(kEvents, 500);
    QCOMPARE(server.releaseHeldAt(0), kEvents);
    QTRY_VERIFY(!w.centre->busy());
    QTRY_VERIFY(!w.item(QStringLiteral("busyIndicator")));
    // After the failure the same number of rows is still there, and the next line lifts the forced
    // status so that later answers succeed.
    QCOMPARE(list->property("count").toInt(), rows);
    server.setForcedStatus(kEvents, 0);

    QVERIFY(w.push());
    QVERIFY(w.push());
    // The first refresh is not finished when the second push arrives, and still each push sends a
    // request of its own.
    QTRY_COMPARE(server.heldRequestCount(), 2);
    QTRY_VERIFY(w.item(QStringLiteral("busyIndicator")));
    // The later request is answered first. The indicator stops with that answer although the
    // earlier one is still out.
    QCOMPARE(server.releaseHeldAt(1), kEvents);
    QTRY_VERIFY(!w.centre->busy());
    QTRY_VERIFY(!w.item(QStringLiteral("busyIndicator")));
    QCOMPARE(server.heldRequestCount(), 1);
    // The answer left over must neither turn the indicator on again nor change the number of rows.
    QCOMPARE(server.releaseHeldAt(0), kEvents);
    QVERIFY(w.env.drainNetwork());
    QVERIFY(!w.centre->busy());
    QCOMPARE(list->property("count").toInt(), rows);
}

// Supplies main() with an application object and runs the slots of the class. The generated file
// included after it holds the meta-object code of the two classes with Q_OBJECT above, which has
// to be compiled here as both are declared in a source file and not in a header.
QTEST_MAIN(TestMatchCentre)
#include "tst_matchcentre.moc"
