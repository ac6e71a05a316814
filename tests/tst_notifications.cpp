// Push notifications: the two payload forms, what each type of push does, the
// device registration under the session token of the moment, the Android
// bridge's modes, and the development server's push stream end to end.
#include "Config.h"
#include "DesktopPushService.h"
#include "DevServer.h"
#include "FakeAppLifecycle.h"
#include "FakeDeviceInfo.h"
#include "FakeExtensionRegistry.h"
#include "FakePushService.h"
#include "Kestrana.h"
#include "Match.h"
#include "LoginView.h"
#include "Member.h"
#include "NotificationsManager.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "PushStream.h"
#include "ScoreStatsView.h"
#include "TestEnvironment.h"
#include "TimerSource.h"
#include "View.h"
#include "ViewStack.h"
#include "WelcomeView.h"
#include "services/kestrana/Kestrana.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include "TimezoneDialog.h"
#include "TriviaDetailView.h"

namespace {
// Drives the push notification manager with fake platform services and an in-process development
// server, checking what payloads parse to, what a push opens or announces, and when a device is
// registered. The behaviour tests set a member on the shared Config, mostly log in through the
// shell, then hand a Notification to the manager or emit one from a fake or the server. An
// EventLog connected to the manager records what is announced, while the view stack and the pop-up
// show what the user would see. The manager is a singleton, so cleanup resets it between tests.
const QString kGcm = QStringLiteral("com.norvane.ane.gcm");
// Must match the method and path under which the development server logs a registration, because
// requestsFor looks requests up by this text.
const QString kRegisterRoute = QStringLiteral("POST device_tokens/register");

// Builds a push in the flat JSON form the bridge delivers, with sender and alert beside the custom
// keys. Both are inserted after the keys are copied, so they replace entries of the same name in
// keys.
QByteArray androidPush(const QString &from, const QJsonObject &keys, const QString &alert = QStringLiteral("Goal!"))
{
    QJsonObject o = keys;
    // A null sender leaves the key out altogether, which is how the row without a sender is made.
    if (!from.isNull())
        o.insert(QStringLiteral("from"), from);
    o.insert(QStringLiteral("com.urbanairship.push.ALERT"), alert);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Gives a null string when no view is active, so a comparison with a screen name then fails as a
// normal test failure instead of crashing.
QString activeClassName(Kestrana *app)
{
    const QMetaObject *mo = app->mainNav()->activeViewClass();
    return mo ? QString::fromLatin1(mo->className()) : QString();
}

// Records the events the manager dispatches.
// Pushes are for a signed-in member.
void signIn()
{
    // Puts a member in Config but sets no API token. Tests that expect a registration set a token
    // themselves, and have to do so before the device token arrives.
    auto me = ValueObject::create<Member>();
    me->set_first_name(QStringLiteral("Alex"));
    Config::getInstance()->setMe(me);
}

// Push starts at the end of a login (goToMain); the test goes on from the login
// screen, where it would be without one.
void logInAndReturn(TestEnvironment &env, Kestrana *app)
{
    // This also makes and sets up the push manager and subscribes, so fakes such as the push
    // service and the extension must be in place before it is called.
    app->goToMain();
    // The callers all run on manual timers, so what the login has scheduled runs when the test
    // advances the clock.
    env.advance(100);
    // Closes the time zone dialog in case the login has opened it, so that it does not stay over
    // the screen the test goes on with.
    TimezoneDialog::closeDialog();
    // Replacing rather than pushing leaves a single view on the stack. Later checks for a size of
    // 1 after a match jump, or 2 after a trivia push, count from here.
    app->mainNav()->replaceView(&LoginView::staticMetaObject, {}, {}, ViewTransition::immediate());
    env.advance(0);
}

// Collects the manager's events from construction to destruction. Create it after the login and
// other preparation, since earlier events are not seen and later ones all count.
struct EventLog
{
    QList<KestranaEvent> events;
    QMetaObject::Connection connection;
    EventLog()
    {
        // The getInstance call here also tries the set-up if it has not succeeded yet. The lambda
        // captures this and the connection has no receiver object to end it, so the destructor has
        // to disconnect, and the log must not be copied or moved.
        connection = QObject::connect(NotificationsManager::getInstance(), &KestranaEventDispatcher::kestranaEvent,
            [this](const KestranaEvent &e) { events.append(e); });
    }
    ~EventLog() { QObject::disconnect(connection); }
    // Keeps order and duplicates, so comparing the list checks how often and in what sequence
    // events came as well as which ones.
    QStringList types() const
    {
        QStringList out;
        for (const KestranaEvent &e : events)
            out.append(e.type());
        return out;
    }
};
} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row, with cleanup after each run.
class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    // Parsers
    void nestedTextPayload_data();
    void nestedTextPayload();
    void iosNotification_data();
    void iosNotification();
    void androidPayload_data();
    void androidPayload();
    void pushIds_data();
    void pushIds();

    // What a push does
    void actionByType_data();
    void actionByType();
    void nothingWhileSignedOut_data();
    void nothingWhileSignedOut();
    void noJumpOverLoginOrMatchCentre_data();
    void noJumpOverLoginOrMatchCentre();
    void noJumpOverUnsentInput_data();
    void noJumpOverUnsentInput();
    void triviaOpensOnShow_data();
    void triviaOpensOnShow();
    void debugEntryOpensTrivia();

    // Set-up and registration
    void registersWithTheTokenOfThatMoment();
    void androidBridge();
    void androidModesFollowTheApplication_data();
    void androidModesFollowTheApplication();
    void withoutFacilityEveryCallRetries();
    void nothingOfPushBeforeTheFirstLogin_data();
    void nothingOfPushBeforeTheFirstLogin();

    // The development server's stream
    void desktopStreamEndToEnd();
    void desktopStreamSurvivesTheServerGoing();
    void desktopPushOutsideLocalModeIsUnsupported();
};

// Checks that both screens can be found by name before anything relies on it. The jump test
// compares a stored view class with such a lookup, and two null pointers would compare equal.
void TestNotifications::initTestCase()
{
    QVERIFY(ViewStack::viewClass(QStringLiteral("ScoreStatsView")));
    QVERIFY(ViewStack::viewClass(QStringLiteral("TriviaDetailView")));
}

// Runs after each test function and data row, also when a check has failed and returned early, so
// no dialog or set-up manager leaks into the next one.
void TestNotifications::cleanup()
{
    PopUpComponent::closeDialog();
    NotificationsManager::resetForTesting();
}

// ---------------------------------------------------------------------------

