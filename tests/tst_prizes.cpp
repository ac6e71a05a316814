// The prize screen: what each activation loads, the carousel's left and right,
// which prize confirm offers, the redemption's answers and faults, and the
// confirmation dialog's life.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "FakeAnalytics.h"
#include "Helpers.h"
#include "Kestrana.h"
#include "LookHelpers.h"
#include "Member.h"
#include "ModalDialog.h"
#include "PopUpComponent.h"
#include "PrizesView.h"
#include "Product.h"
#include "ProgressDialog.h"
#include "RedeemDialog.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
using looks::findItem;
using looks::shotPath;

// These keys pick entries from the server's log and name the route to delay or to answer with a
// fault. faults_data() also hands two of them over as test data.
const QString kProductsRoute = QStringLiteral("GET products");
const QString kRedeemRoute = QStringLiteral("POST products/redeem");
const QString kProfileRoute = QStringLiteral("GET members/profile");

// Builds the session's own idea of the member. The server keeps its own figure, so whoever uses
// this must give both the same points, as openPrizes() does, or the next profile answer would
// change the stars shown.
Ref<Member> member(int pointsNet)
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_points_net(pointsNet);
    m->set_time_zone(QStringLiteral("London"));
    return m;
}

// Enters without the sign-in screen: a token issued by the server and a ready member go into
// Config before the main screen is opened. It returns null if the prize screen is not active at
// the end. The prizes may still be on their way, so callers wait with loaded() or on busy().
PrizesView *openPrizes(TestEnvironment &env, int pointsNet)
{
    Kestrana *app = env.app();
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    env.server().setMemberPoints(pointsNet, pointsNet);
    config->setMe(member(pointsNet));
    app->goToMain();
    env.advance(100);
    TimezoneDialog::closeDialog();
    // Cleared after the main screen's start and before the push, so the log holds what the prize
    // screen caused and nothing from the way there.
    env.server().clearLog();
    app->pushMainNavTo(QStringLiteral("PrizesView"));
    env.advance(100);
    return qobject_cast<PrizesView *>(app->mainNav()->activeView());
}

// Needs at least one prize, so an empty or failed load runs into the five-second limit and gives
// false. Tests of those cases wait on something else.
bool loaded(PrizesView *view)
{
    return QTest::qWaitFor([view] { return view->productCount() > 0 && !view->busy(); }, 5000);
}

// No dialog and a closed dialog both give an empty string, so the waiting macros can poll this
// before any message exists.
QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}

// A dialog object that exists but is closed counts as not shown; the pointer alone would not tell.
bool submittingShown()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen();
}
// Item coordinates are mapped to the scene, as the mouse helpers expect positions in the window.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// A Qt message handler is a plain function without an object, so what it collects and the handler
// it replaced have to live in globals.
QStringList g_qmlWarnings;
QtMessageHandler g_previous = nullptr;
void recordWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Two signs mark a warning as coming from the interface: its text names a .qml file, or its
    // category is exactly "qml". Other message types are not recorded.
    if (type == QtWarningMsg && (message.contains(QLatin1String(".qml")) || QByteArray(context.category) == "qml"))
        g_qmlWarnings.append(message);
    // Messages are passed on whether recorded or not, so the test's normal output stays complete.
    // This needs g_previous to hold the handler that qInstallMessageHandler() returned.
    g_previous(type, context, message);
}
} // namespace

class TestPrizes : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void activationLoadsPrizesAndPoints();
    void leftAndRight_data();
    void leftAndRight();
    void confirmOffersTheLowestPrizeInView_data();
    void confirmOffersTheLowestPrizeInView();
    void confirmWithoutPrizesDoesNothing();

    void successfulRedemption();
    void refusedRedemption();
    void leavingBeforeTheAnswerStillUpdatesTheStars();
    void cancelSendsNothing();
    void okOnlyOnce();
    void okAfterTheScreenWentSendsNothing();
    void faults_data();
    void faults();

    void throughTheLooks();
};

