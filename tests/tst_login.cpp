// Signing in: the silent login with the stored session, the single-sign-on
// bridge's status codes, the web login, and the server's answers (accepted,
// refused, failed), against the development server.
#include "AppWindow.h"
#include "Config.h"
#include "DevServer.h"
#include "FacebookSSO.h"
#include "FakeAnalytics.h"
#include "FakeExtensionRegistry.h"
#include "FakeSocialNetwork.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "LoginView.h"
#include "Member.h"
#include "MobileParameter.h"
#include "PopUpComponent.h"
#include "SecureStore.h"
#include "SocialNetwork.h"
#include "TestEnvironment.h"
#include "ViewStack.h"
#include "WelcomeView.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// Secure-store key of the social-network session, kept as a JSON object with "accessToken" and,
// when known, "accessExpires". The tests read it back to see what a sign-in saved, and take a
// missing item as a forgotten session.
const QString kProfile = QStringLiteral("facebookProfile");
const QString kDevToken = QStringLiteral("DEVFBTOKEN-kestrana-local");

// Gives null when the active view is of another type, so a caller asks for it while the login
// screen is on top: right after the app is made or after a logout.
LoginView *loginView(Kestrana *app)
{
    return qobject_cast<LoginView *>(app->mainNav()->activeView());
}

// A non-login view on top is not enough: it must also be active, so a wait on this function lasts
// until the new screen has taken over. An empty stack counts as not landed.
bool landed(Kestrana *app)
{
    View *top = app->mainNav()->activeView();
    return top && !qobject_cast<LoginView *>(top) && top->isActive();
}

// Writes straight to the store, past the app's own login code. Where the silent login is meant to
// find the session, the call has to come before env.app(), because starting the app begins the
// check.
void storeSession(TestEnvironment &env, const QString &token, const QVariant &expires = {})
{
    QJsonObject profile { { QStringLiteral("accessToken"), token } };
    // The default argument is an invalid QVariant, which leaves the key out instead of writing a
    // null: storeSession(env, "OLD") stores {"accessToken":"OLD"}.
    if (expires.isValid())
        profile.insert(QStringLiteral("accessExpires"), QJsonValue::fromVariant(expires));
    env.secureStore->setItem(kProfile, QJsonDocument(profile).toJson(QJsonDocument::Compact));
}

// A closed or missing dialog gives a null string, which QCOMPARE treats as equal to an empty one.
// The data rows below therefore use QString() to mean that no message is expected.
QString messageShown()
{
    PopUpComponent *d = PopUpComponent::dialog();
    return d && d->isOpen() ? d->messageText() : QString();
}

// The fake social network signing in the development account.
void useDevAccount(TestEnvironment &env)
{
    // Address and token are taken from the server, so what the app sends on after the social
    // sign-in matches the account the server knows.
    env.fakeSocial->setUser(
        { QStringLiteral("100004000000001"), QStringLiteral("Alex Fairweather"), env.server().devEmail() },
        env.server().devAccessToken());
}

// The recorded calls and emitStatus() both go through this context, so a test adds the extension
// before starting the app and reads the context afterwards.
FakeExtensionContext *bridge(TestEnvironment &env)
{
    return env.extensions->context(FacebookSSO::extensionID);
}
} // namespace

// Each test builds its own environment, once per row where there is data. With
// desktopSocialNetwork set to false, env.fakeSocial holds every token check until the test
// completes it, so states can be compared straight away. Otherwise the answers arrive through the
// event loop, and the tests wait for them with the QTRY macros.
class TestLogin : public QObject
{
    Q_OBJECT

private slots:
    void firstStartWithoutStoredSession();
    void silentLoginWithStoredSession();
    void storedSessionRejected_data();
    void storedSessionRejected();
    void bridgeFirstStartAsksTheBridge();
    void bridgeStatus_data();
    void bridgeStatus();
    void bridgeLoginCompleteStoresTheSession();
    void twoConfirmedChecksLogInOnce();
    void webLogin_data();
    void webLogin();
    void webLoginTokenNoLongerValidRestartsTheSilentLogin();
    void serverAnswers_data();
    void serverAnswers();
    void profileFailureLeavesNoScreenStuck();
    void tokenCheckWithNeitherAnswer();
    void answerAfterTheScreenIsGoneIsDropped();
    void laterActivationShowsTheButtonAtOnce();
    void loadingImageLeadsOnOnlyWithAMember();
    void restartSignsInSilently();
    void desktopStandInSignsTheDevelopmentAccountIn();
};

