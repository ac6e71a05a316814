// The shared dialogs: one message and one busy dialog at a time, the replacement
// rule, close handlers that run once per showing, and time-outs that belong to
// their showing.
#include "Kestrana.h"
#include "LookHelpers.h"
#include "ModalDialog.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "SignIn.h"
#include "TestEnvironment.h"
#include "TimerSource.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
// Time stands still until a test calls env.advance(), so a time-out can be checked to the
// millisecond without real waiting. None of the tests that use it needs the server.
TestEnvironment::Options manualClock()
{
    // Designated initialisers have to keep the order in which Options declares its members.
    return { .desktopSocialNetwork = true, .manualTimers = true, .server = false };
}
} // namespace

// The tests on the manual clock call env.app(false) only where a time-out has to run; the others
// work without the shell. The last test uses real timers and a real window.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void secondMessageReplacesTheFirst();
    void buttonWithoutHandlerOnlyCloses();
    void handlerMayShowTheNextMessage();
    void timeoutBelongsToItsShowing();
    void timeoutClosesAndReleases_data();
    void timeoutClosesAndReleases();
    void closeDialogWithNothingOpen();
    void busyDialogIsShared();
    void busyDialogTimeout();
    void messageAndBusyDialogStack();
    void timeoutClosesInTheWindow_data();
    void timeoutClosesInTheWindow();
};

void TestDialogs::secondMessageReplacesTheFirst()
{
    TestEnvironment env(manualClock());
    int first = 0, second = 0;
    // The -1 means no time-out, here and in the calls below.
    PopUpComponent *a = PopUpComponent::showDialog(QStringLiteral("Match list failed"), -1, [&] { ++first; });
    PopUpComponent *b = PopUpComponent::showDialog(
        QStringLiteral("Question 12 is live"), -1, [&] { ++second; }, QStringLiteral("SHOW"));
    QCOMPARE(a, b);
    QCOMPARE(PopUpManager::instance()->openCount(), 1);
    QCOMPARE(b->messageText(), QStringLiteral("Question 12 is live"));
    QCOMPARE(b->closeButtonText(), QStringLiteral("SHOW"));
    b->buttonClicked();
    // The replaced message's handler is dropped, not run: only the showing that was on screen when
    // the button was pressed is answered.
    QCOMPARE(first, 0);
    QCOMPARE(second, 1);
    QVERIFY(!b->isOpen());
    QCOMPARE(PopUpComponent::dialog(), b); // kept for the next message
    // A press on a dialog already closed must do nothing, since its handler was used up by the
    // first press.
    b->buttonClicked();
    QCOMPARE(second, 1);
}

void TestDialogs::buttonWithoutHandlerOnlyCloses()
{
    TestEnvironment env(manualClock());
    PopUpComponent *d = PopUpComponent::showDialog(QStringLiteral("Saved"));
    QCOMPARE(d->closeButtonText(), QStringLiteral("OK"));
    QCOMPARE(d->closeTimeout(), -1.0);
    d->buttonClicked();
    QVERIFY(!d->isOpen());
    QCOMPARE(PopUpManager::instance()->openCount(), 0);
}

void TestDialogs::handlerMayShowTheNextMessage()
{
    TestEnvironment env(manualClock());
    // The handler runs as part of the closing, so the message it shows must survive the rest of
    // that closing. If the dialog were marked closed after the handler had run, the new message
    // would vanish at once.
    PopUpComponent::showDialog(QStringLiteral("Answer sent"), -1,
        [] { PopUpComponent::showDialog(QStringLiteral("Next question at half time")); });
    PopUpComponent::dialog()->buttonClicked();
    QVERIFY(PopUpComponent::dialog()->isOpen());
    QCOMPARE(PopUpComponent::dialog()->messageText(), QStringLiteral("Next question at half time"));
    // And through closeDialog, which releases the first instance.
    PopUpComponent::showDialog(QStringLiteral("One"), -1, [] { PopUpComponent::showDialog(QStringLiteral("Two")); });
    // "One" closes and its handler shows "Two" in the middle of the release. dialog() must then
    // give the instance that holds "Two", not null and not the one being released.
    PopUpComponent::closeDialog();
    QVERIFY(PopUpComponent::dialog());
    QVERIFY(PopUpComponent::dialog()->isOpen());
    QCOMPARE(PopUpComponent::dialog()->messageText(), QStringLiteral("Two"));
}

