// The application shell: landing after login, the menu's screen changes, the
// side-menu effects and their profile check, logout, the choices made from the
// device (status bar, pictures, analytics key), and uncaught errors.
#include "Config.h"
#include "DevServer.h"
#include "DynamicSplashScreenImage.h"
#include "FakeAnalytics.h"
#include "FakeAppLifecycle.h"
#include "FakeDeviceInfo.h"
#include "FakeExtensionRegistry.h"
#include "IOSTwitter.h"
#include "Kestrana.h"
#include "LoginView.h"
#include "Member.h"
#include "MobileParameter.h"
#include "SecureStore.h"
#include "SideMenuEffect.h"
#include "SideMenuView.h"
#include "SocialNetwork.h"
#include "TestEnvironment.h"
#include "TimerSource.h"
#include "View.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QTest>

// Runs the whole application against fakes for the device, analytics, extensions and secure store,
// plus a local development server. Each test builds its own TestEnvironment, sets the device or
// Config first where the start depends on them, and then takes the application from env.app(),
// which is passed false where the test calls start() itself. Timers are manual, so effects and
// transitions move when env.advance() is called, and a check made before that sees them still
// running. Config is one shared instance through which the helpers hand the session to the
// application. ListScreen, CentreScreen and ReportsScreen are bare screens that fill the view
// stack.
class ListScreen : public View
{
    Q_OBJECT
public:
    // The tests hand the view stack a QMetaObject, not an object, so the screen has to be built
    // through the meta-object system. QMetaObject::newInstance() finds a constructor only if it is
    // marked Q_INVOKABLE; without the mark the screen could not be made this way.
    Q_INVOKABLE explicit ListScreen(QObject *parent = nullptr)
        : View(parent)
    {
        ++made;
    }
    // Counts constructions, so that a test can tell the screen already shown from a fresh one of
    // the same class. It is static and would carry over from one test to the next if init() did
    // not reset it.
    static inline int made = 0;
};

class CentreScreen : public View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CentreScreen(QObject *parent = nullptr)
        : View(parent)
    {
    }
};

class ReportsScreen : public View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ReportsScreen(QObject *parent = nullptr)
        : View(parent)
    {
    }
};

namespace {
// Builds a member with fixed details. The avatar is the part the tests vary: a null QString leaves
// avatar_thumb unset, while an empty but non-null string would still be set.
Ref<Member> member(const QString &avatar = QStringLiteral("http://127.0.0.1/images/alex.png"), int pointsNet = 1120)
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_last_name(QStringLiteral("Fairweather"));
    m->set_points(1250);
    m->set_points_net(pointsNet);
    m->set_time_zone(QStringLiteral("Europe/London"));
    if (!avatar.isNull())
        m->set_avatar_thumb(avatar);
    return m;
}

// A member is signed in and the main part is shown, with no transition left running.
void landOnMain(TestEnvironment &env, Kestrana *app)
{
    Config *config = Config::getInstance();
    // The token comes from the environment's own server rather than being a made-up string,
    // because some tests let the application send real requests to that server and wait for the
    // reply.
    config->setApiToken(env.server().issueTokenForTests());
    config->setUser_id(501);
    // The member has to be in Config before the main part is used: without one the side menu
    // refuses to open, as nothingNeedingTheSessionWithoutAMember() shows.
    config->setMe(member());
    app->goToMain();
    env.advance(100);
}

