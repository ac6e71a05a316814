// One server-interface call on loopback against the in-process development
// server, beside the same request sent through a bare QNetworkAccessManager and
// parsed with QJsonDocument. Both run the event loop inside the loop body.

#include "services/kestrana/Kestrana.h"

#include "Config.h"
#include "DevServer.h"
#include "MobileParameter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// Times the same mobile_parameters request sent two ways, each waiting in its own nested event
// loop until the answer is in and parsed. main starts the server, then fills these two globals and
// points Config at it; the benchmark functions read them, so none may run earlier. Two benchmarks
// time one way each, the third takes both by turns and compares them through counters. The server
// is a local of main, so the pointer holds only until main returns.
devserver::DevServer *g_server = nullptr;
QString g_token;

QUrl bareUrl()
{
    // The token is percent-encoded because a raw & or + in it would change the query's meaning.
    return QUrl(g_server->apiBase().toString() + QStringLiteral("mobile_parameters?token=")
        + QString::fromLatin1(QUrl::toPercentEncoding(g_token)));
}

bool bareOnce(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    // Connected before the loop starts; the manager reports the end from the event loop, so the
    // signal cannot slip by before exec.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    const bool ok = reply->error() == QNetworkReply::NoError && doc.isObject();
    benchmark::DoNotOptimize(doc);
    // Deleted at once, since deleteLater would push the clean-up into a later iteration's time.
    delete reply;
    return ok;
}

bool kestranaOnce(services::Kestrana &api)
{
    const services::CallRef call = api.getMobileParameters(g_token);
    QEventLoop loop;
    // The call must finish inside the loop below: a signal sent before this connect would leave
    // exec waiting.
    QObject::connect(call.data(), &services::Call::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const auto parameter = call->recordAs<MobileParameter>();
    benchmark::DoNotOptimize(parameter);
    return bool(parameter);
}

void BM_Baseline_BareManager_getMobileParameters(benchmark::State &state)
{
    // Kept across iterations, so later requests can reuse the open connection.
    QNetworkAccessManager manager;
    const QUrl url = bareUrl();
    for (auto _ : state) {
        if (!bareOnce(manager, url))
            state.SkipWithError("bare request failed");
    }
}

void BM_Kestrana_getMobileParameters(benchmark::State &state)
{
    // Declared before the api that uses it, so it is destroyed after it.
    QNetworkAccessManager manager;
    services::Kestrana api(Config::getInstance()->apiUrl(), true);
    api.setNetworkAccessManager(&manager);
    for (auto _ : state) {
        if (!kestranaOnce(api))
            state.SkipWithError("server-interface call failed");
    }
}

// Both in turn within each iteration, so a busy machine slows both alike; the
// counter "ratio" is the server-interface time over the bare time.
void BM_Paired_getMobileParameters(benchmark::State &state)
{
    // One manager for each side, so neither profits from a connection the other opened.
    QNetworkAccessManager bareManager;
    QNetworkAccessManager apiManager;
    services::Kestrana api(Config::getInstance()->apiUrl(), true);
    api.setNetworkAccessManager(&apiManager);
    const QUrl url = bareUrl();
    using Clock = std::chrono::steady_clock;
    Clock::duration bare {}, ours {};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool bareOk = bareOnce(bareManager, url);
        const auto t1 = Clock::now();
        const bool oursOk = kestranaOnce(api);
        const auto t2 = Clock::now();
        if (!bareOk || !oursOk)
            state.SkipWithError("a request failed");
        bare += t1 - t0;
        ours += t2 - t1;
    }
    // Sums become means per iteration: 50 ms bare and 60 ms ours over 100 iterations give 500 us,
    // 600 us and a ratio of 1.2.
    const double n = double(state.iterations());
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / n;
    state.counters["bare_us"] = bareUs;
    state.counters["kestrana_us"] = oursUs;
    state.counters["ratio"] = bareUs > 0 ? oursUs / bareUs : 0;
}

BENCHMARK(BM_Baseline_BareManager_getMobileParameters)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(6);
BENCHMARK(BM_Kestrana_getMobileParameters)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(6);
// An iteration here makes two requests, hence twice the minimum time of the others.
BENCHMARK(BM_Paired_getMobileParameters)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(6);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    // Set before the first getInstance, and in a folder that is deleted when main returns.
    Config::setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));

    devserver::DevServer server;
    if (!server.isLoaded() || !server.listen(0))
        return 1;
    g_server = &server;
    g_token = server.issueTokenForTests();
    Config::getInstance()->setLocalMode(true);
    // Port 0 let the system choose, so the address is known only after listen.
    Config::getInstance()->setBaseUrlLocal(server.host());

    // Repetitions of the two interleave at random, so drift of a busy machine
    // falls on both alike; the medians are the figures to compare.
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // Placed right after the program name, so the same flag given by the user comes later and
    // wins.
    args.insert(args.begin() + 1, { interleave.data(), aggregates.data() });
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Config::resetForTesting();
    return 0;
}
