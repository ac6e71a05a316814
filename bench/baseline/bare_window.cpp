// The start-up benchmark's baseline: a black Qt Quick window of 320 by 568 from
// QML, as the application's window is, that prints the milliseconds to its first
// frame and quits (--first-frame-exit), or stays open.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Window\n"
                    "Window { width: 320; height: 568; visible: true; color: \"black\" }");
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    if (QCoreApplication::arguments().contains(QStringLiteral("--first-frame-exit"))) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&clock]() {
                std::printf("first-frame %.3f\n", clock.nsecsElapsed() / 1e6);
                std::fflush(stdout);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            },
            Qt::SingleShotConnection);
    }
    return app.exec();
}
