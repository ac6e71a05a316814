// The view stacks: what each change does to the content, when screens are
// activated, which covered screens live on, and the lookup of screens by name.
#include "Config.h"
#include "DesktopAnalytics.h"
#include "Kestrana.h"
#include "LoginView.h"
#include "Platform.h"
#include "SecondClock.h"
#include "SocialNetwork.h"
#include "TestEnvironment.h"
#include "TimerSource.h"
#include "View.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

// Counts its activations, deactivations and living instances. Counters, unlike flags, also show a
// screen that is activated twice.
class PlainScreen : public View
{
    Q_OBJECT
public:
    // Q_INVOKABLE puts the constructor into the meta-object, so a screen can be created from the
    // QMetaObject that pushView() is given.
    Q_INVOKABLE explicit PlainScreen(QObject *parent = nullptr)
        : View(parent)
    {
        ++alive;
    }
    ~PlainScreen() override { --alive; }
    // Shared by all instances and therefore by all tests, which is why init() sets it back to 0.
    static inline int alive = 0;
    int activations = 0;
    int deactivations = 0;

protected:
    void onActivate() override { ++activations; }
    void onDeactivate() override { ++deactivations; }
};

// The class info entry is what sets this screen apart from PlainScreen: it keeps the object alive
// while another screen covers it.
class LongLivedScreen : public View
{
    Q_OBJECT
    Q_CLASSINFO("keepAliveWhenCovered", "true")
public:
    Q_INVOKABLE explicit LongLivedScreen(QObject *parent = nullptr)
        : View(parent)
    {
    }
};

// A class of its own without special traits, so that a cover can be told from the screen under it
// by its class.
class DetailScreen : public View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DetailScreen(QObject *parent = nullptr)
        : View(parent)
    {
    }
};

// What a screen sees of its stack's dependencies while it is being constructed.
class ProbeScreen : public View
{
    Q_OBJECT
public:
    // The accessors are read in the initialiser list, after the View base is built and before
    // anything outside can reach the object. Dependencies set only after construction would show
    // up here as null, and a missing clock as -1.
    Q_INVOKABLE explicit ProbeScreen(QObject *parent = nullptr)
        : View(parent)
        , apiInConstructor(api())
        , sessionInConstructor(session())
        , timersInConstructor(timers())
        , nowInConstructor(clock() ? clock()->now() : -1)
    {
    }
    services::Kestrana *apiInConstructor;
    Config *sessionInConstructor;
    TimerSource *timersInConstructor;
    qint64 nowInConstructor;
};

namespace {
// The slide lasts 100 ms on the stack's timers, so tests can stop in the middle of it; the
// immediate change is over when the call returns.
const ViewTransition slide = ViewTransition::slide(ViewTransition::Left, ViewTransition::Push, 100);
const ViewTransition now = ViewTransition::immediate();
}

// What a stack of these tests hands down: the session and the test's timers.
ViewDependencies handed(const TestEnvironment &env)
{
    // Only session and timers are filled in; the server interface and the clock keep their
    // defaults.
    ViewDependencies dependencies;
    dependencies.session = Config::getInstance();
    dependencies.timers = env.timers;
    return dependencies;
}

class TestViewStack : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so screens left over from an
    // earlier one do not spoil the count.
    void init() { PlainScreen::alive = 0; }

    void pushGivesDataAndActivatesWhenTheTransitionEnds();
    void coveredScreenIsRebuiltFromItsDataUnlessItStaysAlive_data();
    void coveredScreenIsRebuiltFromItsDataUnlessItStaysAlive();
    void replaceTakesOnlyTheTop();
    void screenPopsOnlyItself();
    void popAllEmptiesAndDeactivates();
    void changeDuringATransitionEndsItFirst();
    void inactiveStackActivatesNothing();
    void screensByName_data();
    void screensByName();
    void screensAreHandedTheStacksDependencies();
    void oneNowForScreensRowsAndTimers();
};

