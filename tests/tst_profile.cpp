// The profile screen: what each activation reloads and opens, the back control,
// the favourite-team picker's preselection and change, the go-to-matches option,
// and the faults of its requests.
#include "Config.h"
#include "DevServer.h"
#include "Favorite_team.h"
#include "Helpers.h"
#include "Kestrana.h"
#include "Member.h"
#include "ModalDialog.h"
#include "MyProfileView.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "SideMenuView.h"
#include "Team.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QPointer>
#include <QTest>

namespace {
// The zone is handed on exactly as given, so a null QString and an empty one stay different; the
// time zone test depends on that. No favourite team is set, so a team shown after loading came
// from the server's profile.
Ref<Member> member(const QString &zone)
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_points_net(7);
    m->set_time_zone(zone);
    return m;
}

// Signs in with that member, lands, and puts the profile at the root.
MyProfileView *openProfile(TestEnvironment &env, const Ref<Member> &me)
{
    // Token and member are set before goToMain(), so the landing screen already runs signed in.
    // The log is cleared after landing and before the push, which lets a test read the number of
    // profile requests as the number this screen caused. The cast gives null when another screen
    // is on top, so callers check the result before using it.
    Kestrana *app = env.app();
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    config->setMe(me);
    app->goToMain();
    env.advance(100);
    TimezoneDialog::closeDialog(); // the landing screen's
    env.server().clearLog();
    app->pushMainNavTo(QStringLiteral("MyProfileView"));
    env.advance(100);
    return qobject_cast<MyProfileView *>(app->mainNav()->activeView());
}

// Waits up to five seconds for the points text to stop being null. It is null until a profile has
// been taken in and stays null after a failed request, so this may only be used where the profile
// is meant to arrive.
bool profileLoaded(MyProfileView *view)
{
    return QTest::qWaitFor([view] { return !view->currentPoints().isNull(); }, 5000);
}

// Turns a team id into its row in the picker. A missing team gives -1, the same number the view
// uses for "no selection", so a caller that compares the two must also check that the team was
// found.
int indexOfTeam(MyProfileView *view, int id)
{
    const auto teams = view->teams();
    for (int i = 0; i < teams.size(); ++i) {
        if (teams[i]->id() == id)
            return i;
    }
    return -1;
}

// The dialog object can be absent or present but closed, hence both checks.
bool busyShown()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen();
}

// Gives a null string when no message is open, so comparing with QString() asserts that the member
// was told nothing.
QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}

// Method and path as one key: the same text selects the requests in the server's log and the route
// that gets a forced status, body or delay.
const QString kProfileRoute = QStringLiteral("GET members/profile");
const QString kTeamsRoute = QStringLiteral("GET teams");
const QString kFavouriteRoute = QStringLiteral("POST members/update_favorite_team");
} // namespace

// Qt Test runs the private slots one after another and calls a slot once for each row of its _data
// partner. Every test builds its own TestEnvironment, but Config and the dialogs are reached
// through static accessors, so what a test leaves in them is visible to the next one.
class TestProfile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void activationReloadsTheProfile();
    void failedProfileKeepsTheMember();
    void timezoneDialogOnlyWithoutAZone_data();
    void timezoneDialogOnlyWithoutAZone();
    void backControlOnlyWhenBackable();

    void pickerPreselection_data();
    void pickerPreselection();
    void choosingATeamSendsAndReloads();
    void refusedTeamChangeShowsItsMessage();
    void leavingBeforeTheAnswerStillReloads();
    void emptyTeamListSendsNothing();
    void faults_data();
    void faults();

    void goToMatchesRowToggles();
    void missingScreensDoNothing();
};

// Runs after every test row, also after one that a failed check ended early. The dialogs are
// closed here because a leftover one would make the next row's busyShown() or messageShown()
// report something that row didn't cause.
void TestProfile::cleanup()
{
    TimezoneDialog::closeDialog();
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TestEnvironment::settle();
}

// The member signed in with carries 7 points and no team, so matching points and a team name can
// only come from the server's answer. The new member must be one and the same in Config and in the
// view.
void TestProfile::activationReloadsTheProfile()
{
    TestEnvironment env;
    const Ref<Member> local = member(QStringLiteral("London"));
    MyProfileView *view = openProfile(env, local);
    QVERIFY(view);
    QVERIFY(profileLoaded(view));
    // One activation, one request: a second would mean that opening the screen loads twice.
    QCOMPARE(env.server().requestsFor(kProfileRoute).size(), 1);
    const Ref<Member> fresh = Config::getInstance()->me();
    QVERIFY(fresh != local);
    QCOMPARE(view->member(), fresh);
    QCOMPARE(view->currentPoints(), Helpers::formatPoints(env.server().memberPointsNet(), Config::getInstance()->locale()));
    QVERIFY(view->hasFavoriteTeam());
    QCOMPARE(view->favoriteTeamName(), fresh->favorite_team()->name());
}

