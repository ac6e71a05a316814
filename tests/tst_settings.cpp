// The settings menu and the screens it leads to: the rows in the current
// language and what each does, the store's rating page, the language choice,
// the feedback form with its checks and faults, and the logout.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "FacebookSettingsView.h"
#include "FakeDeviceInfo.h"
#include "FakeUrlOpener.h"
#include "FeedbackView.h"
#include "Kestrana.h"
#include "KestranaEvent.h"
#include "LanguageView.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Member.h"
#include "MenuItem.h"
#include "ModalDialog.h"
#include "MyProfileView.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "SettingsRow.h"
#include "SettingsView.h"
#include "SideMenuView.h"
#include "TestEnvironment.h"
#include "TimezoneDialog.h"
#include "ViewStack.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>

namespace {
using looks::findItem;
using looks::saveShot;
using looks::shotPath;

// Builds the signed-in member that openSettings() hands to Config. It is built anew for each call,
// so a test that changes or drops the member leaves nothing behind for the next one.
Ref<Member> member()
{
    auto m = ValueObject::create<Member>();
    m->set_first_name(QStringLiteral("Alex"));
    m->set_points_net(7);
    m->set_time_zone(QStringLiteral("Europe/London"));
    return m;
}

// Signs in, lands, and puts the settings menu at the root.
SettingsView *openSettings(TestEnvironment &env, Kestrana *app)
{
    // Token and member are in place before goToMain(), so the landing finds a signed-in member.
    // The token is issued by the test server itself, and feedbackSentAsTyped() later looks for the
    // same token in the posted form.
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    config->setMe(member());
    app->goToMain();
    env.advance(100);
    // The landing may have put up the timezone dialog. It is closed here because later checks read
    // an open dialog as proof that the timezone row was tapped.
    TimezoneDialog::closeDialog();
    app->pushMainNavTo(QStringLiteral("SettingsView"));
    env.advance(100);
    auto *view = qobject_cast<SettingsView *>(app->mainNav()->activeView());
    // A failed cast skips the wait and returns null at once, and a menu that does not become
    // active within five seconds gives null too. Callers therefore check the result before they
    // use it.
    if (view && !QTest::qWaitFor([view] { return view->isActive(); }, 5000))
        return nullptr;
    return view;
}

// For tests that need no hold on the app before it lands. The tests that show a window create the
// app unstarted, start it themselves and call the other overload.
SettingsView *openSettings(TestEnvironment &env)
{
    return openSettings(env, env.app());
}

// Taps a row through the view's own interface, without a window: select the row with this tag,
// then report a tap on the list. listTapped() takes no row and acts on the selection, so the index
// must be set first. A tag that matches no row leaves the old selection in place, and the tap then
// repeats that one.
void tap(SettingsView *view, const QString &tag)
{
    const auto rows = view->items();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i]->tag() == tag)
            view->setSelectedIndex(i);
    }
    view->listTapped();
}

// Taps a row and returns the screen it pushed, once the transition has ended and the new top is
// active. Null means either a timeout or a top of another type. When the tap pushes nothing, the
// menu itself is still the active top, so the wait ends at once and the cast to the expected
// screen gives null.
template <typename T> T *pushOver(TestEnvironment &env, SettingsView *settings, const QString &tag)
{
    tap(settings, tag);
    ViewStack *nav = Kestrana::instance()->mainNav();
    env.advance(100);
    if (!QTest::qWaitFor(
            [nav] { return !nav->transitionRunning() && nav->activeView() && nav->activeView()->isActive(); }, 5000))
        return nullptr;
    return qobject_cast<T *>(nav->activeView());
}

// Takes the names as the rows hold them now, in menu order. The rows keep their text until they
// are rebuilt, so this can differ from expectedNames() after a change of language.
QStringList rowNames(SettingsView *view)
{
    QStringList out;
    for (SettingsRow *row : view->items())
        out.append(row->name());
    return out;
}

// Looks the texts up at the time of the call, so the same helper serves before and after a change
// of language. The keys stand in the order of the rows, and a reordered menu fails the comparison.
QStringList expectedNames()
{
    QStringList out;
    for (const char *key : { "MY.PROFILE", "NOTIFICATION.SETTINGS", "TIMEZONE.SETTINGS", "LANGUAGE", "RATE.OUR.APP",
             "FEEDBACK", "INVITE.FRIENDS", "FACEBOOK.SETTINGS" })
        out.append(LocalizedStrings::getString(QString::fromLatin1(key)));
    return out;
}

// Collects every marked locale instead of the first one, so a mark left behind on the old row
// shows up as a second entry. An empty list means that no row is marked.
QStringList marked(LanguageView *view)
{
    QStringList out;
    for (SettingsRow *row : view->languages()) {
        if (row->selected())
            out.append(row->locale());
    }
    return out;
}