void TestLogin::firstStartWithoutStoredSession()
{
    TestEnvironment env;
    // Passing false makes the app without starting it; this is what lets the "start" state be seen
    // before the silent login replaces it.
    Kestrana *app = env.app(false);
    LoginView *view = loginView(app);
    QCOMPARE(view->currentState(), QStringLiteral("start"));
    app->start();
    QCOMPARE(view->currentState(), QStringLiteral("loggingIn"));
    QCOMPARE(view->statusText(), LocalizedStrings::getString(QStringLiteral("CHECKING.WITH.FACEBOOK")));
    QVERIFY(view->busy());
    QVERIFY(!Config::getInstance()->firstRun());

    // The check still runs with no stored session and comes back as a failure without an error
    // code, logged as [unknown]. A token the server rejects is logged as [190] instead.
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QVERIFY(!view->busy());
    QVERIFY(view->statusText().isEmpty());
    QVERIFY(env.events().contains(QStringLiteral("Facebook Login fail [unknown]")));
    // The display parameters come without a token.
    QTRY_VERIFY(Config::getInstance()->mobileParameter());
    const auto requests = env.server().requestsFor(QStringLiteral("GET mobile_parameters"));
    QCOMPARE(requests.size(), 1);
    QVERIFY(!requests.first().hasQuery(QStringLiteral("token")));
    // A failed token check must end the attempt before the member login is tried.
    QVERIFY(env.server().requestsFor(QStringLiteral("POST members/login")).isEmpty());
}

void TestLogin::silentLoginWithStoredSession()
{
    TestEnvironment env;
    storeSession(env, kDevToken);
    // The token and the user id are in place when the profile is asked for.
    QString tokenAtProfile;
    // Config reports user id 0 when nobody is signed in, so -1 keeps a handler that did not run
    // from looking like a real reading.
    int userIdAtProfile = -1;
    // By the time the screen has changed, the order of events can no longer be seen. Config is
    // therefore sampled at the moment the server logs the profile request, and the samples are
    // compared with the final values further down.
    QObject::connect(
        &env.server(), &devserver::DevServer::requestLogged, &env.server(), [&](const devserver::LoggedRequest &r) {
            // A null string means nothing has been sampled yet, so once a token is recorded a
            // later profile request cannot overwrite it.
            if (r.route == QLatin1String("GET members/profile") && tokenAtProfile.isNull()) {
                tokenAtProfile = Config::getInstance()->apiToken();
                userIdAtProfile = Config::getInstance()->user_id();
            }
        });
    Kestrana *app = env.app();
    QTRY_VERIFY(landed(app));

    Config *config = Config::getInstance();
    QVERIFY(qobject_cast<WelcomeView *>(app->mainNav()->activeView()));
    // A length of 1 shows that the welcome screen took the place of the login screen and was not
    // pushed on top of it, so there is no going back to the login.
    QCOMPARE(app->mainNav()->length(), 1);
    QVERIFY(config->me());
    QCOMPARE(config->me()->first_name(), QStringLiteral("Alex"));
    // The development account and the development member are one person.
    QCOMPARE(env.social->sessionUser().name.section(QLatin1Char(' '), 0, 0), config->me()->first_name());
    // Needed for the next comparison, which two empty tokens would also satisfy.
    QVERIFY(!config->apiToken().isEmpty());
    QCOMPARE(tokenAtProfile, config->apiToken());
    QCOMPARE(userIdAtProfile, config->user_id());
    QCOMPARE(config->facebookUserId(), env.social->sessionUser().id);
    const auto login = env.server().requestsFor(QStringLiteral("POST members/login"));
    QCOMPARE(login.size(), 1);
    QCOMPARE(login.first().formValue(QStringLiteral("email")), env.server().devEmail());
    const QStringList events = env.events();
    for (const char *e : { "Facebook Login success", "kn login success", "checkPoint_LOGIN", "got profile" })
        QVERIFY2(events.contains(QLatin1String(e)), e);
    // The log is joined into one string so that a token inside a longer entry is found too;
    // contains() on the list matches whole entries only.
    QVERIFY(!events.join(QLatin1Char('\n')).contains(kDevToken));
    QVERIFY(!events.join(QLatin1Char('\n')).contains(config->apiToken()));
}

