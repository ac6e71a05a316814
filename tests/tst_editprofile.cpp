// Editing the profile: the texts as typed, written into the session's member in
// place when accepted; the refusal and the fault keep what was typed; the
// location row; cancel and back send nothing.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "EditProfileView.h"
#include "Kestrana.h"
#include "LookHelpers.h"
#include "Member.h"
#include "Notification.h"
#include "NotificationsManager.h"
#include "ModalDialog.h"
#include "MyProfileView.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "ScreenHelpers.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
using screens::messageShown;
// Method and path in one string: the development server's request log, forced answers and delays
// are all keyed by it here.
const QString kUpdateRoute = QStringLiteral("POST members/update_profile");
const QString kProfileRoute = QStringLiteral("GET members/profile");

// The static dialog pointer may be null, which counts as not busy.
bool busyShown()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen();
}

// Signs in, opens the profile and its edit button; waits for the editor's profile answer.
EditProfileView *openEditor(TestEnvironment &env)
{
    Kestrana *app = screens::signInAndLand(env);
    Config *config = Config::getInstance();
    app->pushMainNavTo(QStringLiteral("MyProfileView"));
    env.advance(100);
    auto *profile = qobject_cast<MyProfileView *>(app->mainNav()->activeView());
    // The profile screen must have its points before the log is cleared and the current member
    // noted, so that its own first load is not mistaken for the editor's.
    if (!profile || !QTest::qWaitFor([profile] { return !profile->currentPoints().isNull(); }, 5000))
        return nullptr;
    env.server().clearLog();
    const Ref<Member> before = config->me();
    profile->editProfileClicked();
    auto *view = screens::waitFor<EditProfileView>(app);
    if (!view)
        return nullptr;
    // Both halves matter: the session holds a new member, and the editor has taken that same one.
    // The tests fetch me() right after this and expect save() to edit that very object. A timeout
    // gives nullptr, so callers check the result.
    if (!QTest::qWaitFor([view, config, before] { return config->me() != before && view->me() == config->me(); }, 5000))
        return nullptr;
    return view;
}

// The editor was opened from the profile screen, so finding that screen in front again means the
// editor has gone.
bool popped(TestEnvironment &env)
{
    return screens::waitFor<MyProfileView>(env.app());
}
} // namespace

// Each test makes its own environment, so forced answers, delays and logged events do not carry
// over. Qt Test pairs a slot with the rows of the slot of the same name ending in _data.
class TestEditProfile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void fieldsStartWithTheMember();
    void acceptedTextsAsTyped_data();
    void acceptedTextsAsTyped();
    void sideMenuShowsTheEditAtOnce();
    void refusalKeepsTheTexts();
    void faultKeepsTheTexts();
    void locationRow_data();
    void locationRow();
    void cancelAndBackSendNothing_data();
    void cancelAndBackSendNothing();
    void typedTextOutlivesAPushAndAMessage();
};

// Qt Test runs this after each data row as well, and also when a check has failed and left the
// test early. The refusal and fault tests end with their message still up, so it has to be closed
// here or the next test would find it.
void TestEditProfile::cleanup()
{
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
}

void TestEditProfile::fieldsStartWithTheMember()
{
    TestEnvironment env;
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    const Ref<Member> me = Config::getInstance()->me();
    QTRY_COMPARE(view->me(), me);
    QCOMPARE(view->firstName(), me->first_name());
    QCOMPARE(view->lastName(), me->last_name());
    QCOMPARE(view->location(), me->location());
}

void TestEditProfile::acceptedTextsAsTyped_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("location");
    QTest::newRow("plain") << "Sam"
                           << "Reyes"
                           << "Bandung";
    // Nothing is trimmed: the blanks around the first name, a last name of two blanks and the line
    // break after the location must all arrive as they are.
    QTest::newRow("blanks kept") << " Sam "
                                 << "  "
                                 << "Jakarta\n";
    // The five characters of the entity must stay five, neither decoded to a single one nor
    // escaped again.
    QTest::newRow("markup is text") << "<b>Sam</b>"
                                    << "&amp;"
                                    << "<img src=x>";
    // Only the last name and the location may be empty; a blank first name is refused, as
    // refusalKeepsTheTexts shows.
    QTest::newRow("empty last name and location") << "Sam"
                                                  << ""
                                                  << "";
}