// The counterpart of tap() for the language screen, with the row found by its locale. Here too the
// selection comes first and the tap acts on it.
void tapLanguage(LanguageView *view, const QString &locale)
{
    const auto rows = view->languages();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i]->locale() == locale)
            view->setSelectedIndex(i);
    }
    view->listTapped();
}

// Keeps the log entries of the menu, two of its screens, the check points and the logout, in their
// logged order. Entries of other parts drop out, so a test can compare the whole list and also
// catch an event that should not be there.
QStringList settingsEvents(TestEnvironment &env)
{
    QStringList out;
    for (const QString &e : env.events()) {
        if (e.startsWith(QLatin1String("SettingsView")) || e.startsWith(QLatin1String("FeedbackView"))
            || e.startsWith(QLatin1String("FacebookSettingsView")) || e.startsWith(QLatin1String("checkPoint_"))
            || e == QLatin1String("logout"))
            out.append(e);
    }
    return out;
}

// Gives the text of the message box while it is open. A missing box and a closed one both give an
// empty string, so one comparison checks that the box is up and what it says.
QString messageShown()
{
    PopUpComponent *p = PopUpComponent::dialog();
    return p && p->isOpen() ? p->messageText() : QString();
}

// The dialog object can exist while closed, so its open state is asked for as well.
bool busyShown()
{
    ProgressDialog *d = ProgressDialog::dialog();
    return d && d->isOpen();
}

// Method and path in the form the test server uses as its key. Delays, forced answers and the
// request log are all addressed by this one string.
const QString kFeedbackRoute = QStringLiteral("POST member_feedbacks");
} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void rowsInTheCurrentLanguage();
    void localeListenerOnlyWhileActive();
    void rowActions_data();
    void rowActions();
    void tapRepeatsTheSelectedRow();
    void rating_data();
    void rating();

    void languageMarksTheLocaleInUse_data();
    void languageMarksTheLocaleInUse();
    void tappingTheMarkedLanguageDoesNothing();
    void choosingALanguageAppliesEverywhereAndPersists();

    void feedbackChecks_data();
    void feedbackChecks();
    void feedbackSentAsTyped();
    void acceptedFeedbackPops();
    void failedFeedbackKeepsTheTexts_data();
    void failedFeedbackKeepsTheTexts();

    void logout();
    void looks();
    void socialAccountSaysSignedIn_data();
    void socialAccountSaysSignedIn();
    void tapOutsideAnyRowRepeatsTheSelectedRow();
    void backToTheMenuKeepsTheAnimationsQuiet_data();
    void backToTheMenuKeepsTheAnimationsQuiet();
};

// Runs after each test and each data row, also when a check failed half way. The test's
// environment is already gone by then, so the dialogs are reached through their static functions.
// A dialog left open would make the next test's messageShown(), busyShown() or timezone check see
// the wrong thing.
void TestSettings::cleanup()
{
    TimezoneDialog::closeDialog();
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    TestEnvironment::settle();
}

void TestSettings::rowsInTheCurrentLanguage()
{
    TestEnvironment env;
    SettingsView *view = openSettings(env);
    QVERIFY(view);
    QCOMPARE(view->items().size(), 8);
    QCOMPARE(rowNames(view), expectedNames());
    QStringList tags;
    for (SettingsRow *row : view->items())
        tags.append(row->tag());
    // The tags do not depend on the language, and tap() finds its rows by them. They are compared
    // in order, next to the names, so a name attached to the wrong action is caught.
    QCOMPARE(tags,
        QStringList({ "profile", "notification", "timezone", "language", "rate", "feedback", "invite", "facebook" }));
    QCOMPARE(view->titleText(), LocalizedStrings::getString(QStringLiteral("SETTINGS")));
    // Both sides of the comparison above come from the same lookup and would agree on any text.
    // This check looks at the text itself and refuses one that begins with a bracket.
    QVERIFY(!view->titleText().startsWith(QLatin1Char('[')));
}

// Changes the language twice, once with the menu on top and once with it covered, and compares the
// rows each time.
void TestSettings::localeListenerOnlyWhileActive()
{
    TestEnvironment env;
    SettingsView *view = openSettings(env);
    QVERIFY(view);
    const QStringList english = rowNames(view);

    // The chain goes first. setLocale() makes the announcement on which the active menu rebuilds
    // its rows, and the rebuild reads its texts through the chain. In the other order the rows
    // would be rebuilt from the old language.
    LocalizedStrings::setLocaleChain({ QStringLiteral("id_ID") });
    Config::getInstance()->setLocale(QStringLiteral("id_ID"));
    const QStringList indonesian = rowNames(view);
    // Without this, a lookup that gave the same texts for both languages would let the remaining
    // checks pass with nothing changed.
    QVERIFY(indonesian != english);
    QCOMPARE(indonesian, expectedNames());

    // Covered: the announcement is not heard, the uncovering rebuilds.
    auto *language = pushOver<LanguageView>(env, view, QStringLiteral("language"));
    QVERIFY(language);
    LocalizedStrings::setLocaleChain({ QStringLiteral("en_US") });
    Config::getInstance()->setLocale(QStringLiteral("en_US"));
    QCOMPARE(rowNames(view), indonesian);
    language->backPressed();
    QTRY_VERIFY(view->isActive());
    QCOMPARE(rowNames(view), english);
}