void TestLogin::storedSessionRejected_data()
{
    QTest::addColumn<bool>("withBridge");
    QTest::newRow("web login") << false;
    QTest::newRow("single sign-on") << true;
}

void TestLogin::storedSessionRejected()
{
    QFETCH(bool, withBridge);
    TestEnvironment env;
    if (withBridge)
        env.extensions->addExtension(FacebookSSO::extensionID);
    // The expiry is given as a string and must reach the bridge unchanged, as the first init call
    // below shows.
    storeSession(env, QStringLiteral("EXPIRED-TOKEN"), QStringLiteral("1700000000"));
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QVERIFY(env.events().contains(QStringLiteral("Facebook Login fail [190]")));
    // The rejected token must not be carried on to the member login.
    QVERIFY(env.server().requestsFor(QStringLiteral("POST members/login")).isEmpty());
    if (withBridge) {
        const auto calls = bridge(env)->calls();
        // The first init call carries the stored token and expiry, and the second drops both.
        // Repeating the old values would offer the bridge a session already known to be refused.
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).function, QStringLiteral("init"));
        QCOMPARE(calls.at(0).arguments.at(1).toString(), QStringLiteral("EXPIRED-TOKEN"));
        QCOMPARE(calls.at(0).arguments.at(2).toString(), QStringLiteral("1700000000"));
        // Again with the application id alone.
        QCOMPARE(calls.at(1).function, QStringLiteral("init"));
        QCOMPARE(calls.at(1).arguments.at(0).toString(), Config::getInstance()->FACEBOOK_APP_ID);
        QVERIFY(!calls.at(1).arguments.at(1).isValid());
        QVERIFY(!calls.at(1).arguments.at(2).isValid());
    }
}

void TestLogin::bridgeFirstStartAsksTheBridge()
{
    TestEnvironment env({ .desktopSocialNetwork = false });
    env.extensions->addExtension(FacebookSSO::extensionID);
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    QCOMPARE(view->statusText(), LocalizedStrings::getString(QStringLiteral("CHECKING.WITH.FACEBOOK")));
    const auto calls = bridge(env)->calls();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().function, QStringLiteral("init"));
    QCOMPARE(calls.first().arguments.size(), 4);
    QCOMPARE(calls.first().arguments.at(0).toString(), Config::getInstance()->FACEBOOK_APP_ID);
    // The remaining arguments must be invalid QVariants, not empty strings: with nothing stored,
    // the bridge is told that there is no token at all.
    for (int i = 1; i < 4; ++i)
        QVERIFY(!calls.first().arguments.at(i).isValid());
    // The start asks the bridge and the social network side by side. Neither has answered yet, so
    // the screen is still in "loggingIn".
    QCOMPARE(env.fakeSocial->openSessionCalls().size(), 1);
    QCOMPARE(view->currentState(), QStringLiteral("loggingIn"));
}

void TestLogin::bridgeStatus_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("event");
    const QString sorry = QStringLiteral("We're sorry but something went wrong.");
    QTest::newRow("loginCancel") << "loginCancel"
                                 << "loggedOut" << QString() << "Facebook SSO Login cancel";
    // These codes only report progress and must leave the attempt running. A cancel ends it
    // without a message, and a code outside the known set, the empty one included, ends it with
    // the apology.
    for (const char *ignored : { "loginWithPermissions", "fbDidLogin", "init", "initApp", "logoutComplete" })
        QTest::newRow(ignored) << ignored << "loggingIn" << QString() << QString();
    QTest::newRow("unlisted code") << "loginError"
                                   << "loggedOut" << sorry << QString();
    QTest::newRow("empty code") << ""
                                << "loggedOut" << sorry << QString();
}