void TestDialogs::timeoutBelongsToItsShowing()
{
    TestEnvironment env(manualClock());
    env.app(false); // the shell hands the dialogs its timers
    int handled = 0;
    // Due at 2,000 ms, but closed by the button at 1,000. The advance of 1,500 below brings the
    // clock to 2,500, past the old due time, with another message on screen.
    PopUpComponent::showDialog(QStringLiteral("Closing soon"), 2, [&] { ++handled; });
    env.advance(1000);
    PopUpComponent::dialog()->buttonClicked();
    QCOMPARE(handled, 1);
    PopUpComponent::showDialog(QStringLiteral("Shown meanwhile"));
    env.advance(1500);
    QCOMPARE(handled, 1);
    QVERIFY(PopUpComponent::dialog()->isOpen());
    QCOMPARE(PopUpComponent::dialog()->messageText(), QStringLiteral("Shown meanwhile"));

    // A replaced showing's time-out does not close the new one either.
    PopUpComponent::showDialog(QStringLiteral("A"), 1, [&] { ++handled; });
    // A is replaced, not closed, so its handler must stay unrun too: handled is still 1 after
    // 5,000 ms, well past A's single second.
    PopUpComponent::showDialog(QStringLiteral("B"));
    env.advance(5000);
    QVERIFY(PopUpComponent::dialog()->isOpen());
    QCOMPARE(handled, 1);
}

void TestDialogs::timeoutClosesAndReleases_data()
{
    // notYet is the last millisecond at which the dialog must still be open: 2 s gives 1,999 and
    // 0.25 s gives 249. The -1 leaves that check out, as a time-out of zero has no such moment.
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("notYet");
    QTest::newRow("two seconds") << 2.0 << 1999;
    QTest::newRow("a fraction") << 0.25 << 249;
    QTest::newRow("zero: the next turn") << 0.0 << -1;
}

void TestDialogs::timeoutClosesAndReleases()
{
    QFETCH(double, seconds);
    QFETCH(int, notYet);
    TestEnvironment env(manualClock());
    env.app(false); // the shell hands the dialogs its timers
    int handled = 0;
    // A guarded pointer, because the time-out also releases the dialog and the test has to see it
    // go.
    QPointer<PopUpComponent> d = PopUpComponent::showDialog(
        QStringLiteral("Auto"), seconds, [&] { ++handled; });
    QVERIFY(d->isOpen());
    if (notYet >= 0) {
        env.advance(notYet);
        QVERIFY(d->isOpen());
    }
    // Advances by what is left: 2,000 - 1,999 = 1 ms, or 250 - 249 = 1 ms. For zero seconds it is
    // 0 - 0 = 0, and that advance alone must close the dialog.
    env.advance(int(seconds * 1000) - qMax(0, notYet));
    QCOMPARE(handled, 1);
    // dialog() is empty at once, while the object itself may live until pending events are
    // handled; hence the settle before the second check.
    QVERIFY(!PopUpComponent::dialog());
    env.settle();
    QVERIFY(!d);
    env.advance(10000);
    QCOMPARE(handled, 1);
}

void TestDialogs::closeDialogWithNothingOpen()
{
    TestEnvironment env(manualClock());
    // Both calls must do nothing when no dialog was ever shown.
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    QVERIFY(!PopUpComponent::dialog());
    int handled = 0;
    PopUpComponent *d = PopUpComponent::showDialog(QStringLiteral("x"), -1, [&] { ++handled; });
    d->buttonClicked();
    PopUpComponent::closeDialog(); // closed already: nothing, the instance stays
    // Compare timeoutClosesAndReleases: only the closing of an open dialog releases the instance.
    QCOMPARE(PopUpComponent::dialog(), d);
    QCOMPARE(handled, 1);
}

void TestDialogs::busyDialogIsShared()
{
    TestEnvironment env(manualClock());
    ProgressDialog *busy = ProgressDialog::showDialog();
    QCOMPARE(busy->messageText(), QStringLiteral("Loading.."));
    ProgressDialog *again = ProgressDialog::showDialog(QStringLiteral("Processing.."));
    ProgressDialog *verifying = ProgressDialog::showDialog(QStringLiteral("Verifying.."));
    // Showings are not counted: three calls share one object, the last text wins, and a single
    // close ends the showing for all callers.
    QCOMPARE(again, busy);
    QCOMPARE(verifying, busy);
    QCOMPARE(busy->messageText(), QStringLiteral("Verifying.."));
    QCOMPARE(PopUpManager::instance()->openCount(), 1);
    // Closed through the object another caller got.
    again->close();
    QVERIFY(!busy->isOpen());
    // close() keeps the instance for the next showing, whereas closeDialog() on an open dialog, a
    // few lines below, releases it.
    QCOMPARE(ProgressDialog::dialog(), busy);
    ProgressDialog::showDialog(QStringLiteral(" Submitting.."));
    ProgressDialog::closeDialog();
    QVERIFY(!ProgressDialog::dialog());
    QCOMPARE(PopUpManager::instance()->openCount(), 0);
}