void TestSettings::rowActions_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("event");

    QTest::newRow("profile") << "profile"
                             << "MyProfileView"
                             << "SettingsView myProfile";
    QTest::newRow("language") << "language"
                              << "LanguageView"
                              << "SettingsView language";
    QTest::newRow("notification") << "notification"
                                  << "NotificationSettingsView"
                                  << "SettingsView clicked [class NotificationSettingsView]";
    QTest::newRow("feedback") << "feedback"
                              << "FeedbackView"
                              << "SettingsView clicked [class FeedbackView]";
    QTest::newRow("invite") << "invite"
                            << "InviteFriendsView"
                            << "SettingsView clicked [class InviteFriendsView]";
    QTest::newRow("facebook") << "facebook"
                              << "FacebookSettingsView"
                              << "SettingsView facebook";
}

void TestSettings::rowActions()
{
    QFETCH(QString, tag);
    QFETCH(QString, screen);
    QFETCH(QString, event);
    TestEnvironment env;
    SettingsView *view = openSettings(env);
    QVERIFY(view);
    // The guard turns null if the menu is destroyed, which a plain pointer could not show.
    QPointer<SettingsView> guard(view);
    View *top = pushOver<View>(env, view, tag);
    QVERIFY(top);
    // pushOver<View>() accepts any screen, even the menu itself when nothing was pushed, so the
    // class name is what proves that the right one came up.
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
    // Compares the whole filtered log: a tap writes this one entry and no second one.
    QCOMPARE(settingsEvents(env), QStringList { event });
    // The profile must offer a way back when it is reached from here. The other screens are
    // expected to arrive without any data attached.
    if (auto *profile = qobject_cast<MyProfileView *>(top)) {
        QVERIFY(profile->backable());
        TimezoneDialog::closeDialog();
    } else {
        QVERIFY(!top->data().isValid());
    }
    // Kept alive under the pushed screen.
    QVERIFY(guard);
    // Two entries: the menu at the root and the one screen above it.
    QCOMPARE(Kestrana::instance()->mainNav()->length(), 2);
}

// The time-zone row: the dialog opens again while the row stays selected, and nothing is logged.
void TestSettings::tapRepeatsTheSelectedRow()
{
    TestEnvironment env;
    SettingsView *view = openSettings(env);
    QVERIFY(view);
    view->listTapped(); // nothing selected
    env.advance(100);
    QCOMPARE(Kestrana::instance()->mainNav()->activeView(), view);

    tap(view, QStringLiteral("timezone"));
    QVERIFY(TimezoneDialog::dialog() && TimezoneDialog::dialog()->isOpen());
    QVERIFY(view->isActive());
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();
    view->listTapped(); // the selection stays
    QVERIFY(TimezoneDialog::dialog() && TimezoneDialog::dialog()->isOpen());
    TimezoneDialog::closeDialog();
    QCOMPARE(settingsEvents(env), QStringList());
}

// Each row gives the platform text, whether the store's own scheme is refused, and the one address
// that should be opened. An empty address stands for a platform where nothing is opened.
void TestSettings::rating_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("marketRefused");
    QTest::addColumn<QString>("opened");

    // The ids are read from Config so the expected addresses follow its values. rating() checks
    // that they are not empty, because an empty id would otherwise match on both sides.
    const Config *c = Config::getInstance();
    QTest::newRow("ios") << "IOS 7.0" << false
                         << "https://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
                            "?pageNumber=0&sortOrdering=1&type=Purple+Software&mt=8&id="
            + c->ITUNES_APP_ID;
    QTest::newRow("android") << "AND 4.4" << false << "market://details?id=" + c->GOOGLE_PLAY_APP_ID;
    // The same device text as the row above, but nothing handles the market scheme. The web page
    // of the store is then expected in its place.
    QTest::newRow("android, no store app")
        << "AND 4.4" << true << "https://play.google.com/store/apps/details?id=" + c->GOOGLE_PLAY_APP_ID;
    QTest::newRow("desktop") << "Linux 6.1" << false << QString();
}

