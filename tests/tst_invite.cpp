// Friend invitations: the friends query page by page against the development
// server's social graph, the end of the list, a failed page in the middle, the
// friend ids kept exact, and the invitation through the sign-on bridge.
#include "AppWindow.h"
#include "Config.h"
#include "DesktopExtensionRegistry.h"
#include "DesktopSocialNetwork.h"
#include "DevServer.h"
#include "FacebookFriend.h"
#include "FacebookSSO.h"
#include "FakeExtensionRegistry.h"
#include "HostileServer.h"
#include "InviteFriendsView.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Member.h"
#include "PeakMemory.h"
#include "PopUpComponent.h"
#include "SettingsRow.h"
#include "SettingsView.h"
#include "SocialGraph.h"
#include "SocialNetwork.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"
#include "WatchedPicture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

namespace {
const QString kGraphRoute = QStringLiteral("POST __social/fql");

Ref<Member> member()
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_time_zone(QStringLiteral("Europe/London"));
    return m;
}

// Signs in (the social network too), puts the settings menu at the root.
SettingsView *openSettings(TestEnvironment &env, Kestrana *app)
{
    // The login screen's silent check of the stored (absent) token ends first.
    TestEnvironment::settle();
    env.social->webLogin({ QStringLiteral("email") }, nullptr, {});
    env.social->acceptWebLogin();
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    config->setMe(member());
    app->pushMainNavTo(QStringLiteral("SettingsView"));
    env.advance(100);
    if (!TestEnvironment::settled(app->mainNav()))
        return nullptr;
    return qobject_cast<SettingsView *>(app->mainNav()->activeView());
}

void tapRow(SettingsView *settings, const QString &tag)
{
    const auto rows = settings->items();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i]->tag() == tag)
            settings->setSelectedIndex(i);
    }
    settings->listTapped();
}

InviteFriendsView *openInvite(TestEnvironment &env, Kestrana *app)
{
    SettingsView *settings = openSettings(env, app);
    if (!settings)
        return nullptr;
    tapRow(settings, QStringLiteral("invite"));
    env.advance(100);
    if (!TestEnvironment::settled(app->mainNav()))
        return nullptr;
    return qobject_cast<InviteFriendsView *>(app->mainNav()->activeView());
}

// The list as the look reports it: 70 px rows in a 400 px list, dragged from its top to its end.
void scrollToEnd(InviteFriendsView *view, double short_ = 0)
{
    const double height = 70.0 * view->facebookFriends().size();
    view->dragStarted(0, height, 400);
    view->contentScrolled(height - 400 - short_, height, 400);
}

QStringList offsetsAsked(TestEnvironment &env)
{
    QStringList out;
    for (const auto &r : env.server().requestsFor(kGraphRoute))
        out.append(r.formValue(QStringLiteral("q")).section(QLatin1Char(' '), -1));
    return out;
}

QStringList expectedUids(int from, int count)
{
    // The friends who do not play yet, as the development server holds them.
    devserver::DevServer server;
    const QJsonArray all = server.socialGraph().nonUsers();
    QStringList out;
    for (int i = from; i < from + count && i < all.size(); ++i)
        out.append(QString::number(all.at(i).toObject().value(QStringLiteral("uid")).toInteger()));
    return out;
}

QStringList uids(InviteFriendsView *view)
{
    QStringList out;
    for (FacebookFriend *f : view->facebookFriends())
        out.append(f->uid());
    return out;
}

QByteArray friendsPage(const QList<QJsonValue> &uids)
{
    QJsonArray rows;
    for (const QJsonValue &uid : uids)
        rows.append(QJsonObject { { QStringLiteral("uid"), uid }, { QStringLiteral("name"), QStringLiteral("Friend") },
            { QStringLiteral("pic_square"), QString() } });
    return QJsonDocument(QJsonObject { { QStringLiteral("data"), rows } }).toJson(QJsonDocument::Compact);
}

// How often endlessServerKeepsTheListBounded scrolls to the end.
constexpr int kArrivals = 6;

QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}
} // namespace