void TestLogin::bridgeStatus()
{
    QFETCH(QString, code);
    QFETCH(QString, state);
    QFETCH(QString, message);
    QFETCH(QString, event);
    TestEnvironment env({ .desktopSocialNetwork = false });
    env.extensions->addExtension(FacebookSSO::extensionID);
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    // Puts the screen in "loggingIn" with the bridge responsible for the answer, so the rows that
    // expect "loggingIn" check that the status changed nothing.
    view->facebookLogin();
    QCOMPARE(bridge(env)->functionNames().last(), QStringLiteral("login"));
    // There is one argument, and it is itself a list: the permissions are passed together, not
    // spread over the call.
    QCOMPARE(bridge(env)->calls().last().arguments, QVariantList { QStringList { QStringLiteral("email") } });

    // The status is handled within this call, so the comparisons that follow need no waiting.
    bridge(env)->emitStatus(code, QStringLiteral("level"));
    QCOMPARE(view->currentState(), state);
    QCOMPARE(messageShown(), message);
    if (state == QLatin1String("loggedOut")) {
        QVERIFY(!view->busy());
        QVERIFY(view->statusText().isEmpty());
    }
    // An empty event in a row means that no particular entry is expected, not that the log must be
    // empty.
    if (!event.isEmpty())
        QVERIFY(env.events().contains(event));
}

void TestLogin::bridgeLoginCompleteStoresTheSession()
{
    TestEnvironment env({ .desktopSocialNetwork = false });
    useDevAccount(env);
    env.extensions->addExtension(FacebookSSO::extensionID);
    Kestrana *app = env.app();
    // Ends the check begun at the start. Until it is answered the screen stays in "loggingIn", and
    // it would also remain pending beside the one made after the bridge login.
    env.fakeSocial->completeOpenSession(SocialNetworkResult::failure({}, QStringLiteral("No access token")));
    LoginView *view = loginView(app);
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));
    view->facebookLogin();

    // On loginComplete the level text carries the session as JSON. Its token and expiry are
    // stored, and the token is then handed to the social network for a check of its own.
    bridge(env)->emitStatus(QStringLiteral("loginComplete"),
        QStringLiteral(R"({"accessToken":"%1","accessExpires":"1900000000"})").arg(kDevToken));
    const QJsonObject stored = QJsonDocument::fromJson(*env.secureStore->getItem(kProfile)).object();
    QCOMPARE(stored.value(QLatin1String("accessToken")).toString(), kDevToken);
    QCOMPARE(stored.value(QLatin1String("accessExpires")).toString(), QStringLiteral("1900000000"));
    QCOMPARE(env.fakeSocial->openSessionCalls().last().accessToken, kDevToken);
    QVERIFY(env.events().contains(QStringLiteral("Facebook SSO Login complete")));
    // The bridge's word alone does not sign the member in: the landing follows once this second
    // check succeeds.
    env.fakeSocial->completeOpenSession(SocialNetworkResult::success());
    QTRY_VERIFY(landed(app));

    // A bridge report that cannot be read is a failure, not a crash.
    app->logout();
    // Landing removed the earlier login view and the logout brought up another, so the pointer has
    // to be fetched again.
    view = loginView(app);
    view->facebookLogin();
    bridge(env)->emitStatus(QStringLiteral("loginComplete"), QStringLiteral("not json"));
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QCOMPARE(messageShown(), QStringLiteral("We're sorry but something went wrong."));
}

void TestLogin::twoConfirmedChecksLogInOnce()
{
    TestEnvironment env({ .desktopSocialNetwork = false });
    useDevAccount(env);
    env.extensions->addExtension(FacebookSSO::extensionID);
    storeSession(env, kDevToken);
    Kestrana *app = env.app();
    // The bridge confirms the stored session too: a second token check.
    bridge(env)->emitStatus(QStringLiteral("sessionValid"));
    // One check comes from the start with the stored token and one from the bridge's sessionValid.
    QCOMPARE(env.fakeSocial->pendingOpenSessions(), 2);
    env.fakeSocial->completeOpenSession(SocialNetworkResult::success());
    // This success arrives while the login begun by the first one is still under way, and it must
    // not begin another.
    env.fakeSocial->completeOpenSession(SocialNetworkResult::success());
    QSignalSpy landings(app->mainNav(), &ViewStack::activeViewChanged);
    QTRY_VERIFY(landed(app));
    // A second login would follow the first answer at once: it would be in the log by then.
    QVERIFY(env.drainNetwork());
    QCOMPARE(env.server().requestsFor(QStringLiteral("POST members/login")).size(), 1);
    QCOMPARE(env.server().requestsFor(QStringLiteral("GET members/profile")).size(), 1);
    QCOMPARE(env.events().count(QStringLiteral("got profile")), 1);
}