void TestSettings::rating()
{
    QFETCH(QString, platform);
    QFETCH(bool, marketRefused);
    QFETCH(QString, opened);
    TestEnvironment env;
    SettingsView *view = openSettings(env);
    QVERIFY(view);
    QVERIFY(!Config::getInstance()->ITUNES_APP_ID.isEmpty());
    QVERIFY(!Config::getInstance()->GOOGLE_PLAY_APP_ID.isEmpty());
    // The platform is changed after the menu is already up, so the row has to ask for it when it
    // is tapped.
    env.device->setPlatformText(platform);
    if (marketRefused)
        env.urls->setUnhandledScheme(QStringLiteral("market"));
    // Drops whatever was opened on the way to the menu, so the list holds the addresses of this
    // tap alone.
    env.urls->clear();
    tap(view, QStringLiteral("rate"));
    QStringList urls;
    // The fully encoded form keeps escapes as they were sent, so the comparison covers the exact
    // address. With the market scheme refused, the list must hold the web address only.
    for (const QUrl &u : env.urls->openedUrls())
        urls.append(u.toString(QUrl::FullyEncoded));
    // The empty expectation becomes an empty list. A list with one empty string in it would never
    // equal the list of a tap that opened nothing.
    QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList { opened });
    // The tap is logged on each platform, also on the desktop where no page opens.
    QCOMPARE(settingsEvents(env), QStringList { QStringLiteral("SettingsView rateApp") });
    QVERIFY(view->isActive());
}

void TestSettings::languageMarksTheLocaleInUse_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("english") << "en_US" << QStringList { "en_US" };
    QTest::newRow("indonesian") << "id_ID" << QStringList { "id_ID" };
    // A locale without a row of its own: the screen must open with nothing marked, not with a
    // default.
    QTest::newRow("other") << "fr_FR" << QStringList();
}

void TestSettings::languageMarksTheLocaleInUse()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, marks);
    TestEnvironment env;
    SettingsView *settings = openSettings(env);
    QVERIFY(settings);
    // Set before the screen is pushed, and without touching the string chain: the mark has to
    // follow Config's locale.
    Config::getInstance()->setLocale(locale);
    auto *view = pushOver<LanguageView>(env, settings, QStringLiteral("language"));
    QVERIFY(view);
    QCOMPARE(marked(view), marks);
    // The two names are the same for all three locales, so a member can find their language
    // whatever the current one is.
    QCOMPARE(view->languages().at(0)->name(), QStringLiteral("ENGLISH"));
    QCOMPARE(view->languages().at(1)->name(), QStringLiteral("BAHASA INDONESIA"));
    if (marks.isEmpty()) {
        // Neither row is the one in use, so a tap on either switches.
        tapLanguage(view, QStringLiteral("en_US"));
        QCOMPARE(Config::getInstance()->locale(), QStringLiteral("en_US"));
        QCOMPARE(marked(view), QStringList { "en_US" });
    }
}

// Tries two taps that must change nothing: one on the marked row and one with no row selected.
void TestSettings::tappingTheMarkedLanguageDoesNothing()
{
    TestEnvironment env;
    SettingsView *settings = openSettings(env);
    QVERIFY(settings);
    Config::getInstance()->setLocale(QStringLiteral("en_US"));
    auto *view = pushOver<LanguageView>(env, settings, QStringLiteral("language"));
    QVERIFY(view);
    int announced = 0;
    // The comparison adds 1 for an announcement of the locale and 0 for any other event. The view
    // is the context object, so the connection ends with it.
    QObject::connect(Config::getInstance(), &KestranaEventDispatcher::kestranaEvent, view,
        [&announced](const KestranaEvent &e) { announced += e.type() == QLatin1String("LOCALE_CHANGED"); });
    // This test does not set the chain, so it records what is there and checks that it stays the
    // same.
    const QStringList chain = LocalizedStrings::localeChain();
    tapLanguage(view, QStringLiteral("en_US"));
    // An index of -1 clears the selection, and the tap then has no row to act on.
    view->setSelectedIndex(-1);
    view->listTapped();
    QCOMPARE(announced, 0);
    QCOMPARE(LocalizedStrings::localeChain(), chain);
    QCOMPARE(marked(view), QStringList { "en_US" });
}

