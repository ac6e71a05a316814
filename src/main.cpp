#include "AppLifecycle.h"
#include "Config.h"
#include "Kestrana.h"
#include "Platform.h"
#include "PlatformLog.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <exception>
#include <thread>

Q_IMPORT_QML_PLUGIN(KestranaPlugin)

namespace {

// Exceptions that leave an event handler are the application's uncaught errors:
// reported, then the application runs on.
class KestranaGuiApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QGuiApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            report(QStringLiteral("std::exception: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            report(QStringLiteral("unknown exception"));
        }
        return false;
    }

private:
    static void report(const QString &dump)
    {
        if (AppLifecycle *lifecycle = Platform::instance()->appLifecycle())
            lifecycle->reportUncaughtError(dump);
    }
};

// --first-frame-exit: print the milliseconds to the first frame shown, then quit
// (the start-up benchmark runs the program this way). The time is taken on the
// render thread as the frame is swapped: a queued signal would reach this thread
// only once it is done with what follows the first frame.
void exitOnFirstFrame(QQuickWindow *window, const QElapsedTimer &clock)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&clock]() {
            std::printf("first-frame %.3f\n", clock.nsecsElapsed() / 1e6);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
}

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    useQuietLogging();
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrana"));
    QCoreApplication::setApplicationName(QStringLiteral("Kestrana"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    KestranaGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool firstFrameExit = args.contains(QStringLiteral("--first-frame-exit"));

    if (args.contains(QStringLiteral("--debug")))
        Config::getInstance()->setDebug(true);
    // The system's font list (fontconfig's first load) is read on a thread of its
    // own while the window sets up its graphics. The faces are added on this
    // thread when the looks first use the theme (Theme::create), which, like the
    // first text laid out, waits for the list.
    std::thread fontList([] { QFontDatabase::families(); });

    Kestrana shell(nullptr);
    QQmlApplicationEngine engine;
    shell.watchEngine(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Kestrana/KestranaWindow.qml")));
    fontList.join();
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    // The first frame's time is taken before anything that follows it runs.
    if (firstFrameExit)
        exitOnFirstFrame(window, clock);
    // Application complete comes once the window shows its first frame.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &shell, [&shell]() { shell.start(); }, Qt::SingleShotConnection);
    return app.exec();
}