void TestEditProfile::acceptedTextsAsTyped()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, location);
    TestEnvironment env;
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    // Kept across the save on purpose: the checks at the end read this same object, so they would
    // fail if the save only put a new member into the session.
    const Ref<Member> me = Config::getInstance()->me();
    QCOMPARE(view->me(), me);
    view->setFirstName(first);
    view->setLastName(last);
    view->setLocation(location);
    const QStringList eventsBefore = env.events();
    view->save();
    // Checked with no waiting, so save() itself has to open the progress dialog and log its event
    // before it returns. The request reaches the server later, hence the retrying check below.
    QVERIFY(busyShown());
    QCOMPARE(ProgressDialog::dialog()->messageText(), QStringLiteral("Submitting.."));
    QVERIFY(env.events().contains(QStringLiteral("EditProfileView save")));
    QTRY_COMPARE(env.server().requestsFor(kUpdateRoute).size(), 1);
    const auto sent = env.server().requestsFor(kUpdateRoute).first();
    QCOMPARE(sent.formValue(QStringLiteral("first_name")), first);
    QCOMPARE(sent.formValue(QStringLiteral("last_name")), last);
    QCOMPARE(sent.formValue(QStringLiteral("location")), location);
    QVERIFY(popped(env));
    QVERIFY(!busyShown());
    // Written into the member held, in place, as typed.
    QCOMPARE(me->first_name(), first);
    QCOMPARE(me->last_name(), last);
    QCOMPARE(me->location(), location);
    QCOMPARE(messageShown(), QString());
    const QStringList events = env.events();
    QVERIFY(events.contains(QStringLiteral("EditProfileView update profile success")));
    QVERIFY(events.contains(QStringLiteral("checkPoint_UPDATED_PROFILE")));
}

// The side menu follows the member edited in place, before the profile screen's
// reload has answered.
void TestEditProfile::sideMenuShowsTheEditAtOnce()
{
    TestEnvironment env;
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    auto *menu = qobject_cast<SideMenuView *>(env.app()->menuNav()->activeView());
    QVERIFY(menu);
    // Set only after openEditor, which needs a prompt profile answer. From here a reload takes
    // three seconds, so a new name in the menu before that can only come from the member edited in
    // place.
    env.server().setDelay(kProfileRoute, 3000);
    // Listening starts before the save, or a signal sent during it would be missed.
    QSignalSpy shown(menu, &SideMenuView::memberChanged);
    view->setFirstName(QStringLiteral("Sam"));
    view->setLastName(QStringLiteral("Reyes"));
    view->save();
    QVERIFY(popped(env));
    QVERIFY(shown.count() > 0);
    QCOMPARE(menu->memberName(), QStringLiteral("Sam Reyes"));
    QCOMPARE(Config::getInstance()->me()->first_name(), QStringLiteral("Sam"));
}

void TestEditProfile::refusalKeepsTheTexts()
{
    TestEnvironment env;
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    const Ref<Member> me = Config::getInstance()->me();
    // A copy of the text, because a save edits the member in place and comparing the object with
    // itself would prove nothing.
    const QString firstBefore = me->first_name();
    view->setFirstName(QStringLiteral("   ")); // the development server wants a first name
    view->setLastName(QStringLiteral("Reyes"));
    view->save();
    QTRY_COMPARE(messageShown(), QStringLiteral("Please enter your first name."));
    QVERIFY(!busyShown());
    QCOMPARE(env.app()->mainNav()->activeView(), view);
    QCOMPARE(view->firstName(), QStringLiteral("   "));
    QCOMPARE(view->lastName(), QStringLiteral("Reyes"));
    QCOMPARE(me->first_name(), firstBefore);
    QVERIFY(!env.events().contains(QStringLiteral("checkPoint_UPDATED_PROFILE")));
    // A refusal is an ordinary answer with a message for the member: it logs neither the success
    // checkpoint nor the failure event. The server fault in the next test does log the failure.
    QVERIFY(!env.events().contains(QStringLiteral("EditProfileView update fail")));
}

void TestEditProfile::faultKeepsTheTexts()
{
    TestEnvironment env;
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    // Forced on the update route alone, so the profile still loads and only the save meets the
    // fault.
    env.server().setForcedStatus(kUpdateRoute, 500);
    const Ref<Member> me = Config::getInstance()->me();
    const QString lastBefore = me->last_name();
    view->setLastName(QStringLiteral("Reyes"));
    view->save();
    QTRY_COMPARE(messageShown(), QStringLiteral("something went wrong"));
    QVERIFY(!busyShown());
    QCOMPARE(env.app()->mainNav()->activeView(), view);
    QCOMPARE(view->lastName(), QStringLiteral("Reyes"));
    QCOMPARE(me->last_name(), lastBefore);
    QVERIFY(env.events().contains(QStringLiteral("EditProfileView update fail")));
    QVERIFY(!env.events().contains(QStringLiteral("checkPoint_UPDATED_PROFILE")));
}

void TestEditProfile::locationRow_data()
{
    QTest::addColumn<QByteArray>("profile"); // empty: the server's own member
    QTest::addColumn<bool>("shown");
    QTest::newRow("with a location") << QByteArray() << true;
    QTest::newRow("empty location") << QByteArray(R"({"id":1,"first_name":"Alex","location":""})") << false;
    QTest::newRow("no location") << QByteArray(R"({"id":1,"first_name":"Alex"})") << false;
}

