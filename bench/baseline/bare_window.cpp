// The start-up benchmark's baselines, a program of their own: a black Qt Quick
// window of 320 by 568 from QML, as the application's window is, or with --login
// the login screen's first picture in plain QML (bare_login.qml). It prints the
// milliseconds to its first frame, at the swap on the render thread, and quits
// (--first-frame-exit), or stays open.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QQmlApplicationEngine engine;
    if (args.contains(QStringLiteral("--login"))) {
        engine.setInitialProperties({ { QStringLiteral("resources"),
            QUrl::fromLocalFile(QStringLiteral(KESTRANA_RESOURCES_DIR)).toString() } });
        engine.load(QUrl::fromLocalFile(QStringLiteral(KESTRANA_BENCH_BASELINE_DIR "/bare_login.qml")));
    } else {
        engine.loadData("import QtQuick\nimport QtQuick.Window\n"
                        "Window { width: 320; height: 568; visible: true; color: \"black\" }");
    }
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    if (args.contains(QStringLiteral("--first-frame-exit"))) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&clock]() {
                std::printf("first-frame %.3f\n", clock.nsecsElapsed() / 1e6);
                std::fflush(stdout);
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            },
            Qt::ConnectionType(Qt::DirectConnection | Qt::SingleShotConnection));
    }
    return app.exec();
}
