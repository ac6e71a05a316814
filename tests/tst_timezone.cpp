// The time-zone chooser: the offset text, which zone it preselects, what OK sends
// and stores, the refused and failed answers, and the single instance.
#include "Config.h"
#include "DevServer.h"
#include "Member.h"
#include "ModalDialog.h"
#include "PopUpComponent.h"
#include "TestEnvironment.h"
#include "Timezone.h"
#include "TimerSource.h"
#include "TimezoneDialog.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

namespace {
// Expected for every failure here, also where the refusing answer carries a message of its own:
// the comparison is exact, so the server's "<b>Unknown</b> time zone" must not reach the member.
const QString kSomethingWentWrong = QStringLiteral("something went wrong");

// A null zone is "none chosen yet".
void signIn(TestEnvironment &env, const QString &zone)
{
    Config *config = Config::getInstance();
    // The token is issued by this environment's own server, and each test makes a new environment,
    // so signing in has to be repeated per test.
    config->setApiToken(env.server().issueTokenForTests());
    auto me = ValueObject::create<Member>();
    me->set_first_name(QStringLiteral("Alex"));
    // The zone is passed on as it comes, because null and empty mean different things to the
    // chooser; the preselection rows rely on that.
    me->set_time_zone(zone);
    config->setMe(me);
}

// The first match by name, or -1. As -1 is also the dialog's "no selection", a test that needs the
// zone has to rule out -1 before comparing the two.
int indexOfName(TimezoneDialog *d, const QString &name)
{
    const auto zones = d->timezones();
    for (int i = 0; i < zones.size(); ++i) {
        if (zones[i]->name() == name)
            return i;
    }
    return -1;
}

// Opens the dialog and waits for the zones.
TimezoneDialog *openLoaded(TestEnvironment &env)
{
    TimezoneDialog *d = TimezoneDialog::showDialog(env.api(), Config::getInstance(), env.timers);
    // Being no longer busy means that the fetch has ended, not that it succeeded: after a failed
    // one the dialog is idle too, with a message open. Null is returned after 5 seconds of
    // waiting.
    if (!QTest::qWaitFor([d] { return !d->busy(); }, 5000))
        return nullptr;
    return d;
}

// An absent and a closed pop-up both read as an empty string, so comparing with QString() checks
// that no message is up.
QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}
} // namespace

// Each test builds its own TestEnvironment, signs in, fixes the device offset where the
// preselection matters, opens the chooser, picks by index and presses OK. The result is then read
// in three places: the requests the server recorded, the Member held by Config, and the dialog
// singleton. The dialog, the pop-up, the offset source and Config are reached through statics and
// outlive a test's environment.
class TestTimezone : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every data row, also after one that failed, so a QVERIFY that
    // returns early leaves no open dialog to the next row.
    void cleanup();

    void offsetText_data();
    void offsetText();
    void deviceOffsetAtTheHandedNow_data();
    void deviceOffsetAtTheHandedNow();
    void preselection_data();
    void preselection();
    void rowsShowOffsetAndName();

    void update_data();
    void update();
    void oneUpdateAtATime();
    void okWithoutSelectionOnlyCloses();
    void failedListClosesWithTheMessage();

    void oneInstanceReused();
    void closeHandlerIsKeptNotRun();
};

void TestTimezone::cleanup()
{
    // The source is static: a lambda set by one test would otherwise still answer in the next.
    TimezoneDialog::setDeviceOffsetSource({});
    TimezoneDialog::closeDialog();
    PopUpComponent::closeDialog();
    // Lets pending deletions happen; oneInstanceReused shows that a closed dialog is gone after
    // this call.
    TestEnvironment::settle();
}

// The text is a sign, two digits of hours and two of minutes: 345 is 5 * 60 + 45, so "+0545".
void TestTimezone::offsetText_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTC+7") << 420 << "+0700";
    QTest::newRow("UTC+5:30") << 330 << "+0530";
    QTest::newRow("UTC+5:45") << 345 << "+0545";
    // Guards the rounding below zero. -210 is -(3 * 60 + 30), so hours and minutes are taken from
    // the absolute value; rounding the hours down would give 4.
    QTest::newRow("UTC-3:30") << -210 << "-0330";
    QTest::newRow("UTC-11") << -660 << "-1100";
    QTest::newRow("UTC+14") << 840 << "+1400";
    // Zero takes the plus sign, since the text is compared with the labels of the zones.
    QTest::newRow("UTC itself, as the server labels it") << 0 << "+0000";
}