// Follows one choice of language through the open screen, the listeners, the side menu, the
// covered settings menu and a restart.
void TestSettings::choosingALanguageAppliesEverywhereAndPersists()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    SettingsView *settings = openSettings(env, app);
    QVERIFY(settings);
    // Fixes English as the start, so each later check for a different text really compares two
    // languages.
    Config::getInstance()->setLocale(QStringLiteral("en_US"));
    LocalizedStrings::setLocaleChain({ QStringLiteral("en_US") });
    const QString englishSettings = LocalizedStrings::getString(QStringLiteral("SETTINGS"));
    auto *view = pushOver<LanguageView>(env, settings, QStringLiteral("language"));
    QVERIFY(view);
    const QString englishTitle = view->titleText();
    // Counts the view's updates, to make sure that one choice relabels the screen once and not
    // again for a second reason.
    int relabels = 0;
    connect(view, &LanguageView::updated, view, [&relabels] { ++relabels; });

    // Listeners of the announcement already read the new language.
    QString heardText;
    // The text is looked up inside the handler, at the moment of the announcement. Had the chain
    // been replaced after the locale was announced, heardText would still be the English title.
    QObject::connect(
        Config::getInstance(), &KestranaEventDispatcher::kestranaEvent, view, [&heardText](const KestranaEvent &e) {
            if (e.type() == QLatin1String("LOCALE_CHANGED"))
                heardText = LocalizedStrings::getString(QStringLiteral("SETTINGS"));
        });
    tapLanguage(view, QStringLiteral("id_ID"));
    QCOMPARE(Config::getInstance()->locale(), QStringLiteral("id_ID"));
    QCOMPARE(LocalizedStrings::localeChain(), QStringList { "id_ID" });
    QVERIFY(heardText != englishSettings);
    QCOMPARE(heardText, LocalizedStrings::getString(QStringLiteral("SETTINGS")));
    QCOMPARE(marked(view), QStringList { "id_ID" });
    QVERIFY(view->titleText() != englishTitle);
    QCOMPARE(view->titleText(), LocalizedStrings::getString(QStringLiteral("SELECT.LANGUAGE")));
    QCOMPARE(relabels, 1);
    QCOMPARE(app->mainNav()->activeView(), view); // stays open

    // The side menu relabelled at once.
    auto *menu = qobject_cast<SideMenuView *>(app->menuNav()->activeView());
    if (menu) {
        QStringList labels;
        for (MenuItem *item : menu->menuItems())
            labels.append(item->label());
        // The menu has other entries too, so the test asks only that the new word for the settings
        // is among them.
        QVERIFY(labels.contains(LocalizedStrings::getString(QStringLiteral("SETTINGS"))));
    }

    // The settings menu was covered during the change and has to pick up the new language when it
    // becomes active again.
    view->backPressed();
    QTRY_VERIFY(settings->isActive());
    QCOMPARE(rowNames(settings), expectedNames());
    QCOMPARE(settings->titleText(), LocalizedStrings::getString(QStringLiteral("SETTINGS")));
    QVERIFY(settings->titleText() != englishSettings);

    // After the restart only Config and the string lookup are used, none of the views from before.
    // heardText is a copy of the text and remains good for the comparison.
    env.restart();
    QCOMPARE(Config::getInstance()->locale(), QStringLiteral("id_ID"));
    // The app is created again so that its start can put the saved locale into the string chain.
    // The lookup below must then give the Indonesian title without anyone choosing it.
    env.app();
    QCOMPARE(LocalizedStrings::getString(QStringLiteral("SETTINGS")), heardText);
}

// The subject is checked before the message, so with both blank the member is told about the
// subject. Text made of spaces, tabs and line breaks counts as blank: "\n\r\n \t" is refused just
// like an empty message.
void TestSettings::feedbackChecks_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("key");

    QTest::newRow("both empty") << ""
                                << ""
                                << "SUBJECT.REQUIRED";
    QTest::newRow("subject of spaces") << "   "
                                       << "Hello"
                                       << "SUBJECT.REQUIRED";
    QTest::newRow("subject of spaces and breaks, blank message") << " \n\t "
                                                                 << "  "
                                                                 << "SUBJECT.REQUIRED";
    QTest::newRow("empty message") << "Hi"
                                   << ""
                                   << "FEEDBACK.MESSAGE.REQUIRED";
    QTest::newRow("message of breaks") << "Hi"
                                       << "\n\r\n \t"
                                       << "FEEDBACK.MESSAGE.REQUIRED";
}

void TestSettings::feedbackChecks()
{
    QFETCH(QString, subject);
    QFETCH(QString, message);
    QFETCH(QString, key);
    TestEnvironment env;
    SettingsView *settings = openSettings(env);
    QVERIFY(settings);
    auto *view = pushOver<FeedbackView>(env, settings, QStringLiteral("feedback"));
    QVERIFY(view);
    // Requests made while landing are removed, so the check further down sees those of the submit
    // alone.
    env.server().clearLog();
    view->setSubject(subject);
    view->setMessage(message);
    view->submit();
    QCOMPARE(messageShown(), LocalizedStrings::getString(key));
    QVERIFY(!busyShown());
    // Lets outstanding requests finish first. An empty log right after submit() could also mean
    // that a request was still on its way.
    QVERIFY(env.drainNetwork());
    QVERIFY(env.server().requestsFor(kFeedbackRoute).isEmpty());
    // The attempt is logged even though the check turned it down.
    QVERIFY(env.events().contains(QStringLiteral("FeedbackView submit")));
    QCOMPARE(Kestrana::instance()->mainNav()->activeView(), view);
}