// The fault is set before the screen opens because the activation itself sends the request.
void TestProfile::failedProfileKeepsTheMember()
{
    TestEnvironment env;
    env.server().setForcedStatus(kProfileRoute, 500);
    const Ref<Member> local = member(QStringLiteral("London"));
    MyProfileView *view = openProfile(env, local);
    QVERIFY(view);
    // First the request must reach the server, then drainNetwork() lets its answer be handled.
    // Without both waits the "nothing changed" checks below could pass simply because the fault
    // had not come in yet.
    QTRY_COMPARE(env.server().requestsFor(kProfileRoute).size(), 1);
    QVERIFY(env.drainNetwork());
    QCOMPARE(Config::getInstance()->me(), local);
    QCOMPARE(view->member(), local);
    QVERIFY(view->currentPoints().isNull());
    // A failed reload is silent here, unlike the faults of the picker's requests, which open a
    // message.
    QCOMPARE(messageShown(), QString());
}

// QString() is null and QString("") is empty but not null. Only the null one counts as "no zone
// chosen", so a test on isEmpty() in the view would break the second row.
void TestProfile::timezoneDialogOnlyWithoutAZone_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<bool>("opened");
    QTest::newRow("none") << QString() << true;
    QTest::newRow("empty text counts as a zone") << QString("") << false;
    QTest::newRow("chosen") << QStringLiteral("London") << false;
}

void TestProfile::timezoneDialogOnlyWithoutAZone()
{
    QFETCH(QString, zone);
    QFETCH(bool, opened);
    TestEnvironment env;
    MyProfileView *view = openProfile(env, member(zone));
    QVERIFY(view);
    QCOMPARE(TimezoneDialog::dialog() != nullptr, opened);
    QVERIFY(profileLoaded(view));

    // Every activation asks again, also the return from a screen pushed over it.
    TimezoneDialog::closeDialog();
    // The loaded profile has replaced the member in Config, so the one with the zone under test is
    // put back before the screen is activated again.
    Config::getInstance()->setMe(member(zone));
    ViewStack *nav = env.app()->mainNav();
    nav->pushView(ViewStack::viewClass(QStringLiteral("WelcomeView")));
    QTRY_VERIFY(!qobject_cast<MyProfileView *>(nav->activeView()) && nav->activeView()->isActive());
    // Closed once more before going back, so a dialog found after popView() was opened by the
    // return itself.
    TimezoneDialog::closeDialog();
    nav->popView();
    QTRY_VERIFY(qobject_cast<MyProfileView *>(nav->activeView()) && nav->activeView()->isActive());
    QCOMPARE(TimezoneDialog::dialog() != nullptr, opened);
}

// The root profile ignores its back control and stays the same object. A second profile pushed
// with backable set to true is popped by the same call.
void TestProfile::backControlOnlyWhenBackable()
{
    TestEnvironment env;
    MyProfileView *root = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(root);
    QVERIFY(!root->backable());
    root->backClicked();
    env.advance(100);
    QCOMPARE(env.app()->mainNav()->activeView(), root);

    ViewStack *nav = env.app()->mainNav();
    nav->pushView(&MyProfileView::staticMetaObject, QVariantMap { { QStringLiteral("backable"), true } });
    auto *pushed = qobject_cast<MyProfileView *>(nav->activeView());
    QVERIFY(pushed && pushed != root);
    QTRY_VERIFY(pushed->isActive());
    QVERIFY(pushed->backable());
    pushed->backClicked();
    QTRY_VERIFY(nav->activeView() && nav->activeView()->isActive());
    // The screen below is recognised by its class and its backable flag, not by the root pointer,
    // so the check also holds if the stack builds that screen anew.
    QVERIFY(qobject_cast<MyProfileView *>(nav->activeView()));
    QVERIFY(!qobject_cast<MyProfileView *>(nav->activeView())->backable());
}

