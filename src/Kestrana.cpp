/*
 * Runs the application's shell: it builds the main and the menu view stack, hands their screens
 * the services they share, and steers login, logout, the sliding side menu and incoming pushes.
 * Construction wires everything and places the login screen; start() then opens analytics and
 * makes both stacks active. After a login goToMain() swaps in the first real screen and sets up
 * the push manager, whose signals come back here as dialogs or screen changes. Screen changes
 * through pushMainNavTo() end by sliding the menu shut. The session lives in the Config singleton,
 * and platform services are looked up when needed and may be absent.
 */
#include "Kestrana.h"

#include "Analytics.h"
#include "AppLifecycle.h"
#include "Config.h"
#include "DeviceInfo.h"
#include "FacebookSSO.h"
#include "FeaturedMatchView.h"
#include "HeaderImage.h"
#include "IOSTwitter.h"
#include "LoginView.h"
#include "Member.h"
#include "NetworkGuard.h"
#include "NotificationsManager.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "Screens.h"
#include "SecondClock.h"
#include "SecureStore.h"
#include "SideMenuEffect.h"
#include "SideMenuView.h"
#include "SocialNetwork.h"
#include "TimerSource.h"
#include "View.h"
#include "ViewStack.h"
#include "WelcomeView.h"
#include "services/kestrana/Kestrana.h"

#include <QMutex>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcApp, "kestrana.app")

namespace {
Kestrana *g_instance = nullptr;
}

// The order matters: the timers, the clock and the service object must exist before their pointers
// are copied into the dependencies, and the dependencies must be filled before a stack is made
// from them.
Kestrana::Kestrana(QObject *parent)
    : QObject(parent)
{
    // One shell at a time, since QML and other callers reach it through this pointer. The
    // assertion acts only in builds that have assertions on.
    Q_ASSERT(!g_instance);
    g_instance = this;

    Config *config = Config::getInstance();
    // The one timer source of the run: the timers, and "now", of everything below.
    TimerSource *timers = TimerSource::instance();
    m_timers = timers;
    m_clock = new SecondClock(timers, this);
    PlatformSettings settings;
    settings.timers = timers;
    settings.signOnAppId = config->FACEBOOK_APP_ID;
    settings.developmentEmail = config->FACEBOOK_DEV_EMAIL;
    settings.developmentAccessToken = config->FACEBOOK_DEV_ACCESS_TOKEN;
    if (config->localMode() && !config->baseUrlLocal().isEmpty())
        settings.developmentServerUrl = QUrl(QStringLiteral("http://") + config->baseUrlLocal() + u'/');
    Platform::instance()->configure(settings);

    // The dialogs' time-outs run on the same timers.
    ModalDialog::setTimers(timers);

    // Opening and closing are separate effects, so that isPlaying() of the closing one tells a
    // menu on its way out from one on its way in. toggleSideMenu() and pushMainNavTo() depend on
    // that.
    m_showSideMenu = new SideMenuEffect(sideMenuDuration, timers, this);
    m_hideSideMenu = new SideMenuEffect(sideMenuDuration, timers, this);
    // Only the closing effect needs an end handler: the menu has to stay visible until the slide
    // has covered it.
    connect(m_hideSideMenu, &SideMenuEffect::effectEnd, this, &Kestrana::hideSideMenuEnd);
    // mainNav heads for the effect's end position as soon as it starts.
    connect(m_showSideMenu, &SideMenuEffect::effectStart, this, [this]() { setMainNavX(m_showSideMenu->to()); });
    connect(m_hideSideMenu, &SideMenuEffect::effectStart, this, [this]() { setMainNavX(m_hideSideMenu->to()); });
    // hidePlaying() changes with the effect while no member of the shell does, so the change has
    // to be passed on from here.
    connect(m_showSideMenu, &SideMenuEffect::isPlayingChanged, this, &Kestrana::sideMenuChanged);
    connect(m_hideSideMenu, &SideMenuEffect::isPlayingChanged, this, &Kestrana::sideMenuChanged);
    m_kestrana = new services::Kestrana(config->apiUrl(), config->localMode(), this);
    if (AppLifecycle *lifecycle = Platform::instance()->appLifecycle()) {
        connect(lifecycle, &AppLifecycle::activated, this, &Kestrana::onActivate);
        connect(lifecycle, &AppLifecycle::deactivated, this, &Kestrana::onDeactivate);
        connect(lifecycle, &AppLifecycle::uncaughtError, this, &Kestrana::onUncaughtError);
    }
    // The button depends on both the debug flag and the signed-in member, so a change of either
    // one must announce it.
    connect(config, &Config::debugChanged, this, &Kestrana::debugButtonVisibleChanged);
    connect(config, &Config::meChanged, this, &Kestrana::debugButtonVisibleChanged);
    if (DeviceInfo *device = Platform::instance()->deviceInfo())
        connect(device, &DeviceInfo::changed, this, &Kestrana::bgImageSourceChanged);

    m_headerImage = new HeaderImage(this);
    // What every screen is handed by its stack.
    ViewDependencies dependencies;
    dependencies.shell = this;
    dependencies.api = m_kestrana;
    dependencies.session = config;
    dependencies.timers = timers;
    // Asked for only after a login: by goToMain and by the match list.
    dependencies.pushEvents = [this]() -> KestranaEventDispatcher * { return notifications(); };
    dependencies.clock = m_clock;
    m_mainNav = new ViewStack(dependencies, this);
    m_mainNav->pushView(&LoginView::staticMetaObject, {}, {}, ViewTransition::immediate());
    m_menuNav = new ViewStack(dependencies, this);
    m_menuNav->pushView(&SideMenuView::staticMetaObject, {}, {}, ViewTransition::immediate());
}

