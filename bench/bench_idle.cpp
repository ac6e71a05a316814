// Idle cost of the match list: the real list of 380 matches in the application's
// window, at rest and after a scroll, beside a bare list of the same rows whose
// countdowns one 1 s timer drives. The bare list (baseline/bare_match_list.qml)
// draws the same picture from plain QML: the same background, header, greeting,
// fonts, crest files and row layout, with no screen, model, renderer or network
// behind it, so the ratio is what the application's own work costs. Each runs in
// a process of its own and reports the CPU time (all threads) it spent over the
// measured span; the figures are the ratios of the two. The application is set up
// as main() sets it up (fonts, the engine's network and image rules).
//
//   bench_idle [--idle_seconds=S]   (60 by default; a --benchmark_min_time=T
//                                    given alone sets the span to T seconds)
//
// Run it under xvfb-run for figures that mean something; without a display it
// uses the offscreen platform.
#include "ChildHome.h"
#include "Config.h"
#include "DevServer.h"
#include "FeaturedMatchView.h"
#include "Kestrana.h"
#include "PlatformLog.h"
#include "Theme.h"
#include "ViewStack.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kMatches = 380;

QQuickItem *findList(QQuickWindow *window)
{
    if (auto *list = window->findChild<QQuickItem *>(QStringLiteral("matchesList")))
        return list;
    return window->contentItem()->findChild<QQuickItem *>(QStringLiteral("matchesList"));
}

double cpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
        + usage.ru_stime.tv_usec / 1e3;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int g_frames = 0;

void countFrames(QQuickWindow *window)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { ++g_frames; });
}

struct Span
{
    double cpuMs = 0;
    int frames = 0;
};

// Runs the event loop for the span: the CPU milliseconds it took and the frames drawn.
Span measure(int ms)
{
    const double before = cpuMs();
    const int frames = g_frames;
    spin(ms);
    return { cpuMs() - before, g_frames - frames };
}

void report(const Span &rest, const Span &scrolled)
{
    std::printf("rest %.1f %d\nscroll %.1f %d\n", rest.cpuMs, rest.frames, scrolled.cpuMs, scrolled.frames);
}

// Scrolls the list down in steps, as a member flicking through it, then back a little.
void scroll(QQuickItem *list)
{
    for (int i = 1; i <= 12; ++i) {
        list->setProperty("contentY", i * 450.0);
        spin(80);
    }
    list->setProperty("contentY", 4000.0);
    spin(1000);
}

