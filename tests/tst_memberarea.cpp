// The member area through the real window, in both languages, as a member taps
// it: from the profile buy a package and see the stars rise, edit the name and
// see it in the side menu, switch a notification preference off and back; with
// pictures of each screen at both phone heights. Any QML warning fails.
#include "AppWindow.h"
#include "BuyPointsView.h"
#include "Config.h"
#include "DevServer.h"
#include "EditProfileView.h"
#include "Helpers.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Member.h"
#include "ModalDialog.h"
#include "MyProfileView.h"
#include "NotificationSettingsView.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "ScreenHelpers.h"
#include "SettingsRow.h"
#include "SettingsView.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
using looks::findItem;
using looks::shotPath;

// Scene coordinates are what mouseClick takes as a position in the window, so the item's own
// middle is mapped first. An item 100 by 40 whose corner lies at (10, 20) in the scene gives (60,
// 40).
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

using screens::messageShown;
} // namespace

class TestMemberArea : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, also after one that failed.
    void cleanup();
    void throughTheWindow_data();
    void throughTheWindow();

private:
    // Set in each row from that row's AppWindow once it has started; shoot() and tap() need it set
    // before they are called.
    QQuickWindow *m_window = nullptr;
    // Part of each picture's name, so the second language doesn't overwrite the pictures of the
    // first.
    QString m_locale;
    // A picture of the window at both phone heights.
    void shoot(const QString &name);
    bool tap(const QString &objectName);
};

// The dialogs are reached through static calls and so can outlive the row that opened them;
// closing them keeps a row that stopped halfway from leaving one over the next.
void TestMemberArea::cleanup()
{
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

// Expects the window at 568 high on entry, since the first picture is labelled so without a
// resize, and puts that height back at the end for the next step. "edit-profile" in en_US gives
// edit-profile-en_US-568 and edit-profile-en_US-480.
void TestMemberArea::shoot(const QString &name)
{
    // Pictures and fonts are drawn by then; the shot is only for the eye.
    QVERIFY(looks::waitUntilStill(m_window));
    m_window->grabWindow().save(shotPath(name + QStringLiteral("-") + m_locale + QStringLiteral("-568")));
    m_window->resize(320, 480);
    QTRY_COMPARE(m_window->height(), 480);
    QVERIFY(looks::waitUntilStill(m_window));
    m_window->grabWindow().save(shotPath(name + QStringLiteral("-") + m_locale + QStringLiteral("-480")));
    m_window->resize(320, 568);
    QTRY_COMPARE(m_window->height(), 568);
}

// Returns false when the item doesn't turn up within five seconds, so that the caller's QVERIFY
// ends the test at the step that failed. True means only that the click was sent; callers wait for
// its effect themselves.
bool TestMemberArea::tap(const QString &objectName)
{
    QQuickItem *item = nullptr;
    // The assignment is also the condition: a null result keeps the wait going, and the first item
    // found stays in item for the click.
    if (!QTest::qWaitFor([&] { return (item = findItem(m_window->contentItem(), objectName)); }, 5000))
        return false;
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centreOf(item));
    return true;
}

void TestMemberArea::throughTheWindow_data()
{
    // Each row runs the whole journey again with its own AppWindow.
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("id_ID") << "id_ID";
}

