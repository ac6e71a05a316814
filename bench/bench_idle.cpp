// Idle cost of the match list at three sizes: the real list of 380, 5,000 and
// 20,000 matches in the application's window, beside a bare list of the same
// rows whose countdowns one 1 s timer drives. The bare list
// (baseline/bare_match_list.qml) draws the same picture from plain QML: the same
// background, header, greeting, fonts, crest files and row layout, from the same
// answer held as plain data, with no screen, records, renderer or network behind
// it, so the ratio is what the application's own work costs. The rows are the development server's generated league of that
// size, which this program serves from a process of its own, so the server's work
// is in neither figure. The league plays on: before every match-list answer
// kGoalsPerAnswer goals fall in matches under way, and every count to kick-off
// has moved on with the time, so each refresh measured has rows that really
// changed, as a match day's have.
//
// For each size and each side, in a process of its own (the application set up as
// main() sets it up: fonts, the engine's network and image rules):
// - at rest: the CPU time (all threads) over the span, which holds the list's two
//   30 s refreshes at 60 s, and the frames drawn;
// - after a scroll (380 only): the same after flicking through the list;
// - refresh gap: the longest gap between two frames while the window draws
//   continuously and the list refreshes, from the request to the predictions
//   attached (the bare list: over as long a time);
// - memory: resident and peak resident size at the end.
// A size at which the list showed a fault message instead of its rows fails the run.
//
//   bench_idle [--idle_seconds=S] [--sizes=380,5000,20000]
//              (60 s by default; a --benchmark_min_time=T given alone sets the
//               span to T seconds)
//
// Run it under xvfb-run for figures that mean something; without a display it
// uses the offscreen platform.
#include "ChildHome.h"
#include "Config.h"
#include "DevServer.h"
#include "FeaturedMatchView.h"
#include "Kestrana.h"
#include "PlatformLog.h"
#include "PopUpComponent.h"
#include "Theme.h"
#include "ViewStack.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kGoalsPerAnswer = 5;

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

// Resident and peak resident size in kB.
std::pair<long, long> memoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long rss = 0, peak = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return { rss, peak };
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Spins until the condition holds or the time is up.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        spin(10);
    }
    return true;
}

// Frames as the render thread swaps them: a count, and while asked for, their
// times, with the window kept drawing.
class FrameWatch
{
public:
    explicit FrameWatch(QQuickWindow *window)
        : m_window(window)
    {
        m_clock.start();
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                QMutexLocker lock(&m_lock);
                ++m_frames;
                if (m_timing)
                    m_times.push_back(m_clock.nsecsElapsed());
            },
            Qt::DirectConnection);
        // Another frame as soon as the last one is out, while timing: a frame can
        // only be late when the window's own thread is busy.
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] {
            if (m_timing)
                m_window->update();
        });
    }

    int frames()
    {
        QMutexLocker lock(&m_lock);
        return m_frames;
    }
    void startTiming()
    {
        {
            QMutexLocker lock(&m_lock);
            m_times.clear();
            m_timing = true;
        }
        m_window->update();
    }
    qint64 now() const { return m_clock.nsecsElapsed(); }
    // The longest gap, in ms, between frames from `from` on, the gap from `from`
    // to the first frame included.
    double stopTiming(qint64 from)
    {
        QMutexLocker lock(&m_lock);
        m_timing = false;
        qint64 longest = 0, last = from;
        for (qint64 t : m_times) {
            if (t < from)
                continue;
            longest = std::max(longest, t - last);
            last = t;
        }
        return longest / 1e6;
    }

private:
    QQuickWindow *m_window;
    QElapsedTimer m_clock;
    QMutex m_lock;
    int m_frames = 0;
    bool m_timing = false;
    std::vector<qint64> m_times;
};

struct Span
{
    double cpuMs = 0;
    int frames = 0;
};

