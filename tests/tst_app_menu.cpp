// The side menu and the landing screen: rows in the current language, the chosen
// row, the member's points, the banner from the server's display parameters, and
// the go-to-matches option.
#include "Config.h"
#include "DevServer.h"
#include "FakeAnalytics.h"
#include "FakeUrlOpener.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "Member.h"
#include "MenuItem.h"
#include "MobileParameter.h"
#include "SideMenuEffect.h"
#include <QSignalSpy>
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QSettings>
#include <QTest>

namespace {
// Builds a new object on each call, which matters because Config announces nothing when handed the
// member it already holds. The name and time zone are fixed, so that only the points differ
// between tests.
Ref<Member> member(int pointsNet)
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_last_name(QStringLiteral("Fairweather"));
    m->set_points_net(pointsNet);
    m->set_time_zone(QStringLiteral("Europe/London"));
    return m;
}

// Both strings go in unchecked, so the empty and non-web values of the data tables reach the
// landing screen as they are.
Ref<MobileParameter> parameters(const QString &image, const QString &link)
{
    auto p = ValueObject::create<MobileParameter>();
    p->set_banner_image_normal(image);
    p->set_banner_link(link);
    return p;
}

// The cast gives null if the menu stack's active view is of another class. The tests call this
// straight after env.app(), with or without a member, so the menu has to be in place before
// sign-in.
SideMenuView *menu(Kestrana *app)
{
    return qobject_cast<SideMenuView *>(app->menuNav()->activeView());
}

// Goes to the landing screen without passing through the login form. Token and member are put into
// Config before goToMain(), so that the screens built there already find them. The result is null
// if some other screen is on top of the main stack.
WelcomeView *land(TestEnvironment &env, Kestrana *app)
{
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    config->setMe(member(1120));
    app->goToMain();
    env.advance(100);
    return qobject_cast<WelcomeView *>(app->mainNav()->activeView());
}

// Copies the texts out of the rows, so a list taken before a language change can still be compared
// after the rows were rebuilt.
QStringList labels(SideMenuView *view)
{
    QStringList out;
    for (MenuItem *item : view->menuItems())
        out.append(item->label());
    return out;
}
} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    void rowsInOrder();
    void languageChangeRebuildsTheRows();
    void profileReloadShowsNewPointsAndClearsTheChoice();
    void withoutAMemberNoPoints();
    void eachEventItsHandler_data();
    void eachEventItsHandler();
    void sideMenuEffectPlaysOnTheTimersItIsHanded();
    void aTapBesideTheRowsMarksNothing();
    void aRowIsMarkedWhenItsScreenOpens();
    void banner_data();
    void banner();
    void bannerTap_data();
    void bannerTap();
    void goToMatchesRow();
    void buttonsLogAndLeadOn();
};

void TestMenu::rowsInOrder()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    SideMenuView *view = menu(app);
    // Class names and icons are collected in row order, so the comparisons below fail on a swapped
    // row as well as on a missing one.
    QStringList classes, icons;
    for (MenuItem *item : view->menuItems()) {
        classes.append(item->viewClassName());
        icons.append(item->icon());
        QVERIFY(!item->selected());
    }
    QCOMPARE(classes,
        (QStringList { "FeaturedMatchView", "MatchReportListView", "VADTeamStatsListView", "PrizesView", "SettingsView",
            "AboutView" }));
    QCOMPARE(icons.first(), QStringLiteral("assets/images/menu/matches-icon.png"));
    QCOMPARE(icons.last(), QStringLiteral("assets/images/menu/feed-icon.png"));
    // The stored icon path and the drawn one differ: assets/images/menu/matches-icon.png turns
    // into qrc:/images/menu/matches-icon.svg, with a new prefix and a new extension.
    QCOMPARE(view->menuItems().first()->iconSource(), QStringLiteral("qrc:/images/menu/matches-icon.svg"));
    QStringList expected;
    for (const char *key : { "MATCHES", "UPDATES", "MATCH.STATS", "PRIZES", "SETTINGS", "ABOUT" })
        expected.append(LocalizedStrings::getString(QString::fromLatin1(key)));
    QCOMPARE(labels(view), expected);
    // Both sides of the comparison above come from the same lookup and would agree even on a
    // placeholder text, so the labels are also checked for an opening bracket.
    QVERIFY(!labels(view).join(QString()).contains(QLatin1Char('[')));
}