void TestSettings::feedbackSentAsTyped()
{
    TestEnvironment env;
    SettingsView *settings = openSettings(env);
    QVERIFY(settings);
    auto *view = pushOver<FeedbackView>(env, settings, QStringLiteral("feedback"));
    QVERIFY(view);
    // Holds the answer back, so the progress dialog is still up while it and its text are checked.
    env.server().setDelay(kFeedbackRoute, 300);
    // Spaces at both ends show that the blank check does not trim what is sent. The "&" and "="
    // test the form encoding: sent raw, the subject would end after "  Great app " and " more"
    // would arrive as a field of its own.
    const QString subject = QStringLiteral("  Great app & more=yes  ");
    const QString message = QStringLiteral("Line one\nline two\n");
    view->setSubject(subject);
    view->setMessage(message);
    view->submit();
    QVERIFY(busyShown());
    QCOMPARE(ProgressDialog::dialog()->messageText(), LocalizedStrings::getString(QStringLiteral("SUBMITTING")) + "..");
    QTRY_COMPARE(env.server().requestsFor(kFeedbackRoute).size(), 1);
    const auto req = env.server().requestsFor(kFeedbackRoute).first();
    QCOMPARE(req.formValue(QStringLiteral("subject")), subject);
    QCOMPARE(req.formValue(QStringLiteral("message")), message);
    QCOMPARE(req.formValue(QStringLiteral("token")), Config::getInstance()->apiToken());
    // Success is silent: the screen goes back to the menu, the progress dialog closes and no
    // message is shown.
    QTRY_COMPARE(Kestrana::instance()->mainNav()->activeView(), settings);
    QVERIFY(!busyShown());
    QVERIFY(messageShown().isEmpty());
}

void TestSettings::acceptedFeedbackPops()
{
    // Code "0" is the accepted answer. The body is forced, so the outcome does not depend on how
    // the test server handles a feedback.
    const QByteArray body = R"({"code":"0","message":"Thanks"})";
    TestEnvironment env;
    SettingsView *settings = openSettings(env);
    QVERIFY(settings);
    auto *view = pushOver<FeedbackView>(env, settings, QStringLiteral("feedback"));
    QVERIFY(view);
    env.server().setForcedBody(kFeedbackRoute, body);
    view->setSubject(QStringLiteral("Hi"));
    view->setMessage(QStringLiteral("There"));
    view->submit();
    QTRY_COMPARE(Kestrana::instance()->mainNav()->activeView(), settings);
    QVERIFY(!busyShown());
    const QStringList events = settingsEvents(env);
    // The log also holds the tap on the row and the submit, so these two are looked for instead of
    // comparing the whole list.
    QVERIFY(events.contains(QStringLiteral("FeedbackView postFeedback success")));
    QVERIFY(events.contains(QStringLiteral("checkPoint_POSTED_FEEDBACK")));
}

// Two ways to fail. A refusal arrives with HTTP status 200 and a code other than "0", and its own
// message is shown. A server fault has no body to read, so a general text is shown.
void TestSettings::failedFeedbackKeepsTheTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused") << 200 << QByteArray(R"({"code":"1","message":"Feedback is closed today"})")
                             << QStringLiteral("Feedback is closed today");
    QTest::newRow("server fault") << 500 << QByteArray() << QStringLiteral("Something went wrong");
}

// A refused or failed feedback shows its message, keeps the texts, passes no
// check point, and can be sent again.
void TestSettings::failedFeedbackKeepsTheTexts()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    TestEnvironment env;
    SettingsView *settings = openSettings(env);
    QVERIFY(settings);
    auto *view = pushOver<FeedbackView>(env, settings, QStringLiteral("feedback"));
    QVERIFY(view);
    // An empty body in the data row means that the status alone is forced.
    if (body.isEmpty())
        env.server().setForcedStatus(kFeedbackRoute, status);
    else
        env.server().setForcedBody(kFeedbackRoute, body, status);
    view->setSubject(QStringLiteral("Hi"));
    view->setMessage(QStringLiteral("There"));
    view->submit();
    QTRY_COMPARE(messageShown(), message);
    QVERIFY(!busyShown());
    QCOMPARE(Kestrana::instance()->mainNav()->activeView(), view);
    QCOMPARE(view->subject(), QStringLiteral("Hi"));
    QCOMPARE(view->message(), QStringLiteral("There"));
    const QStringList events = settingsEvents(env);
    QVERIFY(events.contains(QStringLiteral("FeedbackView postFeedback fail")));
    QVERIFY(!events.contains(QStringLiteral("FeedbackView postFeedback success")));
    // The check point belongs to success. Passing it here would count a feedback that was never
    // accepted.
    QVERIFY(!events.contains(QStringLiteral("checkPoint_POSTED_FEEDBACK")));

    // Sending again works.
    PopUpComponent::closeDialog();
    // Takes the forced failure away for either data row, so the next request gets the server's
    // normal answer. Nothing is typed again: this submit relies on the texts the view kept.
    env.server().setForcedStatus(kFeedbackRoute, 0);
    env.server().reset();
    view->submit();
    QTRY_COMPARE(Kestrana::instance()->mainNav()->activeView(), settings);
}