void TestNotifications::nestedTextPayload_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("empty") << QString() << QVariantMap {};
    // A line holding just a brace has no separator and gives no entry. The value 42 stays the
    // string "42", and quotes around a key are removed like those around a value.
    QTest::newRow("braces skipped, numbers stay text")
        << QStringLiteral("{\n    type = \"match_event\";\n    \"match_id\" = 42;\n}")
        << QVariantMap { { QStringLiteral("type"), QStringLiteral("match_event") },
               { QStringLiteral("match_id"), QStringLiteral("42") } };
    // With quotes and semicolons removed the line reads alert = Half time 1 = 0. Splitting at the
    // spaced equals sign gives three parts: the first is the key, the second the value, and the
    // trailing 0 is dropped.
    QTest::newRow("quotes and semicolons out, after a second separator dropped, value not trimmed")
        << QStringLiteral("    alert = \"Half time; 1 = 0\";")
        << QVariantMap { { QStringLiteral("alert"), QStringLiteral("Half time 1") } };
    // Only the key is trimmed. The carriage return before the line feed belongs to the value, so
    // the result is x followed by \r.
    QTest::newRow("key trimmed of tabs, carriage returns and form feeds")
        << QStringLiteral("\t\f\"a\" \r = x;\r\n") << QVariantMap { { QStringLiteral("a"), QStringLiteral("x\r") } };
    QTest::newRow("a later line wins") << QStringLiteral("k = 1;\nk = 2;")
                                       << QVariantMap { { QStringLiteral("k"), QStringLiteral("2") } };
    // The separator is an equals sign with a space on both sides. The first three lines lack one
    // of the spaces and are skipped, while the last is nothing but the separator and so gives an
    // empty key with an empty value.
    QTest::newRow("lines without the separator")
        << QStringLiteral("a=1\nb =2\nc= 3\n = ") << QVariantMap { { QString(), QString() } };
}

void TestNotifications::nestedTextPayload()
{
    QFETCH(QString, text);
    QFETCH(QVariantMap, expected);
    QCOMPARE(NotificationsManager::parsePayload(text), expected);
}

// Here aps and params are themselves text in the nested form, so each goes through the same kind
// of parsing as above. The alert inside aps becomes the message.
void TestNotifications::iosNotification_data()
{
    QTest::addColumn<QVariantMap>("data");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("hasParams");
    QTest::addColumn<QVariantMap>("params");
    const QString aps = QStringLiteral("{\n    alert = \"Kick-off!\";\n    sound = default;\n}");
    const QVariantMap started { { QStringLiteral("type"), QStringLiteral("match_started") } };
    QTest::newRow("with parameters") << QVariantMap { { QStringLiteral("aps"), aps },
        { QStringLiteral("params"), QStringLiteral("{\n type = match_started;\n}") } }
                                     << QStringLiteral("Kick-off!") << true << started;
    // The text <null> counts as no parameters at all, the same as a missing key in the next row.
    QTest::newRow("params <null>") << QVariantMap { { QStringLiteral("aps"), aps },
        { QStringLiteral("params"), QStringLiteral("<null>") } }
                                   << QStringLiteral("Kick-off!") << false << QVariantMap {};
    QTest::newRow("params missing") << QVariantMap { { QStringLiteral("aps"), aps } } << QStringLiteral("Kick-off!")
                                    << false << QVariantMap {};
    // Present but empty text differs from <null>: hasParams is true and the map is empty, so later
    // code sees a push without a type.
    QTest::newRow("params empty: parameters without a type")
        << QVariantMap { { QStringLiteral("aps"), aps }, { QStringLiteral("params"), QString("") } }
        << QStringLiteral("Kick-off!") << true << QVariantMap {};
    // Without aps the message is empty, but the parameters are still read, so the push can still
    // act by its type.
    QTest::newRow("aps missing") << QVariantMap { { QStringLiteral("params"), QStringLiteral("type = test;") } }
                                 << QString() << true
                                 << QVariantMap { { QStringLiteral("type"), QStringLiteral("test") } };
}

void TestNotifications::iosNotification()
{
    QFETCH(QVariantMap, data);
    QFETCH(QString, message);
    QFETCH(bool, hasParams);
    QFETCH(QVariantMap, params);
    const Notification n = NotificationsManager::notificationFromIos(data);
    QCOMPARE(n.message(), message);
    QCOMPARE(n.hasParams(), hasParams);
    QCOMPARE(n.params(), params);
}

void TestNotifications::androidPayload_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("made");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("type");
    const QJsonObject keys { { QStringLiteral("type"), QStringLiteral("match_event") },
        { QStringLiteral("match_id"), QStringLiteral("203") } };
    // The rows written as raw JSON below repeat this sender as a literal. If the constant changes,
    // they have to change with it, or the rows that expect a notification will fail.
    const QString sender = NotificationsManager::GCM_SENDER;
    QTest::newRow("from the sender") << androidPush(sender, keys) << true << QStringLiteral("Goal!")
                                     << QStringLiteral("match_event");
    QTest::newRow("another sender") << androidPush(QStringLiteral("111111111111"), keys) << false << QString()
                                    << QString();
    QTest::newRow("no sender") << androidPush(QString(), keys) << false << QString() << QString();
    // The sender has to be a JSON string. The same digits as a number are refused, and since the
    // helper writes strings, this row spells its JSON out.
    QTest::newRow("sender as a number") << QByteArray(
        R"({"from":584130276915,"type":"test","com.urbanairship.push.ALERT":"x"})")
                                        << false << QString() << QString();
    // The sender alone is enough for a notification. Missing alert and type come out as empty
    // strings rather than as a refusal.
    QTest::newRow("no alert, no type") << QByteArray(R"({"from":"584130276915"})") << true << QString() << QString();
    // An alert that is an object is treated like a missing one: the message is empty, and the type
    // is still read.
    QTest::newRow("alert of the wrong kind")
        << QByteArray(R"({"from":"584130276915","com.urbanairship.push.ALERT":{"a":1},"type":"test"})") << true
        << QString() << QStringLiteral("test");
    QTest::newRow("not JSON") << QByteArray("from=584130276915") << false << QString() << QString();
    QTest::newRow("a JSON list") << QByteArray(R"(["584130276915"])") << false << QString() << QString();
    // Dropping the last three bytes removes the closing brace, so the document no longer parses
    // even though the sender in it is right.
    QTest::newRow("cut short") << androidPush(sender, keys).chopped(3) << false << QString() << QString();
    QTest::newRow("empty") << QByteArray() << false << QString() << QString();
}

void TestNotifications::androidPayload()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, made);
    QFETCH(QString, message);
    QFETCH(QString, type);
    const std::optional<Notification> n = NotificationsManager::notificationFromAndroid(json);
    // Refused payloads give an empty optional. Those rows must stop here, because reading through
    // an empty optional is undefined behaviour.
    QCOMPARE(n.has_value(), made);
    if (!made)
        return;
    QVERIFY(n->hasParams());
    QCOMPARE(n->message(), message);
    QCOMPARE(n->params().value(QStringLiteral("type")).toString(), type);
    // The sender is left among the parameters, so the notification's map holds more than the
    // custom keys.
    QCOMPARE(n->params().value(QStringLiteral("from")).toString(), NotificationsManager::GCM_SENDER);
}