// London is at UTC in January and one hour ahead in July, so the same zone must give 0 and 60
// depending on the moment handed in.
void TestTimezone::deviceOffsetAtTheHandedNow_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("minutes");
    QTest::newRow("London in winter") << QDateTime(QDate(2030, 1, 15), QTime(12, 0), Qt::UTC) << 0;
    QTest::newRow("London in summer") << QDateTime(QDate(2030, 7, 15), QTime(12, 0), Qt::UTC) << 60;
}

// The device's offset is the one at the app's "now", not at the machine's.
void TestTimezone::deviceOffsetAtTheHandedNow()
{
    QFETCH(QDateTime, now);
    QFETCH(int, minutes);
    // A null array means TZ was not set, which differs from set but empty; the restore below keeps
    // that difference.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/London");
    // Makes the C library read the changed TZ; it is called again after the restore for the same
    // reason.
    tzset();
    const ManualTimerSource timers(now.toMSecsSinceEpoch());
    const int offset = TimezoneDialog::deviceOffsetMinutes(&timers);
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    // Compared after TZ is restored, because a failing QCOMPARE returns at once and would leave
    // London set for the later tests.
    QCOMPARE(offset, minutes);
}

void TestTimezone::offsetText()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    QCOMPARE(TimezoneDialog::offsetText(minutes), text);
}

void TestTimezone::preselection_data()
{
    QTest::addColumn<QString>("memberZone");
    QTest::addColumn<int>("deviceOffset");
    QTest::addColumn<QString>("expected"); // zone name; empty = no selection

    // 330 minutes would select New Delhi, so Bangkok proves that the device was not asked.
    QTest::newRow("member's zone wins over the device") << "Bangkok" << 330 << "Bangkok";
    // A chosen zone that is missing from the list does not fall back to the device's offset.
    QTest::newRow("member's zone not in the list") << "Atlantis" << 330 << "";
    // "" makes an empty string that is not null, whereas QString() in the next rows is null; just
    // the null one lets the device decide.
    QTest::newRow("empty zone counts as chosen") << "" << 330 << "";
    QTest::newRow("none: device at +5:30") << QString() << 330 << "New Delhi";
    QTest::newRow("none: device at +9:30") << QString() << 570 << "Adelaide";
    QTest::newRow("none: two zones share the label, first wins") << QString() << 420 << "Bangkok";
    QTest::newRow("none: device on UTC") << QString() << 0 << "UTC";
    // 765 is 12 * 60 + 45, so the label sought is "+1245".
    QTest::newRow("none: offset no zone has") << QString() << 765 << "";
}

void TestTimezone::preselection()
{
    QFETCH(QString, memberZone);
    QFETCH(int, deviceOffset);
    QFETCH(QString, expected);

    TestEnvironment env;
    signIn(env, memberZone);
    // Set before the dialog opens, as the selection is already made by the time openLoaded
    // returns.
    TimezoneDialog::setDeviceOffsetSource([deviceOffset] { return deviceOffset; });
    TimezoneDialog *d = openLoaded(env);
    QVERIFY(d);
    QVERIFY(d->isOpen());
    QVERIFY(d->timezones().size() > 10);
    // The offset text is filled in just when no zone was chosen; with a member's zone, even an
    // empty one, it stays null.
    QCOMPARE(d->strOffset().isNull(), !memberZone.isNull());

    const int index = expected.isEmpty() ? -1 : indexOfName(d, expected);
    // Without this check a zone missing from the fixtures would give -1 and pass as "no
    // selection".
    if (!expected.isEmpty())
        QVERIFY2(index >= 0, "fixture zone missing");
    QCOMPARE(d->selectedIndex(), index);
    if (index >= 0 && memberZone.isNull()) {
        // The lowest index with that label.
        for (int i = 0; i < index; ++i)
            QVERIFY(d->timezones()[i]->label() != d->strOffset());
    }
}

void TestTimezone::rowsShowOffsetAndName()
{
    TestEnvironment env;
    signIn(env, QStringLiteral("Bangkok"));
    TimezoneDialog *d = openLoaded(env);
    QVERIFY(d);
    const int i = indexOfName(d, QStringLiteral("New Delhi"));
    QVERIFY(i >= 0);
    QCOMPARE(d->timezoneLabels().at(i), QStringLiteral("GMT+0530 New Delhi"));
}

