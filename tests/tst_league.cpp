// The league choice and the tweet-account screen: the labelled, preselected
// leagues from the server, storing a choice, the failed request, and the test
// tweet only on a tap.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "FakeExtensionRegistry.h"
#include "IOSTwitter.h"
#include "Kestrana.h"
#include "League.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Member.h"
#include "SelectLeagueView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "TwitterSettingsView.h"
#include "ViewStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {
// The key under which the forced leagues answers are set. Tests that force nothing get the
// server's own list: ids 4, 7 and 9 at indexes 0, 1 and 2.
const QString kLeaguesRoute = QStringLiteral("GET leagues");

// Signs a member in, goes to SettingsView and pushes T on top of it. The result is null when the
// navigation does not settle or another screen ends up active, so each caller verifies it before
// use. T needs Q_OBJECT, for both its staticMetaObject and the cast. Forced answers and the
// default league have to be set before this call, since opening the screen starts the request.
template <typename T> T *open(TestEnvironment &env, Kestrana *app, bool withTimeZone = true)
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    if (withTimeZone)
        m->set_time_zone(QStringLiteral("Europe/London"));
    Config::getInstance()->setApiToken(env.server().issueTokenForTests());
    Config::getInstance()->setMe(m);
    app->pushMainNavTo(QStringLiteral("SettingsView"));
    env.advance(100);
    if (!TestEnvironment::settled(app->mainNav()))
        return nullptr;
    app->mainNav()->pushView(&T::staticMetaObject);
    env.advance(100);
    if (!TestEnvironment::settled(app->mainNav()))
        return nullptr;
    return qobject_cast<T *>(app->mainNav()->activeView());
}
} // namespace

// Qt Test runs these slots in declared order. A slot ending in _data is no test itself: it
// supplies the rows for its namesake, which then runs once per row, each time with a new
// TestEnvironment.
class TestLeague : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void leaguesLabelledAndPreselected();
    void choosingStoresTheLeague_data();
    void choosingStoresTheLeague();
    void emptyOrFailedAnswer_data();
    void emptyOrFailedAnswer();
    void timeZoneAskedForWithoutOne();
    void tweetOnlyOnTap();
    void looks();
};

// Qt Test calls this after every test and data row, failed ones included. The dialog is reached
// through a static, not through the environment, so the one timeZoneAskedForWithoutOne leaves open
// is closed here.
void TestLeague::cleanup()
{
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestLeague::leaguesLabelledAndPreselected()
{
    TestEnvironment env;
    env.server().setForcedBody(kLeaguesRoute,
        R"([{"id":2,"name":"Liga 1"},{"id":4,"name":"English Premier League"},{"id":7,"name":"Serie A"}])");
    // Id 4 stands at index 1 and carries the label number 2, so the check on selectedIndex()
    // cannot pass by mistaking an id or a label number for an index.
    Config::getInstance()->setDefaultLeagueId(4);
    auto *view = open<SelectLeagueView>(env, env.app());
    QVERIFY(view);
    // Has to come before the QTRY below, which runs the event loop until the answer is in and the
    // screen is no longer busy.
    QVERIFY(view->busy());
    QTRY_COMPARE(view->leagues().size(), 3);
    QVERIFY(!view->busy());
    QCOMPARE(view->leagueNames(), QStringList({ "  1    LIGA 1", "  2    ENGLISH PREMIER LEAGUE", "  3    SERIE A" }));
    QCOMPARE(view->leagues().at(2)->uiName(), QStringLiteral("  3    SERIE A"));
    QCOMPARE(view->selectedIndex(), 1);
}

void TestLeague::choosingStoresTheLeague_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // The stored text is the league's plain name, not the numbered upper-case label the list
    // shows.
    QTest::newRow("another league, its name as sent") << 1 << 7 << "Scottish Premiership";
    // Confirming the league already in use takes the same path: the change event is logged and the
    // screen closes, though the id stays 4.
    QTest::newRow("the league in use") << 0 << 4 << "English Premier League";
}

void TestLeague::choosingStoresTheLeague()
{
    QFETCH(int, index);
    QFETCH(int, id);
    QFETCH(QString, text);
    TestEnvironment env;
    Config *config = Config::getInstance();
    config->setDefaultLeagueId(4);
    config->setDefaultLeagueText(QStringLiteral("English Premier League"));
    Kestrana *app = env.app();
    auto *view = open<SelectLeagueView>(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->leagues().size(), 3);
    view->setSelectedIndex(index);
    view->selectButtonClicked();
    QCOMPARE(config->defaultLeagueId(), id);
    QCOMPARE(config->defaultLeagueText(), text);
    QVERIFY(env.events().contains(QStringLiteral("SelectLeagueView select")));
    QVERIFY(env.events().contains(QStringLiteral("checkPoint_CHANGED_LEAGUE")));
    // The closing screen has to be gone from the stack before the active view tells anything.
    QVERIFY(TestEnvironment::settled(app->mainNav()));
    QVERIFY(!qobject_cast<SelectLeagueView *>(app->mainNav()->activeView()));
    // Saved: a new run reads it.
    env.restart();
    // The instance is asked for again, as `config` was fetched before the restart.
    QCOMPARE(Config::getInstance()->defaultLeagueId(), id);
}

void TestLeague::emptyOrFailedAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("empty answer") << QByteArray("[]") << 200;
    QTest::newRow("server fault") << QByteArray(R"({"code":"500","message":"x"})") << 500;
}