void TestLogin::webLogin_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("the sheet signs in") << true;
    QTest::newRow("the sheet is cancelled") << false;
}

void TestLogin::webLogin()
{
    QFETCH(bool, accept);
    TestEnvironment env;
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    // The silent check of the start has to finish first, or its late failure could be mistaken for
    // the outcome of the web login.
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));

    // No extension is registered here, so the button opens the web-login sheet instead of calling
    // the bridge.
    view->facebookLogin();
    QCOMPARE(view->currentState(), QStringLiteral("loggingIn"));
    QCOMPARE(view->statusText(), QStringLiteral("Logging in.."));
    QVERIFY(view->busy());
    QVERIFY(view->webLoginShown());
    QCOMPARE(env.social->webLoginPermissions(), QStringList { QStringLiteral("email") });
    QVERIFY(env.events().contains(QStringLiteral("Facebook Login Button")));

    if (accept) {
        view->acceptWebLogin();
        QVERIFY(!view->webLoginShown());
        QTRY_VERIFY(landed(app));
        const QJsonObject stored = QJsonDocument::fromJson(*env.secureStore->getItem(kProfile)).object();
        QCOMPARE(stored.value(QLatin1String("accessToken")).toString(), kDevToken);
        // The sheet supplies no expiry, and the key is then left out of the stored record, just as
        // storeSession() does.
        QVERIFY(!stored.contains(QLatin1String("accessExpires")));
    } else {
        view->cancelWebLogin();
        QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));
        QVERIFY(!view->busy());
        QVERIFY(!view->webLoginShown());
        QVERIFY(env.server().requestsFor(QStringLiteral("POST members/login")).isEmpty());
    }
}

void TestLogin::webLoginTokenNoLongerValidRestartsTheSilentLogin()
{
    TestEnvironment env({ .desktopSocialNetwork = false });
    storeSession(env, QStringLiteral("OLD"));
    Kestrana *app = env.app();
    env.fakeSocial->completeOpenSession(SocialNetworkResult::failure(QStringLiteral("190"), QStringLiteral("expired")));
    LoginView *view = loginView(app);
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));
    view->facebookLogin();
    // Code 190 from the web login is handled unlike other failures: the stored session is dropped
    // and the silent login runs again by itself, so the screen is back in "loggingIn" without
    // another click.
    env.fakeSocial->completeWebLogin(SocialNetworkResult::failure(QStringLiteral("190"), QStringLiteral("expired")));
    QVERIFY(!env.secureStore->getItem(kProfile));
    QCOMPARE(view->currentState(), QStringLiteral("loggingIn"));
    // One call is from the start, with "OLD", and one from the restart. The latter must go without
    // a token, or the expired one would be refused again.
    QCOMPARE(env.fakeSocial->openSessionCalls().size(), 2);
    QVERIFY(env.fakeSocial->openSessionCalls().last().accessToken.isEmpty());
}

void TestLogin::serverAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("event");
    // A refusal is an answer the app could read: its text goes on the screen as status text, with
    // markup untouched, and no dialog opens. A failure does the reverse, with a dialog and no
    // status text.
    QTest::newRow("refused") << 200 << QByteArray(R"({"result":{"code":"-1","message":"Account <b>suspended</b>"}})")
                             << "Account <b>suspended</b>" << QString() << "kn login refused";
    // A missing code counts as a refusal, so a login is not accepted by default.
    QTest::newRow("refused without a code")
        << 200 << QByteArray(R"({"result":{"message":"No"}})") << "No" << QString() << "kn login refused";
    // The code is looked for inside "result". A "0" beside it does not make the answer a success,
    // and with no message to show, a general text stands in.
    QTest::newRow("no result record") << 200 << QByteArray(R"({"code":"0"})") << "Something went wrong" << QString()
                                      << "kn login refused";
    QTest::newRow("server error") << 500 << QByteArray("oops") << QString() << "Something went wrong"
                                  << "kn login fail";
    // Status 200 is not enough to be a refusal: a body that cannot be parsed is treated like the
    // server error above.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>") << QString() << "Something went wrong"
                              << "kn login fail";
}