void TestSettings::logout()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    SettingsView *settings = openSettings(env, app);
    QVERIFY(settings);
    auto *view = pushOver<FacebookSettingsView>(env, settings, QStringLiteral("facebook"));
    QVERIFY(view);
    QVERIFY(!view->busy());
    // Stays -1 if the view never turns busy, which would fail the comparison below.
    int stackWhenBusy = -1;
    // Records the depth of the stack at the moment the view turns busy. A value of 2 shows that
    // the busy state comes first, while the menu and this screen are both still there, and the
    // stack is cleared after it.
    connect(view, &View::busyChanged, this, [&stackWhenBusy, app, view] {
        if (view->busy())
            stackWhenBusy = app->mainNav()->length();
    });
    // Remembers the length of the log, so that mid() later returns just what the logout added.
    const int before = env.events().size();
    view->logoutClicked();
    QCOMPARE(stackWhenBusy, 2);
    env.advance(500);
    QStringList after = env.events().mid(before);
    // Everything else logged while landing on the next screen is dropped. What remains is compared
    // in order: the logout itself, its check point, then the entry of this screen.
    after.removeIf([](const QString &e) {
        return e != QLatin1String("logout") && e != QLatin1String("checkPoint_LOGGED_OUT")
            && e != QLatin1String("FacebookSettingsView logout");
    });
    QCOMPARE(after,
        QStringList({ QStringLiteral("logout"), QStringLiteral("checkPoint_LOGGED_OUT"),
            QStringLiteral("FacebookSettingsView logout") }));
    // An empty stack would satisfy this as well, since casting a null view gives null. The point
    // is that this screen is no longer on top.
    QVERIFY(!qobject_cast<FacebookSettingsView *>(app->mainNav()->activeView()));
    QVERIFY(!Config::getInstance()->me());
}

// Through the looks: the rows, the language choice and the back control's press,
// with a picture of each screen.
void TestSettings::looks()
{
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(QStringLiteral("en_US")));
    SettingsView *settings = openSettings(env, app);
    QVERIFY(settings);
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("settingsList")));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QVERIFY(saveShot(window, QStringLiteral("settings-menu")));

    const auto shoot = [&](const QString &tag, const QString &probe, const QString &name) {
        tap(settings, tag);
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        QTRY_VERIFY(findItem(window->contentItem(), probe));
        QVERIFY(saveShot(window, name));
    };
    shoot(QStringLiteral("language"), QStringLiteral("languageList"), QStringLiteral("settings-language"));
    auto *language = qobject_cast<LanguageView *>(app->mainNav()->activeView());
    QVERIFY(language);
    QQuickItem *back = findItem(window->contentItem(), QStringLiteral("backButton"));
    QVERIFY(back);
    // The look goes with the popped screen, so the point is taken before the press.
    const QPoint backPoint = back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, backPoint);
    QTRY_VERIFY(settings->isActive());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, backPoint);
    QTRY_VERIFY(!app->mainNav()->transitionRunning());

    shoot(QStringLiteral("feedback"), QStringLiteral("subjectField"), QStringLiteral("settings-feedback"));
    // The message box takes the typing wherever it is tapped, also far below its
    // first line; the subject keeps what went to it.
    auto *feedback = qobject_cast<FeedbackView *>(app->mainNav()->activeView());
    QVERIFY(feedback);
    QQuickItem *subject = findItem(window->contentItem(), QStringLiteral("subjectField"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
        subject->mapToScene(QPointF(subject->width() / 2, subject->height() / 2)).toPoint());
    const auto type = [window](const char *text) {
        for (; *text; ++text)
            QTest::keyClick(window, *text);
    };
    type("Hi");
    QQuickItem *messageBox = findItem(window->contentItem(), QStringLiteral("messageField"))->parentItem();
    for (const QPointF &at : { QPointF(0.5, 0.9), QPointF(0.9, 0.5) }) {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
            messageBox->mapToScene(QPointF(messageBox->width() * at.x(), messageBox->height() * at.y())).toPoint());
        type("x");
    }
    QCOMPARE(feedback->subject(), QStringLiteral("Hi"));
    QCOMPARE(feedback->message(), QStringLiteral("xx"));
    app->mainNav()->popView();
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    shoot(QStringLiteral("facebook"), QStringLiteral("logoutBtn"), QStringLiteral("settings-facebook"));
}

// Through the window, in both languages: the social-account screen states that
// the member is signed in, not an invitation to sign in.
void TestSettings::socialAccountSaysSignedIn_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English") << "en_US"
                             << "Signed in with Facebook";
    QTest::newRow("Indonesian") << "id_ID"
                                << "Sudah masuk dengan Facebook";
}

