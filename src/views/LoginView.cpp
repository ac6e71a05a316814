/*
 * Runs sign-in as a chain of asynchronous steps in which each answer starts the next: a token
 * check or web login, then the server login, then the profile. Two routes lead in, the silent
 * check on first activation and the login button, and both meet in serverLogin. Each start raises
 * m_attempt, and the social network's callbacks carry the number they began with, so an answer to
 * an abandoned attempt is dropped. Failures lead back to the "loggedOut" state, where the button
 * can start a new attempt.
 */
#include "LoginView.h"

#include "Config.h"
#include "DeviceInfo.h"
#include "FacebookSSO.h"
#include "HeaderImage.h"
#include "LocalizedStrings.h"
#include "LoginResult.h"
#include "Member.h"
#include "Messages.h"
#include "MobileParameter.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "Result.h"
#include "SecureStore.h"
#include "Shell.h"
#include "SocialNetwork.h"
#include "services/kestrana/Kestrana.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

Q_LOGGING_CATEGORY(lcLogin, "kestrana.login")

namespace {
// Set on activation. The QPointer turns null when that screen is destroyed, so a bridge status
// arriving later finds no screen rather than a dangling pointer.
QPointer<LoginView> g_shown;
// The bridge instance of the run: made at the first silent login, it outlives
// the login screens, whose shown one receives its status.
QPointer<FacebookSSO> g_bridge;

const QStringList kPermissions { QStringLiteral("email") };

SocialNetwork *social()
{
    return Platform::instance()->socialNetwork();
}

// The bridge's expiry text: seconds since the epoch, or a date-time text.
QDateTime expiryFrom(const QVariant &expires)
{
    // A missing or empty expiry gives an invalid QDateTime, which is also what a profile stored
    // without "accessExpires" leads to.
    if (!expires.isValid() || expires.toString().isEmpty())
        return {};
    bool ok = false;
    // Whole numbers are tried first: "86400" becomes one day after the epoch in UTC, while a text
    // with dashes and colons fails the conversion and is read as an ISO date.
    const qint64 seconds = expires.toString().toLongLong(&ok);
    if (ok)
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime::fromString(expires.toString(), Qt::ISODate);
}
} // namespace

LoginView::LoginView(QObject *parent)
    : View(parent)
{
    setCurrentState(QStringLiteral("start"));
    // webLoginShown is computed from the social network's pending state, so its change signal has
    // to be passed on for QML to read the property again.
    if (SocialNetwork *sn = social())
        connect(sn, &SocialNetwork::webLoginPendingChanged, this, &LoginView::webLoginShownChanged);
}

LoginView::~LoginView() = default;

LoginView *LoginView::shown()
{
    return g_shown;
}

// Login, session check and logout all branch on this one test, which keeps them on the same route:
// the bridge needs both platform support and a session not marked ios4.
bool LoginView::usesBridge() const
{
    return FacebookSSO::isSupported() && !session()->ios4();
}

void LoginView::setStatusText(const QString &text)
{
    // Setting the same text again emits nothing, so bindings are not re-evaluated without need.
    if (m_statusText == text)
        return;
    m_statusText = text;
    emit statusTextChanged();
}

QString LoginView::bgImageSourceFor(int screenHeight)
{
    // The ranges give 1136 and above the 568h picture and 1004 to 1095 the tablet one. The rest,
    // such as 960 or the 0 passed when there is no device info, get the 2x picture.
    if (screenHeight >= 1136)
        return QStringLiteral("qrc:/images/login/login-bg-568h.svg");
    // Heights from 1096 up, tall phones to the shell, get the 2x picture here.
    if (screenHeight >= 1004 && screenHeight < 1096)
        return QStringLiteral("qrc:/images/login/login-bg-tablet.svg");
    return QStringLiteral("qrc:/images/login/login-bg@2x.svg");
}

QString LoginView::bgImageSource() const
{
    DeviceInfo *device = Platform::instance()->deviceInfo();
    return bgImageSourceFor(device ? device->screenResolution().height() : 0);
}