// Leaves the menu fully open by running the show effect to its end. It needs a signed-in member
// and a closed menu, since the same toggle closes a menu that is open.
void openMenu(TestEnvironment &env, Kestrana *app)
{
    app->toggleSideMenu();
    env.advance(Kestrana::sideMenuDuration);
}
} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and again before every data row, so each row
    // counts its ListScreens from zero.
    void init() { ListScreen::made = 0; }

    void startShowsLoginAndTheMenu();
    void goToMainLandsByTheSetting_data();
    void goToMainLandsByTheSetting();
    void pushMainNavTo_data();
    void pushMainNavTo();
    void menuChoiceWhileTheMenuClosesIsLost();
    void menuClosesByTapAndLeftSwipeOnly();
    void openingTheMenuReloadsAMissingAvatar_data();
    void openingTheMenuReloadsAMissingAvatar();
    void nothingNeedingTheSessionWithoutAMember();
    void logoutEndsTheSession();
    void choicesByDevice_data();
    void choicesByDevice();
    void analyticsKey_data();
    void analyticsKey();
    void uncaughtErrorsAreLoggedAfterStart();
    void tweetBridgeMadeWhenSupported_data();
    void tweetBridgeMadeWhenSupported();
    void debugButtonOnlyWithDebugAndASession();
};

// Splits construction from start: both stacks already hold their first view beforehand, but the
// views become active only through start().
void TestApp::startShowsLoginAndTheMenu()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    // Passing false leaves the application unstarted, so the state before start() can be checked.
    Kestrana *app = env.app(false);
    QVERIFY(qobject_cast<LoginView *>(app->mainNav()->activeView()));
    QVERIFY(qobject_cast<SideMenuView *>(app->menuNav()->activeView()));
    QVERIFY(!app->mainNav()->activeView()->isActive());
    QCOMPARE(app->mainNavX(), 0.0);
    QVERIFY(!app->menuNavVisible());
    app->start();
    QVERIFY(app->mainNav()->activeView()->isActive());
    QVERIFY(app->menuNav()->activeView()->isActive());
    QVERIFY(!app->headerImage()->isVisible()); // the login screen hides it
}

void TestApp::goToMainLandsByTheSetting_data()
{
    QTest::addColumn<bool>("goToMatches");
    QTest::newRow("goToMatches false") << false;
    QTest::newRow("goToMatches true") << true;
}

// Checks that landing leaves exactly one screen in the main stack, chosen by goToMatches, whatever
// was there before.
void TestApp::goToMainLandsByTheSetting()
{
    QFETCH(bool, goToMatches);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Config::getInstance()->setGoToMatches(goToMatches);
    Kestrana *app = env.app();
    // Puts a second screen on the stack, over the login screen. Landing must clear both, so the
    // single-entry list expected below would fail if goToMain() merely pushed or replaced the top.
    app->mainNav()->pushView(&CentreScreen::staticMetaObject, {}, {}, ViewTransition::immediate());
    landOnMain(env, app);

    // The match list is part of another area of the build; until it is there the
    // landing screen stands in for it.
    const QMetaObject *matches = ViewStack::viewClass(QStringLiteral("FeaturedMatchView"));
    // With goToMatches false the result is WelcomeView even when the match class is found; with
    // true it is WelcomeView only when the lookup gives null.
    const QMetaObject *expected = goToMatches && matches ? matches : &WelcomeView::staticMetaObject;
    QCOMPARE(app->mainNav()->viewClasses(), QList<const QMetaObject *> { expected });
    // The landing screen gets an empty map as its data, which is not the same as an invalid
    // QVariant.
    QCOMPARE(app->mainNav()->activeView()->data(), QVariant(QVariantMap()));
    QVERIFY(app->mainNav()->activeView()->isActive());
    QVERIFY(app->headerImage()->isVisible());
}

void TestApp::pushMainNavTo_data()
{
    QTest::addColumn<bool>("detailOnTop");
    QTest::addColumn<bool>("sameClass");
    QTest::addColumn<QList<const QMetaObject *>>("expected");
    const QMetaObject *list = &ListScreen::staticMetaObject;
    const QMetaObject *reports = &ReportsScreen::staticMetaObject;
    // The first flag puts a CentreScreen over the list, the second asks for the class of the list
    // itself. The expected classes run from the bottom of the stack to the top.
    QTest::newRow("another screen replaces the top") << false << false << QList<const QMetaObject *> { reports };
    QTest::newRow("the screen shown only closes the menu") << false << true << QList<const QMetaObject *> { list };
    // The stack is list, detail before the choice and list, reports after it: the top entry alone
    // is exchanged and the list below survives.
    QTest::newRow("over a detail screen only the detail goes")
        << true << false << QList<const QMetaObject *> { list, reports };
}

