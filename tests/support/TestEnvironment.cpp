/*
 * Builds and tears down the process-wide state a test runs in: Config, LocalizedStrings, the
 * TimerSource and the services in Platform are shared instances, so the constructor replaces them
 * and the destructor resets them in a deliberate order. The application object is made on demand
 * by app(), and api() hands out its server interface or a separate one. The waiting methods poll
 * that interface's unfinished replies, or the due times kept by WatchedTimerSource, while the
 * event loop runs. Methods that reach for the server need the server option on.
 */
#include "TestEnvironment.h"
#include "ViewStack.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>

#include "Config.h"
#include "DesktopExtensionRegistry.h"
#include "DesktopSecureStore.h"
#include "DesktopSocialNetwork.h"
#include "DevServer.h"
#include "FakeAnalytics.h"
#include "FakeAppLifecycle.h"
#include "FakeDeviceInfo.h"
#include "FakeExtensionRegistry.h"
#include "FakeSecureStore.h"
#include "FakeSocialNetwork.h"
#include "FakeUrlOpener.h"
#include "Kestrana.h"
#include "LocalizedStrings.h"
#include "Member.h"
#include "ModalDialog.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "TimerSource.h"
#include "services/kestrana/Kestrana.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the statically linked QML module into the binary; without this reference the engine could
// not find its types.
Q_IMPORT_QML_PLUGIN(KestranaPlugin)

// The Qt timers, with what is still due and when, so that a test without manual
// timers can wait for the timers of a span to have run.
class WatchedTimerSource : public QtTimerSource
{
public:
    Id start(int ms, QObject *context, std::function<void()> fn) override
    {
        const qint64 due = nowMs() + qMax(0, ms);
        // The callback must erase its own entry, but the id exists only once the base class has
        // returned it. The shared box is filled then and read when the timer fires.
        auto id = std::make_shared<Id>(0);
        *id = QtTimerSource::start(ms, context, [this, id, fn = std::move(fn)] {
            // Erased before fn runs, so an advance() called from inside fn does not wait for the
            // timer that is running it.
            m_due.erase(*id);
            fn();
        });
        m_due[*id] = due;
        return *id;
    }
    void cancel(Id id) override
    {
        m_due.erase(id);
        QtTimerSource::cancel(id);
    }
    bool pendingUntil(qint64 ms) const
    {
        return std::any_of(m_due.cbegin(), m_due.cend(), [ms](const auto &timer) { return timer.second <= ms; });
    }

private:
    std::map<Id, qint64> m_due;
};

TestEnvironment::TestEnvironment()
    : TestEnvironment(Options {})
{
}

TestEnvironment::TestEnvironment(const Options &options)
    : m_options(options)
{
    QStandardPaths::setTestModeEnabled(true);
    Config::setSettingsFile(m_folder.filePath(QStringLiteral("Kestrana.ini")));
    Config::resetForTesting();
    LocalizedStrings::resetForTesting();

    // The source is installed before an application object can exist. Only the manual branch sets
    // timers, and advance() tells the two modes apart by that pointer being null.
    if (options.manualTimers) {
        // From the current whole second: one "now" for the timers, the screens and the rows.
        m_timers = std::make_unique<ManualTimerSource>(QDateTime::currentMSecsSinceEpoch() / 1000 * 1000);
        timers = m_timers.get();
        TimerSource::setInstance(timers);
    } else {
        m_realTimers = std::make_unique<WatchedTimerSource>();
        TimerSource::setInstance(m_realTimers.get());
    }

    Platform *platform = Platform::instance();
    // Starts from an empty Platform, then installs each service. The objects are never deleted
    // here; the public pointers only let a test reach them.
    platform->reset();
    device = new FakeDeviceInfo;
    device->setPlatformText(QStringLiteral("DESKTOP 6.1"));
    device->setOsText(QStringLiteral("Debian GNU/Linux 12 6.1"));
    device->setScreenResolution(QSize(320, 568));
    device->setScreenDpi(160);
    platform->setDeviceInfo(device);
    analytics = new FakeAnalytics;
    platform->setAnalytics(analytics);
    lifecycle = new FakeAppLifecycle;
    platform->setAppLifecycle(lifecycle);
    if (options.desktopSecureStore)
        secureStore = new DesktopSecureStore(
            m_folder.filePath(QStringLiteral("store")), m_folder.filePath(QStringLiteral("config")));
    else
        secureStore = new FakeSecureStore;
    platform->setSecureStore(secureStore);
    extensions = new FakeExtensionRegistry;
    platform->setExtensions(extensions);
    urls = new FakeUrlOpener;
    platform->setUrlOpener(urls);
    if (options.desktopSocialNetwork) {
        social = new DesktopSocialNetwork;
    } else {
        // fakeSocial stays null when the desktop network is chosen, so tests may use it only with
        // that option off.
        fakeSocial = new FakeSocialNetwork;
        social = fakeSocial;
    }
    platform->setSocialNetwork(social);

    if (options.server) {
        m_server = std::make_unique<devserver::DevServer>();
        // Port 0 lets the system pick a free port, so tests running beside each other do not
        // collide.
        if (!m_server->listen(0))
            qFatal("the development server could not listen");
    }
    pointConfigAtServer();
}