Kestrana::~Kestrana()
{
    // Screens go before the services they use.
    delete m_mainNav;
    // Nulled at once because pushToMatchView() and showTrivia() test this pointer before they open
    // anything.
    m_mainNav = nullptr;
    delete m_menuNav;
    m_menuNav = nullptr;
    // The push manager outlives the shell; the timers the shell handed it may not.
    if (m_notifications)
        m_notifications->setTimers(nullptr);
    // Cleared only while they are still this shell's timers, so a source set by someone else in
    // the meantime stays in place.
    if (ModalDialog::timers() == m_timers)
        ModalDialog::setTimers(nullptr);
    if (g_instance == this)
        g_instance = nullptr;
}

Kestrana *Kestrana::instance()
{
    return g_instance;
}

// The factory QML calls for the singleton. The shell is built in C++ beforehand, so the engine is
// told not to own it; otherwise it could delete an object that C++ still uses. Returns null when
// no shell exists.
Kestrana *Kestrana::create(QQmlEngine *, QJSEngine *)
{
    Kestrana *app = instance();
    if (app)
        QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    return app;
}

void Kestrana::start()
{
    if (m_started)
        return;
    // Set before anything else runs, because onUncaughtError() drops errors until then and a
    // second start() must do nothing.
    m_started = true;
    if (IOSTwitter::isSupported())
        m_iosTwitter = new IOSTwitter(this);
    m_replaceTransition = ViewTransition::slide(ViewTransition::Left, ViewTransition::Cover, 0);
    // Comes before the stacks become active, so that events logged by the screens from then on
    // find a session where one can be opened.
    startAnalyticsSession();
    m_mainNav->setActive(true);
    m_menuNav->setActive(true);
}

namespace {
// The looks' own downloads (team crests, avatars, banners) keep the rules of every
// other request; the picture loader follows redirects by itself, so the manager
// ends a 3xx as a failed picture.
class GuardedNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    // Called on the picture loader's thread.
    QNetworkAccessManager *create(QObject *parent) override { return NetworkGuard::makeManager(parent, limits()); }
    // Returns a copy made under the lock, because the loader's thread reads the limits while
    // another thread may be replacing them.
    NetworkGuard::Limits limits() const
    {
        QMutexLocker lock(&m_mutex);
        return m_limits;
    }
    // Reaches only the managers made afterwards; those already created were given their own copy
    // of the limits.
    void setLimits(const NetworkGuard::Limits &limits)
    {
        QMutexLocker lock(&m_mutex);
        m_limits = limits;
    }

private:
    mutable QMutex m_mutex;
    NetworkGuard::Limits m_limits;
};