void TestTimezone::update_data()
{
    QTest::addColumn<QByteArray>("forcedBody"); // empty: the server's own answer
    // 0 forces no status; together with an empty body the server answers by itself.
    QTest::addColumn<int>("forcedStatus");
    QTest::addColumn<bool>("stored");

    QTest::newRow("code 0 stores and closes") << QByteArray() << 0 << true;
    // The HTTP status is 200: the refusal lies in the code of the body, so success cannot be
    // judged by the status alone.
    QTest::newRow("refused code keeps it open")
        << QByteArray(R"({"code":"1","message":"<b>Unknown</b> time zone"})") << 200 << false;
    QTest::newRow("server fault keeps it open") << QByteArray() << 500 << false;
    QTest::newRow("undecodable answer keeps it open") << QByteArray("not json") << 200 << false;
}

void TestTimezone::update()
{
    QFETCH(QByteArray, forcedBody);
    QFETCH(int, forcedStatus);
    QFETCH(bool, stored);

    TestEnvironment env;
    signIn(env, QString());
    // Preselects New Delhi, so Adelaide below is a real change of the selection.
    TimezoneDialog::setDeviceOffsetSource([] { return 330; });
    const QString route = QStringLiteral("POST members/update_timezone");
    if (!forcedBody.isEmpty())
        env.server().setForcedBody(route, forcedBody, forcedStatus);
    else if (forcedStatus)
        env.server().setForcedStatus(route, forcedStatus);

    // A QPointer, because the accepted update closes the dialog and its object may be deleted
    // while the test still looks at it.
    QPointer<TimezoneDialog> d = openLoaded(env);
    QVERIFY(d);
    // Holding the reference allows a comparison by identity later: the same Member must carry the
    // new zone.
    const Ref<Member> me = Config::getInstance()->me();
    const int chosen = indexOfName(d, QStringLiteral("Adelaide"));
    d->setSelectedIndex(chosen);
    QSignalSpy meReplaced(Config::getInstance(), &Config::meChanged);
    d->onOK();
    QCOMPARE(d->selectedTz()->name(), QStringLiteral("Adelaide"));

    // The request goes out asynchronously, so its arrival is waited for before its form is read.
    QTRY_COMPARE(env.server().requestsFor(route).size(), 1);
    QCOMPARE(
        env.server().requestsFor(route).first().formValue(QStringLiteral("time_zone")), QStringLiteral("Adelaide"));
    if (stored) {
        // Accepts both moments after closing, with the object already deleted or still waiting for
        // it.
        QTRY_VERIFY(!d || !d->isOpen());
        QCOMPARE(TimezoneDialog::dialog(), nullptr);
        QCOMPARE(Config::getInstance()->me(), me); // changed in place, not replaced
        QCOMPARE(me->time_zone(), QStringLiteral("Adelaide"));
        QCOMPARE(meReplaced.count(), 0);
        QCOMPARE(env.server().memberTimeZone(), QStringLiteral("Adelaide"));
        QCOMPARE(messageShown(), QString());
    } else {
        QTRY_COMPARE(messageShown(), kSomethingWentWrong);
        QVERIFY(d && d->isOpen());
        QCOMPARE(TimezoneDialog::dialog(), d.data());
        QCOMPARE(d->selectedIndex(), chosen); // the last choice stays for another try
        // The member is written after acceptance, not on OK: a refused zone leaves it null.
        QVERIFY(me->time_zone().isNull());
        // Dismissing this message leaves the chooser open.
        PopUpComponent::dialog()->buttonClicked();
        QVERIFY(d && d->isOpen());
    }
}

// A second OK while the update is out sends nothing; once it is answered
// (here refused), OK sends again.
void TestTimezone::oneUpdateAtATime()
{
    TestEnvironment env;
    signIn(env, QString());
    const QString route = QStringLiteral("POST members/update_timezone");
    env.server().setForcedBody(route, R"({"code":"1","message":"Try later"})");
    // Keeps the first answer out long enough for the second OK to fall within it.
    env.server().setDelay(route, 300);
    QPointer<TimezoneDialog> d = openLoaded(env);
    QVERIFY(d);
    d->setSelectedIndex(indexOfName(d, QStringLiteral("Adelaide")));
    d->onOK();
    QVERIFY(d->isUpdating());
    // The selection can still move during an update. The request under way keeps Adelaide; London
    // is sent by the OK after the answer.
    d->setSelectedIndex(indexOfName(d, QStringLiteral("London")));
    d->onOK();
    QTRY_COMPARE(messageShown(), kSomethingWentWrong);
    // Counted after the first answer has come, so a second request would have had time to show up.
    QCOMPARE(env.server().requestsFor(route).size(), 1);
    QCOMPARE(
        env.server().requestsFor(route).first().formValue(QStringLiteral("time_zone")), QStringLiteral("Adelaide"));
    QVERIFY(!d->isUpdating());
    PopUpComponent::dialog()->buttonClicked();
    d->onOK();
    QTRY_COMPARE(env.server().requestsFor(route).size(), 2);
    QCOMPARE(env.server().requestsFor(route).last().formValue(QStringLiteral("time_zone")), QStringLiteral("London"));
}