void TestMenu::languageChangeRebuildsTheRows()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    land(env, app);
    SideMenuView *view = menu(app);
    const QStringList english = labels(view);
    // Row 3 is chosen and checked first; without that, the later loop over unselected rows would
    // prove nothing about the rebuild.
    view->menuListTapped(3);
    QVERIFY(view->menuItems().at(3)->selected());

    // The string tables are switched before setLocale(), because the rows are rebuilt in that call
    // and read their labels from the tables. No time is advanced before the labels are read, so
    // the rebuild has to be immediate.
    LocalizedStrings::setLocaleChain({ QStringLiteral("id_ID") });
    Config::getInstance()->setLocale(QStringLiteral("id_ID"));
    const QStringList indonesian = labels(view);
    QCOMPARE(indonesian.size(), 6);
    // Compares row by row, so a single label left in English fails the test and is named in the
    // message.
    for (int i = 0; i < 6; ++i)
        QVERIFY2(indonesian.at(i) != english.at(i), qPrintable(indonesian.at(i)));
    for (MenuItem *item : view->menuItems())
        QVERIFY(!item->selected());
    // The points are still 1120; only the grouping sign follows the language, from "1,120" to
    // "1.120".
    QCOMPARE(view->currentPoints(), QStringLiteral("1.120"));
}

void TestMenu::profileReloadShowsNewPointsAndClearsTheChoice()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    land(env, app);
    SideMenuView *view = menu(app);
    QCOMPARE(view->currentPoints(), QStringLiteral("1,120"));
    QCOMPARE(view->memberName(), QStringLiteral("Alex Fairweather"));
    view->menuListTapped(0);
    // A different Member object counts as a profile change: the points go from 1120 to 12500 and
    // the choice of row 0 is dropped.
    Config::getInstance()->setMe(member(12500));
    QCOMPARE(view->currentPoints(), QStringLiteral("12,500"));
    for (MenuItem *item : view->menuItems())
        QVERIFY(!item->selected());
    // The same member object again announces nothing and changes nothing.
    view->menuListTapped(1);
    Config::getInstance()->setMe(Config::getInstance()->me());
    QVERIFY(view->menuItems().at(1)->selected());
}

void TestMenu::withoutAMemberNoPoints()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    SideMenuView *view = menu(app);
    // There is no land() here, so Config has no member yet. The points text must then be empty and
    // not "0".
    QVERIFY(view->currentPoints().isEmpty());
    Config::getInstance()->setMe(member(300));
    QCOMPARE(view->currentPoints(), QStringLiteral("300"));
    // An empty Ref takes the member away again. The menu must let go of the old object and its 300
    // points, not keep showing them.
    Config::getInstance()->setMe({});
    QVERIFY(view->currentPoints().isEmpty());
    QVERIFY(!view->member());
}

// The columns say which handler is called, which event it is given and whether a rebuild is
// expected. The two crossed pairs must leave the menu as it was.
void TestMenu::eachEventItsHandler_data()
{
    QTest::addColumn<bool>("localeHandler");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("rebuilds");
    QTest::newRow("profile handler, profile event") << false << KestranaEvent::PROFILE_UPDATED << true;
    QTest::newRow("profile handler, language event") << false << KestranaEvent::LOCALE_CHANGED << false;
    QTest::newRow("language handler, language event") << true << KestranaEvent::LOCALE_CHANGED << true;
    QTest::newRow("language handler, profile event") << true << KestranaEvent::PROFILE_UPDATED << false;
}

// onProfileUpdated and onLocaleUpdated each rebuild the menu for their own event
// only; the points follow myFormatter, in the language just announced.
void TestMenu::eachEventItsHandler()
{
    QFETCH(bool, localeHandler);
    QFETCH(QString, type);
    QFETCH(bool, rebuilds);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    land(env, app);
    SideMenuView *view = menu(app);
    QCOMPARE(view->myFormatter().name(), QStringLiteral("en_US"));
    // The chosen row serves as the marker: a rebuild clears the choice, so row 2 staying selected
    // means that no rebuild took place.
    view->menuListTapped(2);
    QVERIFY(view->menuItems().at(2)->selected());
    // The event goes straight to the handler and Config's own locale is left alone, so a change of
    // formatter can only come from the event's data. Profile events carry the same locale entry
    // here, and it must have no effect.
    const KestranaEvent event(type, { { QStringLiteral("locale"), QStringLiteral("id_ID") } });
    if (localeHandler)
        view->onLocaleUpdated(event);
    else
        view->onProfileUpdated(event);
    QCOMPARE(!view->menuItems().at(2)->selected(), rebuilds);
    // Only the language handler with its own event gives id_ID and "1.120". The profile handler
    // with a profile event does rebuild, but stays with en_US and "1,120".
    const bool indonesian = rebuilds && type == KestranaEvent::LOCALE_CHANGED;
    QCOMPARE(view->myFormatter().name(), indonesian ? QStringLiteral("id_ID") : QStringLiteral("en_US"));
    QCOMPARE(view->currentPoints(), indonesian ? QStringLiteral("1.120") : QStringLiteral("1,120"));
    QCOMPARE(view->currentPoints(), view->myFormatter().toString(1120));
}