// An empty list and a failed request must end alike: nothing to choose, the screen still open and
// the stored league untouched.
void TestLeague::emptyOrFailedAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    TestEnvironment env;
    Config::getInstance()->setDefaultLeagueId(4);
    env.server().setForcedBody(kLeaguesRoute, body, status);
    Kestrana *app = env.app();
    auto *view = open<SelectLeagueView>(env, app);
    QVERIFY(view);
    // The list is empty before the answer too, so checking it without this wait would prove
    // nothing.
    QTRY_VERIFY(!view->busy());
    QVERIFY(view->leagues().isEmpty());
    view->selectButtonClicked();
    QCOMPARE(app->mainNav()->activeView(), view);
    QCOMPARE(Config::getInstance()->defaultLeagueId(), 4);
    QVERIFY(!env.events().contains(QStringLiteral("checkPoint_CHANGED_LEAGUE")));
}

void TestLeague::timeZoneAskedForWithoutOne()
{
    TestEnvironment env;
    auto *view = open<SelectLeagueView>(env, env.app(), false);
    QVERIFY(view);
    QVERIFY(TimezoneDialog::dialog() && TimezoneDialog::dialog()->isOpen());
}

void TestLeague::tweetOnlyOnTap()
{
    TestEnvironment env;
    env.extensions->addExtension(IOSTwitter::extensionID);
    Kestrana *app = env.app(); // makes the tweet bridge
    auto *view = open<TwitterSettingsView>(env, app);
    QVERIFY(view);
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));
    // value(0) gives null when no context was made, so the test fails at the next line instead of
    // crashing.
    FakeExtensionContext *context = env.extensions->contexts(IOSTwitter::extensionID).value(0);
    QVERIFY(context);
    // The activation offers an empty tweet; only the tap sends the test message.
    QCOMPARE(context->calls().size(), 1);
    QCOMPARE(context->calls().first().arguments, QVariantList { QString("") });
    view->connectClicked();
    QCOMPARE(context->calls().size(), 2);
    QCOMPARE(context->calls().last().function, QStringLiteral("sendTweet"));
    QCOMPARE(context->calls().last().arguments, QVariantList { QStringLiteral("test message") });
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));

    // With the extension gone a tap must send nothing: the count stays at 2, one call from the
    // activation and one from the first tap.
    env.extensions->removeExtension(IOSTwitter::extensionID);
    view->connectClicked();
    QCOMPARE(context->calls().size(), 2);
}

// Through the window, with pictures in both languages: the league chosen by a tap
// on its row and the select button; the tweet screen's connect button.
void TestLeague::looks()
{
    // Any warning of the looks fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (const QString &locale : { QStringLiteral("en_US"), QStringLiteral("id_ID") }) {
        looks::AppWindow appWindow;
        // Bound by reference, so what start() assigns to these members is seen through the names
        // as well.
        auto &[env, engine, app, window] = appWindow;
        env.extensions->addExtension(IOSTwitter::extensionID);
        QVERIFY(appWindow.start(locale));
        Config::getInstance()->setDefaultLeagueId(4);
        auto *view = open<SelectLeagueView>(env, app);
        QVERIFY(view);
        QTRY_COMPARE(view->leagues().size(), 3);
        QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("leagueList")));
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("select-league-") + locale));
        QQuickItem *list = looks::findItem(window->contentItem(), QStringLiteral("leagueList"));
        QQuickItem *select = looks::findItem(window->contentItem(), QStringLiteral("selectButton"));
        // The tap's y is the middle of the third row less the scrolled distance: 2 * 40 + 20 = 100
        // in an unscrolled list, 70 when contentY is 30.
        QVERIFY(list && select);
        // The third league's row, then the button.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
            list->mapToScene(QPointF(list->width() / 2, 2 * 40 + 20 - list->property("contentY").toDouble()))
                .toPoint());
        // The selection must have moved before the button is tapped, or the preselected league, id
        // 4, would be stored again.
        QTRY_COMPARE(view->selectedIndex(), 2);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
            select->mapToScene(QPointF(select->width() / 2, select->height() / 2)).toPoint());
        QTRY_COMPARE(Config::getInstance()->defaultLeagueId(), 9);

        QVERIFY(TestEnvironment::settled(app->mainNav()));
        app->mainNav()->pushView(&TwitterSettingsView::staticMetaObject);
        QVERIFY(TestEnvironment::settled(app->mainNav()));
        QQuickItem *connect = nullptr;
        // The assignment sits inside the retried condition, so the lookup is repeated until the
        // button exists and the pointer is then kept for the tap.
        QTRY_VERIFY((connect = looks::findItem(window->contentItem(), QStringLiteral("connectBtn"))));
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("twitter-settings-") + locale));
        // The shorter phone too.
        window->resize(320, 480);
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("twitter-settings-480-") + locale));
        // Back to the first size before the tap; the button's position is mapped only once the
        // layout is still again.
        window->resize(320, 568);
        QVERIFY(looks::waitUntilStill(window));
        FakeExtensionContext *context = env.extensions->contexts(IOSTwitter::extensionID).value(0);
        QVERIFY(context);
        // Drops the call made on activation, so the count of 1 below is the tap's alone.
        context->clearCalls();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
            connect->mapToScene(QPointF(connect->width() / 2, connect->height() / 2)).toPoint());
        QTRY_COMPARE(context->calls().size(), 1);
        QCOMPARE(context->calls().first().arguments, QVariantList { QStringLiteral("test message") });
    }
}

// Windows and Quick items need a GUI application, which the guiless main would not create.
QTEST_MAIN(TestLeague)
#include "tst_league.moc"