// An id is accepted as a short run of ASCII digits or as a whole, non-negative number; whatever
// else comes gives an empty string, which callers take as no id.
void TestNotifications::pushIds_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << QVariant(QStringLiteral("203")) << QStringLiteral("203");
    // Numbers in Qt's JSON arrive as doubles. 203.0 has to become 203 without a decimal part,
    // while 20.5 below is refused rather than rounded.
    QTest::newRow("JSON number") << QVariant(203.0) << QStringLiteral("203");
    QTest::newRow("integer") << QVariant(66) << QStringLiteral("66");
    QTest::newRow("fraction") << QVariant(20.5) << QString();
    QTest::newRow("negative") << QVariant(-3) << QString();
    QTest::newRow("signed text") << QVariant(QStringLiteral("-3")) << QString();
    QTest::newRow("path") << QVariant(QStringLiteral("../members")) << QString();
    QTest::newRow("query") << QVariant(QStringLiteral("1?token=x")) << QString();
    QTest::newRow("blank around") << QVariant(QStringLiteral(" 42")) << QString();
    // These are Arabic-Indic digits. QChar::isDigit accepts them, so a check built on it would let
    // them through; the accepted range has to be 0 to 9.
    QTest::newRow("other digits") << QVariant(QStringLiteral("٤٢")) << QString();
    // Eleven digits are refused although each one is valid, so length is limited as well as
    // content.
    QTest::newRow("too long") << QVariant(QStringLiteral("12345678901")) << QString();
    QTest::newRow("empty") << QVariant(QString("")) << QString();
    QTest::newRow("absent") << QVariant() << QString();
    // A boolean converts to the number 1 without complaint, so it has to be turned down by its
    // type and not by a failed conversion.
    QTest::newRow("boolean") << QVariant(true) << QString();
}

void TestNotifications::pushIds()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(NotificationsManager::pushId(value), expected);
}

// ---------------------------------------------------------------------------

void TestNotifications::actionByType_data()
{
    // Each row states the whole effect of one push type: the dialog with its button text, the
    // event announced, and whether the match list opens.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("matchId");
    QTest::addColumn<QString>("dialogButton"); // empty: no dialog
    QTest::addColumn<QString>("event"); // empty: none
    QTest::addColumn<bool>("jumps");
    const QString none;
    // Trivia announces the same event as a match event but does not open the match list. It asks
    // through a dialog first, and what its SHOW button leads to is checked in triviaOpensOnShow.
    QTest::newRow("trivia") << QStringLiteral("trivia") << QStringLiteral("203") << QStringLiteral("SHOW")
                            << KestranaEvent::MATCH_EVENT_NOTIFICATION << false;
    QTest::newRow("match_event") << QStringLiteral("match_event") << QStringLiteral("203") << none
                                 << KestranaEvent::MATCH_EVENT_NOTIFICATION << true;
    QTest::newRow("match_comment") << QStringLiteral("match_comment") << QStringLiteral("203") << none
                                   << KestranaEvent::MATCH_COMMENT_NOTIFICATION << true;
    // An id that is not all digits stops the jump but not the event, which still goes out with the
    // parameters as they were received.
    QTest::newRow("match_event with a match id that is not digits")
        << QStringLiteral("match_event") << QStringLiteral("203/../../x") << none
        << KestranaEvent::MATCH_EVENT_NOTIFICATION << false;
    QTest::newRow("match_started") << QStringLiteral("match_started") << QStringLiteral("203") << none
                                   << KestranaEvent::MATCH_STARTED_NOTIFICATION << false;
    QTest::newRow("match_ended") << QStringLiteral("match_ended") << QStringLiteral("203") << none
                                 << KestranaEvent::MATCH_ENDED_NOTIFICATION << false;
    QTest::newRow("test") << QStringLiteral("test") << none << QStringLiteral("OK") << none << false;
    QTest::newRow("message") << QStringLiteral("message") << none << QStringLiteral("OK") << none << false;
    QTest::newRow("unknown type") << QStringLiteral("promo") << QStringLiteral("203") << none << none << false;
    // A null type leaves the key out of the parameters, unlike the unknown type above, where the
    // key is there with a value that has no action.
    QTest::newRow("no type") << QString() << QStringLiteral("203") << none << none << false;
}

void TestNotifications::actionByType()
{
    QFETCH(QString, type);
    QFETCH(QString, matchId);
    QFETCH(QString, dialogButton);
    QFETCH(QString, event);
    QFETCH(bool, jumps);
    TestEnvironment env({ .manualTimers = true });
    signIn();
    Kestrana *app = env.app();
    logInAndReturn(env, app);
    // Moves off the login screen, since a match push does not jump while that one is active and
    // the jump rows would fail.
    app->mainNav()->replaceView(&WelcomeView::staticMetaObject, QVariantMap {}, {}, ViewTransition::immediate());
    env.advance(0);

    // Made after the login and the change of view, so the single event expected below can only
    // come from this push.
    EventLog log;
    QVariantMap params { { QStringLiteral("match_id"), matchId },
        { QStringLiteral("trivia_id"), QStringLiteral("7") } };
    if (!type.isNull())
        params.insert(QStringLiteral("type"), type);
    // The markup is there to show that the dialog gets the message unchanged, neither stripped nor
    // escaped.
    const QString message = QStringLiteral("<b>Half time</b> 1 - 0");
    NotificationsManager::getInstance()->handleNotification(Notification(message, params));
    env.advance(0);

    if (dialogButton.isEmpty()) {
        QVERIFY(!PopUpComponent::dialog());
    } else {
        QVERIFY(PopUpComponent::dialog());
        QCOMPARE(PopUpComponent::dialog()->messageText(), message);
        QCOMPARE(PopUpComponent::dialog()->closeButtonText(), dialogButton);
        QCOMPARE(PopUpComponent::dialog()->closeTimeout(), -1.0);
    }
    // Compares the whole list, so a second event for one push fails just as a missing one does.
    QCOMPARE(log.types(), event.isEmpty() ? QStringList() : QStringList { event });
    if (!event.isEmpty())
        QCOMPARE(log.events.constFirst().params(), params);

    // The jump lands on FeaturedMatchView, not on the match itself. The view to follow and its
    // matchId travel in the data of the first view, under viewAfter and viewAfterParams.
    if (jumps) {
        QCOMPARE(activeClassName(app), QStringLiteral("FeaturedMatchView"));
        const QVariantMap data = app->mainNav()->activeView()->data().toMap();
        QCOMPARE(data.value(QStringLiteral("viewAfter")).value<const QMetaObject *>(),
            ViewStack::viewClass(QStringLiteral("ScoreStatsView")));
        QCOMPARE(data.value(QStringLiteral("viewAfterParams")).toMap(),
            (QVariantMap { { QStringLiteral("matchId"), matchId } }));
        // The old screen is replaced rather than covered, so going back cannot return to it.
        QCOMPARE(app->mainNav()->viewClasses().size(), 1);
    } else if (dialogButton.isEmpty()) {
        // Checked for rows with neither jump nor dialog: an event by itself must leave the screen
        // alone.
        QCOMPARE(activeClassName(app), QStringLiteral("WelcomeView"));
    }
}