class TestInvite : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pagesOfFifteenToTheEnd();
    void failedPageIsAskedForAgain();
    void endOfList_data();
    void endOfList();
    void failedFirstPageLeavesTheListEmpty();
    void oneQueryPerDrag();
    void nobodyToInvite();
    void friendIdsStayExact_data();
    void friendIdsStayExact();
    void inviteThroughTheSignOnBridge();
    void desktopStandInRecordsTheInvitation();
    void endlessServerKeepsTheListBounded_data();
    void endlessServerKeepsTheListBounded();
    void redirectedPictureShowsTheInitial();
    void looks();
    void noLastPageInTheWindow_data();
    void noLastPageInTheWindow();
};

void TestInvite::cleanup()
{
    PopUpComponent::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestInvite::pagesOfFifteenToTheEnd()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QVERIFY(view->busy());
    QTRY_COMPARE(view->facebookFriends().size(), 15);
    QVERIFY(!view->busy());
    const auto first = env.server().requestsFor(kGraphRoute);
    QCOMPARE(first.size(), 1);
    QCOMPARE(first.first().formValue(QStringLiteral("q")),
        QStringLiteral("SELECT uid, name, pic_square FROM user WHERE is_app_user = 0 AND uid IN ( SELECT uid2 FROM "
                       "friend WHERE uid1 = me() ) LIMIT 15 OFFSET 0"));
    QCOMPARE(view->facebookFriends().first()->facebookId(), view->facebookFriends().first()->uid());

    scrollToEnd(view);
    QVERIFY(view->isLoadingList());
    scrollToEnd(view); // while a page is loading nothing more is asked for
    QTRY_COMPARE(view->facebookFriends().size(), 30);
    QVERIFY(!view->isLoadingList());
    scrollToEnd(view);
    QTRY_COMPARE(view->facebookFriends().size(), 32); // the last page holds two
    // There is no last page: after the last friend every arrival at the end asks
    // for the page 15 further on, whose empty answer adds nothing.
    for (int asked = 4; asked <= 6; ++asked) {
        scrollToEnd(view);
        QVERIFY(view->isLoadingList());
        QTRY_COMPARE(offsetsAsked(env).size(), asked);
        QTRY_VERIFY(!view->isLoadingList());
        QCOMPARE(view->facebookFriends().size(), 32);
        QVERIFY(!view->listEnded());
    }
    QVERIFY(env.drainNetwork());
    QCOMPARE(offsetsAsked(env), QStringList({ "0", "15", "30", "45", "60", "75" }));
    QCOMPARE(uids(view), expectedUids(0, 32));
    QVERIFY(messageShown().isEmpty());
}

// A failed page is asked for again at the next arrival at the end: no friend is skipped.
void TestInvite::failedPageIsAskedForAgain()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->facebookFriends().size(), 15);

    env.server().setForcedStatus(kGraphRoute, 500);
    scrollToEnd(view);
    QTRY_COMPARE(messageShown(), QStringLiteral("Error getting facebook friends"));
    QVERIFY(!view->isLoadingList());
    QVERIFY(!view->busy());
    QCOMPARE(view->facebookFriends().size(), 15);

    PopUpComponent::closeDialog();
    env.server().setForcedStatus(kGraphRoute, 0);
    env.server().reset();
    scrollToEnd(view);
    QTRY_COMPARE(view->facebookFriends().size(), 30);
    QCOMPARE(offsetsAsked(env), QStringList { "15" });
    QCOMPARE(uids(view), expectedUids(0, 30));
}

void TestInvite::endOfList_data()
{
    QTest::addColumn<double>("short_");
    QTest::addColumn<bool>("asks");
    QTest::newRow("exactly at the end") << 0.0 << true;
    QTest::newRow("a fraction of a pixel short") << 0.4 << true;
    QTest::newRow("past the end (overshoot)") << -12.0 << true;
    QTest::newRow("a row short of the end") << 70.0 << false;
}

void TestInvite::endOfList()
{
    QFETCH(double, short_);
    QFETCH(bool, asks);
    TestEnvironment env;
    Kestrana *app = env.app();
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->facebookFriends().size(), 15);
    env.server().clearLog();
    scrollToEnd(view, short_);
    QCOMPARE(view->isLoadingList(), asks);
    if (asks)
        QTRY_COMPARE(view->facebookFriends().size(), 30);
    else
        QTRY_VERIFY(env.server().requestsFor(kGraphRoute).isEmpty());
}