void TestTimezone::okWithoutSelectionOnlyCloses()
{
    TestEnvironment env;
    signIn(env, QString());
    TimezoneDialog::setDeviceOffsetSource([] { return 765; }); // no zone has it
    TimezoneDialog *d = openLoaded(env);
    QVERIFY(d);
    QCOMPARE(d->selectedIndex(), -1);
    d->onOK();
    QCOMPARE(TimezoneDialog::dialog(), nullptr);
    QCOMPARE(PopUpManager::instance()->openCount(), 0);
    // Lets outstanding traffic finish first; otherwise a count of 0 could just mean that the
    // request had not arrived yet.
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(QStringLiteral("POST members/update_timezone")).size(), 0);
    QVERIFY(Config::getInstance()->me()->time_zone().isNull());
}

void TestTimezone::failedListClosesWithTheMessage()
{
    TestEnvironment env;
    signIn(env, QString());
    env.server().setForcedStatus(QStringLiteral("GET member_timezones"), 500);
    // Opened directly, not through openLoaded, in order to see the busy state before the answer.
    QPointer<TimezoneDialog> d = TimezoneDialog::showDialog(env.api(), Config::getInstance(), env.timers);
    QVERIFY(d->busy());
    QTRY_COMPARE(messageShown(), kSomethingWentWrong);
    QVERIFY(!d->busy());
    QVERIFY(d->isOpen());
    // Unlike the message after a refused update, dismissing this one closes the chooser as well,
    // which has no zones to offer.
    PopUpComponent::dialog()->buttonClicked();
    QCOMPARE(TimezoneDialog::dialog(), nullptr);
    TestEnvironment::settle();
    QVERIFY(!d);
    QCOMPARE(PopUpManager::instance()->openCount(), 0);
}

void TestTimezone::oneInstanceReused()
{
    TestEnvironment env;
    signIn(env, QStringLiteral("Bangkok"));
    const QString route = QStringLiteral("GET member_timezones");
    QPointer<TimezoneDialog> first = TimezoneDialog::showDialog(env.api(), Config::getInstance(), env.timers);
    // The second call returns the open dialog and adds no pop-up, yet it fetches the zones once
    // more.
    TimezoneDialog *again = TimezoneDialog::showDialog(env.api(), Config::getInstance(), env.timers, nullptr);
    QCOMPARE(again, first.data());
    QCOMPARE(PopUpManager::instance()->openCount(), 1);
    QTRY_COMPARE(env.server().requestsFor(route).size(), 2); // loaded again
    QTRY_VERIFY(!first->busy());
    QCOMPARE(first->selectedIndex(), indexOfName(first, QStringLiteral("Bangkok")));

    TimezoneDialog::closeDialog();
    QCOMPARE(TimezoneDialog::dialog(), nullptr);
    // closeDialog clears the singleton at once, but the object itself goes later, hence the
    // settling before the QPointer is checked.
    TestEnvironment::settle();
    QVERIFY(!first);
    TimezoneDialog *fresh = TimezoneDialog::showDialog(env.api(), Config::getInstance(), env.timers);
    QVERIFY(fresh);
    QVERIFY(fresh->timezones().isEmpty()); // a new dialog starts empty
    QVERIFY(!fresh->selectedTz());
    TimezoneDialog::closeDialog(); // before the server goes
}

void TestTimezone::closeHandlerIsKeptNotRun()
{
    TestEnvironment env;
    signIn(env, QString());
    TimezoneDialog::setDeviceOffsetSource([] { return 330; });
    int calls = 0;
    TimezoneDialog *d = TimezoneDialog::showDialog(env.api(), Config::getInstance(), env.timers, [&calls] { ++calls; });
    QVERIFY(d->hasCloseHandler());
    QTRY_VERIFY(!d->busy());
    // Sends the preselected New Delhi; the server accepts, so the dialog closes without the
    // handler having been called.
    d->onOK();
    QTRY_COMPARE(TimezoneDialog::dialog(), nullptr);
    QCOMPARE(calls, 0);
}

QTEST_MAIN(TestTimezone)
#include "tst_timezone.moc"
