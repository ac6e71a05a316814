// Notification preferences: the four rows from the stored values, the one-key
// JSON each switch sends, the switches that send nothing, and the reload after
// a fault or a refusal (once, until a load succeeds).
#include "Config.h"
#include "DevServer.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "Member.h"
#include "MemberPreference.h"
#include "ModalDialog.h"
#include "NotificationSettingRow.h"
#include "NotificationSettingsItemRenderer.h"
#include "NotificationSettingsView.h"
#include "PopUpComponent.h"
#include "ScreenHelpers.h"
#include "SettingsRow.h"
#include "SettingsView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QTest>

namespace {
using screens::messageShown;
// The same strings pick requests out of the server's log and name the route whose status or body
// is forced, so a change in the log's form of method and path has to be made here as well.
const QString kGetRoute = QStringLiteral("GET member_preferences");
const QString kPostRoute = QStringLiteral("POST member_preferences");
const QByteArray kRefusal = "<response><code>1</code><message>Not now</message></response>";

// Signs in, opens the settings menu and its notification row.
NotificationSettingsView *openPreferences(TestEnvironment &env)
{
    // Gives null when the settings menu is not the active view; waitFor decides the rest. The
    // tests therefore check the pointer before they use it.
    Kestrana *app = screens::signInAndLand(env);
    app->pushMainNavTo(QStringLiteral("SettingsView"));
    env.advance(100);
    auto *settings = qobject_cast<SettingsView *>(app->mainNav()->activeView());
    if (!settings)
        return nullptr;
    // The row is found by its tag and not by its position, so a reordered menu does not open
    // another screen.
    for (int i = 0; i < settings->items().size(); ++i) {
        if (settings->items()[i]->tag() == QLatin1String("notification"))
            settings->setSelectedIndex(i);
    }
    // Cleared just before the tap, so the counts of GET requests in the tests begin with this
    // screen: 1 is its first load, 2 means one reload.
    env.server().clearLog();
    settings->listTapped();
    return screens::waitFor<NotificationSettingsView>(app);
}

// Both conditions are needed: a failed load also ends busy, but leaves the list hidden, and then
// this gives false after 5000 ms.
bool shown(NotificationSettingsView *view)
{
    return QTest::qWaitFor([view] { return view->listVisible() && !view->busy(); }, 5000);
}

// Gives null for an id without a row; the tests ask for ids from 1 to 4 only.
NotificationSettingRow *row(NotificationSettingsView *view, int id)
{
    for (NotificationSettingRow *r : view->items()) {
        if (r->id() == id)
            return r;
    }
    return nullptr;
}

// One entry for each update request, in the order of the server's log, which quickTapsEachSent
// relies on.
QStringList sentTexts(TestEnvironment &env)
{
    QStringList out;
    for (const auto &r : env.server().requestsFor(kPostRoute))
        out.append(r.formValue(QStringLiteral("memberPreferences")));
    return out;
}
} // namespace

class TestNotificationSettings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void rowsFromTheStoredValues();
    void switchSendsOneKey_data();
    void switchSendsOneKey();
    void switchesThatSendNothing();
    void quickTapsEachSent();

    void refusedUpdateReloadsOnce();
    void faultThenFaultOfTheReload();
    void eachFaultAfterASuccessfulLoadReloads();
};