void TestEditProfile::locationRow()
{
    QFETCH(QByteArray, profile);
    QFETCH(bool, shown);
    TestEnvironment env;
    // Has to come before openEditor, which is what loads the profile. An empty array in the row
    // leaves the server's own answer in place.
    if (!profile.isEmpty())
        env.server().setForcedBody(kProfileRoute, profile);
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    QTRY_COMPARE(view->me(), Config::getInstance()->me());
    QCOMPARE(view->fromGroupVisible(), shown);
}

void TestEditProfile::cancelAndBackSendNothing_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("cancel") << QStringLiteral("cancelButton");
    QTest::newRow("back") << QStringLiteral("backButton");
}

// Through the window: cancel and the back control each pop the editor, send
// nothing and leave the member as it was.
void TestEditProfile::cancelAndBackSendNothing()
{
    QFETCH(QString, control);
    looks::AppWindow appWindow;
    // The names refer to appWindow's own members, so they show what start() puts there and are
    // valid only while appWindow lives.
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    view->setFirstName(QStringLiteral("Sam"));
    QQuickItem *item = nullptr;
    QTRY_VERIFY((item = looks::findItem(window->contentItem(), control)));
    // While the screens slide or the side menu is still closing, a click would not reach the
    // button.
    QTRY_VERIFY(!app->mainNav()->transitionRunning() && !app->sideMenuOpen());
    QVERIFY(looks::waitUntilStill(window));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(item));
    QVERIFY(popped(env));
    // Without waiting for the network to finish, a request still on its way would be missed and
    // the count of zero would mean little.
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(kUpdateRoute).size(), 0);
    QVERIFY(Config::getInstance()->me()->first_name() != QLatin1String("Sam"));
}

// Through the window: the member types a new first name, a goal push arrives;
// the editor stays with the text as typed. Then a refused save: while its
// message is up the keys do not reach the field, and once it is closed they do.
void TestEditProfile::typedTextOutlivesAPushAndAMessage()
{
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    EditProfileView *view = openEditor(env);
    QVERIFY(view);
    QQuickItem *field = nullptr;
    QTRY_VERIFY((field = looks::findItem(window->contentItem(), QStringLiteral("firstNameField"))));
    QVERIFY(looks::waitUntilStill(window));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(field));
    QTRY_VERIFY(field->hasActiveFocus());
    // Selects the old name so that the first key replaces it; otherwise the typed letters would be
    // added to it.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // Keys go to the window, not to the field, so they land wherever the focus is. The focus
    // checks below depend on this.
    const auto type = [window](const char *text) {
        for (const char *c = text; *c; ++c)
            QTest::keyClick(window, *c);
    };
    type("Sam");
    QTRY_COMPARE(view->firstName(), QStringLiteral("Sam"));

    // Turns null if the push destroys the editor, so the check below fails cleanly instead of
    // touching a deleted object.
    QPointer<EditProfileView> editor = view;
    NotificationsManager::getInstance()->handleNotification(Notification(QStringLiteral("Goal!"),
        { { QStringLiteral("type"), QStringLiteral("match_event") },
            { QStringLiteral("match_id"), QString::number(devserver::DevServer::kInProgressMatchId) } }));
    // Whatever the push sets off gets time to finish first; checking at once could pass before a
    // screen change had begun.
    QVERIFY(env.drainNetwork());
    TestEnvironment::settle();
    QVERIFY(editor);
    QCOMPARE(app->mainNav()->activeView(), editor.data());
    QVERIFY(!app->mainNav()->transitionRunning());
    QCOMPARE(field->property("text").toString(), QStringLiteral("Sam"));
    // Typing goes on in the same field.
    type("my");
    // No click came in between: "Sam" followed by "my" gives "Sammy" only if the field kept its
    // focus, its text and its cursor position.
    QTRY_COMPARE(view->firstName(), QStringLiteral("Sammy"));

    // An empty first name is the simplest way to get the server's refusal and so a message over
    // the editor.
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    QTRY_COMPARE(view->firstName(), QString());
    QQuickItem *save = looks::findItem(window->contentItem(), QStringLiteral("saveButton"));
    QVERIFY(save);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(save));
    QTRY_COMPARE(messageShown(), QStringLiteral("Please enter your first name."));
    // The field was empty before, so any key that got past the message would show up in the first
    // name.
    type("zz");
    QCOMPARE(view->firstName(), QString());
    QQuickItem *ok = nullptr;
    QTRY_VERIFY((ok = looks::findItem(window->contentItem(), QStringLiteral("popUpButton"))));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(ok));
    QTRY_VERIFY(messageShown().isEmpty());
    // The focus must come back by itself once the message closes. The result has to be exactly
    // "Kim", so the earlier "zz" must not turn up late either.
    QTRY_VERIFY(field->hasActiveFocus());
    type("Kim");
    QTRY_COMPARE(view->firstName(), QStringLiteral("Kim"));
}

// The test class is declared in this source file and not in a header, so its moc output has to be
// included after it.
QTEST_MAIN(TestEditProfile)
#include "tst_editprofile.moc"