void TestNotifications::nothingWhileSignedOut_data()
{
    QTest::addColumn<QString>("type");
    // These are all the types that have some effect in actionByType, so each one has something to
    // suppress here.
    for (const char *type :
        { "trivia", "match_event", "match_comment", "match_started", "match_ended", "test", "message" })
        QTest::newRow(type) << QString::fromLatin1(type);
}

// After a logout the subscription stays, but a push opens, shows and announces nothing.
void TestNotifications::nothingWhileSignedOut()
{
    QFETCH(QString, type);
    TestEnvironment env({ .manualTimers = true });
    signIn();
    Kestrana *app = env.app();
    logInAndReturn(env, app);
    app->logout();
    env.advance(0);
    // Logging out has to clear the member, as this is the state the push is meant to meet. The
    // manager stays set up, which is why the call below still reaches it.
    QVERIFY(!Config::getInstance()->me());
    QCOMPARE(activeClassName(app), QStringLiteral("LoginView"));
    const QString before = activeClassName(app);

    EventLog log;
    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Goal!"),
        { { QStringLiteral("type"), type }, { QStringLiteral("match_id"), QStringLiteral("203") },
            { QStringLiteral("trivia_id"), QStringLiteral("7") } }));
    // Waits a little instead of advancing by 0, so that something opened with a delay would show
    // up too.
    env.advance(300);
    // Accepts a dialog object that still exists as long as it is not open; what matters is that
    // nothing is shown.
    QVERIFY(!PopUpComponent::dialog() || !PopUpComponent::dialog()->isOpen());
    QCOMPARE(log.events.size(), 0);
    QCOMPARE(app->mainNav()->length(), 1);
    QCOMPARE(activeClassName(app), before);
}

// The first two rows cover both jumping types over the match centre, even though it shows the very
// match the push names. The third covers the login screen with a member still set, a different
// case from being signed out.
void TestNotifications::noJumpOverLoginOrMatchCentre_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("type");
    QTest::newRow("match event over the match centre")
        << QStringLiteral("ScoreStatsView") << QStringLiteral("match_event");
    QTest::newRow("match comment over the match centre")
        << QStringLiteral("ScoreStatsView") << QStringLiteral("match_comment");
    QTest::newRow("match event over the login screen") << QStringLiteral("LoginView") << QStringLiteral("match_event");
}

void TestNotifications::noJumpOverLoginOrMatchCentre()
{
    QFETCH(QString, active);
    QFETCH(QString, type);
    TestEnvironment env({ .manualTimers = true });
    signIn();
    Kestrana *app = env.app();
    logInAndReturn(env, app);
    // The login screen is already active after logInAndReturn, so only the other screen needs to
    // be opened.
    if (active != QLatin1String("LoginView")) {
        app->mainNav()->replaceView(ViewStack::viewClass(active),
            QVariantMap { { QStringLiteral("matchId"), QStringLiteral("203") } }, {}, ViewTransition::immediate());
    }
    env.advance(0);
    QCOMPARE(activeClassName(app), active);
    // Remembers the instance, not just its class. A jump that put a new view of the same class in
    // place would pass a comparison by name but fails against this pointer.
    QPointer<View> before = app->mainNav()->activeView();

    EventLog log;
    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Goal"),
        { { QStringLiteral("type"), type }, { QStringLiteral("match_id"), QStringLiteral("203") } }));
    env.advance(0);
    QCOMPARE(app->mainNav()->activeView(), before.data());
    QCOMPARE(app->mainNav()->viewClasses().size(), 1);
    // The screen shown still hears of it.
    QCOMPARE(log.events.size(), 1);
    // Nor does the hand-off itself, asked directly.
    app->pushToMatchView(QStringLiteral("203"));
    env.advance(0);
    QCOMPARE(app->mainNav()->activeView(), before.data());
}

void TestNotifications::noJumpOverUnsentInput_data()
{
    // The edit column is a keyword that the test turns into an action on the screen; an empty one
    // means the screen is left as it opened.
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("jumps");
    QTest::newRow("profile editing, a name typed") << "EditProfileView"
                                                   << "firstName" << false;
    // Input counts as unsent when it differs from what was there at first, not because it was once
    // touched, so typing the old name again allows the jump.
    QTest::newRow("profile editing, typed back as it was") << "EditProfileView"
                                                           << "firstNameBack" << true;
    QTest::newRow("profile editing, untouched") << "EditProfileView"
                                                << "" << true;
    QTest::newRow("feedback, a message typed") << "FeedbackView"
                                               << "message" << false;
    QTest::newRow("feedback, a subject typed") << "FeedbackView"
                                               << "subject" << false;
    QTest::newRow("feedback, empty") << "FeedbackView"
                                     << "" << true;
    // Opening the picker is enough to hold back the jump; no score has to be chosen yet. The same
    // goes for the stake box in the next row.
    QTest::newRow("prediction, a score being picked") << "ChooseScoreView"
                                                      << "score" << false;
    QTest::newRow("prediction, the stake being typed") << "ChooseScoreView"
                                                       << "stake" << false;
    QTest::newRow("prediction, unchanged") << "ChooseScoreView"
                                           << "" << true;
}