void TestViewStack::pushGivesDataAndActivatesWhenTheTransitionEnds()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true, .server = false });
    ViewStack stack(handed(env));
    // Without this the stack would hold its screens but activate none of them.
    stack.setActive(true);
    // Connected before the first push, so the immediate change is counted too: one end for it and
    // one for the slide make 2.
    QSignalSpy ends(&stack, &ViewStack::transitionEnd);

    auto *first = qobject_cast<PlainScreen *>(stack.pushView(&PlainScreen::staticMetaObject, {}, {}, now));
    QVERIFY(first);
    QCOMPARE(first->activations, 1);
    QVERIFY(!first->data().isValid());

    const QVariantMap data { { QStringLiteral("matchId"), QStringLiteral("203") } };
    auto *second = qobject_cast<PlainScreen *>(stack.pushView(&PlainScreen::staticMetaObject, data, {}, slide));
    QVERIFY(second);
    QCOMPARE(stack.activeView(), second);
    QCOMPARE(second->data().toMap(), data);
    // The old screen is deactivated when the slide begins, the new one activated only when it
    // ends, so neither is active in between.
    QCOMPARE(first->deactivations, 1);
    QCOMPARE(second->activations, 0);
    QVERIFY(stack.transitionRunning());

    // Stops 1 ms short of the 100 ms slide to show that activation waits for its very end.
    env.advance(99);
    QCOMPARE(second->activations, 0);
    env.advance(1);
    QCOMPARE(second->activations, 1);
    QVERIFY(second->isActive());
    QVERIFY(!stack.transitionRunning());
    QCOMPARE(ends.count(), 2);
}

void TestViewStack::coveredScreenIsRebuiltFromItsDataUnlessItStaysAlive_data()
{
    QTest::addColumn<bool>("keepAlive");
    QTest::newRow("destroyed when covered") << false;
    QTest::newRow("stays alive when covered") << true;
}

void TestViewStack::coveredScreenIsRebuiltFromItsDataUnlessItStaysAlive()
{
    QFETCH(bool, keepAlive);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true, .server = false });
    ViewStack stack(handed(env));
    stack.setActive(true);
    const QMetaObject *cls = keepAlive ? &LongLivedScreen::staticMetaObject : &PlainScreen::staticMetaObject;
    // A QPointer turns null when its object is destroyed, so the test can ask whether the screen
    // survived without touching freed memory.
    QPointer<View> list
        = stack.pushView(cls, QVariantMap { { QStringLiteral("viewAfter"), QStringLiteral("x") } }, {}, now);
    // The screen changes its own data, as the match list clears its keys.
    list->setData(QVariantMap { { QStringLiteral("cleared"), true } });

    stack.pushView(&DetailScreen::staticMetaObject, {}, {}, slide);
    QVERIFY(list); // still there while the cover moves in
    env.advance(100);
    // Gives a deferred deletion the chance to run before the pointer is checked.
    env.settle();
    QCOMPARE(bool(list), keepAlive);
    // The covered screen still counts as an entry after its object is gone; the stack keeps its
    // class and data to build it again.
    QCOMPARE(stack.length(), 2);

    stack.popView(now);
    View *back = stack.activeView();
    QVERIFY(back);
    QCOMPARE(back->metaObject(), cls);
    // Covers both rows: a kept screen comes back as the same object, while for a destroyed one
    // list is null and cannot equal the new screen.
    QCOMPARE(back == list.data(), keepAlive);
    QVERIFY(back->isActive());
    // The screen returns with the data it last set itself, so "viewAfter" from the original push
    // must be gone.
    QCOMPARE(back->data().toMap(), (QVariantMap { { QStringLiteral("cleared"), true } }));
}

void TestViewStack::replaceTakesOnlyTheTop()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true, .server = false });
    ViewStack stack(handed(env));
    stack.setActive(true);
    stack.pushView(&LongLivedScreen::staticMetaObject, {}, {}, now);
    QPointer<View> detail = stack.pushView(&DetailScreen::staticMetaObject, {}, {}, now);
    stack.replaceView(&PlainScreen::staticMetaObject, {}, {}, now);
    env.settle();
    QVERIFY(!detail);
    // Classes are listed from the bottom up. Long-lived and detail screen become long-lived and
    // plain screen: the length stays 2 and the covered entry is untouched.
    QCOMPARE(stack.viewClasses(),
        (QList<const QMetaObject *> { &LongLivedScreen::staticMetaObject, &PlainScreen::staticMetaObject }));
    QVERIFY(stack.activeView()->isActive());
}

// A back control's late tap on a covered screen pops nothing: not the screen
// over it, not itself.
void TestViewStack::screenPopsOnlyItself()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    ViewStack stack(handed(env));
    stack.setActive(true);
    // A long-lived screen is needed here, since the test calls pop() on it while it is covered and
    // the object must still exist.
    View *covered = stack.pushView(&LongLivedScreen::staticMetaObject, {}, {}, now);
    View *top = stack.pushView(&DetailScreen::staticMetaObject, {}, {}, now);
    covered->pop();
    QCOMPARE(stack.activeView(), top);
    QCOMPARE(stack.length(), 2);
    top->pop();
    QCOMPARE(stack.length(), 1);
    QCOMPARE(stack.activeView(), covered);
    // pop() names no transition of its own. Length and top change at once, but activation may wait
    // for an animation, so time is let pass before it is checked.
    env.advance(1000);
    QVERIFY(covered->isActive());
}