void TestMenu::sideMenuEffectPlaysOnTheTimersItIsHanded()
{
    // The effect gets its own timer source and no test environment is set up, so it can only end
    // through the timers passed to it.
    ManualTimerSource timers(1'000'000);
    SideMenuEffect effect(300, &timers);
    QSignalSpy ends(&effect, &SideMenuEffect::effectEnd);
    effect.play(10);
    QVERIFY(effect.isPlaying());
    // At 299 of 300 ms the effect still plays; one more millisecond ends it, and effectEnd is
    // emitted exactly once.
    timers.advance(299);
    QVERIFY(effect.isPlaying());
    timers.advance(1);
    QVERIFY(!effect.isPlaying());
    QCOMPARE(ends.count(), 1);
}

void TestMenu::aTapBesideTheRowsMarksNothing()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    WelcomeView *welcome = land(env, app);
    SideMenuView *view = menu(app);
    // An index of -1 stands for a tap that hit no row. It must be dropped before it is used to
    // look up a row, and the landing screen must stay on top.
    view->menuListTapped(-1);
    for (MenuItem *item : view->menuItems())
        QVERIFY(!item->selected());
    QCOMPARE(app->mainNav()->activeView(), welcome);
}

void TestMenu::aRowIsMarkedWhenItsScreenOpens()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    land(env, app);
    SideMenuView *view = menu(app);
    // Rows count from 0, so PrizesView, fourth in the order checked by rowsInOrder(), has index 3.
    const int prizes = 3;
    QCOMPARE(view->menuItems().at(prizes)->view(), ViewStack::viewClass(QStringLiteral("PrizesView")));

    // While the menu is still closing after a choice, a second choice opens nothing.
    app->toggleSideMenu();
    // The first 1000 ms let the menu finish opening. The tap on row 0 starts the closing, and 1 ms
    // later the menu still reports itself open, which is the moment the second tap is meant to
    // hit.
    env.advance(1000);
    view->menuListTapped(0);
    env.advance(1);
    QVERIFY(app->sideMenuOpen());
    view->menuListTapped(prizes);
    QVERIFY(!view->menuItems().at(prizes)->selected());
    env.advance(1000);
    QVERIFY(!app->sideMenuOpen());

    // The same tap that was turned down during the closing is accepted now, and the mark is
    // checked together with the screen it stands for.
    view->menuListTapped(prizes);
    QCOMPARE(app->mainNav()->activeViewClass(), ViewStack::viewClass(QStringLiteral("PrizesView")));
    QVERIFY(view->menuItems().at(prizes)->selected());
}

// "requests" counts the parameter fetches made by landing alone. "{server}/" in the expected
// picture is filled in by the test, since the server's address is only known at run time.
void TestMenu::banner_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("shown");
    QTest::newRow("held, with a picture")
        << true << "https://cdn.example/banner.png" << 0 << "https://cdn.example/banner.png";
    QTest::newRow("held, empty picture") << true << "" << 0 << "";
    QTest::newRow("held, not a web address") << true << "file:///etc/passwd" << 0 << "";
    // The image column is not used in this row; the picture comes from the server's answer.
    QTest::newRow("not held: fetched with the token") << false << QString() << 1 << "{server}/images/banner.png";
}