DesktopExtensionRegistry *TestEnvironment::useDesktopExtensions()
{
    auto *registry = new DesktopExtensionRegistry;
    Platform::instance()->setExtensions(registry);
    extensions = nullptr;
    return registry;
}

// Resetting Config loses the server's address, so this runs after each reset that is followed by
// more work. Without a server Config is left as it is.
void TestEnvironment::pointConfigAtServer()
{
    Config *config = Config::getInstance();
    if (m_server) {
        config->setLocalMode(true);
        config->setBaseUrlLocal(m_server->host());
    }
}

void TestEnvironment::restart()
{
    // The application goes first, while the Config and texts it may still use are in place.
    destroyApp();
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    Config::resetForTesting();
    LocalizedStrings::resetForTesting();
    pointConfigAtServer();
    // Only the desktop network is replaced, which drops its session; a pointer to the old one must
    // not be kept. A fake stays, with the answers the test gave it.
    if (m_options.desktopSocialNetwork) {
        social = new DesktopSocialNetwork;
        Platform::instance()->setSocialNetwork(social);
    }
}

// The order matters: the application and dialogs go and their deferred deletions run while Config,
// Platform and the timer source still stand. The source is uninstalled before the members that own
// it are destroyed.
TestEnvironment::~TestEnvironment()
{
    destroyApp();
    PopUpComponent::closeDialog();
    ProgressDialog::closeDialog();
    PopUpManager::instance()->closeAll();
    settle();
    Config::resetForTesting();
    LocalizedStrings::resetForTesting();
    Platform::instance()->reset();
    TimerSource::setInstance(nullptr);
    m_server.reset();
    settle();
}

void TestEnvironment::signIn()
{
    Config *config = Config::getInstance();
    if (m_server)
        config->setApiToken(m_server->issueTokenForTests());
    auto me = ValueObject::create<Member>();
    me->set_first_name(QStringLiteral("Alex"));
    me->set_points_net(1120);
    me->set_time_zone(QStringLiteral("Europe/London"));
    config->setMe(me);
}

// The start flag counts only on the call that makes the object: app(false) followed by app()
// returns it still unstarted.
Kestrana *TestEnvironment::app(bool start)
{
    if (!m_app) {
        m_app = std::make_unique<Kestrana>(nullptr);
        if (start)
            m_app->start();
    }
    return m_app.get();
}

// Once the application exists its interface wins, so a pointer taken earlier may differ from the
// one returned now. The separate interface is built from Config as it stands at the first such
// call.
services::Kestrana *TestEnvironment::api()
{
    if (m_app)
        return m_app->kestrana();
    if (!m_api) {
        Config *config = Config::getInstance();
        m_api = std::make_unique<services::Kestrana>(config->apiUrl(), config->localMode());
    }
    return m_api.get();
}

void TestEnvironment::destroyApp()
{
    m_app.reset();
    settle();
}

QStringList TestEnvironment::events() const
{
    return analytics ? analytics->eventNames() : QStringList();
}

QStringList TestEnvironment::requestsOut()
{
    // Paths are cut to the part below the API: with a base path of /api/v1/, a reply for
    // /api/v1/members/profile is listed as members/profile.
    QStringList paths;
    const QString base = QUrl(api()->baseUrl()).path();
    for (QNetworkReply *r : api()->networkAccessManager()->findChildren<QNetworkReply *>()) {
        const QString path = r->url().path();
        if (!r->isFinished() && r->url().port() == m_server->port() && path.startsWith(base))
            paths.append(path.mid(base.size()));
    }
    return paths;
}