// A drag that stays at the end after its page has come asks nothing more; the
// next drag that starts inside the list asks for the next page.
void TestInvite::oneQueryPerDrag()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->facebookFriends().size(), 15);
    env.server().clearLog();
    view->dragStarted(0, 70.0 * 15, 400);
    view->contentScrolled(70.0 * 15 - 400, 70.0 * 15, 400);
    QTRY_COMPARE(view->facebookFriends().size(), 30);
    QTRY_VERIFY(!view->isLoadingList());
    // The same drag reaches the new end and moves about there.
    for (double back : { 0.0, 0.6, 0.0, 0.3, 0.0 })
        view->contentScrolled(70.0 * 30 - 400 - back, 70.0 * 30, 400);
    QVERIFY(!view->isLoadingList());
    QCOMPARE(offsetsAsked(env), QStringList { "15" });
    scrollToEnd(view);
    QTRY_COMPARE(offsetsAsked(env), QStringList({ "15", "30" }));
}

void TestInvite::failedFirstPageLeavesTheListEmpty()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    env.server().setForcedStatus(kGraphRoute, 500);
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(messageShown(), QStringLiteral("Error getting facebook friends"));
    QVERIFY(!view->busy());
    QVERIFY(view->facebookFriends().isEmpty());
    QVERIFY(!view->nobodyToInvite());
    env.server().setForcedStatus(kGraphRoute, 0);
    env.server().clearLog();
    view->contentScrolled(0, 0, 400);
    QVERIFY(!view->isLoadingList());
    QVERIFY(env.server().requestsFor(kGraphRoute).isEmpty());
}

// A first page without anybody says so; rows without a usable id or with a
// picture that is no web address are not taken as they are.
void TestInvite::nobodyToInvite()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    env.server().setForcedBody(kGraphRoute, R"({"data":[{"uid":"not-an-id","name":"Nobody","pic_square":""}]})");
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_VERIFY(view->nobodyToInvite());
    QVERIFY(messageShown().isEmpty());
    QVERIFY(!view->busy());

    env.server().setForcedBody(
        kGraphRoute, R"({"data":[{"uid":100004000000011,"name":"Ada","pic_square":"file:///etc/passwd"}]})");
    view->loadNext();
    QTRY_COMPARE(view->facebookFriends().size(), 1);
    QVERIFY(!view->nobodyToInvite());
    QCOMPARE(view->facebookFriends().first()->uid(), QStringLiteral("100004000000011"));
    QVERIFY(view->facebookFriends().first()->pic_square().isEmpty());
}

void TestInvite::friendIdsStayExact_data()
{
    QTest::addColumn<QVariant>("uid");
    QTest::addColumn<QString>("text");
    QTest::newRow("64-bit number beyond a double's digits")
        << QVariant(qlonglong(9007199254740993LL)) << "9007199254740993";
    QTest::newRow("text") << QVariant(QStringLiteral("100004000000011")) << "100004000000011";
    QTest::newRow("exact double") << QVariant(100004000000011.0) << "100004000000011";
    QTest::newRow("double past its exact range") << QVariant(9007199254740994.0 * 4) << "";
    QTest::newRow("fraction") << QVariant(12.5) << "";
    QTest::newRow("not a number") << QVariant(QStringLiteral("1e15")) << "";
    QTest::newRow("absent") << QVariant() << "";
    QTest::newRow("negative number") << QVariant(qlonglong(-1)) << "";
    QTest::newRow("zero") << QVariant(0) << "";
    QTest::newRow("zero as text") << QVariant(QStringLiteral("0")) << "";
    QTest::newRow("negative text") << QVariant(QStringLiteral("-1")) << "";
    QTest::newRow("negative double") << QVariant(-5.0) << "";
}

void TestInvite::friendIdsStayExact()
{
    QFETCH(QVariant, uid);
    QFETCH(QString, text);
    QCOMPARE(FacebookFriend::idText(uid), text);
}