// Follows one menu choice from the open menu to the closed one. The two outcomes differ in when
// the hide effect starts, so its state is checked before any time passes.
void TestApp::pushMainNavTo()
{
    QFETCH(bool, detailOnTop);
    QFETCH(bool, sameClass);
    QFETCH(QList<const QMetaObject *>, expected);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    landOnMain(env, app);
    const auto now = ViewTransition::immediate();
    app->mainNav()->replaceView(&ListScreen::staticMetaObject, QVariantMap { { QStringLiteral("n"), 1 } }, {}, now);
    // A QPointer turns null when its view is destroyed, so the comparison further down also fails
    // safely if the list was thrown away instead of kept.
    QPointer<View> list = app->mainNav()->activeView();
    if (detailOnTop)
        app->mainNav()->pushView(&CentreScreen::staticMetaObject, {}, {}, now);
    openMenu(env, app);
    QVERIFY(app->menuNavVisible());
    QVERIFY(!app->headerImage()->isVisible());

    const QMetaObject *target = sameClass ? &ListScreen::staticMetaObject : &ReportsScreen::staticMetaObject;
    // The data carries n = 2 while the list was shown with n = 1. That difference tells whether a
    // choice of the screen already shown touches its data.
    app->pushMainNavTo(target, QVariantMap { { QStringLiteral("n"), 2 } });
    QCOMPARE(app->mainNav()->viewClasses(), expected);
    if (sameClass) {
        QCOMPARE(app->mainNav()->activeView(), list.data());
        // Still 1: choosing the screen already shown drops the new data and makes no second
        // ListScreen. It goes straight to closing the menu, so the hide effect is playing with no
        // time advanced.
        QCOMPARE(list->data().toMap().value(QStringLiteral("n")).toInt(), 1);
        QCOMPARE(ListScreen::made, 1);
        QVERIFY(app->hideSideMenuEffect()->isPlaying());
    } else {
        // The menu closes once the replacement is in place.
        QVERIFY(!app->hideSideMenuEffect()->isPlaying());
        // Moves no time but lets work that is already due run. That is enough to finish the
        // replacement, whose transition has a duration of 0, and so to start the hide effect.
        env.advance(0);
        QVERIFY(app->hideSideMenuEffect()->isPlaying());
    }
    // Runs the hide effect to its end. Only then are the menu gone, the header image back and the
    // main part at x = 0 again.
    env.advance(Kestrana::sideMenuDuration);
    QVERIFY(!app->sideMenuOpen());
    QVERIFY(!app->menuNavVisible());
    QVERIFY(app->headerImage()->isVisible());
    QCOMPARE(app->mainNavX(), 0.0);
}

// Covers the time in which the menu is still sliding shut. A choice made then is dropped, not
// queued: the landing screen stays on top.
void TestApp::menuChoiceWhileTheMenuClosesIsLost()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    landOnMain(env, app);
    openMenu(env, app);
    // The second toggle begins the closing. No time is advanced after it, so everything below
    // happens while the hide effect is playing.
    app->toggleSideMenu();
    QVERIFY(app->hideSideMenuEffect()->isPlaying());
    app->pushMainNavTo(&ReportsScreen::staticMetaObject);
    QVERIFY(qobject_cast<WelcomeView *>(app->mainNav()->activeView()));
    // Asking again while it closes changes nothing either.
    app->toggleSideMenu();
    QVERIFY(app->hideSideMenuEffect()->isPlaying());
    QVERIFY(!app->showSideMenuEffect()->isPlaying());
}