void TestSettings::socialAccountSaysSignedIn()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start(locale));
    SettingsView *settings = openSettings(env, app);
    QVERIFY(settings);
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("settingsList")));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    tap(settings, QStringLiteral("facebook"));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QQuickItem *label = nullptr;
    QTRY_VERIFY((label = findItem(window->contentItem(), QStringLiteral("accountLabel"))));
    QCOMPARE(label->property("text").toString(), shown);
    QVERIFY(saveShot(window, QStringLiteral("settings-facebook-signed-in-") + locale));
}

// Through the window: a tap on the list below its rows acts on the row the
// member tapped last.
void TestSettings::tapOutsideAnyRowRepeatsTheSelectedRow()
{
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    SettingsView *settings = openSettings(env, app);
    QVERIFY(settings);
    QQuickItem *list = nullptr;
    QTRY_VERIFY((list = findItem(window->contentItem(), QStringLiteral("settingsList"))));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    int timezoneRow = -1;
    for (int i = 0; i < settings->items().size(); ++i) {
        if (settings->items()[i]->tag() == QLatin1String("timezone"))
            timezoneRow = i;
    }
    QVERIFY(timezoneRow >= 0);
    // Taps go to the screen only once the side menu is out of the way.
    QTRY_VERIFY(!app->sideMenuOpen());
    const QPoint rowPoint = list->mapToScene(QPointF(list->width() / 2, timezoneRow * 50 + 25)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, rowPoint);
    QTRY_VERIFY(TimezoneDialog::dialog() && TimezoneDialog::dialog()->isOpen());
    TimezoneDialog::closeDialog();
    TestEnvironment::settle();

    QQuickItem *area = findItem(window->contentItem(), QStringLiteral("settingsListArea"));
    QVERIFY(area);
    const QPointF below = list->mapToScene(QPointF(list->width() / 2, list->height() + 8));
    QVERIFY(below.y() < area->mapToScene(QPointF(0, area->height())).y());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, below.toPoint());
    QTRY_VERIFY(TimezoneDialog::dialog() && TimezoneDialog::dialog()->isOpen());
    QCOMPARE(app->mainNav()->activeView(), settings);
}

// Through the window: going back to the menu from the screens it leads to
// leaves no complaint of the animation timer on stderr.
namespace {
// A Qt message handler is a plain function and cannot capture anything, so what it collects and
// the handler it replaces are kept at namespace scope.
QStringList g_timerMessages;
QtMessageHandler g_previousHandler = nullptr;
// Notes the messages that name Qt's animation timer and hands each message on to the previous
// handler, so the normal test output is not lost.
void timerMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("QUnifiedTimer")))
        g_timerMessages.append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

// The tags of one row are visited in turn within the same window. Lists of two also cover a second
// push after a first return to the menu.
void TestSettings::backToTheMenuKeepsTheAnimationsQuiet_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::newRow("language") << QStringList { QStringLiteral("language") };
    QTest::newRow("feedback, facebook")
        << QStringList { QStringLiteral("feedback"), QStringLiteral("facebook") };
    QTest::newRow("notification, language")
        << QStringList { QStringLiteral("notification"), QStringLiteral("language") };
}

void TestSettings::backToTheMenuKeepsTheAnimationsQuiet()
{
    QFETCH(QStringList, tags);
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    QVERIFY(appWindow.start());
    SettingsView *settings = openSettings(env, app);
    QVERIFY(settings);
    QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("settingsList")));
    QTRY_VERIFY(!app->mainNav()->transitionRunning());
    QVERIFY(looks::waitUntilStill(window));

    g_timerMessages.clear();
    g_previousHandler = qInstallMessageHandler(timerMessages);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(g_previousHandler); });
    for (const QString &tag : tags) {
        tap(settings, tag);
        QTRY_VERIFY(!app->mainNav()->transitionRunning() && app->mainNav()->length() == 2);
        QVERIFY(app->mainNav()->activeView()->isActive());
        TimezoneDialog::closeDialog();
        QVERIFY(looks::waitUntilStill(window));
        QQuickItem *back = findItem(window->contentItem(), QStringLiteral("backButton"));
        QVERIFY2(back, qPrintable(tag));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(back));
        QTRY_VERIFY(settings->isActive());
        QTRY_VERIFY(!app->mainNav()->transitionRunning());
        QVERIFY(looks::waitUntilStill(window));
    }
    // Queued timer work of the last transition runs before the check.
    TestEnvironment::settle();
    QVERIFY2(g_timerMessages.isEmpty(), qPrintable(g_timerMessages.join(QLatin1Char('\n'))));
}

// Supplies main() with the application object the windows need. The test class is declared in this
// source and not in a header, which is why its moc output is included below.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