void TestInvite::inviteThroughTheSignOnBridge()
{
    TestEnvironment env;
    env.extensions->addExtension(FacebookSSO::extensionID);
    Kestrana *app = env.app();
    FacebookSSO bridge(Config::getInstance()->FACEBOOK_APP_ID); // the context the login screen would have made
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->facebookFriends().size(), 15);
    FakeExtensionContext *context = env.extensions->contexts(FacebookSSO::extensionID).value(0);
    QVERIFY(context);
    context->clearCalls();
    FacebookFriend *chosen = view->facebookFriends().first();
    view->onInvite(chosen);
    view->onInvite(chosen);
    QCOMPARE(context->calls().size(), 2);
    QCOMPARE(context->calls().first().function, QStringLiteral("invite"));
    QCOMPARE(context->calls().first().arguments,
        QVariantList({ QStringLiteral("Join me predicting soccer scores and get prizes on Kestrana!"),
            QStringLiteral("9007199254740993") }));
    QCOMPARE(env.events().count(QStringLiteral("InviteFriendsView invite click")), 2);
    QCOMPARE(env.events().count(QStringLiteral("checkPoint_INVITED_FRIEND")), 2);
    QCOMPARE(view->facebookFriends().size(), 15); // the friend stays listed
    QCOMPARE(app->mainNav()->activeView(), view);

    // Where the device has no sign-on extension nothing is sent or counted.
    env.extensions->removeExtension(FacebookSSO::extensionID);
    view->onInvite(chosen);
    QCOMPARE(context->calls().size(), 2);
    QCOMPARE(env.events().count(QStringLiteral("checkPoint_INVITED_FRIEND")), 2);
}

// This machine's sign-on extension: the invite button of a listed friend is
// logged and counted, and the stand-in records the invitation.
void TestInvite::desktopStandInRecordsTheInvitation()
{
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    DesktopExtensionRegistry *registry = env.useDesktopExtensions();
    QVERIFY(appWindow.start());
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->facebookFriends().size(), 15);
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QQuickItem *invite = nullptr;
    QTRY_VERIFY((invite = looks::findItem(window->contentItem(), QStringLiteral("inviteButton"))));
    QVERIFY(looks::waitUntilStill(window));
    DesktopSignOnContext *standIn = registry->signOnContext();
    QVERIFY(standIn); // made by the login screen's first check
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(invite));
    QTRY_COMPARE(standIn->invitations().size(), 1);
    QCOMPARE(standIn->invitations().first().recipients, view->facebookFriends().first()->uid());
    QCOMPARE(standIn->invitations().first().message,
        QStringLiteral("Join me predicting soccer scores and get prizes on Kestrana!"));
    QCOMPARE(env.events().count(QStringLiteral("InviteFriendsView invite click")), 1);
    QCOMPARE(env.events().count(QStringLiteral("checkPoint_INVITED_FRIEND")), 1);
    QCOMPARE(app->mainNav()->activeView(), view);
}

// A server that answers every page, whatever its offset: the list keeps each
// friend once and stays within its bound however large the pages; every arrival
// at the end asks once more until the bound is met.
void TestInvite::endlessServerKeepsTheListBounded_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages"); // asked for in all

    QList<QJsonValue> fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen.append(100004000000000LL + i);
    QTest::newRow("the same page at every offset") << friendsPage(fifteen) << 15 << 1 + kArrivals;
    QList<QJsonValue> mixed;
    for (const QJsonValue &uid : fifteen)
        mixed << uid << uid;
    mixed << -1 << 0 << QStringLiteral("0") << QStringLiteral("-3") << 1.5 << QStringLiteral("abc");
    QTest::newRow("each friend twice, ids that are no positive whole number")
        << friendsPage(mixed) << 15 << 1 + kArrivals;
    // Near the social layer's 2 MB answer limit.
    QList<QJsonValue> many;
    for (qint64 i = 1; i <= 30000; ++i)
        many.append(100004000000000LL + i);
    QTest::newRow("2 MB pages") << friendsPage(many) << InviteFriendsView::defaultFriendsLimit << 1;
}