void TestLogin::serverAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, statusText);
    QFETCH(QString, message);
    QFETCH(QString, event);
    TestEnvironment env;
    storeSession(env, kDevToken);
    // Set before the app starts, since the stored session makes it send the login without any
    // click.
    env.server().setForcedBody(QStringLiteral("POST members/login"), body, status);
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));

    QCOMPARE(view->statusText(), statusText);
    QCOMPARE(messageShown(), message);
    QVERIFY(!view->busy());
    // An unaccepted answer must leave no trace of a member: no token, user id 0 and no profile
    // request.
    QVERIFY(Config::getInstance()->apiToken().isEmpty());
    QCOMPARE(Config::getInstance()->user_id(), 0);
    QVERIFY(env.server().requestsFor(QStringLiteral("GET members/profile")).isEmpty());
    QVERIFY(env.events().contains(event));
    QVERIFY(!env.events().contains(QStringLiteral("kn login success")));
    QVERIFY(!env.events().contains(QStringLiteral("checkPoint_LOGIN")));
    // The "not JSON" row has status 200 but logs "kn login fail", so it gives false here and its
    // session is expected to be kept.
    const bool refused = status == 200 && event == QLatin1String("kn login refused");
    // A refusal forgets the social-network session, so the next try starts afresh.
    QCOMPARE(!env.secureStore->getItem(kProfile).has_value(), refused);
    // After a failure the session stays, so the social sign-in need not be repeated because of a
    // server fault. For the 500 row, hasSession() is true and refused is false.
    QCOMPARE(env.social->hasSession(), !refused);
}

void TestLogin::profileFailureLeavesNoScreenStuck()
{
    TestEnvironment env;
    storeSession(env, kDevToken);
    // Only the profile request fails. The member login before it succeeds, so the screen has to
    // recover from a sign-in that is already half done.
    env.server().setForcedStatus(QStringLiteral("GET members/profile"), 500);
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    QTRY_VERIFY(env.events().contains(QStringLiteral("get profile fail")));
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QVERIFY(!view->busy());
    QCOMPARE(messageShown(), QStringLiteral("Something went wrong"));
    QCOMPARE(app->mainNav()->activeView(), view);

    // The button then signs in once the server answers again.
    env.server().reset();
    // Dismisses the failure message before the second try.
    PopUpComponent::dialog()->buttonClicked();
    view->facebookLogin();
    view->acceptWebLogin();
    QTRY_VERIFY(landed(app));
}

void TestLogin::tokenCheckWithNeitherAnswer()
{
    TestEnvironment env({ .desktopSocialNetwork = false });
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    // A cancel is neither success nor failure. If it were left unhandled, the screen would stay
    // busy in "loggingIn" and offer no button.
    env.fakeSocial->completeOpenSession(SocialNetworkResult::cancel());
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QVERIFY(!view->busy());
    QCOMPARE(messageShown(), QStringLiteral("Something went wrong"));
}

void TestLogin::answerAfterTheScreenIsGoneIsDropped()
{
    TestEnvironment env;
    storeSession(env, kDevToken);
    env.server().setNoAnswer(QStringLiteral("POST members/login"));
    Kestrana *app = env.app();
    // The request must have reached the server before the screen is replaced; otherwise there
    // would be no held answer to deliver.
    QTRY_COMPARE(env.server().requestsFor(QStringLiteral("POST members/login")).size(), 1);
    // A QPointer turns null when its object is destroyed, which is how the test knows that the
    // view is really gone and not just off the stack.
    QPointer<View> login = app->mainNav()->activeView();
    app->mainNav()->replaceView(&WelcomeView::staticMetaObject, QVariantMap(), {}, ViewTransition::immediate());
    QTRY_VERIFY(!login);
    // The held answer arrives after its screen is gone.
    QVERIFY(env.deliverHeld());
    QVERIFY(Config::getInstance()->apiToken().isEmpty());
    QVERIFY(env.server().requestsFor(QStringLiteral("GET members/profile")).isEmpty());
    QVERIFY(!env.events().contains(QStringLiteral("kn login success")));
}

