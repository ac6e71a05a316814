// How long a report takes to show, in the real window: the report list with its
// first page in, then the report screen with its text laid out, for the worst
// markup a server may send beside a plain report. Each page holds ten reports; the
// case's report is the first row, the other nine are plain.
//
// Figures per case: the report's text in bytes, ms from asking for the list until
// its rows are drawn, ms from the tap on the first row until its report is drawn,
// and how many characters of markup the report screen was given. A case that takes longer than the program's patience (60 s) still ends,
// only later; the scale shrinks the hostile cases for a quicker look.
//
//   xvfb-run -a build/bench/bench_reports
//   KESTRANA_BENCH_SCALE=0.05 xvfb-run -a build/bench/bench_reports
//   KESTRANA_BENCH_CASE="plain report" xvfb-run -a build/bench/bench_reports   # one case
#include "Config.h"
#include "DevServer.h"
#include "Kestrana.h"
#include "LookHelpers.h"
#include "MatchReportDetailedView.h"
#include "MatchReportListView.h"
#include "TestEnvironment.h"
#include "ViewStack.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int patienceMs = 60000;

QString plainReport()
{
    QString text;
    for (int p = 0; p < 6; ++p)
        text += QStringLiteral("<p><b>Chelsea</b> and <b>Arsenal</b> met in front of a full house. The home side "
                               "pressed from the first whistle and the visitors answered on the break, twice "
                               "forcing fine saves before the interval.</p>");
    return text + QStringLiteral("<ul><li>An early chance hit the post.</li><li>The second half brought the "
                                 "goals.</li></ul>Full report at <a href=\"https://example.org/r/1\">our site</a>.");
}

// A long report of ordinary paragraphs, the given number of characters of HTML.
QString longReport(int characters)
{
    const QString paragraph = QStringLiteral("<p>The home side pressed from the first whistle and the visitors answered on "
                                             "the break, twice forcing fine saves before the interval.</p>");
    QString text;
    text.reserve(characters + paragraph.size());
    while (text.size() + paragraph.size() <= characters)
        text += paragraph;
    return text + QString(characters - text.size(), QLatin1Char('x'));
}

QString repeated(const QString &open, const QString &middle, const QString &close, int times)
{
    QString s;
    s.reserve((open.size() + close.size()) * times + middle.size());
    for (int i = 0; i < times; ++i)
        s += open;
    s += middle;
    for (int i = 0; i < times; ++i)
        s += close;
    return s;
}

struct Case
{
    const char *name;
    QString text;
};

QByteArray page(const QString &first)
{
    QJsonArray reports;
    for (int i = 0; i < 10; ++i)
        reports.append(QJsonObject { { "id", 600 + i }, { "title", QStringLiteral("Report %1").arg(i) },
            { "home_team_score", 2 }, { "visiting_team_score", 1 }, { "match_datetime", "2014-08-16T15:00:00+01:00" },
            { "report_text", i == 0 ? first : plainReport() } });
    return QJsonDocument(reports).toJson(QJsonDocument::Compact);
}

// Waits until cond holds, then for the next frame drawn; the ms since clock started.
qint64 shownAfter(QQuickWindow *window, const QElapsedTimer &clock, const std::function<bool()> &cond)
{
    if (!QTest::qWaitFor(cond, patienceMs))
        return -1;
    // Frames are swapped on the render thread; a late call must find its flag alive.
    const auto swapped = std::make_shared<std::atomic<bool>>(false);
    const auto c = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [swapped] { *swapped = true; }, Qt::DirectConnection);
    window->update();
    (void)QTest::qWaitFor([&] { return swapped->load(); }, patienceMs);
    QObject::disconnect(c);
    return clock.elapsed();
}

struct Figures
{
    qint64 list = -1;
    qint64 detail = -1;
    qsizetype shown = -1; // characters of markup the report screen was given
};