void TestMenu::banner()
{
    QFETCH(bool, held);
    QFETCH(QString, image);
    QFETCH(int, requests);
    QFETCH(QString, shown);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true, .server = true });
    Kestrana *app = env.app();
    Config *config = Config::getInstance();
    // The login screen's own fetch first.
    QTRY_VERIFY(config->mobileParameter());
    // Set only after the login screen's answer has arrived, since a late answer could otherwise
    // replace the value chosen here.
    config->setMobileParameter(
        held ? parameters(image, QStringLiteral("https://example.org")) : Ref<MobileParameter>());
    // Cleared before landing, so that the login screen's fetch is not counted.
    env.server().clearLog();
    WelcomeView *view = land(env, app);
    QVERIFY(view);
    // The placeholder includes the slash because the base address ends with one itself.
    shown.replace(QStringLiteral("{server}/"), env.server().baseUrl().toString());
    QTRY_COMPARE(view->bannerImageSource(), shown);
    // Waits for open requests before counting; otherwise an unwanted fetch still under way would
    // be missed in the rows that expect 0.
    QVERIFY(env.drainNetwork());
    const auto sent = env.server().requestsFor(QStringLiteral("GET mobile_parameters"));
    QCOMPARE(sent.size(), requests);
    if (requests)
        QCOMPARE(sent.first().queryValue(QStringLiteral("token")), config->apiToken());
}

void TestMenu::bannerTap_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opened");
    QTest::newRow("web link") << "https://example.org/kestrana/promo" << true;
    QTest::newRow("empty link") << "" << false;
    QTest::newRow("not a web address") << "javascript:alert(1)" << false;
}

void TestMenu::bannerTap()
{
    QFETCH(QString, link);
    QFETCH(bool, opened);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    // Held before landing, so the screen starts out with this link.
    Config::getInstance()->setMobileParameter(parameters(QStringLiteral("https://cdn.example/b.png"), link));
    WelcomeView *view = land(env, app);
    view->bannerClicked();
    // Refused links must not reach the URL opener at all, so its list stays empty for them.
    QCOMPARE(env.urls->openedUrls().size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(env.urls->openedUrls().first(), QUrl(link));
}

void TestMenu::goToMatchesRow()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    WelcomeView *view = land(env, app);
    QVERIFY(!view->goToMatchesSelected());
    view->goToMatchesRowClicked();
    QVERIFY(view->goToMatchesSelected());
    QVERIFY(Config::getInstance()->goToMatches());
    // A separate QSettings object checks the stored value, apart from what Config holds in memory.
    QSettings saved(Config::settingsFile(), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("goToMatches")).toBool(), true);
    view->goToMatchesRowClicked();
    QVERIFY(!Config::getInstance()->goToMatches());
    QSettings savedAgain(Config::settingsFile(), QSettings::IniFormat);
    QCOMPARE(savedAgain.value(QStringLiteral("goToMatches")).toBool(), false);
    // Switching on and switching off are each logged, hence two entries for two clicks.
    QCOMPARE(env.events().count(QStringLiteral("WelcomeView goToMatchesCheckbox")), 2);
}

void TestMenu::buttonsLogAndLeadOn()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    WelcomeView *view = land(env, app);
    // The landing screen shows the first name alone and in capitals, unlike the side menu with its
    // full name.
    QCOMPARE(view->memberName(), QStringLiteral("ALEX"));
    QCOMPARE(view->pointsText(), QStringLiteral("1,120"));
    view->profileButtonClicked();
    view->matchesButtonClicked();
    env.advance(Kestrana::sideMenuDuration);
    QVERIFY(env.events().contains(QStringLiteral("WelcomeView updateProfileButton")));
    QVERIFY(env.events().contains(QStringLiteral("WelcomeView matchesButton")));
    // Each button leads to its screen where that screen is part of the build.
    const QMetaObject *matches = ViewStack::viewClass(QStringLiteral("FeaturedMatchView"));
    const QMetaObject *profile = ViewStack::viewClass(QStringLiteral("MyProfileView"));
    // The matches button is pressed last, so its screen wins if the build has it, then the profile
    // screen; with neither, the landing screen stays.
    const QMetaObject *expected = matches ? matches : profile ? profile : &WelcomeView::staticMetaObject;
    QCOMPARE(app->mainNav()->activeViewClass(), expected);
    // The new screen takes the place of the old one on the main stack and is not put over it.
    QCOMPARE(app->mainNav()->length(), 1);
}

// The moc output is included below because TestMenu, with its Q_OBJECT, is declared in this source
// file and not in a header.
QTEST_MAIN(TestMenu)
#include "tst_app_menu.moc"