void TestNotificationSettings::cleanup()
{
    // A fault message left open by one test would be what messageShown finds in the next, and
    // switchSendsOneKey expects it to find none.
    PopUpComponent::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestNotificationSettings::rowsFromTheStoredValues()
{
    TestEnvironment env;
    NotificationSettingsView *view = openPreferences(env);
    QVERIFY(view);
    // The load is still on its way here, as the event loop has not turned since the view was
    // found; shown() turns it.
    QVERIFY(view->busy());
    QVERIFY(!view->listVisible());
    QVERIFY(shown(view));
    QCOMPARE(view->items().size(), 4);
    const QStringList keys { "TRIVIA.QUESTIONS", "MATCH.REMINDERS", "NEW.MATCH.REPORTS", "MATCH.EVENTS" };
    for (int id = 1; id <= 4; ++id) {
        // Ids count from 1 and items from 0, so id 3 is the item at index 2. The order of the rows
        // is checked along with their content.
        NotificationSettingRow *r = view->items().at(id - 1);
        QCOMPARE(r->id(), id);
        QCOMPARE(r->label(), LocalizedStrings::getString(keys.at(id - 1)));
        QCOMPARE(r->device(), env.server().memberPreference(NotificationSettingsView::devicePreference(id)));
        const QString email = NotificationSettingsView::emailPreference(id);
        // A kind without an e-mail preference has a null name, and its row must hold an invalid
        // value and not 0, which would mean an e-mail switch that is off.
        QCOMPARE(r->email().isValid(), !email.isNull());
        if (!email.isNull())
            QCOMPARE(r->email().toInt(), env.server().memberPreference(email));
    }
    QVERIFY(NotificationSettingsView::emailPreference(4).isNull());
}

void TestNotificationSettings::switchSendsOneKey_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("email");
    QTest::addColumn<QString>("field");
    // Ids 1 to 4 give a device case each. Id 4 adds no e-mail case, because emailPreference(4) is
    // null.
    for (int id = 1; id <= 4; ++id) {
        const QString device = NotificationSettingsView::devicePreference(id);
        QTest::addRow("device %d", id) << id << false << device;
        const QString email = NotificationSettingsView::emailPreference(id);
        if (!email.isNull())
            QTest::addRow("email %d", id) << id << true << email;
    }
}

void TestNotificationSettings::switchSendsOneKey()
{
    QFETCH(int, id);
    QFETCH(bool, email);
    QFETCH(QString, field);
    TestEnvironment env;
    NotificationSettingsView *view = openPreferences(env);
    QVERIFY(view && shown(view));
    NotificationSettingsItemRenderer renderer;
    // The renderer is driven without being shown: it takes its values from the record and reports
    // taps to the host, so both must be set before a tap.
    renderer.setHost(view);
    renderer.setRecord(row(view, id));
    const int before = env.server().memberPreference(field);
    QCOMPARE(email ? renderer.emailOn() : renderer.deviceOn(), before == 1);
    // The expected value is the opposite of the stored one: 1 becomes 0, anything else becomes 1.
    // The case thus holds whatever the server starts with.
    const int after = before == 1 ? 0 : 1;

    email ? renderer.emailTapped() : renderer.deviceTapped();
    QCOMPARE(email ? renderer.emailOn() : renderer.deviceOn(), after == 1); // at once, before any answer
    // The preferences object is asked by the server's field name, so its property names must stay
    // equal to those fields.
    QCOMPARE(view->preferences()->property(field.toLatin1().constData()).toInt(), after);
    QTRY_COMPARE(sentTexts(env).size(), 1);
    // For match_reminder_device going from 1 to 0 the text is {"match_reminder_device":0}: one
    // key, a bare number and no spaces.
    QCOMPARE(sentTexts(env).first(), QStringLiteral("{\"%1\":%2}").arg(field).arg(after));
    const auto request = env.server().requestsFor(kPostRoute).first();
    QCOMPARE(request.form.first().first, QStringLiteral("token"));
    QTRY_COMPARE(env.server().memberPreference(field), after);
    QVERIFY(env.events().contains(QStringLiteral("NotificationSettingsView %1 changed %2 %3")
                                      .arg(email ? QStringLiteral("email") : QStringLiteral("device"))
                                      .arg(id)
                                      .arg(after)));
    QVERIFY(env.drainNetwork());
    QCOMPARE(messageShown(), QString());
    // The only GET is the one that opened the screen: an accepted update does not reload.
    QCOMPARE(env.server().requestsFor(kGetRoute).size(), 1);
}

void TestNotificationSettings::switchesThatSendNothing()
{
    TestEnvironment env;
    NotificationSettingsView *view = openPreferences(env);
    QVERIFY(view && shown(view));
    NotificationSettingsItemRenderer renderer;
    renderer.setHost(view);
    renderer.setRecord(row(view, 4));
    QVERIFY(!renderer.hasEmail());
    const QStringList before = env.events();
    // Row 4 has no e-mail preference, and ids 9 and 0 belong to no kind. These calls go straight
    // to the view, past the renderer, so the view itself must drop them, without a request and
    // without an event.
    view->emailChanged(4, 1);
    view->deviceChanged(9, 1);
    view->emailChanged(0, 0);
    TestEnvironment::settle();
    QVERIFY(env.drainNetwork());
    QCOMPARE(sentTexts(env), QStringList());
    QCOMPARE(env.events(), before);
    // The comments kind has no row, but its device preference is known.
    view->deviceChanged(5, 0);
    QTRY_COMPARE(sentTexts(env), QStringList { QStringLiteral("{\"match_comment_device\":0}") });
}