// Taps and swipes on the main part act on an open menu alone. Negative distances are swipes to the
// left, and they close it; positive ones leave it open.
void TestApp::menuClosesByTapAndLeftSwipeOnly()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    landOnMain(env, app);

    // Neither gesture may open the menu; that is left to toggleSideMenu().
    app->mainNavClicked();
    app->mainNavSwiped(-80);
    QVERIFY(!app->sideMenuOpen()); // ignored while closed
    QVERIFY(!app->showSideMenuEffect()->isPlaying());

    openMenu(env, app);
    app->mainNavSwiped(80);
    QVERIFY(!app->hideSideMenuEffect()->isPlaying());
    app->mainNavSwiped(-80);
    QVERIFY(app->hideSideMenuEffect()->isPlaying());
    env.advance(Kestrana::sideMenuDuration);
    QVERIFY(!app->sideMenuOpen());

    openMenu(env, app);
    app->mainNavClicked();
    env.advance(Kestrana::sideMenuDuration);
    QVERIFY(!app->sideMenuOpen());
    // 80 is a quarter of a width of 320. This test sets no application size, so the value rests on
    // the size the environment starts with.
    QCOMPARE(app->quarterWidth(), 80.0);
}

void TestApp::openingTheMenuReloadsAMissingAvatar_data()
{
    QTest::addColumn<QString>("avatar");
    QTest::addColumn<int>("reloads");
    // Two reloads because the test opens the menu twice: each opening with a placeholder picture
    // asks for the profile once.
    QTest::newRow("missing picture") << QStringLiteral("http://127.0.0.1:3000/system/avatars/missing.png") << 2;
    // The file name is followed by a query here, so a check on the end of the address would not
    // find it.
    QTest::newRow("missing picture mid-address") << QStringLiteral("http://x/a/missing.png?v=2") << 2;
    QTest::newRow("own picture") << QStringLiteral("http://x/avatars/alex.png") << 0;
    // A null string makes member() leave the avatar unset. No avatar at all is not treated as a
    // placeholder picture and causes no request.
    QTest::newRow("no avatar") << QString() << 0;
}

// Opens and closes the menu twice and counts the profile requests that reach the server, so both a
// skipped reload and a doubled one show up.
void TestApp::openingTheMenuReloadsAMissingAvatar()
{
    QFETCH(QString, avatar);
    QFETCH(int, reloads);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    landOnMain(env, app);
    Config::getInstance()->setMe(member(avatar));
    // Drops whatever was logged during the start and the landing, so the count at the end covers
    // the two openings alone.
    env.server().clearLog();

    for (int i = 0; i < 2; ++i) {
        const Ref<Member> before = Config::getInstance()->me();
        openMenu(env, app);
        if (reloads) {
            // The request goes over a real connection, which env.advance() does not drive.
            // QTRY_VERIFY keeps processing events until the reply has put another member into
            // Config, or gives up after its time limit.
            QTRY_VERIFY(Config::getInstance()->me() != before);
            // Keep reloading: the member of the next opening still has no picture.
            Config::getInstance()->setMe(member(avatar));
        }
        app->toggleSideMenu();
        env.advance(Kestrana::sideMenuDuration);
    }
    // Waits for outstanding requests before counting. Without it, a request still under way could
    // be overlooked and the rows expecting 0 would pass wrongly.
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(QStringLiteral("GET members/profile")).size(), reloads);
}

// Without a member the menu neither opens nor leads anywhere. The taps are sent straight to the
// menu view, since it exists even while hidden, and the login screen has to stay.
void TestApp::nothingNeedingTheSessionWithoutAMember()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    QVERIFY(!Config::getInstance()->me());
    app->toggleSideMenu();
    QVERIFY(!app->sideMenuOpen());
    QVERIFY(!app->menuNavVisible());
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    menu->menuListTapped(0);
    menu->miniProfileTapped();
    QVERIFY(qobject_cast<LoginView *>(app->mainNav()->activeView()));
    QVERIFY(menu->currentPoints().isEmpty());
}