void TestViewStack::popAllEmptiesAndDeactivates()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true, .server = false });
    ViewStack stack(handed(env));
    stack.setActive(true);
    stack.pushView(&PlainScreen::staticMetaObject, {}, {}, now);
    auto *top = qobject_cast<PlainScreen *>(stack.pushView(&PlainScreen::staticMetaObject, {}, {}, now));
    QCOMPARE(top->activations, 1);
    stack.popAll(now);
    // Read before settle(), while the popped screen can still be reached; afterwards both screens
    // must be gone, the covered one included.
    QCOMPARE(top->deactivations, 1);
    QCOMPARE(stack.length(), 0);
    QVERIFY(!stack.activeView());
    env.settle();
    QCOMPARE(PlainScreen::alive, 0);
}

void TestViewStack::changeDuringATransitionEndsItFirst()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true, .server = false });
    ViewStack stack(handed(env));
    stack.setActive(true);
    stack.pushView(&PlainScreen::staticMetaObject, {}, {}, now);
    QPointer<View> sliding = stack.pushView(&DetailScreen::staticMetaObject, {}, {}, slide);
    // The replacement arrives with the slide still at 0 of 100 ms. The slide is finished first,
    // then its screen is replaced, leaving the plain screen and the replacement: length 2.
    View *replacement = stack.replaceView(&LongLivedScreen::staticMetaObject, {}, {}, now);
    env.settle();
    QVERIFY(!sliding);
    QVERIFY(!stack.transitionRunning());
    QVERIFY(replacement->isActive());
    QCOMPARE(stack.length(), 2);
    // The old transition's timer has nothing left to do.
    env.advance(500);
    QVERIFY(replacement->isActive());
}

void TestViewStack::inactiveStackActivatesNothing()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true, .server = false });
    ViewStack stack(handed(env));
    // The push itself works on an inactive stack; only the activation is held back.
    auto *screen = qobject_cast<PlainScreen *>(stack.pushView(&PlainScreen::staticMetaObject, {}, {}, now));
    QCOMPARE(screen->activations, 0);
    // Switching the stack on activates the screen already on top, and switching it off deactivates
    // that screen without removing it.
    stack.setActive(true);
    QCOMPARE(screen->activations, 1);
    stack.setActive(false);
    QCOMPARE(screen->deactivations, 1);
}

void TestViewStack::screensByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("a screen") << QStringLiteral("LoginView") << true;
    QTest::newRow("a screen of the landing area") << QStringLiteral("WelcomeView") << true;
    // Config is a real class of the program but no screen, so the lookup has to turn it down just
    // like an unknown name.
    QTest::newRow("not a screen") << QStringLiteral("Config") << false;
    QTest::newRow("unknown name") << QStringLiteral("NoSuchView") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestViewStack::screensByName()
{
    QFETCH(QString, name);
    QFETCH(bool, found);
    const QMetaObject *cls = ViewStack::viewClass(name);
    QCOMPARE(cls != nullptr, found);
    // The name is compared only for found rows, because the others have a null class.
    if (found)
        QCOMPARE(QString::fromLatin1(cls->className()), name);
}

// The stack hands its dependencies to each screen, already in its constructor;
// a screen's own server interface has the shared one's address and mode.
void TestViewStack::screensAreHandedTheStacksDependencies()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    services::Kestrana api(QStringLiteral("http://127.0.0.1:1/api/v1/"), true);
    Config *session = Config::getInstance();
    // A fixed time years away from the timers' usual start, so a clock reading anything else could
    // not match by chance.
    const qint64 fixed = QDateTime(QDate(2030, 5, 1), QTime(15, 0), Qt::UTC).toMSecsSinceEpoch();
    ManualTimerSource timers(fixed);
    SecondClock clock(&timers);
    ViewDependencies dependencies;
    dependencies.api = &api;
    dependencies.session = session;
    dependencies.timers = &timers;
    dependencies.clock = &clock;
    // Declared after everything it points to. Locals are destroyed in reverse order, so the stack
    // and its screens go before the clock, timers and server interface.
    ViewStack stack(dependencies);
    auto *probe = qobject_cast<ProbeScreen *>(stack.pushView(&ProbeScreen::staticMetaObject, {}, {}, now));
    QVERIFY(probe);
    QCOMPARE(probe->apiInConstructor, &api);
    QCOMPARE(probe->sessionInConstructor, session);
    QCOMPARE(probe->timersInConstructor, static_cast<TimerSource *>(&timers));
    QCOMPARE(probe->nowInConstructor, fixed);
    // No shell was put into the dependencies, so the screen must report none.
    QCOMPARE(probe->app(), nullptr);

    // Each screen can have a server interface of its own: a separate object with the shared one's
    // address and mode. Asking again returns the same object, and it is destroyed with its screen.
    services::Kestrana *own = probe->ownApi();
    QVERIFY(own && own != &api);
    QCOMPARE(own->baseUrl(), api.baseUrl());
    QCOMPARE(own->localMode(), api.localMode());
    QCOMPARE(probe->ownApi(), own);
    QPointer<services::Kestrana> guard(own);
    stack.popAll(now);
    TestEnvironment::settle();
    QVERIFY(!guard);

    // The shell's stacks hand the shell and its server interface.
    Kestrana *app = env.app();
    View *login = app->mainNav()->activeView();
    QVERIFY(login);
    QCOMPARE(login->api(), app->kestrana());
    QCOMPARE(login->app(), static_cast<Shell *>(app));
}