void TestNotificationSettings::quickTapsEachSent()
{
    TestEnvironment env;
    NotificationSettingsView *view = openPreferences(env);
    QVERIFY(view && shown(view));
    NotificationSettingsItemRenderer renderer;
    renderer.setHost(view);
    renderer.setRecord(row(view, 2));
    const int start = renderer.deviceOn() ? 1 : 0;
    renderer.deviceTapped();
    renderer.deviceTapped();
    renderer.deviceTapped();
    QTRY_COMPARE(sentTexts(env).size(), 3);
    QStringList expected;
    // Each tap flips what the tap before it left, without waiting for an answer. From a start of 1
    // the three texts carry 0, 1, 0, and none may be merged or overtaken.
    for (int v : { 1 - start, start, 1 - start })
        expected.append(QStringLiteral("{\"match_reminder_device\":%1}").arg(v));
    QCOMPARE(sentTexts(env), expected);
}

void TestNotificationSettings::refusedUpdateReloadsOnce()
{
    TestEnvironment env;
    NotificationSettingsView *view = openPreferences(env);
    QVERIFY(view && shown(view));
    // Only the update is refused; the GET keeps its normal answer, so the reload can succeed.
    env.server().setForcedBody(kPostRoute, kRefusal);
    const int stored = env.server().memberPreference(QStringLiteral("trivia_question_device"));
    // The value sent differs from the stored one, otherwise the check of the row after the reload
    // would prove nothing.
    view->deviceChanged(1, stored == 1 ? 0 : 1);
    QTRY_COMPARE(messageShown(), QStringLiteral("something went wrong"));
    QTRY_COMPARE(env.server().requestsFor(kGetRoute).size(), 2);
    QVERIFY(shown(view));
    // The reload shows what is stored, not what was refused.
    QCOMPARE(row(view, 1)->device(), stored);
    QVERIFY(env.events().contains(QStringLiteral("NotificationSettingsView getPrefsFail")));
}

void TestNotificationSettings::faultThenFaultOfTheReload()
{
    TestEnvironment env;
    // Forced before the screen opens, so the first load and the reload that follows it both get
    // 503.
    env.server().setForcedStatus(kGetRoute, 503);
    NotificationSettingsView *view = openPreferences(env);
    QVERIFY(view);
    QTRY_COMPARE(env.server().requestsFor(kGetRoute).size(), 2);
    QTRY_VERIFY(!view->busy());
    QVERIFY(env.drainNetwork());
    // Counted again after the network has run dry: a failed reload must not start another, or a
    // server that stays down would be asked without end.
    QCOMPARE(env.server().requestsFor(kGetRoute).size(), 2);
    QVERIFY(!view->listVisible());
    QVERIFY(view->failed());
    QCOMPARE(messageShown(), QStringLiteral("something went wrong"));
    QCOMPARE(env.events().count(QStringLiteral("NotificationSettingsView getPrefsFail")), 2);
}

void TestNotificationSettings::eachFaultAfterASuccessfulLoadReloads()
{
    TestEnvironment env;
    NotificationSettingsView *view = openPreferences(env);
    QVERIFY(view && shown(view));
    // Updates keep failing while loads succeed. The first fault brings the second GET, and its
    // success allows one more reload, so the next fault brings the third.
    env.server().setForcedStatus(kPostRoute, 500);
    view->deviceChanged(3, 1);
    QTRY_COMPARE(env.server().requestsFor(kGetRoute).size(), 2);
    QVERIFY(shown(view));
    QVERIFY(!view->failed());
    PopUpComponent::closeDialog();
    view->deviceChanged(3, 0);
    QTRY_COMPARE(env.server().requestsFor(kGetRoute).size(), 3);
    QVERIFY(shown(view));
}

QTEST_MAIN(TestNotificationSettings)
#include "tst_notificationsettings.moc"