// The expected column mixes team ids with the codes 0, -1 and -2. In the first row its -1 is only
// a placeholder: the test replaces it with the server's favourite team id.
void TestProfile::pickerPreselection_data()
{
    QTest::addColumn<int>("favouriteId"); // 0: none, -1: the server's own
    QTest::addColumn<int>("earlierIndex"); // a selection made before the list comes again; -1: none
    QTest::addColumn<int>("expectedId"); // 0: the first team, -1: no selection, -2: the earlier one
    QTest::newRow("server's favourite") << -1 << -1 << -1;
    QTest::newRow("favourite among the teams") << 5 << -1 << 5;
    QTest::newRow("favourite not among them: no selection") << 9999 << -1 << -1;
    QTest::newRow("favourite not among them: earlier selection kept") << 9999 << 2 << -2;
    QTest::newRow("no favourite: the first") << 0 << -1 << 0;
}

// Edits the loaded member in place and then opens the picker, so the preselection is worked out
// from the edited favourite. It has to wait for the profile first, since a later answer would
// replace the member being edited.
void TestProfile::pickerPreselection()
{
    QFETCH(int, favouriteId);
    QFETCH(int, earlierIndex);
    QFETCH(int, expectedId);
    TestEnvironment env;
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    QVERIFY(profileLoaded(view));
    // Opens the picker once beforehand and selects a row, so the second opening finds a selection
    // to keep when the favourite is not in the list.
    if (earlierIndex >= 0) {
        view->chooseTeamClicked();
        QTRY_VERIFY(view->spinnerVisible());
        view->setSelectedTeamIndex(earlierIndex);
    }
    const Ref<Member> me = view->member();
    if (favouriteId < 0) {
        expectedId = env.server().memberFavoriteTeamId();
    } else if (favouriteId == 0) {
        me->set_favorite_team({});
    } else {
        auto team = ValueObject::create<Favorite_team>();
        team->set_id(favouriteId);
        me->set_favorite_team(team);
    }
    QCOMPARE(view->hasFavoriteTeam(), favouriteId != 0);

    // Both controls open the same picker; they differ in the event logged, which the last check
    // tells apart.
    if (favouriteId == 0)
        view->chooseTeamClicked();
    else
        view->favTeamGroupClicked();
    QVERIFY(busyShown());
    QCOMPARE(ProgressDialog::dialog()->messageText(), QStringLiteral("Loading.."));
    // The wait is on the busy dialog because, with an earlier selection, the picker was already
    // visible before the second answer and its visibility would prove nothing.
    QTRY_VERIFY(!busyShown());
    QVERIFY(view->spinnerVisible());
    QVERIFY(!busyShown());
    QCOMPARE(env.server().requestsFor(kTeamsRoute).first().queryValue(QStringLiteral("league_id")),
        QString::number(Config::getInstance()->defaultLeagueId()));
    QVERIFY(view->teams().size() > 1);
    QCOMPARE(view->teamNames().size(), view->teams().size());
    // Only a positive code is looked up as a team: 5 becomes the row of team 5. -2 becomes the
    // earlier index, 2. The codes 0 and -1 are already the wanted index, the first row and no
    // selection.
    const int expectedIndex = expectedId > 0 ? indexOfTeam(view, expectedId)
        : expectedId == -2                   ? earlierIndex
                                             : expectedId;
    QCOMPARE(view->selectedTeamIndex(), expectedIndex);
    // If team 5 were not in the list, indexOfTeam() would give -1 and an empty selection would
    // match it; this makes that case fail.
    QVERIFY(expectedId <= 0 || expectedIndex >= 0);
    QVERIFY(env.events().contains(
        favouriteId == 0 ? QStringLiteral("MyProfileView chooseTeam") : QStringLiteral("MyProfileView favTeamGroup")));
}