void TestLogin::laterActivationShowsTheButtonAtOnce()
{
    TestEnvironment env({ .desktopSocialNetwork = false });
    useDevAccount(env);
    Kestrana *app = env.app();
    env.fakeSocial->completeOpenSession(SocialNetworkResult::failure({}, {}));
    // Gives the second activation a session it could sign in with, so the unchanged count of one
    // openSession call shows that it did not try.
    storeSession(env, kDevToken);
    app->logout();
    LoginView *view = loginView(app);
    QCOMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QVERIFY(!view->busy());
    QCOMPARE(env.fakeSocial->openSessionCalls().size(), 1);
    // Each activation asks for the display parameters again.
    QTRY_COMPARE(env.server().requestsFor(QStringLiteral("GET mobile_parameters")).size(), 2);
}

void TestLogin::loadingImageLeadsOnOnlyWithAMember()
{
    TestEnvironment env;
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));
    view->loadingImageClicked();
    // The same pointer shows that the click without a member left the screen as it was.
    QCOMPARE(loginView(app), view);
    // An empty Member is enough, since the click depends on whether one is set and not on its
    // contents.
    Config::getInstance()->setMe(ValueObject::create<Member>());
    view->loadingImageClicked();
    QTRY_VERIFY(landed(app));
}

void TestLogin::restartSignsInSilently()
{
    // The desktop secure store keeps its items in files under the data folder, so the session
    // outlives the restart.
    TestEnvironment env(
        { .desktopSocialNetwork = true, .manualTimers = false, .server = true, .desktopSecureStore = true });
    Kestrana *app = env.app();
    LoginView *view = loginView(app);
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));
    view->facebookLogin();
    view->acceptWebLogin();
    QTRY_VERIFY(landed(app));
    // The stored session is sealed: the token is not in the file.
    QDir store(env.dataFolder() + QStringLiteral("/store"));
    for (const QFileInfo &file : store.entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains(kDevToken.toLatin1()));
    }

    env.restart();
    // The restart replaces the application, so pointers obtained before it must not be used again.
    app = env.app();
    QTRY_VERIFY(landed(app));
    QVERIFY(Config::getInstance()->me());
    // The server's log spans the restart: one login from the web sheet and one from the silent
    // sign-in.
    QCOMPARE(env.server().requestsFor(QStringLiteral("POST members/login")).size(), 2);

    // After a logout the next start shows the button and asks nothing.
    app->logout();
    env.restart();
    app = env.app();
    view = loginView(app);
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QCOMPARE(env.server().requestsFor(QStringLiteral("POST members/login")).size(), 2);
}

// On this machine the login button goes through the sign-on extension's
// stand-in, which signs the development account in: no web-login sheet.
void TestLogin::desktopStandInSignsTheDevelopmentAccountIn()
{
    looks::AppWindow appWindow;
    auto &[env, engine, app, window] = appWindow;
    // The extensions have to be in place before start(), because the login screen looks for the
    // bridge as soon as it is activated.
    env.useDesktopExtensions();
    QVERIFY(appWindow.start());
    LoginView *view = nullptr;
    // The inner parentheses make the assignment an expression that the macro can retry until the
    // view exists.
    QTRY_VERIFY((view = loginView(app)));
    QTRY_COMPARE(view->currentState(), QStringLiteral("loggedOut"));
    QQuickItem *button = nullptr;
    QTRY_VERIFY((button = looks::findItem(window->contentItem(), QStringLiteral("loginButton"))));
    // The click goes to the button's position at that moment, so it would miss if the layout were
    // still moving.
    QVERIFY(looks::waitUntilStill(window));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(button));
    // The whole chain from the click to the new screen runs here, so the wait is longer than the
    // macro's usual five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(landed(app), 10000);
    QVERIFY(!env.social->webLoginPending());
    QCOMPARE(env.events().count(QStringLiteral("Facebook SSO Login complete")), 1);
    QCOMPARE(env.server().requestsFor(QStringLiteral("POST members/login")).size(), 1);
    QVERIFY(Config::getInstance()->me());
    QCOMPARE(env.social->accessToken(), kDevToken);
}

// Runs the private slots in the order they are declared, pairing each with its _data function. The
// moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