// The dialogs are reached by static calls, so one left open by a failed test would be seen by the
// next. The closing settle lets their deferred deletion run.
void TestPrizes::cleanup()
{
    RedeemDialog::closeDialog();
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestPrizes::activationLoadsPrizesAndPoints()
{
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 12345);
    QVERIFY(view);
    // Loading selects nothing: the index is -1 until an arrow or confirm moves it.
    QCOMPARE(view->selectedIndex(), -1);
    QCOMPARE(view->currentPoints(), Helpers::formatPoints(12345, Config::getInstance()->locale()));
    QVERIFY(loaded(view));
    const auto requests = env.server().requestsFor(kProductsRoute);
    QCOMPARE(requests.size(), 1);
    QVERIFY(requests.first().query.contains(qMakePair(QStringLiteral("product_category"), QStringLiteral("0"))));
    QCOMPARE(view->products().first()->name(), QStringLiteral("Club scarf"));
}

// The index of the last prize depends on what the server lists, so that row carries the marker -2,
// which the test replaces by the count less one. The "rrl" row goes from -1 to 0, to 1 and back to
// 0.
void TestPrizes::leftAndRight_data()
{
    QTest::addColumn<QString>("moves"); // l / r, from no selection
    QTest::addColumn<int>("expected"); // -2: the last prize
    QTest::newRow("left without selection") << "l" << -1;
    QTest::newRow("right without selection") << "r" << 0;
    QTest::newRow("left on the first") << "rl" << 0;
    QTest::newRow("right then back") << "rrl" << 0;
    QTest::newRow("right past the last") << "rrrrrrrrrrrrrrrrrrrr" << -2;
}

void TestPrizes::leftAndRight()
{
    QFETCH(QString, moves);
    QFETCH(int, expected);
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 100);
    QVERIFY(view && loaded(view));
    // With four prizes or more the last index is at least 3, so the row for the last prize cannot
    // be met by a selection stuck near the start.
    QVERIFY(view->productCount() >= 4);
    for (QChar c : moves)
        c == QLatin1Char('l') ? view->left() : view->right();
    QCOMPARE(view->selectedIndex(), expected == -2 ? view->productCount() - 1 : expected);
}

// The position is given in pages, one prize to a page. At 1.4 prizes 1 and 2 are both partly in
// view and the lower index wins. Three rights select index 2, counting from -1, and confirm must
// still move the selection back to 1.
void TestPrizes::confirmOffersTheLowestPrizeInView_data()
{
    QTest::addColumn<double>("viewportX"); // in pages
    QTest::addColumn<int>("rights");
    QTest::addColumn<int>("expected");
    QTest::newRow("start") << 0.0 << 0 << 0;
    QTest::newRow("second page exactly") << 1.0 << 0 << 1;
    QTest::newRow("two partly in view") << 1.4 << 0 << 1;
    QTest::newRow("two partly in view, other selected") << 1.4 << 3 << 1;
    QTest::newRow("back from a later selection") << 0.0 << 2 << 0;
}

void TestPrizes::confirmOffersTheLowestPrizeInView()
{
    QFETCH(double, viewportX);
    QFETCH(int, rights);
    QFETCH(int, expected);
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 100);
    QVERIFY(view && loaded(view));
    for (int i = 0; i < rights; ++i)
        view->right();
    // The page width is set by hand because no window lays the carousel out here. At 1.4 pages the
    // view starts at 1.4 * 360 = 504 and ends at 864, so it cuts prize 1 (360 to 720) and prize 2
    // (720 to 1080).
    view->setPageWidth(360);
    view->setViewportX(viewportX * 360);
    view->confirm();
    QCOMPARE(view->selectedIndex(), expected);
    QCOMPARE(view->selectedProduct(), view->products().at(expected));
    QVERIFY(RedeemDialog::dialog() && RedeemDialog::dialog()->isOpen());
    QCOMPARE(RedeemDialog::dialog()->product(), view->products().at(expected));
    // Confirm opens the dialog and moves the selection, but the redemption is not sent until OK.
    QCOMPARE(env.server().requestsFor(kRedeemRoute).size(), 0);
}