void TestInvite::endlessServerKeepsTheListBounded()
{
    QFETCH(QByteArray, page);
    QFETCH(int, rows);
    QFETCH(int, pages);
    HostileServer hostile;
    QVERIFY(hostile.listen());
    hostile.playAnswer(200, "application/json", page);
    TestEnvironment env;
    Kestrana *app = env.app();
    auto *social = qobject_cast<DesktopSocialNetwork *>(env.social);
    QVERIFY(social);
    social->setServerUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(hostile.port())));
    InviteFriendsView *view = nullptr;
    const qint64 growth = peakMemoryGrowthMb([&] {
        view = openInvite(env, app);
        if (!view || !QTest::qWaitFor([&] { return hostile.requests().size() == 1 && !view->busy(); }, 10000))
            return;
        // The member keeps scrolling to the end.
        for (int i = 0; i < kArrivals; ++i) {
            scrollToEnd(view);
            if (!QTest::qWaitFor([&] { return !view->isLoadingList(); }, 10000))
                return;
        }
    });
    QVERIFY(view);
    qInfo("%d rows after %lld pages, peak grew by %lld MB", int(view->facebookFriends().size()),
        qlonglong(hostile.requests().size()), growth);
    QCOMPARE(view->listEnded(), rows == view->friendsLimit());
    QCOMPARE(view->facebookFriends().size(), rows);
    QCOMPARE(hostile.requests().size(), pages);
    QSet<QString> distinct;
    for (FacebookFriend *f : view->facebookFriends()) {
        QVERIFY(f->uid().toLongLong() > 0);
        distinct.insert(f->uid());
    }
    QCOMPARE(distinct.size(), rows);
    QVERIFY(messageShown().isEmpty());
}

// A friend's picture whose address redirects to a file on this machine: the file
// is not opened, and the row shows the friend's initial in its place.
void TestInvite::redirectedPictureShowsTheInitial()
{
    WatchedPicture localPicture;
    QVERIFY(localPicture.isValid());
    HostileServer hostile;
    QVERIFY(hostile.listen());
    const QString pictureUrl = QStringLiteral("http://127.0.0.1:%1/pictures/ada.png").arg(hostile.port());
    const QJsonArray rows { QJsonObject { { QStringLiteral("uid"), 100004000000011LL },
        { QStringLiteral("name"), QStringLiteral("Ada") }, { QStringLiteral("pic_square"), pictureUrl } } };
    hostile.answerPathWith("/__social/fql",
        QJsonDocument(QJsonObject { { QStringLiteral("data"), rows } }).toJson(QJsonDocument::Compact));
    hostile.playRedirect(302, localPicture.url().toEncoded());

    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    auto *social = qobject_cast<DesktopSocialNetwork *>(env.social);
    QVERIFY(social);
    social->setServerUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(hostile.port())));
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->facebookFriends().size(), 1);
    QQuickItem *image = nullptr;
    QTRY_VERIFY((image = looks::findItem(window->contentItem(), QStringLiteral("friendPicture"))));
    constexpr int imageError = 3;
    QTRY_COMPARE(image->property("status").toInt(), imageError);
    QQuickItem *initial = looks::findItem(window->contentItem(), QStringLiteral("friendInitial"));
    QVERIFY(initial);
    QCOMPARE(initial->property("text").toString(), QStringLiteral("A"));
    QVERIFY(!localPicture.opened());
}