// The screens' clock, the timers the rows count down on and the desktop
// services' stamps are one "now": stepping the manual timers moves all of them,
// and it is today, not 1970.
void TestViewStack::oneNowForScreensRowsAndTimers()
{
    TestEnvironment env({ .manualTimers = true, .server = false });
    // The analytics that writes a log file is used here because its time stamps are read back
    // below. It replaces the environment's own, so env.analytics is cleared and does not point at
    // the replaced object.
    auto *analytics = new DesktopAnalytics(env.dataFolder());
    Platform::instance()->setAnalytics(analytics);
    env.analytics = nullptr;
    Kestrana *app = env.app(false);
    SecondClock *clock = app->mainNav()->dependencies().clock;
    QVERIFY(clock);
    QCOMPARE(app->menuNav()->dependencies().clock, clock);
    QCOMPARE(clock->timers(), static_cast<TimerSource *>(env.timers));
    const qint64 start = env.timers->nowMs();
    // The manual timers must start within a minute of the real time, and on a whole second.
    QVERIFY(qAbs(start - QDateTime::currentMSecsSinceEpoch()) < 60 * 1000);
    QCOMPARE(start % 1000, 0);
    QCOMPARE(clock->now(), start);

    // A token that expires a minute from now opens the social session now, not
    // once the timers have moved past its expiry.
    const QDateTime expires = QDateTime::fromMSecsSinceEpoch(start + 60 * 1000, QTimeZone::utc());
    // Logs out first, so an earlier session cannot answer for the new attempt, then waits for the
    // reply. The callback writes to locals by reference, which works because the lambda stays
    // until the answer is in.
    auto openSession = [&] {
        auto *social = Platform::instance()->socialNetwork();
        social->logout({});
        bool opened = false;
        bool answered = false;
        social->openSession(Config::getInstance()->FACEBOOK_APP_ID, Platform::instance()->settings().developmentAccessToken,
            expires, app, [&](const SocialNetworkResult &r) {
                answered = true;
                opened = r.succeeded();
            });
        // On failure QTRY_VERIFY leaves the function with a plain return, which does not compile
        // in a lambda returning bool; the inner lambda returns nothing and takes that return.
        [&] { QTRY_VERIFY(answered); }();
        return opened;
    };
    QVERIFY(openSession());
    app->log(QStringLiteral("before"));

    // The token runs out 60 seconds after the start, so at 90 seconds it is 30 seconds too old and
    // the session must be refused.
    env.advance(90 * 1000);
    QCOMPARE(clock->now(), start + 90 * 1000);
    QVERIFY(!openSession());
    app->log(QStringLiteral("after"));

    QFile log(analytics->logFilePath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    // Fields are separated by tabs: the time stamp is field 0, the event name field 2. The size
    // check skips shorter lines, such as the empty piece after the last line break. An event not
    // found gives -1, which matches no expected time.
    auto stampOf = [&lines](const QByteArray &event) {
        for (const QByteArray &line : lines) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() > 2 && fields.at(2) == event)
                return QDateTime::fromString(QString::fromUtf8(fields.at(0)), Qt::ISODateWithMs).toMSecsSinceEpoch();
        }
        return qint64(-1);
    };
    // Nothing advanced the timers before the first entry, so its stamp equals the start to the
    // millisecond; the second lies exactly 90,000 ms later.
    QCOMPARE(stampOf("before"), start);
    QCOMPARE(stampOf("after"), start + 90 * 1000);
}

QTEST_MAIN(TestViewStack)
#include "tst_app_viewstack.moc"