// Process-wide, so it outlives every engine that uses it.
GuardedNetworkFactory &pictureFactory()
{
    static GuardedNetworkFactory factory;
    return factory;
}
} // namespace

NetworkGuard::Limits Kestrana::pictureLimits()
{
    return pictureFactory().limits();
}

void Kestrana::setPictureLimits(const NetworkGuard::Limits &limits)
{
    pictureFactory().setLimits(limits);
}

// Call this before the engine loads anything, since Qt wants the network factory in place before
// the engine runs. A factory the engine already has is kept.
void Kestrana::watchEngine(QQmlEngine *engine)
{
    if (!engine)
        return;
    if (!engine->networkAccessManagerFactory())
        engine->setNetworkAccessManagerFactory(&pictureFactory());
    connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError> &warnings) {
        // Picks script errors out of ordinary QML warnings by their name: "TypeError: x is null"
        // matches, as does a bare "Error", while "error" in lower case or "Errors" does not.
        static const QRegularExpression errorName(QStringLiteral("\\b[A-Za-z]*Error\\b"));
        for (const QQmlError &e : warnings) {
            if (errorName.match(e.description()).hasMatch())
                onUncaughtError(e.toString());
        }
    });
}

void Kestrana::startAnalyticsSession()
{
    Analytics *analytics = Platform::instance()->analytics();
    DeviceInfo *device = Platform::instance()->deviceInfo();
    if (!analytics || !analytics->isSupported() || !device)
        return;
    Config *config = Config::getInstance();
    const QString platform = device->platformText();
    QString key;
    // A platform text with neither mark leaves the key empty, and then no session is started.
    if (platform.contains(QLatin1String("IOS")))
        key = config->isStoreVersion() ? config->FLURRY_KEY_IOS_STORE : config->FLURRY_KEY_IOS;
    else if (platform.contains(QLatin1String("AND")))
        key = config->isStoreVersion() ? config->FLURRY_KEY_ANDROID_STORE : config->FLURRY_KEY_ANDROID;
    if (!key.isEmpty())
        analytics->startSession(key);
}

void Kestrana::log(const QString &name)
{
    if (Analytics *analytics = Platform::instance()->analytics())
        analytics->logEvent(name);
}

void Kestrana::passCheckPoint(const QString &name)
{
    log(QStringLiteral("checkPoint_") + name);
}

void Kestrana::onUncaughtError(const QString &dump)
{
    // The analytics session begins in start(), so errors before it are dropped.
    if (!m_started)
        return;
    log(QStringLiteral("UNCAUGHT ERROR: ") + dump);
}

// Extra room at the top for systems that draw the status bar over the application. "iPhone OS
// 7.1.2" has the version as its third piece, which reads as 7.1; at a height of 960 or more that
// gives 40, below it 20. "iPhone OS 6.1" gives 0, as does a text with fewer than three pieces.
double Kestrana::statusBarOffset(const QString &platformText, const QString &osText, double applicationHeight)
{
    if (!platformText.startsWith(QLatin1String("IOS")))
        return 0;
    const QStringList pieces = osText.split(QLatin1Char(' '));
    if (pieces.size() < 3)
        return 0;
    static const QRegularExpression leadingNumber(QStringLiteral("^[0-9]+(\\.[0-9]+)?"));
    const QRegularExpressionMatch m = leadingNumber.match(pieces.at(2));
    if (!m.hasMatch())
        return 0;
    if (m.captured().toDouble() < 7)
        return 0;
    return applicationHeight >= 960 ? 40 : 20;
}