// Separates what belongs to the session from what outlives it. Member, token, user id, stored
// profile and social session go; the mobile parameter and goToMatches stay.
void TestApp::logoutEndsTheSession()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    landOnMain(env, app);
    Config *config = Config::getInstance();
    auto parameter = ValueObject::create<MobileParameter>();
    config->setMobileParameter(parameter);
    config->setGoToMatches(true);
    // A stored profile is what a logout has to remove; the check after logout() would prove
    // nothing if the store had been empty to begin with.
    env.secureStore->setItem(QStringLiteral("facebookProfile"), R"({"accessToken":"DEVFBTOKEN-kestrana-local"})");
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    // Makes sure the menu really showed points, so finding them empty afterwards is an effect of
    // the logout.
    QVERIFY(!menu->currentPoints().isEmpty());
    // Clears the events of the landing, so that the first event checked below is the first one
    // logout() itself sends.
    env.analytics->clear();

    app->logout();

    QCOMPARE(app->mainNav()->viewClasses(), QList<const QMetaObject *> { &LoginView::staticMetaObject });
    // The stack gets a login screen in the loggedOut state, which keeps it from signing the user
    // in again by itself.
    QCOMPARE(app->mainNav()->activeView()->currentState(), QStringLiteral("loggedOut"));
    QVERIFY(!env.secureStore->getItem(QStringLiteral("facebookProfile")));
    QVERIFY(!config->me());
    QVERIFY(config->apiToken().isEmpty());
    QCOMPARE(config->user_id(), 0);
    QCOMPARE(config->mobileParameter(), parameter);
    QVERIFY(config->goToMatches());
    QVERIFY(!env.social->hasSession());
    QVERIFY(menu->currentPoints().isEmpty());
    QVERIFY(menu->memberName().isEmpty());
    // The order matters: logout is reported before anything else, and the checkpoint comes last.
    QCOMPARE(env.events().first(), QStringLiteral("logout"));
    QCOMPARE(env.events().last(), QStringLiteral("checkPoint_LOGGED_OUT"));
    // No silent login on the new login screen.
    QVERIFY(!env.events().contains(QStringLiteral("Facebook Login success")));
}

// Two heights are kept apart on purpose. The status bar padding follows the application height,
// while the three pictures follow the screen height, so rows with differing heights show which one
// is used.
void TestApp::choicesByDevice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("os");
    QTest::addColumn<int>("appHeight");
    QTest::addColumn<int>("screenHeight");
    QTest::addColumn<QString>("aspect");
    QTest::addColumn<double>("padding");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("loginBackground");
    QTest::addColumn<QString>("splash");
    const QString bgTall = QStringLiteral("bg-568h"), bgTablet = QStringLiteral("bg-tablet"),
                  bg2x = QStringLiteral("bg@2x");
    const QString lTall = QStringLiteral("login-bg-568h"), lTablet = QStringLiteral("login-bg-tablet"),
                  l2x = QStringLiteral("login-bg@2x");
    const QString sTall = QStringLiteral("splash-568h"), sPortrait = QStringLiteral("splash-tablet-portrait"),
                  sLandscape = QStringLiteral("splash-tablet-landscape"), s2x = QStringLiteral("splash@2x");
    const QString ios7 = QStringLiteral("iPhone OS 7.0.4 iPhone5,1");
    QTest::newRow("iOS 7 tall phone") << "IOS 7.0" << ios7 << 1136 << 1136 << "portrait" << 40.0 << bgTall << lTall
                                      << sTall;
    QTest::newRow("iOS 7 at 960") << "IOS 7.0" << ios7 << 960 << 960 << "portrait" << 40.0 << bg2x << l2x << s2x;
    // An application height of 480 gives 20, half of the 40 that the same system gets at 960 and
    // 1136.
    QTest::newRow("iOS 7 short") << "IOS 7.0" << ios7 << 480 << 920 << "portrait" << 20.0 << bg2x << l2x << s2x;
    QTest::newRow("iOS 8 tablet") << "IOS 8.1" << QStringLiteral("iPad OS 8.1 iPad3,1") << 1024 << 1024 << "portrait"
                                  << 40.0 << bgTablet << lTablet << sPortrait;
    QTest::newRow("iOS 6") << "IOS 6.1" << QStringLiteral("iPhone OS 6.1.3 iPhone4,1") << 960 << 960 << "portrait"
                           << 0.0 << bg2x << l2x << s2x;
    // The third word of the system text should be the version. Here it is "beta", so no padding is
    // added. A screen height of 1096 also sets the pictures apart: the tall background and splash
    // are chosen, but the login background is still the @2x one.
    QTest::newRow("iOS, version not a number")
        << "IOS 7.0" << QStringLiteral("iPhone OS beta") << 1136 << 1096 << "portrait" << 0.0 << bgTall << l2x << sTall;
    // There is no third word to read a version from, so the padding is 0. The application height
    // of 1136 would suggest a tall phone, yet the screen height of 1004 selects the tablet
    // pictures.
    QTest::newRow("iOS, no third piece") << "IOS 7.0" << QStringLiteral("iPhone OS") << 1136 << 1004 << "portrait"
                                         << 0.0 << bgTablet << lTablet << sPortrait;
    // The third word, 7.0, would be enough for padding, but the platform does not begin with IOS.
    // At a screen height of 1280 both backgrounds are the tall ones while the splash falls back to
    // @2x.
    QTest::newRow("Android") << "AND 4.4" << QStringLiteral("Linux 3.4 7.0") << 1136 << 1280 << "portrait" << 0.0
                             << bgTall << lTall << s2x;
    // The platform contains IOS but does not start with it, so even a version 7 system gets no
    // padding. With a screen height of 500 the landscape aspect picks the tablet splash.
    QTest::newRow("platform text not beginning with IOS")
        << "X IOS 7" << ios7 << 1136 << 500 << "landscape" << 0.0 << bg2x << l2x << sLandscape;
    // The same screen height of 500 as in the row above, but in portrait, which gives the @2x
    // splash: the aspect alone makes the difference.
    QTest::newRow("tablet splash in portrait")
        << "DESKTOP" << QString() << 568 << 500 << "portrait" << 0.0 << bg2x << l2x << s2x;
}

