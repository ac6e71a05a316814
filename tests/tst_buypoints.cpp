// Buying stars: what each opening asks of the store, the store's refusals, the
// purchase sequence from the store's event to the new balance (with the busy
// message closed at the end of every path), the receipt as the server gets it,
// and the desktop store selling against the development server.
#include "AppWindow.h"
#include "Base64.h"
#include "BuyPointsView.h"
#include "Config.h"
#include "DesktopInAppPurchase.h"
#include "DevServer.h"
#include "FakeDeviceInfo.h"
#include "FakeInAppPurchase.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Member.h"
#include "ModalDialog.h"
#include "MyProfileView.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "ScreenHelpers.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
using screens::busyText;
using screens::messageShown;
// Both routes are written as method, blank and path, the form the server takes for its request log
// and for forced answers. The lists of outstanding requests used in purchaseSequence() carry the
// bare path, so "members/profile" is compared there without its method.
const QString kVerifyRoute = QStringLiteral("POST purchase_receipts/verify_receipt");
const QString kProfileRoute = QStringLiteral("GET members/profile");

// Signs in, opens the profile and taps its buy button.
BuyPointsView *openBuyPoints(TestEnvironment &env)
{
    // A fake store, where a test wants one, has to be installed before this point, because the
    // purchase view asks for its store while it opens. The result is nullptr when the profile is
    // not on top or its points have not come within five seconds, so callers check it before use.
    Kestrana *app = screens::signInAndLand(env);
    app->pushMainNavTo(QStringLiteral("MyProfileView"));
    env.advance(100);
    auto *profile = qobject_cast<MyProfileView *>(app->mainNav()->activeView());
    if (!profile || !QTest::qWaitFor([profile] { return !profile->currentPoints().isNull(); }, 5000))
        return nullptr;
    profile->buyPointsClicked();
    BuyPointsView *view = screens::waitFor<BuyPointsView>(app);
    // Dropping the requests made by signing in and opening lets a later count of 1 on the profile
    // route mean exactly one reload after the purchase.
    env.server().clearLog();
    return view;
}

FakeInAppPurchase *installFakeStore()
{
    // The pointer is handed to Platform and no test deletes it. The returned copy is for steering
    // the fake and for reaching, through store(), the store that the view had it create.
    auto *store = new FakeInAppPurchase;
    Platform::instance()->setInAppPurchase(store);
    return store;
}

int checkPoints(TestEnvironment &env)
{
    return int(env.events().count(QStringLiteral("checkPoint_PURCHASED_POINTS")));
}
} // namespace

// Each test builds its own environment as a local object. Expected balances are worked out from a
// balance read from the server in the same row, so the tests hold whatever the member starts with.
class TestBuyPoints : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void openingAsksForTheFourPackages();
    void everyOpeningMakesANewStore();
    void storeRefusals_data();
    void storeRefusals();
    void detailsFailure();

    void purchaseSequence_data();
    void purchaseSequence();
    void receiptIsSentEncoded();
    void leavingWhileTheStoreWorksClosesTheBusyMessage();

    void desktopStoreSellsAgainstTheServer();
    void acceptedReceiptInTheWindow_data();
    void acceptedReceiptInTheWindow();
};