void LoginView::onActivate()
{
    g_shown = this;
    Config *config = session();
    if (Shell *app = View::app())
        app->headerImage()->setVisible(false);
    if (config->firstRun()) {
        // Cleared before the check starts, so a later activation goes straight to "loggedOut"
        // instead of repeating the silent login.
        config->setFirstRun(false);
        checkFacebook();
    } else {
        setBusy(false);
        setCurrentState(QStringLiteral("loggedOut"));
    }
    ownApi()->getMobileParameters(QString())->onResult(this, [this](const Ref<MobileParameter> &parameter) {
        if (parameter)
            session()->setMobileParameter(parameter);
    });
}

void LoginView::ensureBridge()
{
    // If the bridge has been destroyed along with its owner, the QPointer is null and a new one is
    // made.
    if (g_bridge)
        return;
    QObject *owner = dynamic_cast<QObject *>(View::app());
    g_bridge = new FacebookSSO(session()->FACEBOOK_APP_ID, owner);
    // The bridge itself is the context and no screen is captured, because the screen may be gone
    // by the time a status arrives. The receiver is looked up at each signal.
    connect(g_bridge, &FacebookSSO::status, g_bridge, [](const QString &code, const QString &level) {
        if (LoginView *view = LoginView::shown())
            view->onBridgeStatus(code, level);
    });
}

void LoginView::loadStoredProfile()
{
    // Cleared first, so that with no stored profile, or an unreadable one, an earlier attempt's
    // token is not used again. Unreadable JSON yields an empty object and hence an empty token.
    m_accessToken.clear();
    m_accessExpires = QVariant();
    SecureStore *store = Platform::instance()->secureStore();
    const std::optional<QByteArray> stored = store ? store->getItem(STORED_PROFILE_KEY) : std::nullopt;
    if (!stored)
        return;
    const QJsonObject profile = QJsonDocument::fromJson(*stored).object();
    m_accessToken = profile.value(QLatin1String("accessToken")).toString();
    if (profile.contains(QLatin1String("accessExpires")))
        m_accessExpires = profile.value(QLatin1String("accessExpires")).toVariant();
}

void LoginView::storeProfile(bool withExpiry)
{
    QJsonObject profile { { QStringLiteral("accessToken"), m_accessToken } };
    // The web login has no expiry to keep and leaves the key out; loadStoredProfile then leaves
    // the expiry invalid.
    if (withExpiry)
        profile.insert(QStringLiteral("accessExpires"), QJsonValue::fromVariant(m_accessExpires));
    if (SecureStore *store = Platform::instance()->secureStore())
        store->setItem(STORED_PROFILE_KEY, QJsonDocument(profile).toJson(QJsonDocument::Compact));
}

void LoginView::checkFacebook()
{
    ++m_attempt;
    setBusy(true);
    setStatusText(LocalizedStrings::getString(QStringLiteral("CHECKING.WITH.FACEBOOK")));
    setCurrentState(QStringLiteral("loggingIn"));
    loadStoredProfile();
    // The bridge needs its instance before init, so that a status it reports has a receiver. A
    // missing token is passed as a null QVariant, not as an empty string.
    if (usesBridge()) {
        ensureBridge();
        FacebookSSO::init(session()->FACEBOOK_APP_ID, m_accessToken.isEmpty() ? QVariant() : QVariant(m_accessToken),
            m_accessExpires, QVariant());
    }
    checkSession(m_accessToken);
}

void LoginView::checkSession(const QString &token)
{
    SocialNetwork *sn = social();
    if (!sn)
        return;
    // Copied now, because m_attempt may have moved on when the answer comes: an answer carrying 1
    // is ignored once a button press has made it 2.
    const int attempt = m_attempt;
    sn->openSession(session()->FACEBOOK_APP_ID, token, expiryFrom(m_accessExpires), this,
        [this, attempt](const SocialNetworkResult &result) { onSessionChecked(attempt, result); });
}