QByteArray matchesJson(const QString &base)
{
    static const char *clubs[][2] = { { "Arsenal", "ars" }, { "Aston Villa", "avl" }, { "Chelsea", "che" },
        { "Everton", "eve" }, { "Liverpool", "liv" }, { "Manchester City", "mci" }, { "Manchester United", "mun" },
        { "Newcastle United", "new" }, { "Tottenham Hotspur", "tot" }, { "West Ham United", "whu" } };
    QJsonArray list;
    for (int i = 0; i < kMatches; ++i) {
        const auto &home = clubs[i % 10];
        const auto &away = clubs[(i * 3 + 1) % 10 == i % 10 ? (i + 5) % 10 : (i * 3 + 1) % 10];
        const bool played = i % 19 == 7;
        const bool live = i % 23 == 5;
        auto team = [&](const char *const club[2]) {
            return QJsonObject { { QStringLiteral("name"), QString::fromLatin1(club[0]) },
                { QStringLiteral("picture_thumb"),
                    base + QStringLiteral("images/teams/") + QString::fromLatin1(club[1])
                        + QStringLiteral("_thumb.png") } };
        };
        list.append(QJsonObject {
            { QStringLiteral("id"), 5000 + i },
            { QStringLiteral("state"),
                played     ? QStringLiteral("finished")
                    : live ? QStringLiteral("in-progress")
                           : QStringLiteral("open") },
            { QStringLiteral("seconds_to_kickoff"), played || live ? 0.0 : 3600.0 + i * 1800.0 + 0.4 },
            { QStringLiteral("is_within_24_hours"), i < 40 },
            { QStringLiteral("match_datetime"),
                QStringLiteral("2027-01-%1T15:00:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0')) },
            { QStringLiteral("home_team_score"), played || live ? i % 4 : 0 },
            { QStringLiteral("visiting_team_score"), played || live ? i % 3 : 0 },
            { QStringLiteral("home_team"), team(home) },
            { QStringLiteral("visiting_team"), team(away) },
        });
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

int runApp(int spanMs)
{
    useQuietLogging();
    devserver::DevServer server;
    if (!server.listen(0))
        return 2;
    server.setForcedBody(QStringLiteral("GET matches"), matchesJson(server.baseUrl().toString()));
    server.setForcedBody(QStringLiteral("GET predictions"), "[]");
    Config *config = Config::getInstance();
    config->setLocalMode(true);
    config->setBaseUrlLocal(server.host());
    config->setApiToken(server.issueTokenForTests());

    Kestrana shell(nullptr);
    QQmlApplicationEngine engine;
    shell.watchEngine(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Kestrana/KestranaWindow.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    shell.start();
    shell.mainNav()->replaceView(&FeaturedMatchView::staticMetaObject, QVariantMap(), {}, ViewTransition::immediate());

    QElapsedTimer waited;
    waited.start();
    QQuickItem *list = nullptr;
    for (;;) {
        spin(50);
        auto *view = qobject_cast<FeaturedMatchView *>(shell.mainNav()->activeView());
        list = findList(window);
        if (view && list && view->matches()->count() == kMatches && !view->isFetching())
            break;
        if (waited.elapsed() > 20000) {
            std::fprintf(stderr, "bench_idle: the list did not fill (screen %s, list %s, %d matches)\n",
                view ? "shown" : "missing", list ? "found" : "missing", view ? int(view->matches()->count()) : 0);
            return 3;
        }
    }
    countFrames(window);
    spin(2000); // badges and fonts in place
    const Span rest = measure(spanMs);
    scroll(list);
    report(rest, measure(spanMs));
    return 0;
}

int runBare(int spanMs)
{
    Theme::loadFonts();
    QQmlApplicationEngine engine;
    engine.setInitialProperties({ { QStringLiteral("crestFolder"),
        QUrl::fromLocalFile(QStringLiteral(KESTRANA_DEVSERVER_DATA_DIR "/images/teams/")).toString() } });
    engine.load(QUrl::fromLocalFile(QStringLiteral(KESTRANA_BENCH_BASELINE_DIR "/bare_match_list.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    auto *list = findList(window);
    if (!list)
        return 2;
    countFrames(window);
    spin(2000);
    const Span rest = measure(spanMs);
    scroll(list);
    report(rest, measure(spanMs));
    return 0;
}

struct Figures
{
    double rest = -1, scroll = -1;
    int restFrames = 0, scrollFrames = 0;
};

Figures runChild(const char *self, const char *which, int spanMs)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        const std::string child = std::string("--child=") + which;
        const std::string span = "--span_ms=" + std::to_string(spanMs);
        execl(self, self, child.c_str(), span.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Figures f;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        std::sscanf(text.c_str(), "rest %lf %d\nscroll %lf %d", &f.rest, &f.restFrames, &f.scroll, &f.scrollFrames);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    double seconds = -1, minTime = -1;
    const char *child = nullptr;
    int spanMs = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--idle_seconds=", 15) == 0)
            seconds = std::atof(argv[i] + 15);
        else if (std::strncmp(argv[i], "--benchmark_min_time=", 21) == 0)
            minTime = std::atof(argv[i] + 21);
        else if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
        else if (std::strncmp(argv[i], "--span_ms=", 10) == 0)
            spanMs = std::atoi(argv[i] + 10);
    }
    if (child) {
        QGuiApplication app(argc, argv);
        return std::strcmp(child, "app") == 0 ? runApp(spanMs) : runBare(spanMs);
    }

    if (seconds < 0)
        seconds = minTime >= 0 ? minTime : 60;
    spanMs = std::max(10, int(seconds * 1000));
    const ChildHome home;

    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const Figures app = runChild(self.c_str(), "app", spanMs);
    const Figures bare = runChild(self.c_str(), "bare", spanMs);
    if (app.rest < 0 || bare.rest < 0) {
        std::fprintf(stderr, "bench_idle: a run did not finish\n");
        return 1;
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("idle over %.1f s (CPU ms, all threads)\n", spanMs / 1000.0);
    std::printf("%-14s %10s %10s %8s %14s\n", "", "match list", "bare list", "ratio", "frames (list/bare)");
    std::printf("%-14s %10.1f %10.1f %8.2f %8d/%d\n", "at rest", app.rest, bare.rest, ratio(app.rest, bare.rest),
        app.restFrames, bare.restFrames);
    std::printf("%-14s %10.1f %10.1f %8.2f %8d/%d\n", "after scroll", app.scroll, bare.scroll,
        ratio(app.scroll, bare.scroll), app.scrollFrames, bare.scrollFrames);
    return 0;
}