// A match push opens the match list over a screen only when that loses nothing
// the member has typed or chosen; the push's event goes out either way.
void TestNotifications::noJumpOverUnsentInput()
{
    QFETCH(QString, screen);
    QFETCH(QString, edit);
    QFETCH(bool, jumps);
    TestEnvironment env({ .manualTimers = true });
    Kestrana *app = env.app();
    env.signIn();
    logInAndReturn(env, app);
    auto match = ValueObject::create<Match>();
    match->set_id(devserver::DevServer::kOpenMatchId);
    match->set_state(QStringLiteral("open"));
    // A jump may delete this view, and the QPointer then turns null instead of dangling. The rows
    // that expect no jump check that it is still set.
    QPointer<View> view = app->mainNav()->replaceView(ViewStack::viewClass(screen),
        QVariantMap { { QStringLiteral("match"), QVariant::fromValue(ValueObjectRef(match)) } }, {},
        ViewTransition::immediate());
    QVERIFY(view);
    env.advance(0);
    // Lets the requests the screen has started finish before the edit, so the state tested differs
    // from the settled one by the edit alone.
    QVERIFY(env.drainNetwork());
    if (edit == QLatin1String("firstName") || edit == QLatin1String("firstNameBack")) {
        const QString was = view->property("firstName").toString();
        // For firstNameBack the property changes twice, for example Alex to Alexx and back to
        // Alex, so the screen sees real changes that end where they began.
        view->setProperty("firstName", was + QStringLiteral("x"));
        if (edit == QLatin1String("firstNameBack"))
            view->setProperty("firstName", was);
    } else if (edit == QLatin1String("message") || edit == QLatin1String("subject")) {
        view->setProperty(edit.toLatin1(), QStringLiteral("Great app"));
    } else if (edit == QLatin1String("score")) {
        // The handler is called by name at run time. Renaming it in the view compiles without
        // error and shows up as a failure of this check.
        QVERIFY(QMetaObject::invokeMethod(view, "homeTeamScoreBox_clickHandler"));
    } else if (edit == QLatin1String("stake")) {
        QVERIFY(QMetaObject::invokeMethod(view, "betBox_clickHandler"));
    }
    env.advance(0);
    // Makes sure the edit itself has not changed the screen, or the checks after the push would
    // prove nothing.
    QCOMPARE(activeClassName(app), screen);

    EventLog log;
    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Goal"),
        { { QStringLiteral("type"), QStringLiteral("match_event") }, { QStringLiteral("match_id"), QStringLiteral("203") } }));
    // Alternates timers and network for 20 steps of 50 ms, one second in all. A jump may need
    // several rounds of both, and where none is expected the screen has to hold out for all of
    // them.
    for (int i = 0; i < 20; ++i) {
        env.advance(50);
        QVERIFY(env.drainNetwork());
    }
    // Holds for both outcomes: the event is announced once whether or not the screen may change.
    QCOMPARE(log.events.size(), 1);
    if (jumps) {
        // The exact screen reached is covered by actionByType; here it is enough that the edited
        // one no longer holds the push back.
        QVERIFY(activeClassName(app) != screen);
        return;
    }
    QVERIFY(view);
    // Same instance, so what was typed has not been lost by building the screen again.
    QCOMPARE(app->mainNav()->activeView(), view.data());
    QCOMPARE(app->mainNav()->viewClasses().size(), 1);
    if (edit == QLatin1String("firstName"))
        QVERIFY(view->property("firstName").toString().endsWith(u'x'));
}

void TestNotifications::triviaOpensOnShow_data()
{
    QTest::addColumn<QString>("triviaId");
    QTest::addColumn<bool>("opens");
    QTest::newRow("digits") << QStringLiteral("17") << true;
    QTest::newRow("not digits") << QStringLiteral("17&token=x") << false;
    // A null id leaves trivia_id out of the parameters, while the row before sends one that the
    // digit check refuses.
    QTest::newRow("missing") << QString() << false;
}

void TestNotifications::triviaOpensOnShow()
{
    QFETCH(QString, triviaId);
    QFETCH(bool, opens);
    TestEnvironment env({ .manualTimers = true });
    signIn();
    Kestrana *app = env.app();
    logInAndReturn(env, app);
    env.advance(0);
    // Over the login screen too.
    QCOMPARE(activeClassName(app), QStringLiteral("LoginView"));

    QVariantMap params { { QStringLiteral("type"), QStringLiteral("trivia") },
        { QStringLiteral("match_id"), QStringLiteral("203") } };
    if (!triviaId.isNull())
        params.insert(QStringLiteral("trivia_id"), triviaId);
    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Quiz time"), params));
    // Nothing opens before the tap.
    QCOMPARE(activeClassName(app), QStringLiteral("LoginView"));
    // Closing the dialog stands for the tap on SHOW: the action runs when the dialog closes, not
    // when the push arrives.
    PopUpComponent::closeDialog();
    env.advance(1000);
    if (!opens) {
        // With an unusable id the dialog still appears and closes, but leads nowhere.
        QCOMPARE(activeClassName(app), QStringLiteral("LoginView"));
        return;
    }
    QCOMPARE(activeClassName(app), QStringLiteral("TriviaDetailView"));
    // Unlike a match jump, the trivia view is pushed on top, so the login screen stays below it
    // and the stack holds two views.
    QCOMPARE(app->mainNav()->viewClasses().size(), 2);
    QCOMPARE(app->mainNav()->activeView()->data().toMap(), (QVariantMap { { QStringLiteral("triviaId"), triviaId } }));
}

void TestNotifications::debugEntryOpensTrivia()
{
    TestEnvironment env({ .manualTimers = true });
    signIn();
    Kestrana *app = env.app();
    logInAndReturn(env, app);
    // The debug button depends on this flag, so it has to be set before the visibility check.
    Config::getInstance()->setDebug(true);
    QVERIFY(app->debugButtonVisible());
    app->testShowTrivia();
    env.advance(1000);
    QCOMPARE(activeClassName(app), QStringLiteral("TriviaDetailView"));
    // The debug entry always opens one fixed trivia id, and it arrives under the same data key as
    // an id from a push.
    QCOMPARE(app->mainNav()->activeView()->data().toMap().value(QStringLiteral("triviaId")).toString(),
        QStringLiteral("66"));
}

// ---------------------------------------------------------------------------

void TestNotifications::registersWithTheTokenOfThatMoment()
{
    TestEnvironment env;
    signIn();
    auto *push = new FakePushService;
    // Has to happen before the first getInstance call, which performs the set-up with whatever
    // push service the platform has at that time.
    Platform::instance()->setPushService(push);
    Config *config = Config::getInstance();
    const QString first = env.server().issueTokenForTests();
    config->setApiToken(first);

    NotificationsManager *manager = NotificationsManager::getInstance();
    // The shell has not run yet in this test, so the server interface and the session are handed
    // over by hand.
    manager->setServerInterface(env.api());
    manager->setSession(Config::getInstance());
    QVERIFY(NotificationsManager::isInited());
    manager->subscribe();
    const QStringList styles { QStringLiteral("alert"), QStringLiteral("badge"), QStringLiteral("sound") };
    QCOMPARE(push->subscriptions(), QList<QStringList> { styles });
    // Subscribing alone registers nothing. The request is sent when the service delivers a device
    // token, and it uses the session token that Config holds then.
    push->emitToken(QStringLiteral("a1b2c3"));
    // The request crosses a real local connection, so its arrival has to be waited for.
    QTRY_COMPARE(env.server().requestsFor(kRegisterRoute).size(), 1);
    devserver::LoggedRequest r = env.server().requestsFor(kRegisterRoute).constLast();
    QCOMPARE(r.formValue(QStringLiteral("token")), first);
    QCOMPARE(r.formValue(QStringLiteral("type")), QStringLiteral("1"));
    QCOMPARE(r.formValue(QStringLiteral("device_token")), QStringLiteral("a1b2c3"));

    // A new login: the renewed subscription's token goes with the new session.
    const QString second = env.server().issueTokenForTests();
    QVERIFY(second != first);
    config->setApiToken(second);
    manager->subscribe();
    QCOMPARE(push->subscriptions().size(), 2);
    // The same device token is sent again on purpose: an unchanged address must still be
    // registered, because the session it belongs to is new.
    push->emitToken(QStringLiteral("a1b2c3"));
    QTRY_COMPARE(env.server().requestsFor(kRegisterRoute).size(), 2);
    r = env.server().requestsFor(kRegisterRoute).constLast();
    QCOMPARE(r.formValue(QStringLiteral("token")), second);

    // Through the shell: every goToMain subscribes again.
    Kestrana *app = env.app();
    app->goToMain();
    QCOMPARE(push->subscriptions().size(), 3);
}