void LoginView::onSessionChecked(int attempt, const SocialNetworkResult &result)
{
    // The answer of an attempt given up since.
    if (attempt != m_attempt)
        return;
    setBusy(false);
    if (result.succeeded()) {
        log(QStringLiteral("Facebook Login success"));
        setStatusText(QStringLiteral("Logged in as \n") + social()->sessionUser().name);
        serverLogin(attempt);
        return;
    }
    if (result.cancelled()) {
        // Neither success nor failure: say so rather than leave the screen waiting.
        if (m_serverLoginAttempt != attempt) {
            // Only an attempt that has not reached the server login is reset; otherwise a late
            // cancelled check would interrupt a login already under way.
            backToLoggedOut();
            PopUpComponent::showDialog(Messages::somethingWentWrong);
        }
        return;
    }
    const QString code = result.errorCode.isEmpty() ? QStringLiteral("unknown") : result.errorCode;
    log(QStringLiteral("Facebook Login fail [") + code + QLatin1Char(']'));
    // A later check of the same attempt may still have confirmed the session.
    if (m_serverLoginAttempt == attempt)
        return;
    // From here the failed session is dropped too: the bridge is initialised again with the app id
    // alone, and the web route logs out.
    backToLoggedOut();
    if (usesBridge())
        FacebookSSO::init(session()->FACEBOOK_APP_ID);
    else
        social()->logout(session()->SITE_URL);
}

void LoginView::onBridgeStatus(const QString &code, const QString &level)
{
    if (code == QLatin1String("loginComplete")) {
        log(QStringLiteral("Facebook SSO Login complete"));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(level.toUtf8(), &error);
        // This local hides the session() accessor for the rest of the block.
        const QJsonObject session = doc.object();
        const QString token = session.value(QLatin1String("accessToken")).toString();
        // Three cases are refused: text that does not parse, valid JSON that is no object, such as
        // "[]", and an object without a token.
        if (error.error != QJsonParseError::NoError || !doc.isObject() || token.isEmpty()) {
            qCWarning(lcLogin) << "single sign-on reported a login without a readable session";
            backToLoggedOut();
            PopUpComponent::showDialog(Messages::weAreSorry);
            return;
        }
        // Token and expiry must be set before the next two calls, since storeProfile writes both
        // members and checkSession reads the expiry from its member.
        m_accessToken = token;
        m_accessExpires = session.value(QLatin1String("accessExpires")).toVariant();
        storeProfile(true);
        checkSession(m_accessToken);
        return;
    }
    // May confirm a token that checkFacebook is already checking; serverLogin drops the second
    // success of the same attempt.
    if (code == QLatin1String("sessionValid")) {
        checkSession(m_accessToken);
        return;
    }
    if (code == QLatin1String("loginCancel")) {
        log(QStringLiteral("Facebook SSO Login cancel"));
        backToLoggedOut();
        return;
    }
    static const QStringList ignored { QStringLiteral("loginWithPermissions"), QStringLiteral("fbDidLogin"),
        QStringLiteral("init"), QStringLiteral("initApp"), QStringLiteral("logoutComplete") };
    // These codes need no action. A code that is neither handled above nor listed here counts as a
    // failed login and shows the dialog.
    if (ignored.contains(code))
        return;
    backToLoggedOut();
    PopUpComponent::showDialog(Messages::weAreSorry);
}

// Called without a message, this also clears the status line, so text from the abandoned step does
// not remain.
void LoginView::backToLoggedOut(const QString &message)
{
    setBusy(false);
    setCurrentState(QStringLiteral("loggedOut"));
    setStatusText(message);
}

void LoginView::facebookLogin()
{
    log(QStringLiteral("Facebook Login Button"));
    // A new number makes answers to an earlier silent check or web login stale.
    ++m_attempt;
    setCurrentState(QStringLiteral("loggingIn"));
    setBusy(true);
    setStatusText(QStringLiteral("Logging in.."));
    if (usesBridge()) {
        ensureBridge();
        // The outcome comes back through onBridgeStatus, not through a callback as in the web
        // login below.
        FacebookSSO::login(kPermissions);
        return;
    }
    SocialNetwork *sn = social();
    if (!sn)
        return;
    const int attempt = m_attempt;
    sn->webLogin(
        kPermissions, this, [this, attempt](const SocialNetworkResult &result) { onWebLogin(attempt, result); });
}

void LoginView::onWebLogin(int attempt, const SocialNetworkResult &result)
{
    if (attempt != m_attempt)
        return;
    if (result.succeeded()) {
        setStatusText(QStringLiteral("Logged in as ") + social()->sessionUser().name);
        // The token comes straight from the login just made, so the flow skips checkSession and
        // goes on to the server.
        m_accessToken = social()->accessToken();
        m_accessExpires = QVariant();
        storeProfile(false);
        serverLogin(attempt);
        return;
    }
    // A cancelled login ends here as well, without a dialog.
    backToLoggedOut();
    if (result.errorCode == QLatin1String("190")) {
        if (SecureStore *store = Platform::instance()->secureStore())
            store->removeItem(STORED_PROFILE_KEY);
        // With the stored profile removed, this starts a new attempt with an empty token.
        checkFacebook();
    }
}