void Kestrana::applyStatusBarCorrection()
{
    DeviceInfo *device = Platform::instance()->deviceInfo();
    if (!device)
        return;
    const double offset = statusBarOffset(device->platformText(), device->osText(), m_applicationSize.height());
    // A zero offset leaves the padding as it stands; it is not written back as 0.
    if (!device->platformText().startsWith(QLatin1String("IOS")) || offset == 0)
        return;
    if (m_actionBarPaddingTop != offset) {
        m_actionBarPaddingTop = offset;
        emit actionBarPaddingTopChanged();
    }
}

void Kestrana::goToMain()
{
    m_mainNav->popAll(ViewTransition::immediate());
    applyStatusBarCorrection();
    const ViewTransition slide = ViewTransition::slide(ViewTransition::Left, ViewTransition::Push, 100);
    // Connected after popAll() and before the push, so the next transitionEnd is that of the
    // slide. The single-shot form keeps later transitions from showing the header again, for
    // instance while the menu is open.
    connect(
        m_mainNav, &ViewStack::transitionEnd, m_headerImage, [this]() { m_headerImage->setVisible(true); },
        Qt::SingleShotConnection);
    const QVariant empty = QVariantMap();
    if (Config::getInstance()->goToMatches())
        m_mainNav->pushView(ViewStack::viewClass(Screens::FeaturedMatchView), empty, {}, slide);
    else
        m_mainNav->pushView(&WelcomeView::staticMetaObject, empty, {}, slide);
    notifications()->subscribe();
}

// Wires the push manager on first use and returns it from then on. The comparison guards the
// connects below: running them twice for the same manager would show each push twice.
NotificationsManager *Kestrana::notifications()
{
    NotificationsManager *push = NotificationsManager::getInstance();
    if (push == m_notifications)
        return push;
    m_notifications = push;
    push->setServerInterface(m_kestrana);
    push->setTimers(m_timers);
    push->setSession(Config::getInstance());
    connect(push, &NotificationsManager::matchPushed, this, &Kestrana::pushToMatchView);
    connect(push, &NotificationsManager::triviaPushed, this,
        [this](const QString &message, const QString &triviaId, const QString &matchId) {
            PopUpComponent::showDialog(
                message, -1,
                [self = QPointer<Kestrana>(this), triviaId, matchId] {
                    // The dialog can still be open after the shell is gone, so the shell is held
                    // by a guarded pointer and checked when the button is pressed.
                    if (self)
                        self->showTrivia(triviaId, matchId);
                },
                QStringLiteral("SHOW"));
        });
    connect(push, &NotificationsManager::messagePushed, this,
        [](const QString &message) { PopUpComponent::showDialog(message); });
    return push;
}

// Replaces the top screen of the main stack and then closes the menu. A screen of the requested
// class already on top is kept as it is, and only the menu closes.
void Kestrana::pushMainNavTo(
    const QMetaObject *viewClass, const QVariant &data, const QVariant &context, const QVariant &transition)
{
    Q_UNUSED(transition);
    if (!viewClass)
        return;
    // While the menu slides shut a change has just been made, so a second tap on an entry is
    // ignored.
    if (m_hideSideMenu->isPlaying())
        return;
    if (m_mainNav->activeViewClass() != viewClass) {
        // The menu waits for the new screen to have finished arriving before it slides shut. The
        // connection is made before replaceView() so that a transition ending at once is not
        // missed, and it serves one change only.
        connect(
            m_mainNav, &ViewStack::transitionEnd, m_hideSideMenu, [this]() { m_hideSideMenu->play(0); },
            Qt::SingleShotConnection);
        m_mainNav->replaceView(viewClass, data, context, m_replaceTransition);
    } else {
        m_hideSideMenu->play(0);
    }
}

void Kestrana::pushMainNavTo(const QString &viewClassName, const QVariant &data, const QVariant &context)
{
    const QMetaObject *viewClass = ViewStack::viewClass(viewClassName);
    if (!viewClass) {
        qCDebug(lcApp) << "no screen" << viewClassName << "to open";
        return;
    }
    pushMainNavTo(viewClass, data, context);
}