void TestNotifications::androidBridge()
{
    TestEnvironment env;
    signIn();
    auto *push = new FakePushService;
    // With no supported styles the remote-notification service counts as unavailable, and the
    // manager turns to the native extension instead.
    push->setSupportedStyles({});
    Platform::instance()->setPushService(push);
    env.extensions->addExtension(kGcm);
    env.device->setPlatformText(QStringLiteral("AND 4.4"));
    Config::getInstance()->setApiToken(env.server().issueTokenForTests());

    NotificationsManager *manager = NotificationsManager::getInstance();
    manager->setServerInterface(env.api());
    manager->setSession(Config::getInstance());
    QVERIFY(NotificationsManager::isInited());
    FakeExtensionContext *context = env.extensions->context(kGcm);
    QVERIFY(context);
    // Set-up makes exactly one call into the extension. Its six arguments are matched by position,
    // so their order is part of the agreement with the native side.
    QCOMPARE(context->functionNames(), QStringList { QStringLiteral("initializeConfig") });
    const QVariantList args = context->calls().constFirst().arguments;
    QCOMPARE(args.size(), 6);
    QCOMPARE(args.at(0).toString(), NotificationsManager::GCM_SENDER);
    QCOMPARE(args.at(1).toString(), NotificationsManager::UA_DEV_KEY());
    QCOMPARE(args.at(2).toString(), NotificationsManager::UA_DEV_SECRET());
    // The push service is told to use the production pair.
    QCOMPARE(args.at(3), QVariant(true));
    QCOMPARE(args.at(4).toString(), NotificationsManager::UA_PROD_KEY());
    QCOMPARE(args.at(5).toString(), NotificationsManager::UA_PROD_SECRET());
    for (const QString &credential : { NotificationsManager::UA_DEV_KEY(), NotificationsManager::UA_DEV_SECRET() })
        QCOMPARE(credential.size(), 22);

    // Subscribing does nothing on Android: the bridge registers by itself.
    manager->subscribe();
    QCOMPARE(context->calls().size(), 1);
    // The bridge reports its address as an apid status. It is registered like a device token, but
    // with type 2 where the other service uses 1.
    context->emitStatus(QStringLiteral("apid"), QStringLiteral("APA91-reg"));
    QTRY_COMPARE(env.server().requestsFor(kRegisterRoute).size(), 1);
    const devserver::LoggedRequest r = env.server().requestsFor(kRegisterRoute).constLast();
    QCOMPARE(r.formValue(QStringLiteral("type")), QStringLiteral("2"));
    QCOMPARE(r.formValue(QStringLiteral("device_token")), QStringLiteral("APA91-reg"));

    EventLog log;
    const QJsonObject started { { QStringLiteral("type"), QStringLiteral("match_started") },
        { QStringLiteral("match_id"), QStringLiteral("203") } };
    // Another sender's push is dropped without an event. The checks follow at once with no waiting
    // because statuses are handled within emitStatus.
    context->emitStatus(QStringLiteral("notif-received"), QString::fromUtf8(androidPush("999", started)));
    QCOMPARE(log.events.size(), 0);
    context->emitStatus(QStringLiteral("notif-received"), QStringLiteral("not json"));
    context->emitStatus(QStringLiteral("notif-received"), QString());
    QCOMPARE(log.events.size(), 0);
    context->emitStatus(
        QStringLiteral("notif-received"), QString::fromUtf8(androidPush(NotificationsManager::GCM_SENDER, started)));
    // Received and opened are handled alike, so the two statuses give two events even with the
    // same payload. The status named other carries a valid payload too and must be ignored.
    context->emitStatus(
        QStringLiteral("notif-opened"), QString::fromUtf8(androidPush(NotificationsManager::GCM_SENDER, started)));
    context->emitStatus(
        QStringLiteral("other"), QString::fromUtf8(androidPush(NotificationsManager::GCM_SENDER, started)));
    QCOMPARE(log.types(),
        (QStringList { KestranaEvent::MATCH_STARTED_NOTIFICATION, KestranaEvent::MATCH_STARTED_NOTIFICATION }));
    QCOMPARE(log.events.constFirst().params().value(QStringLiteral("match_id")).toString(), QStringLiteral("203"));
    // Only accepted pushes are kept: the foreign, broken, empty and unknown ones before do not
    // count.
    QCOMPARE(manager->notifications().size(), 2);

    // One configuration per run, yet a later login registers the address the
    // bridge gave under the new session.
    const QString second = env.server().issueTokenForTests();
    Config::getInstance()->setApiToken(second);
    // On this second call the manager already has an address, so subscribing registers it again.
    // The first call above came before the apid and had nothing to send.
    manager->subscribe();
    NotificationsManager::getInstance();
    // Another getInstance after a successful set-up must not open a second extension context or
    // configure the bridge again.
    QCOMPARE(env.extensions->contexts(kGcm).size(), 1);
    QCOMPARE(context->functionNames(), QStringList { QStringLiteral("initializeConfig") });
    QTRY_COMPARE(env.server().requestsFor(kRegisterRoute).size(), 2);
    const devserver::LoggedRequest again = env.server().requestsFor(kRegisterRoute).constLast();
    QCOMPARE(again.formValue(QStringLiteral("token")), second);
    QCOMPARE(again.formValue(QStringLiteral("type")), QStringLiteral("2"));
    QCOMPARE(again.formValue(QStringLiteral("device_token")), QStringLiteral("APA91-reg"));
}

void TestNotifications::androidModesFollowTheApplication_data()
{
    QTest::addColumn<QString>("platformText");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("Android") << QStringLiteral(
        "AND 4.4") << QStringList { QStringLiteral("setBackgroundMode"), QStringLiteral("setForegroundMode") };
    // The extension is present in this row as well and its context is created, so it is the
    // platform text that decides whether the mode calls are made.
    QTest::newRow("iOS") << QStringLiteral("IOS 7.0") << QStringList {};
}