void TestPrizes::confirmWithoutPrizesDoesNothing()
{
    TestEnvironment env;
    // Forced before the screen opens, because activation is what starts the load.
    env.server().setForcedBody(kProductsRoute, "[]");
    PrizesView *view = openPrizes(env, 100);
    QVERIFY(view);
    // loaded() would wait in vain for a prize here, so the end of the busy state is awaited
    // instead.
    QTRY_VERIFY(!view->busy());
    view->confirm();
    QVERIFY(!RedeemDialog::dialog());
    QCOMPARE(view->selectedIndex(), -1);
}

// Walks the whole chain: OK closes the dialog and shows the busy text, the redemption's answer
// brings the message, and the profile asked for after it brings the new star count.
void TestPrizes::successfulRedemption()
{
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 5000);
    QVERIFY(view && loaded(view));
    const Ref<Product> first = view->products().first();
    // The delay holds back the profile so the moment between the two answers can be seen: the
    // message is up while the stars still read 5000.
    env.server().setDelay(kProfileRoute, 300);
    // Switched on before confirm, so the requests under way are noted at the events that follow.
    env.noteRequestsOutAtEvents();
    view->confirm();
    RedeemDialog *dialog = RedeemDialog::dialog();
    QVERIFY(dialog);
    dialog->onOK();
    // Checked without waiting: within the OK call the dialog is given up and the busy text takes
    // its place.
    QVERIFY(!RedeemDialog::dialog());
    QVERIFY(submittingShown());
    QCOMPARE(ProgressDialog::dialog()->messageText(), QStringLiteral("Submitting.."));
    QTRY_COMPARE(messageShown(), QStringLiteral("Product successfully redeemed"));
    QVERIFY(!submittingShown());
    const auto redeem = env.server().requestsFor(kRedeemRoute);
    QCOMPARE(redeem.size(), 1);
    QVERIFY(redeem.first().form.contains(qMakePair(QStringLiteral("product_id"), QString::number(first->id()))));
    // The stars shown follow the profile answer, not the redemption answer.
    QCOMPARE(view->currentPoints(), Helpers::formatPoints(5000, Config::getInstance()->locale()));
    const int left = 5000 - first->points_required();
    // The screen's figure and the session's must both follow the profile: 5000 less the price of
    // the first prize.
    QTRY_COMPARE(view->currentPoints(), Helpers::formatPoints(left, Config::getInstance()->locale()));
    QCOMPARE(Config::getInstance()->me()->points_net(), left);
    const QStringList events = env.events();
    QVERIFY(events.contains(QStringLiteral("PrizesView confirm clicked")));
    QVERIFY(events.contains(QStringLiteral("PrizesView redeem success")));
    QVERIFY(events.contains(QStringLiteral("checkPoint_REDEEMED_PRODUCT")));
    // The success is logged and the check-point passed before the profile is asked
    // for; the server then has that request.
    for (const QString &event :
        { QStringLiteral("PrizesView redeem success"), QStringLiteral("checkPoint_REDEEMED_PRODUCT") }) {
        const QList<QStringList> out = env.requestsOutAt(event);
        // One entry means the event was logged once. It lists the requests out at that moment, and
        // the profile request must not be among them yet.
        QCOMPARE(out.size(), 1);
        QVERIFY2(!out.first().contains(QStringLiteral("members/profile")), qPrintable(event));
    }
    QCOMPARE(env.server().requestsFor(kProfileRoute).size(), 1);
    // No reload of the prizes until the next activation.
    QCOMPARE(env.server().requestsFor(kProductsRoute).size(), 1);
}

// With 10 stars the server refuses. The message is a fixed heading and the server's reason on a
// second line, and neither the points nor the check-point event may change or appear.
void TestPrizes::refusedRedemption()
{
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 10);
    QVERIFY(view && loaded(view));
    view->confirm();
    RedeemDialog::dialog()->onOK();
    QTRY_VERIFY(messageShown().startsWith(QStringLiteral("Product Redemption error:\n")));
    const QStringList lines = messageShown().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(1).contains(QStringLiteral("stars")));
    QVERIFY(!submittingShown());
    QVERIFY(env.events().contains(QStringLiteral("PrizesView redeem error")));
    QVERIFY(!env.events().contains(QStringLiteral("checkPoint_REDEEMED_PRODUCT")));
    QCOMPARE(env.server().memberPointsNet(), 10);
    // Waiting until the network is idle gives the zero count its meaning; a profile request still
    // on its way would otherwise be missed.
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(kProfileRoute).size(), 0);
    QCOMPARE(view->currentPoints(), Helpers::formatPoints(10, Config::getInstance()->locale()));
}