// Runs the event loop for the span: the CPU milliseconds it took and the frames drawn.
Span measure(FrameWatch &watch, int ms)
{
    const double before = cpuMs();
    const int frames = watch.frames();
    spin(ms);
    return { cpuMs() - before, watch.frames() - frames };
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

struct ChildArgs
{
    QString which;
    int rows = 380;
    int spanMs = 60000;
    bool scroll = false;
    QString host;
    QString token;
    QString answer; // the bare list's rows: a file holding the match list's answer
};

// Time for pictures and fonts to arrive before measuring; a short run only checks
// that everything works.
int settleMs(const ChildArgs &a)
{
    return a.spanMs >= 10000 ? 2000 : 200;
}

void report(const Span &rest, const Span &scrolled, int refreshes, double gapMs, bool fault = false)
{
    const auto [rss, peak] = memoryKb();
    std::printf("rest %.1f %d\nscroll %.1f %d\nrefreshes %d\ngap %.1f\nmemory %ld %ld\nfault %d\n", rest.cpuMs,
        rest.frames, scrolled.cpuMs, scrolled.frames, refreshes, gapMs, rss, peak, int(fault));
}

// Whether a message (the list's fault) has covered the list since the last look;
// it is closed, so the next one is seen too.
bool faultShown()
{
    if (!PopUpComponent::dialog())
        return false;
    PopUpComponent::closeDialog();
    return true;
}

int runApp(const ChildArgs &a)
{
    useQuietLogging();
    Config *config = Config::getInstance();
    config->setLocalMode(true);
    config->setBaseUrlLocal(a.host);
    config->setApiToken(a.token);

    Kestrana shell(nullptr);
    QQmlApplicationEngine engine;
    shell.watchEngine(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Kestrana/KestranaWindow.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    FrameWatch watch(window);
    shell.start();
    shell.mainNav()->replaceView(&FeaturedMatchView::staticMetaObject, QVariantMap(), {}, ViewTransition::immediate());

    FeaturedMatchView *view = nullptr;
    QQuickItem *list = nullptr;
    const bool filled = spinUntil(
        [&] {
            view = qobject_cast<FeaturedMatchView *>(shell.mainNav()->activeView());
            list = findList(window);
            return view && list && view->matches()->count() == a.rows && !view->isFetching();
        },
        120000);
    if (!filled) {
        std::fprintf(stderr, "bench_idle: the list did not fill (screen %s, list %s, %d matches)\n",
            view ? "shown" : "missing", list ? "found" : "missing", view ? int(view->matches()->count()) : 0);
        return 3;
    }
    int refreshes = 0;
    QObject::connect(view, &FeaturedMatchView::matchesChanged, view, [&refreshes] { ++refreshes; });
    bool fault = false;
    // Every answer's fault shows at once; a look after each refresh sees it.
    QObject::connect(view, &View::busyChanged, view, [&fault] { fault = faultShown() || fault; });
    spin(settleMs(a)); // badges and fonts in place
    const Span rest = measure(watch, a.spanMs);
    const int restRefreshes = refreshes;
    Span scrolled;
    if (a.scroll) {
        scroll(list);
        scrolled = measure(watch, a.spanMs);
    }

    // A refresh as the timer sends it, while the window draws without a pause.
    double gap = 0;
    for (int i = 0; i < (a.spanMs >= 10000 ? 2 : 1); ++i) {
        watch.startTiming();
        spin(300);
        const qint64 from = watch.now();
        const int before = refreshes;
        view->getMatches();
        spinUntil([&] { return refreshes > before && !view->isFetching(); }, 120000);
        spin(300);
        gap = std::max(gap, watch.stopTiming(from));
    }
    fault = faultShown() || fault;
    report(rest, scrolled, restRefreshes, gap, fault);
    return 0;
}

int runBare(const ChildArgs &a)
{
    Theme::loadFonts();
    QQmlApplicationEngine engine;
    QFile answer(a.answer);
    if (!answer.open(QIODevice::ReadOnly))
        return 2;
    // The rows as plain data, as a list without records would hold them.
    const QVariantList matches = QJsonDocument::fromJson(answer.readAll()).toVariant().toList();
    if (matches.size() != a.rows)
        return 2;
    QVariantMap properties { { QStringLiteral("crestFolder"),
                                 QUrl::fromLocalFile(QStringLiteral(KESTRANA_DEVSERVER_DATA_DIR "/images/teams/"))
                                     .toString() },
        { QStringLiteral("matches"), matches } };
    engine.setInitialProperties(properties);
    engine.load(QUrl::fromLocalFile(QStringLiteral(KESTRANA_BENCH_BASELINE_DIR "/bare_match_list.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 2;
    auto *list = findList(window);
    if (!list)
        return 2;
    FrameWatch watch(window);
    spin(settleMs(a));
    const Span rest = measure(watch, a.spanMs);
    Span scrolled;
    if (a.scroll) {
        scroll(list);
        scrolled = measure(watch, a.spanMs);
    }
    watch.startTiming();
    spin(300);
    const qint64 from = watch.now();
    spin(1000);
    report(rest, scrolled, 0, watch.stopTiming(from));
    return 0;
}

struct Figures
{
    bool ok = false;
    double rest = 0, scroll = 0, gap = 0;
    int restFrames = 0, scrollFrames = 0, refreshes = 0;
    long rssKb = 0, peakKb = 0;
    int fault = 0;
};

// Runs one side in a process of its own while this process's event loop serves it.
Figures runChild(const QString &self, const QStringList &args)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    Figures f;
    child.start(self, args);
    if (!child.waitForStarted(10000))
        return f;
    loop.exec();
    const QByteArray text = child.readAllStandardOutput();
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return f;
    f.ok = std::sscanf(text.constData(), "rest %lf %d\nscroll %lf %d\nrefreshes %d\ngap %lf\nmemory %ld %ld\nfault %d",
               &f.rest, &f.restFrames, &f.scroll, &f.scrollFrames, &f.refreshes, &f.gap, &f.rssKb, &f.peakKb, &f.fault)
        == 9;
    return f;
}

// The match list's answer as the server gives it now, in a file for the bare list.
bool fetchAnswer(const devserver::DevServer &server, const QString &token, QTemporaryFile *into)
{
    QNetworkAccessManager network;
    QUrl url = server.apiBase().resolved(QUrl(QStringLiteral("matches")));
    url.setQuery(QStringLiteral("league_id=%1&token=%2&gameweek_number=-1")
                     .arg(devserver::DevServer::kLeagueId)
                     .arg(token));
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    const bool ok = reply->error() == QNetworkReply::NoError && into->open() && into->write(body) == body.size();
    into->close();
    reply->deleteLater();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    double seconds = -1, minTime = -1;
    ChildArgs child;
    QList<int> sizes { 380, 5000, 20000 };
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        auto value = [arg](const char *name) -> const char * {
            const size_t n = std::strlen(name);
            return std::strncmp(arg, name, n) == 0 ? arg + n : nullptr;
        };
        if (const char *v = value("--idle_seconds="))
            seconds = std::atof(v);
        else if (const char *v = value("--benchmark_min_time="))
            minTime = std::atof(v);
        else if (const char *v = value("--child="))
            child.which = QString::fromLocal8Bit(v);
        else if (const char *v = value("--span_ms="))
            child.spanMs = std::atoi(v);
        else if (const char *v = value("--rows="))
            child.rows = std::atoi(v);
        else if (const char *v = value("--host="))
            child.host = QString::fromLocal8Bit(v);
        else if (const char *v = value("--token="))
            child.token = QString::fromLocal8Bit(v);
        else if (const char *v = value("--answer="))
            child.answer = QString::fromLocal8Bit(v);
        else if (std::strcmp(arg, "--scroll") == 0)
            child.scroll = true;
        else if (const char *v = value("--sizes=")) {
            sizes.clear();
            for (const QByteArray &n : QByteArray(v).split(','))
                if (n.toInt() > 0)
                    sizes.append(n.toInt());
        }
    }
    if (!child.which.isEmpty()) {
        QGuiApplication app(argc, argv);
        return child.which == QLatin1String("app") ? runApp(child) : runBare(child);
    }

    if (seconds < 0)
        seconds = minTime >= 0 ? minTime : 60;
    const int spanMs = std::max(10, int(seconds * 1000));
    const ChildHome home;
    QCoreApplication app(argc, argv);
    const QString self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();

    useQuietLogging();
    devserver::DevServer server;
    if (!server.listen(0)) {
        std::fprintf(stderr, "bench_idle: the development server did not start\n");
        return 1;
    }
    const QString token = server.issueTokenForTests();

    std::printf("idle over %.1f s a phase (CPU ms, all threads); refresh gap: the longest frame gap in ms;\n"
                "%d goals fall before each match-list answer\n",
        spanMs / 1000.0, kGoalsPerAnswer);
    std::printf("%-22s %10s %10s %7s %9s %15s\n", "", "match list", "bare list", "ratio", "frames", "refreshes");
    int failed = 0;
    for (int rows : sizes) {
        server.generateMatches(rows, kGoalsPerAnswer);
        const QStringList common { QStringLiteral("--rows=%1").arg(rows), QStringLiteral("--span_ms=%1").arg(spanMs) };
        QStringList extra;
        if (rows == sizes.first())
            extra << QStringLiteral("--scroll");
        const Figures list = runChild(self,
            common + extra
                + QStringList { QStringLiteral("--child=app"), QStringLiteral("--host=") + server.host(),
                    QStringLiteral("--token=") + token });
        QTemporaryFile answer;
        if (!fetchAnswer(server, token, &answer)) {
            std::fprintf(stderr, "bench_idle: the answer of %d rows for the bare list did not come\n", rows);
            ++failed;
            continue;
        }
        const Figures bare = runChild(self,
            common + extra
                + QStringList { QStringLiteral("--child=bare"), QStringLiteral("--answer=") + answer.fileName() });
        if (!list.ok || !bare.ok) {
            std::fprintf(stderr, "bench_idle: a run of %d rows did not finish\n", rows);
            ++failed;
            continue;
        }
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        const std::string label = std::to_string(rows) + " rows";
        std::printf("%-22s %10.1f %10.1f %7.2f %4d/%-4d %8d\n", (label + " at rest").c_str(), list.rest, bare.rest,
            ratio(list.rest, bare.rest), list.restFrames, bare.restFrames, list.refreshes);
        if (!extra.isEmpty())
            std::printf("%-22s %10.1f %10.1f %7.2f %4d/%-4d\n", (label + " after scroll").c_str(), list.scroll,
                bare.scroll, ratio(list.scroll, bare.scroll), list.scrollFrames, bare.scrollFrames);
        std::printf("%-22s %10.1f %10.1f\n", (label + " refresh gap").c_str(), list.gap, bare.gap);
        std::printf("%-22s %10.1f %10.1f %7s (peak %.1f / %.1f MB)\n", (label + " memory MB").c_str(),
            list.rssKb / 1024.0, bare.rssKb / 1024.0, "", list.peakKb / 1024.0, bare.peakKb / 1024.0);
        std::fflush(stdout);
        if (list.fault) {
            std::fprintf(stderr,
                "bench_idle: at %d rows the list showed a fault message in place of its rows: these figures do not "
                "count\n",
                rows);
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