// Follows a confirmed change from the tap to the reloaded member: the picker closes and the busy
// dialog opens at once, the id is posted, and the profile is then asked for a second time.
void TestProfile::choosingATeamSendsAndReloads()
{
    TestEnvironment env;
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    QVERIFY(profileLoaded(view));
    const int before = env.server().memberFavoriteTeamId();
    view->favTeamGroupClicked();
    QTRY_VERIFY(view->spinnerVisible());
    // Team 3, or 4 when the member already has 3, so the choice is a real change whatever the
    // server starts with.
    const int pick = indexOfTeam(view, before == 3 ? 4 : 3);
    QVERIFY(pick >= 0);
    view->setSelectedTeamIndex(pick);
    const int pickedId = view->teams()[pick]->id();
    const Ref<Member> shown = view->member();

    // Must be switched on before the confirmation, because it notes which requests are out at the
    // moment an event is logged.
    env.noteRequestsOutAtEvents();
    view->selectButtonClicked();
    QVERIFY(!view->spinnerVisible());
    QVERIFY(busyShown());
    QCOMPARE(ProgressDialog::dialog()->messageText(), QStringLiteral("Submitting.."));
    // Two in all: the activation's request and the reload after the change.
    QTRY_COMPARE(env.server().requestsFor(kProfileRoute).size(), 2);
    QCOMPARE(env.server().requestsFor(kFavouriteRoute).size(), 1);
    QCOMPARE(env.server().requestsFor(kFavouriteRoute).first().formValue(QStringLiteral("favorite_team_id")),
        QString::number(pickedId));
    // The busy dialog covers the change only; it is already gone when the reload has been sent.
    QVERIFY(!busyShown());
    QTRY_VERIFY(view->member() != shown);
    QCOMPARE(Config::getInstance()->me(), view->member());
    QCOMPARE(view->member()->favorite_team()->id(), pickedId);
    const QStringList events = env.events();
    QVERIFY(events.contains(QStringLiteral("MyProfileView updateFavoriteTeamSuccess")));
    QVERIFY(events.contains(QStringLiteral("checkPoint_FAVORITE_TEAM")));
    QCOMPARE(messageShown(), QString());
    // The success is logged and the check-point passed before the profile is asked for.
    for (const QString &event : { QStringLiteral("MyProfileView updateFavoriteTeamSuccess"),
             QStringLiteral("checkPoint_FAVORITE_TEAM") }) {
        const QList<QStringList> out = env.requestsOutAt(event);
        // One entry for each time the event was logged, so size 1 also says that it was logged
        // once.
        QCOMPARE(out.size(), 1);
        QVERIFY2(!out.first().contains(QStringLiteral("members/profile")), qPrintable(event));
    }
}

// Picks another team than the member's and confirms it; returns the picked id.
static int confirmAnotherTeam(TestEnvironment &env, MyProfileView *view)
{
    const int before = env.server().memberFavoriteTeamId();
    view->favTeamGroupClicked();
    // 0 stands for failure, and callers pass the result to QVERIFY. The check macros can't be used
    // here, since they leave the function with a plain return and this one returns an int.
    if (!QTest::qWaitFor([view] { return view->spinnerVisible(); }, 5000))
        return 0;
    const int pick = indexOfTeam(view, before == 3 ? 4 : 3);
    view->setSelectedTeamIndex(pick);
    view->selectButtonClicked();
    return pick < 0 ? 0 : view->teams()[pick]->id();
}

// The refusal comes as an ordinary answer whose code is "1", not as an HTTP fault, and the popup
// shows the server's own words.
void TestProfile::refusedTeamChangeShowsItsMessage()
{
    TestEnvironment env;
    env.server().setForcedBody(kFavouriteRoute, R"({"code":"1","message":"That team is not in your league"})");
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    QVERIFY(profileLoaded(view));
    const int before = env.server().memberFavoriteTeamId();
    QVERIFY(confirmAnotherTeam(env, view));
    QTRY_COMPARE(messageShown(), QStringLiteral("That team is not in your league"));
    QVERIFY(!busyShown());
    QCOMPARE(view->member()->favorite_team()->id(), before);
    const QStringList events = env.events();
    QVERIFY(events.contains(QStringLiteral("MyProfileView updateFavoriteTeamFail")));
    QVERIFY(!events.contains(QStringLiteral("MyProfileView updateFavoriteTeamSuccess")));
    QVERIFY(!events.contains(QStringLiteral("checkPoint_FAVORITE_TEAM")));
    QVERIFY(env.drainNetwork());
    // Still only the activation's request: a refused change doesn't reload the profile, whereas an
    // accepted one does.
    QCOMPARE(env.server().requestsFor(kProfileRoute).size(), 1);
}

// The member may leave while the change is out: the session still reloads the
// profile, so the member and the side menu are right.
void TestProfile::leavingBeforeTheAnswerStillReloads()
{
    TestEnvironment env;
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    QVERIFY(profileLoaded(view));
    // The delay keeps the change unanswered while the screen is being replaced.
    env.server().setDelay(kFavouriteRoute, 300);
    // Set after the first profile has loaded, so 1234 in the side menu proves that the second
    // profile was taken in.
    env.server().setMemberPoints(4321, 1234);
    const int picked = confirmAnotherTeam(env, view);
    QVERIFY(picked);
    // Turns null when the view is deleted, which shows that the reload can't depend on the view
    // that sent the change.
    QPointer<MyProfileView> watched = view;
    env.app()->mainNav()->replaceView(ViewStack::viewClass(QStringLiteral("SettingsView")));
    env.advance(100);
    // The comma runs settle() before every look at the pointer, so the wait itself moves the
    // deletion along.
    QTRY_VERIFY((TestEnvironment::settle(), !watched));
    QVERIFY(!busyShown());
    QTRY_COMPARE(env.server().requestsFor(kProfileRoute).size(), 2);
    QTRY_VERIFY(
        Config::getInstance()->me()->favorite_team() && Config::getInstance()->me()->favorite_team()->id() == picked);
    auto *menu = qobject_cast<SideMenuView *>(env.app()->menuNav()->activeView());
    QVERIFY(menu);
    QCOMPARE(menu->currentPoints(), Helpers::formatPoints(1234, Config::getInstance()->locale()));
}