void TestDialogs::busyDialogTimeout()
{
    TestEnvironment env(manualClock());
    env.app(false); // the shell hands the dialogs its timers
    ProgressDialog *busy = ProgressDialog::showDialog(QStringLiteral("Uploading..."), 1);
    busy->close();
    ProgressDialog::showDialog(QStringLiteral("Submitting.."));
    // Exactly the moment at which the first showing's time-out was due; the second showing has
    // none and has to stay open.
    env.advance(1000);
    QVERIFY(ProgressDialog::dialog()->isOpen());
    // Shown again over the open dialog, this time with 0.5 s, so the time-out of the newest
    // showing is the one that counts.
    ProgressDialog::showDialog(QStringLiteral("Loading.."), 0.5);
    env.advance(500);
    QVERIFY(!ProgressDialog::dialog());
}

void TestDialogs::messageAndBusyDialogStack()
{
    TestEnvironment env(manualClock());
    ProgressDialog::showDialog();
    PopUpComponent::showDialog(QStringLiteral("Validation failed"));
    const auto open = PopUpManager::instance()->openDialogs();
    QCOMPARE(open.size(), 2);
    // The dialog opened later lies on top.
    QCOMPARE(PopUpManager::instance()->topDialog(), PopUpComponent::dialog());
    // A second showing of the one below keeps the order.
    ProgressDialog::showDialog(QStringLiteral("Still loading"));
    QCOMPARE(PopUpManager::instance()->topDialog(), PopUpComponent::dialog());
}

void TestDialogs::timeoutClosesInTheWindow_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("seconds");
    for (const char *locale : { "en_US", "id_ID" }) {
        QTest::addRow("%s, at the next turn", locale) << QString::fromLatin1(locale) << 0.0;
        QTest::addRow("%s, after two seconds", locale) << QString::fromLatin1(locale) << 2.0;
    }
}

// Through the window, on the application's own timers: a message given a time-out
// the ordinary way is on screen over the landing screen, then goes by itself, its
// handler run once; a busy text with a time-out goes the same way.
void TestDialogs::timeoutClosesInTheWindow()
{
    QFETCH(QString, locale);
    QFETCH(double, seconds);
    // Made before the window, so that warnings from loading it are collected too.
    looks::QmlWarnings warnings;
    signin::LandedWindow landed;
    QVERIFY(landed.open(locale));
    QQuickWindow *window = landed.window;
    PopUpComponent::closeDialog(); // the landing screen's own questions are not this test's

    int handled = 0;
    PopUpComponent::showDialog(QStringLiteral("Half time: 1-0"), seconds, [&] { ++handled; });
    // With zero seconds the message may be gone before the first look at the window, so only the
    // longer showing is checked on screen.
    if (seconds > 0) {
        QTRY_VERIFY(looks::findItem(window->contentItem(), QStringLiteral("popUpButton")));
        window->grabWindow().save(looks::shotPath(QStringLiteral("dialog-timeout-") + locale));
    }
    // Real time passes here: QTRY_COMPARE waits up to five seconds by default, which leaves room
    // for the two-second time-out.
    QTRY_COMPARE(handled, 1);
    QVERIFY(!PopUpComponent::dialog());
    // Waits, because the item may leave the window a little after dialog() has become empty.
    QTRY_VERIFY(!looks::findItem(window->contentItem(), QStringLiteral("popUpButton")));

    ProgressDialog::showDialog(QStringLiteral("Uploading..."), seconds);
    QTRY_VERIFY(!ProgressDialog::dialog());
    // Still 1: the end of the busy dialog must not run the message's handler again.
    QCOMPARE(handled, 1);
    QVERIFY2(warnings.list().isEmpty(), qPrintable(warnings.text()));
}

QTEST_MAIN(TestDialogs)
#include "tst_app_dialogs.moc"