void TestNotifications::androidModesFollowTheApplication()
{
    QFETCH(QString, platformText);
    QFETCH(QStringList, calls);
    TestEnvironment env({ .manualTimers = true });
    signIn();
    auto *push = new FakePushService;
    push->setSupportedStyles({});
    Platform::instance()->setPushService(push);
    env.extensions->addExtension(kGcm);
    env.device->setPlatformText(platformText);
    Kestrana *app = env.app();

    // Before the set-up nothing happens.
    NotificationsManager::resetForTesting();
    // Taking the extension away keeps the getInstance call below from completing the set-up. It is
    // put back before the login, whose own call then succeeds.
    env.extensions->removeExtension(kGcm);
    NotificationsManager::getInstance()->handleForegroundBackground(true);
    QVERIFY(!NotificationsManager::isInited());
    env.extensions->addExtension(kGcm);

    logInAndReturn(env, app);
    FakeExtensionContext *context = env.extensions->context(kGcm);
    QVERIFY(context);
    // Drops the configuration call made at login, leaving just the calls caused by the change of
    // application state.
    context->clearCalls();
    env.lifecycle->deactivate();
    QVERIFY(app->isInBackground());
    env.lifecycle->activate();
    QVERIFY(!app->isInBackground());
    QCOMPARE(context->functionNames(), calls);
}

// A failed set-up is not final: getInstance returns the same manager and tries again each time
// until a push facility is found. Until then subscribing and changes of application state do
// nothing.
void TestNotifications::withoutFacilityEveryCallRetries()
{
    TestEnvironment env;
    signIn();
    auto *push = new FakePushService;
    push->setSupportedStyles({});
    Platform::instance()->setPushService(push);
    NotificationsManager *manager = NotificationsManager::getInstance();
    QVERIFY(!NotificationsManager::isInited());
    manager->subscribe();
    QVERIFY(push->subscriptions().isEmpty());
    manager->handleForegroundBackground(true);
    QVERIFY(env.extensions->contexts(kGcm).isEmpty());

    // The next call finds a facility that has appeared.
    push->setSupportedStyles({ QStringLiteral("alert") });
    QCOMPARE(NotificationsManager::getInstance(), manager);
    QVERIFY(NotificationsManager::isInited());
    manager->subscribe();
    QCOMPARE(push->subscriptions().size(), 1);
    // Subscribing does not register by itself; no device token has been delivered here, so no
    // request may have been sent.
    QVERIFY(env.server().requestsFor(kRegisterRoute).isEmpty());
}

void TestNotifications::nothingOfPushBeforeTheFirstLogin_data()
{
    QTest::addColumn<bool>("android");
    QTest::newRow("remote-notification service") << false;
    QTest::newRow("Android bridge") << true;
}

// The push manager is made and set up by the first login, not before: until then
// no bridge, no subscription, no registration, and going to the background and
// back is not even noted.
void TestNotifications::nothingOfPushBeforeTheFirstLogin()
{
    QFETCH(bool, android);
    TestEnvironment env({ .manualTimers = true });
    auto *push = new FakePushService;
    // The same starting state is checked for both facilities, so either one is fully available and
    // could have been set up too early.
    if (android) {
        push->setSupportedStyles({});
        env.extensions->addExtension(kGcm);
        env.device->setPlatformText(QStringLiteral("AND 4.4"));
    }
    Platform::instance()->setPushService(push);
    Kestrana *app = env.app();
    env.advance(1000);
    QCOMPARE(activeClassName(app), QStringLiteral("LoginView"));
    QSignalSpy background(app, &Kestrana::isInBackgroundChanged);
    env.lifecycle->deactivate();
    // The application really is deactivated here; the flag stays false because the shell does not
    // follow the state before the first login.
    QVERIFY(!app->isInBackground());
    env.lifecycle->activate();
    QCOMPARE(background.size(), 0);
    push->emitToken(QStringLiteral("device-before-login"));
    QVERIFY(!NotificationsManager::isInited());
    QVERIFY(push->subscriptions().isEmpty());
    QVERIFY(env.extensions->contexts(kGcm).isEmpty());
    // Finishes outstanding requests first, so that an early registration still on its way would be
    // counted by the next check.
    QVERIFY(env.drainNetwork());
    QVERIFY(env.server().requestsFor(kRegisterRoute).isEmpty());

    // Token and member are both set before goToMain, as in a real login, because the registration
    // that follows uses the token held in Config.
    Config::getInstance()->setApiToken(env.server().issueTokenForTests());
    signIn();
    app->goToMain();
    env.advance(100);
    QVERIFY(NotificationsManager::isInited());
    if (android) {
        QCOMPARE(env.extensions->contexts(kGcm).size(), 1);
        QCOMPARE(env.extensions->context(kGcm)->functionNames(), QStringList { QStringLiteral("initializeConfig") });
    } else {
        // The Android row has no such step, since there the bridge registers by itself once it
        // reports an address.
        QCOMPARE(push->subscriptions().size(), 1);
        push->emitToken(QStringLiteral("device-after-login"));
        QTRY_COMPARE(env.server().requestsFor(kRegisterRoute).size(), 1);
    }
    // The same deactivation that went unnoticed above now changes the flag, which shows that the
    // login made the difference.
    env.lifecycle->deactivate();
    QVERIFY(app->isInBackground());
    env.lifecycle->activate();
    QVERIFY(!app->isInBackground());
}

// ---------------------------------------------------------------------------

