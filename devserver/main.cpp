// kestrana-devserver [--port N] [--data DIR] [--email E] [--access-token T] [--reset] [--verbose] [--test-hooks]
// Serves the development API on 127.0.0.1 until it is killed. It prints one line when
// it listens; --verbose adds one line per answered request on stderr (no queries).
// The member's choices and stars are kept in the data folder between runs; --reset
// starts from the fixtures again.
#include "DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QSettings>

#include <cstdio>

// Turns the command line and an optional devserver.ini into a configured server, then hands
// control to the event loop. The data folder is settled first, because the fixtures, the default
// state file and the ini are all located from it. Account, hooks and limits are in place before
// the server listens, so the first client already meets them. Wrong port values end with exit code
// 2, a failed load or listen with 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrana-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Kestrana development server (127.0.0.1 only)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port to listen on (default 3000)."), QStringLiteral("N"));
    const QCommandLineOption dataOption(
        QStringLiteral("data"), QStringLiteral("Fixture folder."), QStringLiteral("DIR"));
    const QCommandLineOption emailOption(
        QStringLiteral("email"), QStringLiteral("E-mail address of the development account."), QStringLiteral("E"));
    const QCommandLineOption tokenOption(QStringLiteral("access-token"),
        QStringLiteral("Social-network access token of the development account."), QStringLiteral("T"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
        QStringLiteral("Print each answered request (method, operation, status) on stderr."));
    const QCommandLineOption resetOption(QStringLiteral("reset"),
        QStringLiteral("Forget the state kept from earlier runs and start from the fixtures."));
    const QCommandLineOption testHooksOption(
        QStringLiteral("test-hooks"), QStringLiteral("Answer the /__test/ hooks (for test runs only)."));
    parser.addOptions(
        { portOption, dataOption, emailOption, tokenOption, resetOption, verboseOption, testHooksOption });
    // Ends the process itself on --help or an unknown option, so nothing below runs then.
    parser.process(app);

    if (parser.isSet(verboseOption))
        QLoggingCategory::setFilterRules(QStringLiteral("kestrana.devserver.info=true"));

    const QString dataDir = parser.isSet(dataOption) ? QDir(parser.value(dataOption)).absolutePath()
                                                     : devserver::DevServer::defaultDataDir();
    devserver::DevServer server(nullptr, dataDir);
    if (!server.isLoaded()) {
        std::fprintf(stderr, "devserver: %s\n", qPrintable(server.loadError()));
        return 1;
    }
    // Comes after the load check: with fixtures that fail to load, --reset is never acted on.
    server.keepStateIn(devserver::DevServer::defaultStateFile(dataDir), parser.isSet(resetOption));
    // Either option may be given alone; the other half of the account keeps the server's present
    // value.
    if (parser.isSet(emailOption) || parser.isSet(tokenOption))
        server.setDevAccount(parser.isSet(emailOption) ? parser.value(emailOption) : server.devEmail(),
            parser.isSet(tokenOption) ? parser.value(tokenOption) : server.devAccessToken());

    server.setTestHooksEnabled(parser.isSet(testHooksOption));

    const QSettings ini(QDir(dataDir).filePath(QStringLiteral("devserver.ini")), QSettings::IniFormat);
    devserver::ConnectionLimits limits;
    // A key that is absent keeps the built-in limit. Zero, a negative number or text that is no
    // number ends up as 1, so idle_timeout_ms=0 means a timeout of 1 ms, not no timeout.
    limits.maxConnections
        = qMax(1, ini.value(QStringLiteral("server/max_connections"), limits.maxConnections).toInt());
    limits.idleTimeoutMs
        = qMax(1, ini.value(QStringLiteral("server/idle_timeout_ms"), limits.idleTimeoutMs).toInt());
    limits.headDeadlineMs
        = qMax(1, ini.value(QStringLiteral("server/head_deadline_ms"), limits.headDeadlineMs).toInt());
    limits.bodyDeadlineMs
        = qMax(1, ini.value(QStringLiteral("server/body_deadline_ms"), limits.bodyDeadlineMs).toInt());
    // A ConnectionGate sets its idle timer and read buffer from the limits when it is constructed,
    // hence before listen().
    server.setConnectionLimits(limits);
    int port = ini.value(QStringLiteral("server/port"), 3000).toInt();
    // The command line wins over the ini, whose port is used only without --port.
    if (parser.isSet(portOption)) {
        bool ok = false;
        port = parser.value(portOption).toInt(&ok);
        if (!ok) {
            std::fprintf(stderr, "devserver: --port needs a number\n");
            return 2;
        }
    }
    // Checked while still an int: the cast to quint16 below would wrap, turning 70000 into 4464.
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "devserver: port %d is out of range\n", port);
        return 2;
    }
    if (!server.listen(quint16(port))) {
        std::fprintf(stderr, "devserver: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    // The in-progress fixture plays on by itself; live/interval_seconds 0 keeps it still.
    server.startLivePlay(ini.value(QStringLiteral("live/interval_seconds"), 30).toInt() * 1000);
    std::printf("devserver listening on %s\n", qPrintable(server.apiBase().toString()));
    // Piped stdout is usually block-buffered and exec() does not return while serving, so without
    // the flush a script waiting for this line might not see it.
    std::fflush(stdout);
    return app.exec();
}