void TestEnvironment::noteRequestsOutAtEvents()
{
    m_requestsAtEvents.clear();
    // The observer runs inside logEvent, so the list is taken before the code that logged the
    // event goes on.
    analytics->setObserver([this](const QString &name) { m_requestsAtEvents.append({ name, requestsOut() }); });
}

// One inner list per logging, empty when nothing was out; an empty result means the event was not
// logged since noting began.
QList<QStringList> TestEnvironment::requestsOutAt(const QString &event) const
{
    QList<QStringList> out;
    for (const auto &[name, requests] : m_requestsAtEvents)
        if (name == event)
            out.append(requests);
    return out;
}

bool TestEnvironment::settled(ViewStack *stack)
{
    return QTest::qWaitFor(
        [stack] { return !stack->transitionRunning() && stack->activeView() && stack->activeView()->isActive(); },
        // A bound for a stack that never settles, not a measure: twenty window
        // tests drawing in software beside each other can take seconds for a first slide.
        20000);
}

void TestEnvironment::settle()
{
    // Plain processEvents does not run deferred deletions posted outside an event loop, so they
    // are sent explicitly. The second pass catches objects released by the events just handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool TestEnvironment::drainNetwork(int timeoutMs)
{
    return drain(timeoutMs, false);
}

bool TestEnvironment::drainAllButHeld(int timeoutMs)
{
    return drain(timeoutMs, true);
}

bool TestEnvironment::drain(int timeoutMs, bool butHeld)
{
    QNetworkAccessManager *manager = api()->networkAccessManager();
    // The manager outlives the test's server: calls left out to the servers of earlier
    // tests (gone mid-answer) end only with their time-out and are not this test's.
    const int port = m_server->port();
    auto running = [manager, port] {
        QStringList paths;
        for (QNetworkReply *r : manager->findChildren<QNetworkReply *>())
            if (!r->isFinished() && r->url().port() == port)
                paths.append(r->url().path());
        return paths;
    };
    // A request the server holds is still out on the client's side too.
    auto held = [this, butHeld] { return butHeld ? m_server->heldRequestCount() : 0; };
    const bool idle = QTest::qWaitFor(
        [&running, &held] {
            // Settling before counting lets answer handlers run first, so a follow-up request they
            // send is still waited for.
            settle();
            // With three requests out and two held, the wait goes on; at two and two it ends.
            // Without butHeld the bound is zero.
            return running().size() <= held();
        },
        timeoutMs);
    settle();
    if (!idle)
        qWarning() << "requests still out:" << running();
    return idle;
}

void TestEnvironment::handPushEvents(KestranaEventDispatcher *source)
{
    for (ViewStack *stack : { app(false)->mainNav(), app(false)->menuNav() }) {
        // The dependencies are copied, changed in one field and set back, so the others keep their
        // values. The source is captured as a raw pointer and must outlive its use by the screens.
        // If no application exists yet, app(false) makes one unstarted.
        ViewDependencies dependencies = stack->dependencies();
        dependencies.pushEvents = [source] { return source; };
        stack->setDependencies(dependencies);
    }
}

bool TestEnvironment::deliverHeld(int timeoutMs)
{
    // A held request whose caller has gone was cut off with it: nothing can arrive.
    m_server->releaseHeld();
    // Works only after the release, since drainNetwork counts held requests as still out and would
    // run into its time-out.
    return drainNetwork(timeoutMs);
}

void TestEnvironment::advance(int ms)
{
    if (timers) {
        timers->advance(ms);
        return;
    }
    // Real timers: until those that fall due within ms (and those they start
    // within that span) have run; no longer, and no fixed wait.
    const qint64 until = m_realTimers->nowMs() + qMax(0, ms);
    // The end of the span is fixed before waiting. For advance(300) at 1000 it is 1300: a callback
    // at 1100 that starts a 100 ms timer extends the wait to 1200, while a 500 ms one, due at
    // 1600, is ignored. The extra 5000 ms is slack for a slow machine, and running out of it only
    // warns.
    if (!QTest::qWaitFor([this, until] { return !m_realTimers->pendingUntil(until); }, qMax(0, ms) + 5000))
        qWarning() << "timers due within" << ms << "ms did not run";
}