// Through the window: INVITE FRIENDS from the settings menu, one friend invited by
// its button, the list scrolled to its end; pictures in both languages.
void TestInvite::looks()
{
    // Any warning of the looks fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (const QString &locale : { QStringLiteral("en_US"), QStringLiteral("id_ID") }) {
        looks::AppWindow appWindow;
        auto &[env, engine, app, window] = appWindow;
        env.extensions->addExtension(FacebookSSO::extensionID);
        QVERIFY(appWindow.start(locale));
        FacebookSSO bridge(Config::getInstance()->FACEBOOK_APP_ID);
        SettingsView *settings = openSettings(env, app);
        QVERIFY(settings);
        QQuickItem *list = nullptr;
        QTRY_VERIFY((list = looks::findItem(window->contentItem(), QStringLiteral("settingsList"))));
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        QTRY_VERIFY(list->property("count").toInt() == 8);
        // The seventh row: INVITE FRIENDS.
        const QPointF rowPoint = list->mapToScene(QPointF(list->width() / 2, 6 * 50 + 25));
        // The side menu's closing runs on after the screen came, and until it ends a
        // tap on the main stack closes the menu instead of reaching the row.
        QTRY_VERIFY(!app->sideMenuOpen());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, rowPoint.toPoint());
        QTRY_VERIFY(qobject_cast<InviteFriendsView *>(app->mainNav()->activeView()));
        auto *view = qobject_cast<InviteFriendsView *>(app->mainNav()->activeView());
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        QTRY_COMPARE(view->facebookFriends().size(), 15);
        QQuickItem *invite = nullptr;
        QTRY_VERIFY((invite = looks::findItem(window->contentItem(), QStringLiteral("inviteButton"))));
        QVERIFY(looks::waitUntilStill(window)); // pictures of the rows
        window->grabWindow().save(looks::shotPath(QStringLiteral("invite-friends-") + locale));
        // The shorter phone too.
        window->resize(320, 480);
        QVERIFY(looks::waitUntilStill(window));
        window->grabWindow().save(looks::shotPath(QStringLiteral("invite-friends-480-") + locale));
        window->resize(320, 568);
        QVERIFY(looks::waitUntilStill(window));

        FakeExtensionContext *context = env.extensions->contexts(FacebookSSO::extensionID).value(0);
        QVERIFY(context);
        context->clearCalls();
        const QPointF invitePoint = invite->mapToScene(QPointF(invite->width() / 2, invite->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, invitePoint.toPoint());
        QTRY_COMPARE(context->calls().size(), 1);
        QCOMPARE(context->calls().first().arguments.value(1).toString(), view->facebookFriends().first()->uid());

        // Flicked to its end, the list asks for the next page.
        auto *friends
            = qobject_cast<QQuickItem *>(looks::findItem(window->contentItem(), QStringLiteral("facebookFriendsList")));
        QVERIFY(friends);
        friends->setProperty("contentY", friends->property("contentHeight").toDouble() - friends->height());
        QTRY_COMPARE(view->facebookFriends().size(), 30);
    }
}

void TestInvite::noLastPageInTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QStringLiteral("en_US");
    QTest::newRow("Indonesian") << QStringLiteral("id_ID");
}

// Through the window, as a member drags: past the last of the 32 friends every
// arrival at the end of the list asks for the page 15 further on, once per drag,
// and the empty answers add nobody.
void TestInvite::noLastPageInTheWindow()
{
    QFETCH(QString, locale);
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(locale));
    InviteFriendsView *view = openInvite(env, app);
    QVERIFY(view);
    QTRY_COMPARE(view->facebookFriends().size(), 15);
    QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen());
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = looks::findItem(window->contentItem(), QStringLiteral("facebookFriendsList"))));
    const auto still = [list] { return !list->property("moving").toBool() && !list->property("dragging").toBool(); };

    // The list put at its end, then one drag: down a little and back to the end.
    for (int round = 0; round < 4; ++round) {
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QVERIFY(env.drainNetwork());
        QTRY_VERIFY(still());
        QVERIFY(looks::waitUntilStill(window));
        QPoint at = looks::centreOf(list);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        for (int i = 0; i < 5; ++i) {
            at.ry() += 20;
            QTest::mouseMove(window, at, 16);
        }
        for (int i = 0; i < 12; ++i) {
            at.ry() -= 20;
            QTest::mouseMove(window, at, 16);
        }
        QVERIFY(env.drainNetwork());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at, 16);
        QTRY_VERIFY(still());
        QVERIFY(env.drainNetwork());
    }
    QVERIFY(!view->isLoadingList());
    const QStringList asked = offsetsAsked(env);
    QVERIFY2(asked.size() >= 5, qPrintable(asked.join(u' ')));
    for (int i = 0; i < asked.size(); ++i)
        QCOMPARE(asked.at(i), QString::number(15 * i));
    QCOMPARE(uids(view), expectedUids(0, 32));
    QVERIFY(messageShown().isEmpty());
    QVERIFY(looks::saveShot(window, QStringLiteral("invite-no-last-page-") + locale));
}

QTEST_MAIN(TestInvite)
#include "tst_invite.moc"