// Checks each choice twice where it can: the padding through the static function and again through
// the application after landing.
void TestApp::choicesByDevice()
{
    QFETCH(QString, platform);
    QFETCH(QString, os);
    QFETCH(int, appHeight);
    QFETCH(int, screenHeight);
    QFETCH(QString, aspect);
    QFETCH(double, padding);
    QFETCH(QString, background);
    QFETCH(QString, loginBackground);
    QFETCH(QString, splash);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    // The fake device is filled in before env.app(), so the application meets these values from
    // its start.
    env.device->setPlatformText(platform);
    env.device->setOsText(os);
    env.device->setScreenResolution(QSize(640, screenHeight));
    Kestrana *app = env.app();
    app->setApplicationSize(QSize(320, appHeight));

    QCOMPARE(Kestrana::statusBarOffset(platform, os, appHeight), padding);
    // Landing twice shows that the padding is set and not added up: a row with 40 must still read
    // 40 afterwards, not 80.
    landOnMain(env, app);
    QCOMPARE(app->actionBarPaddingTop(), padding);
    landOnMain(env, app);
    QCOMPARE(app->actionBarPaddingTop(), padding); // the same at every landing

    const auto name
        = [](const QString &url) { return url.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, -2); };
    QCOMPARE(name(app->getBgImageSource()), background);
    QCOMPARE(name(LoginView::bgImageSourceFor(screenHeight)), loginBackground);
    QCOMPARE(name(DynamicSplashScreenImage::getImageSource(aspect, screenHeight)), splash);
}

void TestApp::analyticsKey_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("store");
    QTest::addColumn<QString>("key"); // the Config member it must be
    QTest::newRow("iOS store") << "IOS 7.0" << true << "FLURRY_KEY_IOS_STORE";
    QTest::newRow("iOS") << "IOS 7.0" << false << "FLURRY_KEY_IOS";
    QTest::newRow("Android store") << "AND 4.4" << true << "FLURRY_KEY_ANDROID_STORE";
    QTest::newRow("Android") << "AND 4.4" << false << "FLURRY_KEY_ANDROID";
    // A platform that is neither of the two gets no key, even as a store version.
    QTest::newRow("neither") << "QNX 2.1" << true << QString();
}