// The member may leave while the redemption is out: the session still takes the
// profile that follows, so the side menu's stars are right.
void TestPrizes::leavingBeforeTheAnswerStillUpdatesTheStars()
{
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 5000);
    QVERIFY(view && loaded(view));
    const int left = 5000 - view->products().first()->points_required();
    // The redemption's answer is held back so that the screen can be replaced and destroyed before
    // it arrives.
    env.server().setDelay(kRedeemRoute, 300);
    view->confirm();
    RedeemDialog::dialog()->onOK();
    QPointer<PrizesView> watched = view;
    env.app()->mainNav()->replaceView(ViewStack::viewClass(QStringLiteral("SettingsView")));
    env.advance(100);
    // The comma expression settles on each poll and then yields whether the view is gone; deletion
    // needs the event loop to run. The extra parentheses keep the macro from reading the comma as
    // an argument separator.
    QTRY_VERIFY((TestEnvironment::settle(), !watched));
    QTRY_COMPARE(env.server().requestsFor(kProfileRoute).size(), 1);
    QTRY_COMPARE(Config::getInstance()->me()->points_net(), left);
    auto *menu = qobject_cast<SideMenuView *>(env.app()->menuNav()->activeView());
    QVERIFY(menu);
    // The side menu sits in a stack of its own and outlives the prize screen, so it shows whether
    // the late answer reached the session.
    QCOMPARE(menu->currentPoints(), Helpers::formatPoints(left, Config::getInstance()->locale()));
    QVERIFY(!submittingShown());
}

// Neither cancelling nor closing the dialog from outside may send a request. The event list stays
// empty as well, so "PrizesView confirm clicked" belongs to OK and not to the confirm button.
void TestPrizes::cancelSendsNothing()
{
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 5000);
    QVERIFY(view && loaded(view));
    // Opening the screen may have logged events of its own, so the list is emptied before the
    // check that it stays empty.
    env.analytics->clear();
    view->confirm();
    QPointer<RedeemDialog> first = RedeemDialog::dialog();
    QVERIFY(first);
    first->onCancel();
    QVERIFY(!RedeemDialog::dialog());
    TestEnvironment::settle();
    QVERIFY(!first); // forgotten: the next confirm builds a fresh one
    QVERIFY(PopUpManager::instance()->openCount() == 0);
    view->confirm();
    QVERIFY(RedeemDialog::dialog());
    RedeemDialog::closeDialog();
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(kRedeemRoute).size(), 0);
    QVERIFY(env.events().isEmpty());
}

void TestPrizes::okOnlyOnce()
{
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 5000);
    QVERIFY(view && loaded(view));
    view->confirm();
    RedeemDialog *dialog = RedeemDialog::dialog();
    dialog->onOK();
    // The second call reaches the same object with no event loop turn between them, as a quick
    // double tap might. One redemption request must be the result.
    dialog->onOK();
    QTRY_COMPARE(messageShown(), QStringLiteral("Product successfully redeemed"));
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(kRedeemRoute).size(), 1);
}

// The dialog does not go when the prize screen is destroyed, so its OK can still be pressed. It
// must then close the dialog without sending anything or showing the busy text.
void TestPrizes::okAfterTheScreenWentSendsNothing()
{
    TestEnvironment env;
    PrizesView *view = openPrizes(env, 5000);
    QVERIFY(view && loaded(view));
    view->confirm();
    QPointer<RedeemDialog> dialog = RedeemDialog::dialog();
    QPointer<PrizesView> watched = view;
    env.app()->mainNav()->replaceView(ViewStack::viewClass(QStringLiteral("MyProfileView")));
    QTRY_VERIFY((TestEnvironment::settle(), !watched));
    // Shows that the dialog really outlived the view; otherwise the call below would go through a
    // null pointer.
    QVERIFY(dialog);
    dialog->onOK();
    QVERIFY(!RedeemDialog::dialog());
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(kRedeemRoute).size(), 0);
    QVERIFY(!submittingShown());
}