bool Kestrana::hidePlaying() const
{
    return m_hideSideMenu->isPlaying();
}

// Holds the position the main stack is heading for, not the one it has in mid-slide.
// toggleSideMenu() relies on this when it takes 0 for closed.
void Kestrana::setMainNavX(double x)
{
    if (m_mainNavX == x)
        return;
    m_mainNavX = x;
    emit sideMenuChanged();
}

void Kestrana::setMenuNavVisible(bool visible)
{
    if (m_menuNavVisible == visible)
        return;
    m_menuNavVisible = visible;
    emit sideMenuChanged();
}

void Kestrana::toggleSideMenu()
{
    // Worked out anew each time, as the size may have changed since. A width of 320 gives a
    // quarter of 80, and the main stack slides to 240, leaving 80 of it in view.
    m_quarterWidth = m_applicationSize.width() / 4.0;
    // The position is already 0 when the closing slide starts, so the effect must be asked too;
    // otherwise a tap during closing would count as a request to open.
    const bool closed = m_mainNavX == 0 && !m_hideSideMenu->isPlaying();
    if (closed) {
        // Nothing in the menu works without a session.
        if (!Config::getInstance()->me())
            return;
        setMenuNavVisible(true);
        m_headerImage->setVisible(false);
        m_showSideMenu->play(m_quarterWidth * 3);
        checkProfileForAvatar();
        return;
    }
    if (m_hideSideMenu->isPlaying())
        return;
    // The menu may still be opening; without the stop both effects would run against each other.
    m_showSideMenu->stop();
    m_hideSideMenu->play(0);
}

void Kestrana::checkProfileForAvatar()
{
    Config *config = Config::getInstance();
    const Ref<Member> me = config->me();
    // Only the placeholder picture is a reason to ask again. A member with no picture address at
    // all is left alone.
    if (!me || me->avatar_thumb().isNull() || !me->avatar_thumb().contains(QLatin1String("/missing.png")))
        return;
    m_kestrana->getProfile(config->apiToken())->onResult(this, [](const Ref<Member> &member) {
        // An empty result keeps the member the session already has.
        if (member)
            Config::getInstance()->setMe(member);
    });
}

void Kestrana::hideSideMenuEnd()
{
    setMenuNavVisible(false);
    m_headerImage->setVisible(true);
    emit sideMenuChanged();
}

void Kestrana::mainNavSwiped(double offsetX)
{
    // Only a swipe to the left closes the menu; none opens it.
    if (sideMenuOpen() && offsetX < 0)
        toggleSideMenu();
}

void Kestrana::mainNavClicked()
{
    if (sideMenuOpen())
        toggleSideMenu();
}

void Kestrana::logout()
{
    log(QStringLiteral("logout"));
    Config *config = Config::getInstance();
    if (SocialNetwork *social = Platform::instance()->socialNetwork())
        social->logout(config->SITE_URL);
    if (FacebookSSO::isSupported() && !config->ios4())
        FacebookSSO::logout();
    if (SecureStore *store = Platform::instance()->secureStore())
        store->removeItem(QStringLiteral("facebookProfile"));
    // A signed-out device must not go on acting for the member.
    config->setApiToken(QString());
    config->setUser_id(0);
    config->setMe({});
    // The session is emptied before the screens change, so the login screen starts without a
    // member. The menu stack stays as it is, since toggleSideMenu() does not open it while there
    // is no member.
    m_mainNav->popAll(ViewTransition::immediate());
    m_mainNav->pushView(&LoginView::staticMetaObject, {}, {}, ViewTransition::immediate());
    passCheckPoint(QStringLiteral("LOGGED_OUT"));
}

void Kestrana::onActivate()
{
    // Nothing of push before the first login has started it.
    if (!m_notifications || !NotificationsManager::isInited())
        return;
    if (m_isInBackground) {
        m_isInBackground = false;
        emit isInBackgroundChanged();
    }
    // Told on each activation, even when the flag was already down; the flag only decides whether
    // the property change is announced.
    m_notifications->handleForegroundBackground(false);
}