// With no teams there is no selection, index -1; confirming then closes the picker without a busy
// dialog or a request.
void TestProfile::emptyTeamListSendsNothing()
{
    TestEnvironment env;
    env.server().setForcedBody(kTeamsRoute, "[]");
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    view->chooseTeamClicked();
    QTRY_VERIFY(view->spinnerVisible());
    QCOMPARE(view->selectedTeamIndex(), -1);
    view->selectButtonClicked();
    QVERIFY(!view->spinnerVisible());
    QVERIFY(!busyShown());
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(kFavouriteRoute).size(), 0);
}

// The two messages differ in their first letter and are compared exactly.
void TestProfile::faults_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("event");
    QTest::newRow("teams") << kTeamsRoute << "something went wrong"
                           << "MyProfileView getTeamsFail";
    QTest::newRow("favourite update") << kFavouriteRoute << "Something went wrong"
                                      << "MyProfileView updateFavoriteTeamFail";
}

void TestProfile::faults()
{
    QFETCH(QString, route);
    QFETCH(QString, message);
    QFETCH(QString, event);
    TestEnvironment env;
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    QVERIFY(profileLoaded(view));
    // Set after the profile is in, so only the picker's own requests meet the fault.
    env.server().setForcedStatus(route, 503);
    view->favTeamGroupClicked();
    if (route == kFavouriteRoute) {
        QTRY_VERIFY(view->spinnerVisible());
        // Confirms the preselected team without choosing another: the change is sent even when the
        // favourite stays the same.
        view->selectButtonClicked();
    }
    QTRY_COMPARE(messageShown(), message);
    QVERIFY(!busyShown());
    QVERIFY(env.events().contains(event));
    QVERIFY(!env.events().contains(QStringLiteral("checkPoint_FAVORITE_TEAM")));
}

// The view's state and Config's must move together. Two taps bring the option back to where it
// began, so the shared Config is left as found.
void TestProfile::goToMatchesRowToggles()
{
    TestEnvironment env;
    Config *config = Config::getInstance();
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    const bool initial = config->goToMatches();
    QCOMPARE(view->goToMatchesSelected(), initial);
    view->goToMatchesRowClicked();
    QCOMPARE(view->goToMatchesSelected(), !initial);
    QCOMPARE(config->goToMatches(), !initial);
    view->goToMatchesRowClicked();
    QCOMPARE(config->goToMatches(), initial);
    QCOMPARE(env.events().count(QStringLiteral("MyProfileView goToMatchesCheckbox")), 2);
}

// viewClass() gives null for a screen that isn't there, so the test adapts to what is built: the
// control still logs its event, and the profile stays on top unless the screen exists.
void TestProfile::missingScreensDoNothing()
{
    TestEnvironment env;
    MyProfileView *view = openProfile(env, member(QStringLiteral("London")));
    QVERIFY(view);
    ViewStack *nav = env.app()->mainNav();
    const bool buyBuilt = ViewStack::viewClass(QStringLiteral("BuyPointsView"));
    view->buyPointsClicked();
    env.advance(500);
    QVERIFY(env.events().contains(QStringLiteral("MyProfileView buyPoints")));
    if (!buyBuilt)
        QVERIFY(qobject_cast<MyProfileView *>(nav->activeView()));
    else
        QCOMPARE(nav->activeViewClass(), ViewStack::viewClass(QStringLiteral("BuyPointsView")));
    // Tried only while the profile is still the active screen; with the buy screen present, the
    // step above has left it.
    if (!ViewStack::viewClass(QStringLiteral("EditProfileView")) && !buyBuilt) {
        view->editProfileClicked();
        env.advance(500);
        QCOMPARE(nav->activeView(), view);
    }
}

// The Q_OBJECT class is declared in this source file, so its generated moc code has to be included
// after it.
QTEST_MAIN(TestProfile)
#include "tst_profile.moc"
