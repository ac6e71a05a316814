// Idle cost of the match centre: the live match's centre open over the match list
// of a full gameweek, left alone for a while that holds one events refresh (with
// one new event played just before it), beside a bare Qt Quick window that shows
// the same rows and changes one of them from one 1 s timer. Both run in this one
// process, one after the other, each for the same time.
//
// Figures per run: CPU seconds (user + system of the process), frames swapped,
// the largest number of frames in any second between refreshes, and for the
// centre whether the refresh kept the rows it shared (no row item rebuilt).
//
//   xvfb-run -a build/bench/bench_matchcentre            (61 s each)
//   KESTRANA_BENCH_SECONDS=20 build/bench/bench_matchcentre
#include "Config.h"
#include "DevServer.h"
#include "Kestrana.h"
#include "LookHelpers.h"
#include "Match.h"
#include "MatchEvent.h"
#include "ScoreStatsMatchInforListItemRenderer.h"
#include "ScoreStatsView.h"
#include "TestEnvironment.h"
#include "ViewStack.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Figures
{
    double cpu = 0;
    int frames = 0;
    int busiestSecond = 0;
};

// Lets the event loop run for ms while counting the window's frames; the
// refresh's own second (the one that holds a mark) is left out of the busiest.
Figures idle(QQuickWindow *window, int ms, const std::function<bool(qint64)> &isRefreshSecond = {})
{
    QList<int> perSecond(ms / 1000 + 1, 0);
    QElapsedTimer clock;
    Figures f;
    const auto conn = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        ++f.frames;
        const qint64 s = clock.elapsed() / 1000;
        if (s < perSecond.size())
            ++perSecond[s];
    });
    const double cpu0 = cpuSeconds();
    clock.start();
    while (clock.elapsed() < ms)
        QTest::qWait(50);
    f.cpu = cpuSeconds() - cpu0;
    QObject::disconnect(conn);
    for (int s = 0; s < perSecond.size(); ++s) {
        if (isRefreshSecond && isRefreshSecond(s))
            continue;
        f.busiestSecond = qMax(f.busiestSecond, perSecond.at(s));
    }
    return f;
}

QList<QQuickItem *> rowItems(QQuickItem *list)
{
    QList<QQuickItem *> out;
    if (!list)
        return out;
    for (QQuickItem *item : list->property("contentItem").value<QQuickItem *>()->childItems()) {
        if (item->property("item").value<QObject *>())
            out.append(item);
    }
    return out;
}

const char *kBareWindow = R"(
import QtQuick
Window {
    id: root
    width: 320; height: 568; visible: true; color: "black"
    property int tick: 0
    Timer { interval: 1000; repeat: true; running: true; onTriggered: root.tick++ }
    ListView {
        id: list
        anchors.fill: parent
        anchors.topMargin: 200
        model: rows
        spacing: 2
        delegate: Rectangle {
            required property string modelData
            required property int index
            width: list.width; height: 60; radius: 6
            color: "#0B1F14"; border.color: "#2E5A40"
            Column {
                x: 16; anchors.verticalCenter: parent.verticalCenter
                Text { text: index === 0 ? "LIVE " + root.tick : "EVENT"; color: "#F2C94C"; font.pixelSize: 15 }
                Text { text: modelData; color: "white"; font.pixelSize: 13; width: 260; elide: Text.ElideRight }
            }
        }
    }
}
)";

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication qapp(argc, argv);
    const int seconds = qEnvironmentVariableIsSet("KESTRANA_BENCH_SECONDS")
        ? qEnvironmentVariableIntValue("KESTRANA_BENCH_SECONDS")
        : ScoreStatsView::refreshIntervalMs / 1000 + 1;
    const int ms = seconds * 1000;
    std::printf("platform %s, %d s each\n", qPrintable(QGuiApplication::platformName()), seconds);

    QStringList rowTexts;
    Figures centre;
    bool rowsKept = false;
    int rowsBefore = 0, rowsAfter = 0;
    {
        TestEnvironment env;
        Kestrana *app = env.app(false);
        QQmlApplicationEngine engine;
        QQuickWindow *window = looks::showAppWindow(app, engine);
        if (!window) {
            std::fprintf(stderr, "the application window did not show\n");
            return 1;
        }
        app->start();
        Config *config = Config::getInstance();
        config->setGoToMatches(true);
        env.signIn();
        app->goToMain();
        QTest::qWait(1500);
        app->mainNav()->pushView(&ScoreStatsView::staticMetaObject,
            QVariantMap { { QStringLiteral("matchId"), QString::number(devserver::DevServer::kInProgressMatchId) } });
        auto *view = qobject_cast<ScoreStatsView *>(app->mainNav()->activeView());
        QElapsedTimer wait;
        wait.start();
        while ((!view->refreshArmed() || view->busy()) && wait.elapsed() < 10000)
            QTest::qWait(20);
        QTest::qWait(1500); // the push transition and the first frames settle
        for (const ValueObjectRef &e : view->matchEvents()->items())
            rowTexts.append(e.objectCast<MatchEvent>()->comments());

        QQuickItem *list = looks::findItem(window->contentItem(), QStringLiteral("matchMonitorList"));
        const QList<QQuickItem *> before = rowItems(list);
        rowsBefore = int(view->matchEvents()->count());
        // One new event waits for the refresh, which comes after 60 s.
        env.server().playNextLiveEvent(false);
        QElapsedTimer since;
        since.start();
        qint64 refreshAt = -1;
        QObject::connect(
            &env.server(), &devserver::DevServer::requestLogged, view, [&](const devserver::LoggedRequest &r) {
                if (r.route == QLatin1String("GET match_events"))
                    refreshAt = since.elapsed() / 1000;
            });
        centre = idle(window, ms, [&](qint64 s) { return refreshAt >= 0 && (s == refreshAt || s == refreshAt + 1); });
        rowsAfter = int(view->matchEvents()->count());
        const QList<QQuickItem *> after = rowItems(list);
        const QSet<QQuickItem *> kept(after.begin(), after.end());
        rowsKept = refreshAt >= 0;
        for (QQuickItem *item : before)
            rowsKept = rowsKept && kept.contains(item);
        std::printf("match centre: refresh at %llds, rows %d -> %d\n", (long long)refreshAt, rowsBefore, rowsAfter);
    }

    Figures bare;
    {
        QQmlApplicationEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("rows"), rowTexts);
        engine.loadData(QByteArray(kBareWindow));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            std::fprintf(stderr, "the bare window did not show\n");
            return 1;
        }
        QTest::qWait(1500);
        bare = idle(window, ms);
    }

    std::printf("%-28s %10s %8s %16s\n", "", "CPU s", "frames", "busiest second");
    std::printf("%-28s %10.3f %8d %16d\n", "match centre (1 refresh)", centre.cpu, centre.frames, centre.busiestSecond);
    std::printf("%-28s %10.3f %8d %16d\n", "bare window (1 s timer)", bare.cpu, bare.frames, bare.busiestSecond);
    std::printf("CPU ratio %.2f (at most 1.1 asked); rows kept through the refresh: %s\n",
        bare.cpu > 0 ? centre.cpu / bare.cpu : 0.0, rowsKept ? "yes" : "no");
    return 0;
}
