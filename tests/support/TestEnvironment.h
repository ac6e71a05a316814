#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class FakeAnalytics;
class FakeAppLifecycle;
class FakeDeviceInfo;
class DesktopExtensionRegistry;
class FakeExtensionRegistry;
class SecureStore;
class FakeSocialNetwork;
class FakeUrlOpener;
class Kestrana;
class KestranaEventDispatcher;
class ManualTimerSource;
class WatchedTimerSource;
namespace services {
class Kestrana;
}
class SocialNetwork;
class ViewStack;
namespace devserver {
class DevServer;
}

// One test's world: settings in a folder of its own, the development server on a
// free port with Config in local mode pointed at it, the platform's services
// replaced by fakes, and on request a manual clock for the one-shot timers.
// Everything is undone when it goes, the application object first.
class TestEnvironment
{
public:
    struct Options
    {
        // The desktop social network (the development account the server knows);
        // false installs a FakeSocialNetwork whose answers the test gives.
        bool desktopSocialNetwork = true;
        // A ManualTimerSource for the shell's, the view stacks' and the dialogs' timers.
        bool manualTimers = false;
        // Start the development server.
        bool server = true;
        // The encrypted store on disk (in this test's folder) in place of the in-memory fake.
        bool desktopSecureStore = false;
    };

    TestEnvironment();
    explicit TestEnvironment(const Options &options);
    ~TestEnvironment();

    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    devserver::DevServer &server() { return *m_server; }
    QString dataFolder() const { return m_folder.path(); }

    FakeDeviceInfo *device = nullptr;
    FakeAnalytics *analytics = nullptr;
    FakeAppLifecycle *lifecycle = nullptr;
    SecureStore *secureStore = nullptr;
    FakeExtensionRegistry *extensions = nullptr;
    FakeUrlOpener *urls = nullptr;
    SocialNetwork *social = nullptr;
    // Set when the fake social network is in use.
    FakeSocialNetwork *fakeSocial = nullptr;
    ManualTimerSource *timers = nullptr;

    // The application object, made once and owned here; started unless asked not to.
    Kestrana *app(bool start = true);
    // A member signed in as after a login: an API token of the server's and a
    // member "Alex" with 1,120 spendable stars and a time zone in Config.
    void signIn();
    void destroyApp();
    // The push events the application's view stacks hand to the screens they
    // make from now on, in place of the push manager's.
    void handPushEvents(KestranaEventDispatcher *source);
    // The application's server interface, or (before there is one) one of this
    // test's own pointed at the development server.
    services::Kestrana *api();

    // As if the process ended and started again: the application and the session
    // go, the settings, the stored items and the server's state stay; the social
    // network starts without a session.
    void restart();

    // Analytics event names logged so far.
    QStringList events() const;
    // From now on, every analytics event notes the requests the client's server
    // interface has sent and not yet seen answered at the moment it is logged: the
    // server's paths below the API ("members/profile"), in the order sent.
    void noteRequestsOutAtEvents();
    // Those requests at each logging of that event since, in turn.
    QList<QStringList> requestsOutAt(const QString &event) const;

    // This machine's own native extensions in place of the fake ones (extensions
    // becomes null).
    DesktopExtensionRegistry *useDesktopExtensions();

    // Runs deferred deletions and queued calls.
    static void settle();
    // Waits until the stack's change has run and its top screen is active.
    static bool settled(ViewStack *stack);
    // Returns once every request the client's server interfaces have sent so far has
    // its answer (or its fault) and what that answer triggers has run; false when
    // that does not happen within the time-out. A request the code would send shows
    // in the server's log by then: use it to check that nothing (more) was sent.
    bool drainNetwork(int timeoutMs = 10000);
    // The same, for every request but those the server holds (setNoAnswer).
    bool drainAllButHeld(int timeoutMs = 10000);
    // Answers the requests the server holds (setNoAnswer) and returns once the client
    // has taken in those answers: for checking what a late answer does.
    bool deliverHeld(int timeoutMs = 10000);
    // Moves the manual clock by ms; without one, returns once the timers that fall
    // due within ms have run.
    void advance(int ms);

private:
    std::unique_ptr<devserver::DevServer> m_server;
    std::unique_ptr<ManualTimerSource> m_timers;
    std::unique_ptr<WatchedTimerSource> m_realTimers;
    std::unique_ptr<Kestrana> m_app;
    std::unique_ptr<services::Kestrana> m_api;
    void pointConfigAtServer();
    bool drain(int timeoutMs, bool butHeld);

    QStringList requestsOut();

    QTemporaryDir m_folder;
    Options m_options;
    QList<QPair<QString, QStringList>> m_requestsAtEvents;
};