void TestNotifications::desktopStreamEndToEnd()
{
    TestEnvironment env;
    signIn();
    auto *desktop = new DesktopPushService;
    // The first and the longest wait between retries, in milliseconds, kept short so that the test
    // does not spend its time waiting.
    desktop->setRetryDelays(50, 200);
    Platform::instance()->setPushService(desktop);
    Config::getInstance()->setApiToken(env.server().issueTokenForTests());

    NotificationsManager *manager = NotificationsManager::getInstance();
    manager->setServerInterface(env.api());
    manager->setSession(Config::getInstance());
    QVERIFY(NotificationsManager::isInited());
    EventLog log;
    manager->subscribe();
    QTRY_COMPARE(env.server().registeredDeviceTokens().size(), 1);
    const auto registered = env.server().registeredDeviceTokens().constFirst();
    // The desktop service registers as an Android device, and the pushes it receives pass the same
    // sender check as those of the bridge.
    QCOMPARE(registered.first, NotificationsManager::DEVICE_TYPE_ANDROID);
    QCOMPARE(registered.second, desktop->deviceToken());
    QVERIFY(env.server().pushStream().knows(desktop->deviceToken()));
    // The stream is not in the API's request log.
    for (const devserver::LoggedRequest &r : env.server().requestLog())
        QVERIFY2(!r.path.contains(QLatin1String("__push")), qPrintable(r.path));

    // A held poll that runs out empty is followed by a new one.
    QTRY_COMPARE(env.server().pushStream().waitingCount(), 1);
    // Taken before the waits are ended, so the growth checked below can only come from a poll
    // started afterwards.
    const int polls = env.server().pushStream().pollCount();
    QCOMPARE(env.server().pushStream().endWaits(), 1);
    // Both conditions are needed: a higher count shows that a new poll was made, and one waiting
    // shows that the server holds it instead of having answered.
    QTRY_VERIFY(env.server().pushStream().pollCount() > polls && env.server().pushStream().waitingCount() == 1);

    env.server().pushPayload(devserver::PushStream::payload(
        QStringLiteral("Full time"), { { QStringLiteral("type"), QStringLiteral("match_ended") } }));
    QTRY_COMPARE(log.types(), QStringList { KestranaEvent::MATCH_ENDED_NOTIFICATION });

    // A match event of the server is pushed too.
    env.server().pushMatchEvent(devserver::DevServer::kInProgressMatchId, 14, QStringLiteral("Goal"), 60);
    QTRY_COMPARE(log.types().size(), 2);
    QCOMPARE(log.types().constLast(), KestranaEvent::MATCH_EVENT_NOTIFICATION);
    QCOMPARE(log.events.constLast().params().value(QStringLiteral("match_id")).toString(),
        QString::number(devserver::DevServer::kInProgressMatchId));

    // Pushes sent while no poll waits are kept for the next one, in order.
    QSignalSpy messages(manager, &NotificationsManager::messagePushed);
    // The loop runs without returning to the event loop, so at most one of the three can meet a
    // waiting poll; the others have to be queued.
    for (const char *type : { "match_started", "match_ended", "test" })
        env.server().pushPayload(
            devserver::PushStream::payload(QStringLiteral("n"), { { QStringLiteral("type"), QLatin1String(type) } }));
    // Two events came before, and match_started and match_ended make four. The test push announces
    // no event, so its arrival is counted by messagePushed instead.
    QTRY_COMPARE(log.types().size(), 4);
    QTRY_COMPARE(messages.count(), 1);
    QCOMPARE(log.types().mid(2),
        (QStringList { KestranaEvent::MATCH_STARTED_NOTIFICATION, KestranaEvent::MATCH_ENDED_NOTIFICATION }));

    // Foreign and broken payloads change nothing and do not stop the stream.
    env.server().pushPayload("{\"from\":\"1\",\"type\":\"match_started\"}");
    env.server().pushPayload("\x01\xff not json");
    env.server().pushPayload(devserver::PushStream::payload(
        QStringLiteral("x"), { { QStringLiteral("type"), QStringLiteral("match_started") } }));
    // Pushes arrive in order, so the fifth event proves that the two bad payloads before it were
    // consumed, gave no event of their own and left the stream running.
    QTRY_COMPARE(log.types().size(), 5);
}

void TestNotifications::desktopStreamSurvivesTheServerGoing()
{
    // The service's waits run on these; they outlive the service the environment drops.
    ManualTimerSource timers(1'000'000);
    TestEnvironment env;
    signIn();
    // A server of its own, apart from the environment's, because this test has to destroy it and
    // start another on the same port.
    auto own = std::make_unique<devserver::DevServer>();
    QVERIFY(own->listen(0));
    const quint16 port = own->port();
    Config::getInstance()->setBaseUrlLocal(own->host());
    Config::getInstance()->setApiToken(own->issueTokenForTests());
    auto *desktop = new DesktopPushService;
    desktop->setRetryDelays(50, 200);
    Platform::instance()->setPushService(desktop);
    // Attached before subscribing so that the first status is recorded; the check on index 1 below
    // depends on that.
    QSignalSpy statuses(desktop, &PushService::statusChanged);
    services::Kestrana api(Config::getInstance()->apiUrl(), true);

    NotificationsManager::getInstance()->setServerInterface(&api);
    // Must come before subscribe, so that the waits of the stream run on the manual clock and can
    // be measured to the millisecond.
    NotificationsManager::getInstance()->setTimers(&timers);
    NotificationsManager::getInstance()->setSession(Config::getInstance());
    NotificationsManager::getInstance()->subscribe();
    QTRY_COMPARE(own->pushStream().waitingCount(), 1);
    const QString firstToken = desktop->deviceToken();
    // Destroyed while a poll is being held, so the client sees its connection break in the middle
    // of a wait.
    own.reset();
    QTRY_VERIFY(statuses.count() >= 2);
    QCOMPARE(statuses.at(1).at(0).toString(), QStringLiteral("retrying"));
    // Backing off, not a busy loop: each failed attempt waits twice as long, up to the most.
    for (const int wait : { 50, 100, 200, 200 }) {
        const auto before = statuses.count();
        // Exactly one retry may be scheduled. Two would start parallel polls and multiply with
        // every failure.
        QCOMPARE(timers.pendingCount(), 1);
        // One millisecond short of the wait nothing may run yet; the last one starts the attempt,
        // which fails against the absent server and adds one more status.
        timers.advance(wait - 1);
        QVERIFY(!desktop->isStreaming());
        timers.advance(1);
        QVERIFY(desktop->isStreaming());
        QTRY_COMPARE(statuses.count(), before + 1);
        QCOMPARE(statuses.constLast().at(0).toString(), QStringLiteral("retrying"));
    }

    // The server comes back on its address knowing no device: the client registers
    // anew, the new token is registered with the server, and the stream resumes.
    own = std::make_unique<devserver::DevServer>();
    // The client keeps trying the old address, so the new server needs the same port. Another
    // process may have taken it meanwhile, which says nothing about the code, hence a skip and not
    // a failure.
    if (!own->listen(port))
        QSKIP("the port was taken in between");
    // The comma expression moves the manual clock by the longest wait on every check, so a pending
    // retry always falls due while the real network gets time to answer.
    QTRY_VERIFY_WITH_TIMEOUT((timers.advance(200), own->pushStream().waitingCount() == 1), 10000);
    QVERIFY(desktop->deviceToken() != firstToken);
    // The new server starts with an empty log, so one request means that the client registered
    // once and not again for each retry.
    QTRY_COMPARE(own->requestsFor(kRegisterRoute).size(), 1);
    QCOMPARE(own->requestsFor(kRegisterRoute).constFirst().formValue(QStringLiteral("device_token")),
        desktop->deviceToken());
    EventLog log;
    own->pushPayload(devserver::PushStream::payload(
        QStringLiteral("x"), { { QStringLiteral("type"), QStringLiteral("match_started") } }));
    QTRY_COMPARE(log.events.size(), 1);
}

void TestNotifications::desktopPushOutsideLocalModeIsUnsupported()
{
    TestEnvironment env;
    signIn();
    // Has to be set before the service is asked for its styles; outside local mode it offers none,
    // and the set-up then finds no facility.
    Config::getInstance()->setLocalMode(false);
    auto *desktop = new DesktopPushService;
    Platform::instance()->setPushService(desktop);
    NotificationsManager::getInstance()->subscribe();
    QVERIFY(!NotificationsManager::isInited());
    QVERIFY(desktop->supportedStyles().isEmpty());
    // Nothing is registered: the push service is never asked, so no request waits to be seen.
    TestEnvironment::settle();
    // The device list is read after the event loop has settled, so a connection started by mistake
    // would have had the chance to show up here.
    QVERIFY(env.server().pushStream().devices().isEmpty());
}

// Supplies the main function that runs the class. The moc output is included below because a class
// with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