bool LoginView::webLoginShown() const
{
    SocialNetwork *sn = social();
    return !usesBridge() && sn && sn->webLoginPending();
}

void LoginView::acceptWebLogin()
{
    if (SocialNetwork *sn = social())
        sn->acceptWebLogin();
}

void LoginView::cancelWebLogin()
{
    if (SocialNetwork *sn = social())
        sn->cancelWebLogin();
}

void LoginView::serverLogin(int attempt)
{
    // Example: in attempt 1 the first confirmed check sets m_serverLoginAttempt to 1, and a second
    // one finds them equal and returns. A button press makes the attempt 2 and passes.
    if (m_serverLoginAttempt == attempt)
        return;
    m_serverLoginAttempt = attempt;
    Shell *app = View::app();
    SocialNetwork *sn = social();
    if (!app || !sn)
        return;
    const SocialNetworkUser user = sn->sessionUser();
    session()->setFacebookUserId(user.id);
    setStatusText(LocalizedStrings::getString(QStringLiteral("LOGGING.IN.TO.KESTRANA")));
    setBusy(true);
    api()
        ->login(user.email, sn->accessToken())
        ->onResult(this,
            [this](const Ref<LoginResult> &answer) {
                setBusy(false);
                // A null answer and an answer without a result are treated alike, as a refusal
                // with the general message.
                const Ref<Result> result = answer ? answer->result() : Ref<Result>();
                if (!result) {
                    log(QStringLiteral("kn login refused"));
                    refuseLogin(Messages::somethingWentWrong);
                    return;
                }
                if (result->code() != QLatin1String("0")) {
                    log(QStringLiteral("kn login refused"));
                    refuseLogin(result->message());
                    return;
                }
                log(QStringLiteral("kn login success"));
                if (Shell *a = View::app())
                    a->passCheckPoint(QStringLiteral("LOGIN"));
                Config *config = session();
                setStatusText(LocalizedStrings::getString(QStringLiteral("GETTING.READY")));
                config->setUser_id(result->user_id());
                // Must precede loadProfile, which sends this token from the session.
                config->setApiToken(result->token());
                loadProfile();
            })
        ->onFault(this, [this]() {
            // Unlike a refusal, a fault keeps the stored profile, so a later check can use its
            // token again.
            log(QStringLiteral("kn login fail"));
            backToLoggedOut();
            PopUpComponent::showDialog(Messages::somethingWentWrong);
        });
}

void LoginView::loadProfile()
{
    Shell *app = View::app();
    if (!app)
        return;
    setBusy(true);
    api()
        ->getProfile(session()->apiToken())
        ->onResult(this,
            [this](const Ref<Member> &member) {
                // A reply without a member counts as a failure, just like a fault.
                if (!member) {
                    profileFailed();
                    return;
                }
                setBusy(false);
                // Set before goToMain; loadingImageClicked also relies on it to decide whether it
                // may lead on.
                session()->setMe(member);
                log(QStringLiteral("got profile"));
                setStatusText(LocalizedStrings::getString(QStringLiteral("LOGGED.IN")));
                if (Shell *a = View::app())
                    a->goToMain();
            })
        ->onFault(this, [this]() { profileFailed(); });
}

void LoginView::profileFailed()
{
    log(QStringLiteral("get profile fail"));
    backToLoggedOut();
    PopUpComponent::showDialog(Messages::somethingWentWrong);
}

void LoginView::refuseLogin(const QString &message)
{
    // The refusal shows in the status line, not in a dialog.
    setStatusText(message);
    if (usesBridge())
        FacebookSSO::logout();
    else if (SocialNetwork *sn = social())
        sn->logout(session()->SITE_URL);
    // Without this the next silent check would load the token of the refused login again.
    if (SecureStore *store = Platform::instance()->secureStore())
        store->removeItem(STORED_PROFILE_KEY);
    setBusy(false);
    setCurrentState(QStringLiteral("loggedOut"));
}

void LoginView::loadingImageClicked()
{
    if (!session()->me())
        return;
    if (Shell *app = View::app())
        app->goToMain();
}