Figures measure(const QString &text)
{
    Figures f;
    TestEnvironment env;
    Kestrana *app = env.app(false);
    QQmlApplicationEngine engine;
    QQuickWindow *window = looks::showAppWindow(app, engine);
    if (!window)
        return f;
    app->start();
    Config *config = Config::getInstance();
    config->setApiToken(env.server().issueTokenForTests());
    config->setDefaultLeagueId(devserver::DevServer::kLeagueId);
    env.server().setForcedBody(QStringLiteral("GET matches/reports"), page(text));
    QTest::qWait(300);

    QElapsedTimer clock;
    clock.start();
    app->pushMainNavTo(QStringLiteral("MatchReportListView"));
    auto *list = qobject_cast<MatchReportListView *>(app->mainNav()->activeView());
    QQuickItem *row = nullptr;
    f.list = shownAfter(window, clock, [&] {
        return list && list->reports() && list->reports()->count() == 10
            && (row = looks::findItem(window->contentItem(), QStringLiteral("reportPreview")));
    });
    if (f.list < 0 || !QTest::qWaitFor([&] { return !app->mainNav()->transitionRunning() && !app->sideMenuOpen(); }))
        return f;
    QTest::qWait(300);
    row = looks::findItem(window->contentItem(), QStringLiteral("reportPreview"));

    clock.restart();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, looks::centreOf(row));
    f.detail = shownAfter(window, clock, [&] {
        auto *detail = qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView());
        QQuickItem *area = looks::findItem(window->contentItem(), QStringLiteral("textArea"));
        return detail && detail->textAreaVisible() && area && area->height() > 0
            && !app->mainNav()->transitionRunning();
    });
    if (auto *detail = qobject_cast<MatchReportDetailedView *>(app->mainNav()->activeView()))
        f.shown = detail->formattedText().size();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication qapp(argc, argv);
    const double scale
        = qEnvironmentVariableIsSet("KESTRANA_BENCH_SCALE") ? qgetenv("KESTRANA_BENCH_SCALE").toDouble() : 1.0;
    auto scaled = [scale](int n) { return qMax(1, int(n * scale)); };
    // What the answer's size limit lets one report become: most of 16 MB.
    const int fullAnswer = 15 * 1024 * 1024;
    const Case cases[] = {
        { "plain report", plainReport() },
        { "200,000-character report", longReport(200000) },
        { "20,000 nested lists", repeated(QStringLiteral("<ul><li>"), QStringLiteral("x"), QStringLiteral("</li></ul>"), scaled(20000)) },
        { "<b><i> 200,000 deep", repeated(QStringLiteral("<b><i>"), QStringLiteral("x"), QStringLiteral("</i></b>"), scaled(200000)) },
        { "a 1 MB word", QString(scaled(1024 * 1024), QLatin1Char('x')) },
        { "100,000 list items", QStringLiteral("<ul>") + QStringLiteral("<li>x</li>").repeated(scaled(100000)) + QStringLiteral("</ul>") },
        { "emphasis in one word", QStringLiteral("<b>x</b>y").repeated(scaled(100000)) },
        { "200,000 line breaks", QStringLiteral("x<br>").repeated(scaled(200000)) },
        { "100,000 paragraphs", QStringLiteral("<p>x</p>").repeated(scaled(100000)) },
        { "nested lists, 15 MB", repeated(QStringLiteral("<ul><li>"), QStringLiteral("x"), QStringLiteral("</li></ul>"), scaled(fullAnswer / 18)) },
        { "a 15 MB word", QString(scaled(fullAnswer), QLatin1Char('x')) },
    };
    std::printf("platform %s, scale %.3g\n", qPrintable(QGuiApplication::platformName()), scale);
    std::printf("%-24s %12s %10s %10s %12s\n", "", "text bytes", "list ms", "report ms", "shown chars");
    const QByteArray only = qgetenv("KESTRANA_BENCH_CASE");
    for (const Case &c : cases) {
        if (!only.isEmpty() && only != c.name)
            continue;
        const Figures f = measure(c.text);
        std::printf("%-24s %12lld %10lld %10lld %12lld\n", c.name, static_cast<long long>(c.text.toUtf8().size()),
            static_cast<long long>(f.list), static_cast<long long>(f.detail), static_cast<long long>(f.shown));
        std::fflush(stdout);
    }
    return 0;
}