void TestBuyPoints::cleanup()
{
    // QtTest calls cleanup() after each row, even when a failed check ended the row early, and by
    // then the row's own environment has been destroyed. The static calls need no environment, and
    // they keep a message left open from being read as the next row's.
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestBuyPoints::openingAsksForTheFourPackages()
{
    TestEnvironment env;
    FakeInAppPurchase *iap = installFakeStore();
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    QVERIFY(view->busy());
    QVERIFY(!view->productsVisible());
    FakeInAppStore *store = iap->store();
    QVERIFY(store);
    // The outer list holds the requests and the inner one the ids of a request, so all four
    // packages must be asked for at once; four requests of one id each would fail.
    QCOMPARE(store->detailRequests,
        QList<QStringList>({ { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") } }));
    // The view reacts within this call, so its state is checked on the next lines without waiting.
    // Until here it was busy and showed no packages.
    store->answerDetails();
    QVERIFY(!view->busy());
    QVERIFY(view->productsVisible());
    QCOMPARE(view->packageTitles().first(), QStringLiteral("Pack 1"));
    QCOMPARE(view->packageTitles().size(), 4);
    QCOMPARE(messageShown(), QString());
}

void TestBuyPoints::everyOpeningMakesANewStore()
{
    TestEnvironment env;
    FakeInAppPurchase *iap = installFakeStore();
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    // QPointer turns null when the object it points to is destroyed, which is how the test sees
    // the first store go without touching freed memory.
    QPointer<FakeInAppStore> first = iap->store();
    view->backPressed();
    ViewStack *nav = env.app()->mainNav();
    QTRY_VERIFY(qobject_cast<MyProfileView *>(nav->activeView()) && nav->activeView()->isActive());
    TestEnvironment::settle();
    QVERIFY(!first); // went with its screen, and its listeners with it
    // The button is used directly because openBuyPoints() would sign in a second time. The view
    // found is the same profile screen, already waited for until it was active again.
    qobject_cast<MyProfileView *>(nav->activeView())->buyPointsClicked();
    QTRY_VERIFY(qobject_cast<BuyPointsView *>(nav->activeView()) && nav->activeView()->isActive());
    QCOMPARE(iap->storesCreated(), 2);
    // The new store has a list of its own, so 1 means that the second opening asked this store and
    // asked it once.
    QCOMPARE(iap->store()->detailRequests.size(), 1);
}

void TestBuyPoints::storeRefusals_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("busy");

    // Here a store exists but may not sell: it is still created, is never asked for details, and
    // the view stays busy behind the message.
    QTest::newRow("purchases disabled") << true << false << "IOS 7.0"
                                        << "In App Purchase disabled in this device. Check your settings." << true;
    QTest::newRow("no store") << false << true << "DESKTOP 6.1"
                              << "Store not supported" << false;
    // This differs from the row above in the platform text alone. With the Android text the same
    // lack of a store gives no message and leaves the view busy.
    QTest::newRow("no store on Android: nothing said") << false << true << "AND 4.4" << QString() << true;
}

void TestBuyPoints::storeRefusals()
{
    QFETCH(bool, supported);
    QFETCH(bool, available);
    QFETCH(QString, platform);
    QFETCH(QString, message);
    QFETCH(bool, busy);
    TestEnvironment env;
    // The platform text and both switches of the fake must be set before the view opens, since the
    // choice between the refusals is made during opening.
    env.device->setPlatformText(platform);
    FakeInAppPurchase *iap = installFakeStore();
    iap->setSupported(supported);
    iap->setAvailable(available);
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    QCOMPARE(messageShown(), message);
    QCOMPARE(view->busy(), busy);
    QVERIFY(!view->productsVisible());
    QCOMPARE(iap->storesCreated(), supported ? 1 : 0);
    // In the unsupported rows no store was created, so there is nothing to look into; the guard
    // keeps the check to the row where a store exists but must not be asked.
    if (iap->store())
        QVERIFY(iap->store()->detailRequests.isEmpty());
}

void TestBuyPoints::detailsFailure()
{
    TestEnvironment env;
    FakeInAppPurchase *iap = installFakeStore();
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    // One failing id is enough to fail the whole request: with only "4" named, the other three
    // packages stay hidden too.
    emit iap->store()->productDetailsFailed({ QStringLiteral("4") });
    QVERIFY(!view->busy());
    QVERIFY(!view->productsVisible());
    QCOMPARE(messageShown(), QStringLiteral("Something went wrong"));
    QVERIFY(env.events().contains(QStringLiteral("BuyPointsView product details fail")));
}

void TestBuyPoints::purchaseSequence_data()
{
    // The last columns describe the end state: which transaction ids the store was told to finish,
    // how far the server's own balance moved, and which events must and must not be in the log.
    QTest::addColumn<QString>("storeEvent"); // "purchased", "cancelled", "failed"
    QTest::addColumn<QList<StoreTransaction>>("transactions");
    QTest::addColumn<QByteArray>("verifyBody"); // empty: the server checks the receipt itself
    QTest::addColumn<int>("profileStatus"); // 0: the server answers the profile
    QTest::addColumn<QString>("message"); // %1: the member's points_net after it
    QTest::addColumn<QStringList>("finished");
    QTest::addColumn<int>("pointsAdded");
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<QStringList>("notLogged");

    // The product id decides what the server credits when it checks the receipt itself: 100 for
    // "1", 550 for "2", 1200 for "3" and 2500 for "4".
    const auto tx = [](const char *id, const char *product) {
        return FakeInAppStore::transaction(QString::fromLatin1(id), QString::fromLatin1(product));
    };
    const QString success = QStringLiteral("Purchase successful. You now have %1 points.");
    const QString verified = QStringLiteral("BuyPointsView verifyReceipt success");

    QTest::newRow("purchased") << "purchased" << QList<StoreTransaction> { tx("7001", "2") } << QByteArray() << 0
                               << success << QStringList { "7001" } << 550
                               << QStringList { "BuyPointsView purchase success", verified } << QStringList();
    QTest::newRow("cancelled") << "cancelled" << QList<StoreTransaction>() << QByteArray() << 0 << QString()
                               << QStringList() << 0 << QStringList { "BuyPointsView purchase cancel" }
                               << QStringList { "BuyPointsView purchase success" };
    QTest::newRow("failed") << "failed" << QList<StoreTransaction>() << QByteArray() << 0 << "Something went wrong"
                            << QStringList() << 0 << QStringList { "BuyPointsView purchase fail" } << QStringList();
    // Two transactions in one store event give two receipt checks and two finishes, but one
    // message with the sum: 100 + 1200 = 1300.
    QTest::newRow("two at once") << "purchased" << QList<StoreTransaction> { tx("7101", "1"), tx("7102", "3") }
                                 << QByteArray() << 0 << success << QStringList { "7101", "7102" } << 1300
                                 << QStringList { verified } << QStringList();
    // A refused receipt leaves its transaction unfinished and the balance untouched, and the
    // server's own text is shown after a fixed prefix.
    QTest::newRow("refused receipt") << "purchased" << QList<StoreTransaction> { tx("7201", "2") }
                                     << QByteArray(R"({"code":"1","message":"Receipt not valid"})") << 0
                                     << "An error occured:\nReceipt not valid" << QStringList() << 0
                                     << QStringList { "BuyPointsView verifyReceipt refused" }
                                     << QStringList { verified };
    // No answer is forced here, because a forced body holds for the route and would hit both
    // receipts. The server refuses product "9", which is not one of the four packages, and credits
    // 100 for "1"; the accepted half still ends in the success message.
    QTest::newRow("one of two refused by the server")
        << "purchased" << QList<StoreTransaction> { tx("7301", "1"), tx("7302", "9") } << QByteArray() << 0 << success
        << QStringList { "7301" } << 100 << QStringList { verified, "BuyPointsView verifyReceipt refused" }
        << QStringList();
    // A body that is no JSON counts as a failed check and not as a refusal, so a different event
    // is logged and the message is the general one.
    QTest::newRow("receipt check fails") << "purchased" << QList<StoreTransaction> { tx("7401", "2") }
                                         << QByteArray("<html>") << 0 << "Something went wrong" << QStringList() << 0
                                         << QStringList { "BuyPointsView verifyReceipt fail" }
                                         << QStringList { verified };
    // An answer is the answer of the transaction whose receipt its request carried:
    // code "0" is an acceptance whatever its transaction_id says (the server's own
    // reference), and a numeric 0 reads as "0". These answers are forced, so the
    // server credits nothing itself.
    QTest::newRow("accepted, naming another transaction")
        << "purchased" << QList<StoreTransaction> { tx("7601", "2") }
        << QByteArray(R"({"code":"0","message":"550 points added","transaction_id":"7600"})") << 0 << success
        << QStringList { "7601" } << 0 << QStringList { verified } << QStringList { "BuyPointsView verifyReceipt fail" };
    QTest::newRow("accepted, naming no transaction")
        << "purchased" << QList<StoreTransaction> { tx("7602", "2") }
        << QByteArray(R"({"code":"0","message":"550 points added"})") << 0 << success << QStringList { "7602" } << 0
        << QStringList { verified } << QStringList { "BuyPointsView verifyReceipt fail" };
    QTest::newRow("numeric 0 code") << "purchased" << QList<StoreTransaction> { tx("7603", "2") }
                                    << QByteArray(R"({"code":0})") << 0 << success << QStringList { "7603" } << 0
                                    << QStringList { verified } << QStringList { "BuyPointsView verifyReceipt fail" };
    QTest::newRow("numeric 0 code, naming another transaction")
        << "purchased" << QList<StoreTransaction> { tx("7604", "2") }
        << QByteArray(R"({"code":0,"transaction_id":7000})") << 0 << success << QStringList { "7604" } << 0
        << QStringList { verified } << QStringList { "BuyPointsView verifyReceipt fail" };
    // A matching transaction_id does not turn a refusal into an acceptance: the code alone
    // decides, and nothing is finished.
    QTest::newRow("refused, naming the transaction")
        << "purchased" << QList<StoreTransaction> { tx("7605", "2") }
        << QByteArray(R"({"code":"3","message":"Already used","transaction_id":"7605"})") << 0
        << "An error occured:\nAlready used" << QStringList() << 0
        << QStringList { "BuyPointsView verifyReceipt refused" } << QStringList { verified };
    // The purchase itself went through, so the transaction is finished and 2500 points are
    // credited on the server. Only the new balance could not be fetched, hence an error message in
    // place of the total.
    QTest::newRow("profile reload fails")
        << "purchased" << QList<StoreTransaction> { tx("7501", "4") } << QByteArray() << 503 << "An error occured."
        << QStringList { "7501" } << 2500 << QStringList { verified } << QStringList();
}

void TestBuyPoints::purchaseSequence()
{
    QFETCH(QString, storeEvent);
    QFETCH(QList<StoreTransaction>, transactions);
    QFETCH(QByteArray, verifyBody);
    QFETCH(int, profileStatus);
    QFETCH(QString, message);
    QFETCH(QStringList, finished);
    QFETCH(int, pointsAdded);
    QFETCH(QStringList, logged);
    QFETCH(QStringList, notLogged);

    TestEnvironment env;
    FakeInAppPurchase *iap = installFakeStore();
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    FakeInAppStore *store = iap->store();
    store->answerDetails();
    // Answers are forced only now, so that signing in, the profile and the opening of the view
    // still got the server's own.
    if (!verifyBody.isEmpty())
        env.server().setForcedBody(kVerifyRoute, verifyBody);
    if (profileStatus)
        env.server().setForcedStatus(kProfileRoute, profileStatus);
    const int before = env.server().memberPointsNet();

    // Recording has to start before the purchase, since requestsOutAt() further down reads back
    // what was outstanding at the moment of each check-point.
    env.noteRequestsOutAtEvents();
    // Package 2 is tapped in every row, whatever products the row's transactions name. The view
    // works from the transactions the store delivers, so "two at once" can bring "1" and "3".
    view->buyClicked(2);
    QCOMPARE(store->purchases, (QList<QPair<QString, int>> { { QStringLiteral("2"), 1 } }));
    QCOMPARE(busyText(), QStringLiteral("Processing.."));
    QVERIFY(env.events().contains(QStringLiteral("BuyPointsView button product 2")));

    if (storeEvent == QLatin1String("purchased")) {
        emit store->purchaseSucceeded(transactions);
        // This is read before the event loop runs again, so no answer can have come in yet and the
        // message must have changed within the store's signal.
        QCOMPARE(busyText(), transactions.isEmpty() ? QString() : QStringLiteral("Verifying.."));
    } else if (storeEvent == QLatin1String("cancelled")) {
        emit store->purchaseCancelled();
    } else {
        // The store's own reason is passed along, yet the row expects the general text: it is not
        // shown to the member.
        emit store->purchaseFailed(QStringLiteral("payment declined"));
    }

    if (message.isEmpty()) {
        // A message that must not appear cannot be waited for. The pending work and the network
        // are therefore run dry first, and only then is the absence checked.
        QCOMPARE(busyText(), QString());
        TestEnvironment::settle();
        QVERIFY(env.drainNetwork());
        QCOMPARE(messageShown(), QString());
    } else {
        // A refusal of one transaction shows first; the balance replaces it.
        const QString expected = message.contains(QLatin1String("%1")) ? message.arg(before + pointsAdded) : message;
        // The check is repeated until it holds or times out, so an earlier refusal may pass by.
        // With 1000 points before and 550 added, the text waited for ends in "You now have 1550
        // points."
        QTRY_COMPARE(messageShown(), expected);
    }
    QTRY_COMPARE(busyText(), QString());

    // Each transaction sends one receipt of its own, and a cancelled or failed purchase sends
    // none.
    QCOMPARE(env.server().requestsFor(kVerifyRoute).size(), transactions.size());
    // Receipts are checked side by side: each transaction is finished on its own
    // answer, in whatever order the answers come.
    QStringList finishedNow = store->finished;
    // Sorting is done on copies, so the store's own record keeps the order in which the answers
    // came.
    finishedNow.sort();
    QStringList finishedWanted = finished;
    finishedWanted.sort();
    QCOMPARE(finishedNow, finishedWanted);
    QCOMPARE(checkPoints(env), finished.size());
    QCOMPARE(env.server().memberPointsNet(), before + pointsAdded);
    // The member held by the app changes through the profile reload, so it is compared only when
    // points were credited and the reload was not forced to fail.
    if (pointsAdded && !profileStatus)
        QCOMPARE(Config::getInstance()->me()->points_net(), before + pointsAdded);
    // One reload once the whole purchase is through.
    QCOMPARE(env.server().requestsFor(kProfileRoute).size(), finished.isEmpty() ? 0 : 1);
    // The last finish asks for the profile first, then passes the check-point.
    const QList<QStringList> atCheckPoints = env.requestsOutAt(QStringLiteral("checkPoint_PURCHASED_POINTS"));
    QCOMPARE(atCheckPoints.size(), finished.size());
    if (!finished.isEmpty())
        QVERIFY2(atCheckPoints.last().contains(QStringLiteral("members/profile")),
            qPrintable(atCheckPoints.last().join(u' ')));
    const QStringList events = env.events();
    for (const QString &e : logged)
        QVERIFY2(events.contains(e), qPrintable(e));
    for (const QString &e : notLogged)
        QVERIFY2(!events.contains(e), qPrintable(e));
}

void TestBuyPoints::receiptIsSentEncoded()
{
    TestEnvironment env;
    FakeInAppPurchase *iap = installFakeStore();
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    iap->store()->answerDetails();
    view->buyClicked(1);
    const StoreTransaction tx = FakeInAppStore::transaction(QStringLiteral("1000000000000000001"), QStringLiteral("1"));
    // Base64 turns three bytes into four characters, so 57 bytes fill a line of 76. One byte more
    // needs a second line, and with it the line feed checked below.
    QVERIFY(tx.receipt.size() > 57); // long enough for a line feed
    emit iap->store()->purchaseSucceeded({ tx });
    QTRY_COMPARE(env.server().requestsFor(kVerifyRoute).size(), 1);
    // Comparing the value as read back from the form also covers its escaping: the line feed, and
    // any "+" in the text, must arrive unchanged.
    const QString sent = env.server().requestsFor(kVerifyRoute).first().formValue(QStringLiteral("encoded_receipt"));
    QCOMPARE(sent, Base64::Encode(tx.receipt));
    QVERIFY(sent.contains(QLatin1Char('\n')));
    QVERIFY(env.server().requestsFor(kVerifyRoute).first().hasForm(QStringLiteral("token")));
}

void TestBuyPoints::leavingWhileTheStoreWorksClosesTheBusyMessage()
{
    TestEnvironment env;
    FakeInAppPurchase *iap = installFakeStore();
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    iap->store()->answerDetails();
    view->buyClicked(3);
    QCOMPARE(busyText(), QStringLiteral("Processing.."));
    // The store has sent no event when the member leaves, so nothing but closing the screen can
    // take the message down.
    view->backPressed();
    QTRY_VERIFY(qobject_cast<MyProfileView *>(env.app()->mainNav()->activeView()));
    QCOMPARE(busyText(), QString());
}

// The desktop store's receipts are what the development server credits, once
// per purchase.
void TestBuyPoints::desktopStoreSellsAgainstTheServer()
{
    TestEnvironment env;
    // No fake is installed in this test, so the view gets the platform's own desktop store. That
    // store answers in its own time, which is why the packages are waited for.
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    QTRY_VERIFY(view->productsVisible());
    QCOMPARE(view->packageTitles().size(), 4);
    QVERIFY(!view->packageTitles().contains(QString()));
    QVERIFY(!view->packagePrices().contains(QString()));
    const int before = env.server().memberPointsNet();
    // The second round buys the same package again and must be credited again: before + 1200 after
    // the first, before + 2400 after the second.
    for (int round = 1; round <= 2; ++round) {
        view->buyClicked(3);
        QTRY_VERIFY(messageShown().startsWith(QStringLiteral("Purchase successful.")));
        QTRY_COMPARE(busyText(), QString());
        QCOMPARE(env.server().memberPointsNet(), before + round * 1200);
        QCOMPARE(
            messageShown(), QStringLiteral("Purchase successful. You now have %1 points.").arg(before + round * 1200));
        // Without this the next round's wait would be met at once by the message of this one,
        // before the new purchase had been checked.
        PopUpComponent::closeDialog();
    }
    QCOMPARE(checkPoints(env), 2);
}

void TestBuyPoints::acceptedReceiptInTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QStringLiteral("en_US");
    QTest::newRow("Indonesian") << QStringLiteral("id_ID");
}

// Through the window: the member taps a package, the store sells it, and the
// server accepts its receipt with code "0" and a message of its own but no
// transaction_id: the transaction is finished and the new balance shown.
void TestBuyPoints::acceptedReceiptInTheWindow()
{
    QFETCH(QString, locale);
    looks::AppWindow appWindow;
    // The four names refer to the members of appWindow and are not copies, so what start() sets
    // later is seen through them. They are bound by position, in the order the members are
    // declared.
    auto &[env, engine, app, window] = appWindow;
    FakeInAppPurchase *iap = installFakeStore();
    QVERIFY(appWindow.start(locale));
    BuyPointsView *view = openBuyPoints(env);
    QVERIFY(view);
    FakeInAppStore *store = iap->store();
    store->answerDetails();
    env.server().setForcedBody(kVerifyRoute, R"({"code":"0","message":"550 points added"})");
    QQuickItem *button = nullptr;
    // The search is part of the condition, so it is repeated until the button exists, and the last
    // result stays in the variable.
    QTRY_VERIFY((button = looks::findItem(window->contentItem(), QStringLiteral("buyButton2"))));
    // The click goes to a point in the window. If the page were still sliding or the side menu
    // open, the button's centre would be out of date or covered, so both are waited out first.
    QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen());
    QVERIFY(looks::waitUntilStill(window));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(button));
    QTRY_COMPARE(store->purchases.size(), 1);
    const StoreTransaction tx = FakeInAppStore::transaction(QStringLiteral("7801"), QStringLiteral("2"));
    emit store->purchaseSucceeded({ tx });
    // The forced acceptance credits nothing, so the balance shown has to be the server's unchanged
    // one.
    const int pointsNet = env.server().memberPointsNet();
    QTRY_COMPARE(messageShown(), QStringLiteral("Purchase successful. You now have %1 points.").arg(pointsNet));
    QTRY_COMPARE(busyText(), QString());
    QCOMPARE(store->finished, QStringList { QStringLiteral("7801") });
    QCOMPARE(checkPoints(env), 1);
    QVERIFY(!env.events().contains(QStringLiteral("BuyPointsView verifyReceipt fail")));
    // The text checks above read the dialog's state; this one waits until its button is in the
    // window, so that the picture shows the message.
    QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("popUpButton")));
    QVERIFY(looks::saveShot(window, QStringLiteral("buy-points-accepted-") + locale));
}

// Views and a real window are used, so the test needs an application object with GUI support, not
// just a core one.
QTEST_MAIN(TestBuyPoints)
#include "tst_buypoints.moc"