void Kestrana::onDeactivate()
{
    if (!m_notifications || !NotificationsManager::isInited())
        return;
    if (!m_isInBackground) {
        m_isInBackground = true;
        emit isInBackgroundChanged();
    }
    m_notifications->handleForegroundBackground(true);
}

bool Kestrana::debugButtonVisible() const
{
    Config *config = Config::getInstance();
    return config->debug() && config->me();
}

void Kestrana::testShowTrivia()
{
    showTrivia(QStringLiteral("66"), QStringLiteral("104"));
}

// Opens the match centre for a pushed match, by way of the match list. The push is dropped when
// its id is unusable or when the jump would disturb the screen in front.
void Kestrana::pushToMatchView(const QString &matchId)
{
    if (NotificationsManager::pushId(matchId).isEmpty() || !m_mainNav)
        return;
    // No jump over the login screen, nor over the match centre already open.
    const QMetaObject *active = m_mainNav->activeViewClass();
    const QMetaObject *scoreStats = ViewStack::viewClass(Screens::ScoreStatsView);
    // Tested with inherits(), so screens derived from these two count as well. The match centre's
    // class can be null, hence the check before it is used.
    if (active && (active->inherits(&LoginView::staticMetaObject) || (scoreStats && active->inherits(scoreStats))))
        return;
    // Nor over a screen whose typed or chosen input has not been sent: it would be lost.
    if (View *shown = m_mainNav->activeView(); shown && shown->holdsUnsentInput())
        return;
    // The match list opens the match centre once it has loaded: by class when it
    // is built, else by name for the list to resolve.
    const QVariant viewAfter = scoreStats ? QVariant::fromValue(scoreStats) : QVariant(Screens::ScoreStatsView);
    pushMainNavTo(&FeaturedMatchView::staticMetaObject,
        QVariantMap { { QStringLiteral("viewAfter"), viewAfter },
            { QStringLiteral("viewAfterParams"), QVariantMap { { QStringLiteral("matchId"), matchId } } } });
}

void Kestrana::showTrivia(const QString &triviaId, const QString &matchId)
{
    // The question screen needs no match.
    Q_UNUSED(matchId);
    if (NotificationsManager::pushId(triviaId).isEmpty()) {
        qCInfo(lcApp) << "trivia push without a usable trivia id: nothing opened";
        return;
    }
    const QMetaObject *trivia = ViewStack::viewClass(Screens::TriviaDetailView);
    if (!m_mainNav || !trivia)
        return;
    // Pushed on top instead of replacing, so the screen the member was on stays underneath.
    m_mainNav->pushView(trivia, QVariantMap { { QStringLiteral("triviaId"), triviaId } });
}

void Kestrana::setApplicationSize(const QSize &size)
{
    // An empty size, with a width or height of 0 or less, is refused so that the menu width and
    // the status bar offset keep working from the last real one.
    if (m_applicationSize == size || size.isEmpty())
        return;
    m_applicationSize = size;
    emit applicationSizeChanged();
}

void Kestrana::setRenderScale(double scale)
{
    // A scale must be above 0; differences within rounding error are not announced.
    if (scale <= 0 || qFuzzyCompare(m_renderScale, scale))
        return;
    m_renderScale = scale;
    emit renderScaleChanged();
}

// Tested from the tallest down, as the first match wins: 1136 takes the first image, 1024 the
// tablet one and 960 the last.
QString Kestrana::bgImageSourceFor(int screenHeight)
{
    if (screenHeight >= 1096)
        return QStringLiteral("qrc:/images/bg/bg-568h.svg");
    if (screenHeight >= 1004)
        return QStringLiteral("qrc:/images/bg/bg-tablet.svg");
    return QStringLiteral("qrc:/images/bg/bg@2x.svg");
}

QString Kestrana::getBgImageSource() const
{
    DeviceInfo *device = Platform::instance()->deviceInfo();
    // Without device information the height counts as 0, which selects the last image.
    return bgImageSourceFor(device ? device->screenResolution().height() : 0);
}
