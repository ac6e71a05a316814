// Start-up: from process start to the first frame of the login screen, beside two
// bare Qt Quick programs (bench/baseline/bare_window): one showing the login
// screen's first picture and texts from plain QML (--login), one an empty window of
// the same size, run in turns so that drift hits all alike. Each program reports
// its first frame from the render thread as it is swapped. Peak memory is the
// child's ru_maxrss.
//
// Two cases: a warm start, with the shader caches filled by an earlier run, and a
// first launch, each run with empty caches (Mesa's shader cache and the
// programs' own cache folder) in a fresh temporary folder.
//
// The application binary is found beside the build's src/ folder or named by
// KESTRANA_APP, the baselines beside this program or named by KESTRANA_BARE.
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

// The environment with these variables set anew.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>> &set)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const auto &[name, value] : set)
            replaced = replaced || entry.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto &[name, value] : set)
        env.push_back(name + "=" + value);
    return env;
}

Run runOnce(const Mode &mode, bool firstLaunch)
{
    const std::string &program = *mode.program;
    const std::vector<std::string> &args = mode.args;
    // A first launch finds no cache of its own: none of Mesa's shaders, none of
    // the programs' pipelines.
    QTemporaryDir caches;
    std::vector<std::pair<std::string, std::string>> set;
    if (firstLaunch) {
        const std::string root = caches.path().toStdString();
        set = { { "MESA_SHADER_CACHE_DIR", root + "/mesa" }, { "XDG_CACHE_HOME", root + "/cache" } };
    }
    std::vector<std::string> env = environmentWith(set);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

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
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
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

void BM_Startup(benchmark::State &state, bool firstLaunch)
{
    const std::vector<Mode> modes {
        { &g_app, { "--first-frame-exit", "--local" } },
        { &g_bare, { "--first-frame-exit", "--login" } },
        { &g_bare, { "--first-frame-exit" } },
    };
    const size_t count = modes.size();
    // Warm the page cache, the settings folder and (for a warm start) the shader caches once.
    for (const auto &m : modes)
        runOnce(m, firstLaunch);

    std::vector<std::vector<double>> ms(count);
    std::vector<long> peak(count, 0);
    size_t turn = 0;
    for (auto _ : state) {
        double appMs = 0;
        for (size_t k = 0; k < count; ++k) {
            const size_t i = (turn + k) % count;
            const Run r = runOnce(modes[i], firstLaunch);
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
    const double app = median(ms[0]), login = median(ms[1]), window = median(ms[2]);
    state.counters["app_ms"] = app;
    state.counters["bare_login_ms"] = login;
    state.counters["bare_window_ms"] = window;
    state.counters["ratio_login"] = login > 0 ? app / login : 0;
    state.counters["ratio_window"] = window > 0 ? app / window : 0;
    state.counters["app_peak_kb"] = double(peak[0]);
    state.counters["extra_peak_mb_login"] = double(peak[0] - peak[1]) / 1024.0;
    state.counters["extra_peak_mb_window"] = double(peak[0] - peak[2]) / 1024.0;
}
BENCHMARK_CAPTURE(BM_Startup, warm, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Startup, first_launch, true)->UseManualTime()->Unit(benchmark::kMillisecond);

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