void TestPrizes::faults_data()
{
    QTest::addColumn<QString>("route");
    QTest::newRow("prizes") << kProductsRoute;
    QTest::newRow("redemption") << kRedeemRoute;
}

void TestPrizes::faults()
{
    QFETCH(QString, route);
    TestEnvironment env;
    // The fault is set before the screen opens, since in the first row the failing request is the
    // one activation sends.
    env.server().setForcedStatus(route, 500);
    const bool load = route == kProductsRoute;
    // Another screen's busy text stays when the prize load fails.
    if (load)
        ProgressDialog::showDialog(QStringLiteral("Elsewhere.."));
    PrizesView *view = openPrizes(env, 5000);
    QVERIFY(view);
    if (!load) {
        QVERIFY(loaded(view));
        view->confirm();
        RedeemDialog::dialog()->onOK();
    }
    QTRY_COMPARE(messageShown(), QStringLiteral("We're sorry but something went wrong."));
    QVERIFY(!view->busy());
    // One line covers both rows. After a failed load the other screen's busy text must still be
    // there, and after a failed redemption the screen's own must be gone.
    QCOMPARE(submittingShown(), load);
    bool logged = false;
    // Only the start of the event is compared, because the text after "fail " is not fixed here.
    for (const QString &e : env.events())
        logged = logged || e.startsWith(QStringLiteral("PrizesView fail "));
    QVERIFY(logged);
    QCOMPARE(view->currentPoints(), Helpers::formatPoints(5000, Config::getInstance()->locale()));
}

// The controls of the look: the arrows act on the press, confirm on the click,
// OK of the dialog redeems; no look warns on the way.
void TestPrizes::throughTheLooks()
{
    g_qmlWarnings.clear();
    // Installed before the window is built, so warnings from the first loading of the interface
    // are caught too.
    g_previous = qInstallMessageHandler(recordWarnings);
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    PrizesView *view = openPrizes(env, 5000);
    QVERIFY(view && loaded(view));
    // A control still moving would be missed by a click aimed at its centre, so the slide has to
    // end first.
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("nameLabel")));
    // Until the side menu's closing has run, a press on the main stack closes the menu.
    QTRY_VERIFY(!app->sideMenuOpen());
    QVERIFY(looks::saveShot(window, QStringLiteral("prizes")));

    QQuickItem *right = findItem(window->contentItem(), QStringLiteral("right"));
    QVERIFY(right);
    // The press alone moves the selection from -1 to 0. The release must leave it there, or one
    // tap would skip a prize.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centreOf(right));
    QCOMPARE(view->selectedIndex(), 0);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centreOf(right));
    QCOMPARE(view->selectedIndex(), 0);

    QQuickItem *confirm = findItem(window->contentItem(), QStringLiteral("confirmButton"));
    QVERIFY(confirm);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreOf(confirm));
    QVERIFY(RedeemDialog::dialog());
    // The dialog object exists before its controls are drawn, so the button is awaited before its
    // centre is used.
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("redeemOkButton")));
    QVERIFY(looks::saveShot(window, QStringLiteral("prizes-redeem-dialog")));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
        centreOf(findItem(window->contentItem(), QStringLiteral("redeemOkButton"))));
    QTRY_COMPARE(messageShown(), QStringLiteral("Product successfully redeemed"));
    QTRY_COMPARE(view->currentPoints(), Helpers::formatPoints(5000 - view->products().first()->points_required(), Config::getInstance()->locale()));
    QVERIFY(looks::saveShot(window, QStringLiteral("prizes-redeemed")));
    // The former handler is put back before the verdict, so it is in place again whether or not
    // the last check holds.
    qInstallMessageHandler(g_previous);
    QVERIFY2(g_qmlWarnings.isEmpty(), qPrintable(g_qmlWarnings.join(QLatin1Char('\n'))));
}

// Supplies main() for the test class; the moc output below is needed because the class is declared
// in this source file.
QTEST_MAIN(TestPrizes)
#include "tst_prizes.moc"