void TestMemberArea::throughTheWindow()
{
    QFETCH(QString, locale);
    m_locale = locale;
    // Declared before the window so that warnings from loading the QML are caught too.
    const screens::QmlWarnings qml;
    looks::AppWindow appWindow;
    // The names are references into appWindow, so they show what start() has filled in; window is
    // copied to m_window only after that.
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(locale));
    m_window = window;
    screens::signInAndLand(env);
    app->pushMainNavTo(QStringLiteral("MyProfileView"));
    MyProfileView *profile = screens::waitFor<MyProfileView>(app);
    QVERIFY(profile);
    QTRY_VERIFY(!profile->currentPoints().isNull());
    QTRY_VERIFY(!app->sideMenuOpen());
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    QVERIFY(menu);

    // Buy one package with the desktop store; the stars rise everywhere.
    const int before = env.server().memberPointsNet();
    // The balance was read before this tap because all later expectations are counted from it.
    QVERIFY(tap(QStringLiteral("buyPointsButton")));
    BuyPointsView *buy = screens::waitFor<BuyPointsView>(app);
    QVERIFY(buy);
    QTRY_VERIFY(findItem(m_window->contentItem(), QStringLiteral("productsGroup")));
    shoot(QStringLiteral("buy-points"));
    QVERIFY(tap(QStringLiteral("buyButton2")));
    // The package adds 550: a member with 100 points must read 650 here. The sentence is expected
    // in English in both rows.
    QTRY_COMPARE(messageShown(), QStringLiteral("Purchase successful. You now have %1 points.").arg(before + 550));
    QTRY_COMPARE(screens::busyText(), QString());
    shoot(QStringLiteral("buy-points-done"));
    QVERIFY(tap(QStringLiteral("popUpButton")));
    QTRY_COMPARE(messageShown(), QString());
    // Compared without waiting: the menu must already hold the new balance when the message has
    // gone. The number is formatted for the row's language.
    QCOMPARE(menu->currentPoints(), Helpers::formatPoints(before + 550, locale));
    QVERIFY(tap(QStringLiteral("backButton")));
    // Looked up again, as the view now on top need not be the object seen before the purchase.
    profile = screens::waitFor<MyProfileView>(app);
    QVERIFY(profile);
    QTRY_COMPARE(profile->currentPoints(), Helpers::formatPoints(before + 550, locale));

    // Edit the name; the side menu shows it as typed, markup and all.
    // The server's member has no time zone yet: the profile asks for one.
    QTRY_VERIFY(TimezoneDialog::dialog() && !TimezoneDialog::dialog()->busy());
    if (TimezoneDialog::dialog()->selectedIndex() < 0) // a device offset no zone has
        TimezoneDialog::dialog()->setSelectedIndex(0);
    QVERIFY(tap(QStringLiteral("timezoneOkButton")));
    // The dialog has to be gone before the next tap, which is aimed at the page beneath.
    QTRY_VERIFY(!TimezoneDialog::dialog());
    QVERIFY(tap(QStringLiteral("editProfileButton")));
    EditProfileView *edit = screens::waitFor<EditProfileView>(app);
    QVERIFY(edit);
    QTRY_VERIFY(edit->fromGroupVisible());
    shoot(QStringLiteral("edit-profile"));
    QVERIFY(tap(QStringLiteral("firstNameField")));
    // Selects the name already there, so that the typed text replaces it instead of being added to
    // it.
    QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
    for (const char c : QByteArrayLiteral("<b>Sam</b>"))
        QTest::keyClick(m_window, c);
    QTRY_COMPARE(edit->firstName(), QStringLiteral("<b>Sam</b>"));
    QVERIFY(tap(QStringLiteral("saveButton")));
    profile = screens::waitFor<MyProfileView>(app);
    QVERIFY(profile);
    // Only the beginning is checked, as the menu's name may go on after the first name.
    QTRY_VERIFY(menu->memberName().startsWith(QStringLiteral("<b>Sam</b>")));
    // The tags must also reach the server just as typed, neither stripped nor escaped.
    QCOMPARE(env.server()
                 .requestsFor(QStringLiteral("POST members/update_profile"))
                 .first()
                 .formValue(QStringLiteral("first_name")),
        QStringLiteral("<b>Sam</b>"));

    // Switch one notification preference off and on again.
    app->pushMainNavTo(QStringLiteral("SettingsView"));
    SettingsView *settings = screens::waitFor<SettingsView>(app);
    QVERIFY(settings);
    QTRY_VERIFY(!app->sideMenuOpen());
    // Stays -1 if no row carries the tag, which the check before the click turns into a failure.
    int row = -1;
    for (int i = 0; i < settings->items().size(); ++i) {
        if (settings->items()[i]->tag() == QLatin1String("notification"))
            row = i;
    }
    QQuickItem *list = findItem(m_window->contentItem(), QStringLiteral("settingsList"));
    QVERIFY(list && row >= 0);
    // Rows are taken as 50 high and the list as unscrolled; row 3 is clicked at 3 * 50 + 25 = 175,
    // its middle.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier,
        list->mapToScene(QPointF(list->width() / 2, row * 50 + 25)).toPoint());
    NotificationSettingsView *prefs = screens::waitFor<NotificationSettingsView>(app);
    QVERIFY(prefs);
    QTRY_VERIFY(prefs->listVisible());
    shoot(QStringLiteral("notification-settings"));
    const QString field = QStringLiteral("trivia_question_device");
    // Makes sure the preference starts on, or the first tap would prove nothing.
    QCOMPARE(env.server().memberPreference(field), 1);
    QQuickItem *on = findItem(m_window->contentItem(), QStringLiteral("phone_on"));
    QVERIFY(on);
    // Kept because after the first tap the item is found as phone_off; the second tap goes to the
    // same spot.
    const QPoint point = centreOf(on);
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, point);
    QTRY_COMPARE(env.server().memberPreference(field), 0);
    // Waits for the switch itself as well as the server, so the second tap starts from a screen
    // that shows off.
    QTRY_VERIFY(findItem(m_window->contentItem(), QStringLiteral("phone_off")));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, point);
    QTRY_COMPARE(env.server().memberPreference(field), 1);
    // Neither change may have brought up a message.
    QCOMPARE(messageShown(), QString());

    // Checked last so that it covers every screen visited; the warnings themselves become the
    // failure text.
    QVERIFY2(qml.warnings().isEmpty(), qPrintable(qml.warnings().join(QLatin1Char('\n'))));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here as well.
QTEST_MAIN(TestMemberArea)
#include "tst_memberarea.moc"