void TestApp::analyticsKey()
{
    QFETCH(QString, platform);
    QFETCH(bool, store);
    QFETCH(QString, key);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    env.device->setPlatformText(platform);
    Config *config = Config::getInstance();
    config->setStoreVersion(store);
    // The rows name a Config member instead of holding its value, so the value is looked up here,
    // from the same Config the application uses.
    const QHash<QString, QString> keys { { "FLURRY_KEY_IOS_STORE", config->FLURRY_KEY_IOS_STORE },
        { "FLURRY_KEY_IOS", config->FLURRY_KEY_IOS }, { "FLURRY_KEY_ANDROID_STORE", config->FLURRY_KEY_ANDROID_STORE },
        { "FLURRY_KEY_ANDROID", config->FLURRY_KEY_ANDROID } };
    env.app();
    // An exact list is compared: one session with the right key, or no session at all when the row
    // has no key.
    QCOMPARE(env.analytics->sessionKeys(), key.isEmpty() ? QStringList() : QStringList { keys.value(key) });
    env.analytics->setSupported(false);
}

// Reports one error before start() and one after it. The handler is in place from start() on, so
// the early one leaves no event, and the later one is logged without disturbing the login screen.
void TestApp::uncaughtErrorsAreLoggedAfterStart()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app(false);
    env.lifecycle->reportUncaughtError(QStringLiteral("early"));
    app->start();
    env.lifecycle->reportUncaughtError(QStringLiteral("TypeError: x is undefined"));
    QVERIFY(!env.events().contains(QStringLiteral("UNCAUGHT ERROR: early")));
    QVERIFY(env.events().contains(QStringLiteral("UNCAUGHT ERROR: TypeError: x is undefined")));
    QVERIFY(qobject_cast<LoginView *>(app->mainNav()->activeView()));
}

void TestApp::tweetBridgeMadeWhenSupported_data()
{
    QTest::addColumn<bool>("supported");
    QTest::newRow("device with the extension") << true;
    QTest::newRow("without it") << false;
}

void TestApp::tweetBridgeMadeWhenSupported()
{
    QFETCH(bool, supported);
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    // The extension has to be there before env.app(), because whether the bridge is made is
    // settled while the application starts.
    if (supported)
        env.extensions->addExtension(IOSTwitter::extensionID);
    Kestrana *app = env.app();
    QCOMPARE(app->iosTwitter() != nullptr, supported);
    QCOMPARE(IOSTwitter::isSupported(), supported);
    // Called in both rows on purpose: without the extension it must do nothing, and no context may
    // come into being.
    IOSTwitter::sendTweet(QStringLiteral("GOAL! #kestrana"));
    FakeExtensionContext *context = env.extensions->context(IOSTwitter::extensionID);
    QCOMPARE(context != nullptr, supported);
    // Comparing the full list of names also shows that making the bridge called no other native
    // function.
    if (context)
        QCOMPARE(context->functionNames(), QStringList { QStringLiteral("sendTweet") });
    QCOMPARE(app->replaceTransition().duration, 0);
    QCOMPARE(app->replaceTransition().mode, ViewTransition::Cover);
}

// Walks through the combinations in turn: debug alone is not enough, debug with a member shows the
// button, and the member alone hides it again.
void TestApp::debugButtonOnlyWithDebugAndASession()
{
    TestEnvironment env({ .desktopSocialNetwork = true, .manualTimers = true });
    Kestrana *app = env.app();
    Config *config = Config::getInstance();
    QVERIFY(!app->debugButtonVisible());
    config->setDebug(true);
    QVERIFY(!app->debugButtonVisible());
    config->setMe(member());
    QVERIFY(app->debugButtonVisible());
    config->setDebug(false);
    QVERIFY(!app->debugButtonVisible());
}

// The include that follows holds the meta-object code for the Q_OBJECT classes declared in this
// .cpp, the three screens among them; they would not link without it.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
