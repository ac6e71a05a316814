// Start-up: from process start to the first frame of the login screen, beside a
// bare Qt Quick window of the same size from QML (a program of its own,
// bench/baseline/bare_window), run in turns so that drift hits both alike. Peak
// memory is the child's ru_maxrss.
//
// The application binary is found beside the build's src/ folder or named by
// KESTRANA_APP, the baseline beside this program or named by KESTRANA_BARE.
// Without a display the runs use the offscreen platform; under xvfb-run they use
// Mesa.
#include "ChildHome.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

std::string g_app;
std::string g_bare;

struct Mode
{
    const std::string *program;
    std::vector<std::string> args;
};

struct Run
{
    double ms = 0;
    long peakKb = 0;
    bool ok = false;
};

Run runOnce(const Mode &mode)
{
    const std::string &program = *mode.program;
    const std::vector<std::string> &args = mode.args;
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return {};
    }
    Run run;
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) {
        text.append(buf, size_t(n));
        if (text.find("first-frame") != std::string::npos
            && text.find('\n', text.find("first-frame")) != std::string::npos) {
            run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            run.ok = true;
            break;
        }
    }
    close(out[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    run.peakKb = usage.ru_maxrss;
    run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_Startup(benchmark::State &state)
{
    const std::vector<Mode> modes {
        { &g_app, { "--first-frame-exit", "--local" } },
        { &g_bare, { "--first-frame-exit" } },
    };
    // Warm the page cache and the settings folder once.
    for (const auto &m : modes)
        runOnce(m);

    std::vector<double> ms[2];
    long peak[2] = { 0, 0 };
    int turn = 0;
    for (auto _ : state) {
        double appMs = 0;
        for (int k = 0; k < 2; ++k) {
            const int i = (turn + k) % 2;
            const Run r = runOnce(modes[size_t(i)]);
            if (!r.ok) {
                state.SkipWithError("a run did not reach its first frame");
                return;
            }
            ms[i].push_back(r.ms);
            peak[i] = std::max(peak[i], r.peakKb);
            if (i == 0)
                appMs = r.ms;
        }
        ++turn;
        state.SetIterationTime(appMs / 1000.0);
    }
    const double app = median(ms[0]), bare = median(ms[1]);
    state.counters["app_ms"] = app;
    state.counters["bare_ms"] = bare;
    state.counters["ratio"] = bare > 0 ? app / bare : 0;
    state.counters["app_peak_kb"] = double(peak[0]);
    state.counters["bare_peak_kb"] = double(peak[1]);
    state.counters["extra_peak_mb"] = double(peak[0] - peak[1]) / 1024.0;
}
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (const char *app = std::getenv("KESTRANA_APP"))
        g_app = app;
    else
        g_app = QFileInfo(QString::fromLocal8Bit(argv[0]))
                    .absoluteDir()
                    .filePath(QStringLiteral("../src/kestrana"))
                    .toStdString();
    if (const char *bare = std::getenv("KESTRANA_BARE"))
        g_bare = bare;
    else
        g_bare = QFileInfo(QString::fromLocal8Bit(argv[0]))
                     .absoluteDir()
                     .filePath(QStringLiteral("bare_window"))
                     .toStdString();
    if (!QFileInfo(QString::fromStdString(g_app)).isExecutable()) {
        std::fprintf(stderr, "bench_startup: no application at %s (set KESTRANA_APP)\n", g_app.c_str());
        return 1;
    }
    if (!QFileInfo(QString::fromStdString(g_bare)).isExecutable()) {
        std::fprintf(stderr, "bench_startup: no baseline at %s (set KESTRANA_BARE)\n", g_bare.c_str());
        return 1;
    }
    const ChildHome home;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
