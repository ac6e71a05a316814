#include "LookHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Kestrana.h"

namespace looks {

QString screenshotFolder()
{
    QString folder = qEnvironmentVariable("KESTRANA_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    return folder;
}

QString shotPath(const QString &name)
{
    return QDir(screenshotFolder()).filePath(name + QStringLiteral(".png"));
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && root->isVisible())
        return root;
    // An item that does not match, or is hidden, is still searched below.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *hit = findItem(child, name))
            return hit;
    }
    return nullptr;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QQuickWindow *showAppWindow(Kestrana *app, QQmlApplicationEngine &engine)
{
    app->watchEngine(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Kestrana/KestranaWindow.qml")));
    // Counts every root object of the engine, so the engine must come in with nothing loaded.
    if (engine.rootObjects().size() != 1)
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    // As a window manager would on a desktop: typed keys reach the window only
    // while it is the active one. An X server without one activates nothing by
    // itself, and drops a request that comes before the window is mapped: ask again.
    for (int attempt = 0; attempt < 10 && !window->isActive(); ++attempt) {
        window->requestActivate();
        if (QTest::qWaitFor([window] { return window->isActive(); }, 1000))
            break;
    }
    return window->isActive() ? window : nullptr;
}

// Needs three equal pictures in a row: the first grab leaves the count at 0, an equal second makes
// it 1, an equal third 2. Any difference starts again at 0.
bool waitUntilStill(QQuickWindow *window, int timeoutMs)
{
    if (!window)
        return false;
    QImage last;
    int sameInARow = 0;
    return QTest::qWaitFor(
        [&] {
            const QImage now = window->grabWindow();
            sameInARow = (!last.isNull() && now == last) ? sameInARow + 1 : 0;
            last = now;
            return sameInARow >= 2;
        },
        timeoutMs);
}

bool waitForFrames(QQuickWindow *window, int frames, int timeoutMs)
{
    if (!window)
        return false;
    int drawn = 0;
    // A threaded render loop signals from its own thread: the count arrives queued,
    // and a call still queued when this returns must not reach the gone counter.
    // Those calls go to the context object, and go with it.
    QObject counting;
    QObject::connect(window, &QQuickWindow::frameSwapped, &counting, [&] {
        ++drawn;
        if (drawn < frames)
            window->update();
    });
    window->update();
    return QTest::qWaitFor([&] { return drawn >= frames; }, timeoutMs);
}

bool saveShot(QQuickWindow *window, const QString &name)
{
    const bool still = waitUntilStill(window);
    // The picture is saved even when the window never came to rest; the result is then false.
    return window->grabWindow().save(shotPath(name)) && still;
}

namespace {
QmlWarnings *g_watch = nullptr;
}

QmlWarnings::QmlWarnings()
    : m_outer(g_watch)
{
    g_watch = this;
    m_previous = qInstallMessageHandler(&QmlWarnings::handler);
}

QmlWarnings::~QmlWarnings()
{
    qInstallMessageHandler(m_previous);
    g_watch = m_outer;
}

// Collects a warning when its text names a .qml file or its category is exactly "qml".
void QmlWarnings::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QmlWarnings *watch = g_watch;
    if (!watch)
        return;
    if (type == QtWarningMsg && (message.contains(QLatin1String(".qml")) || QByteArray(context.category) == "qml"))
        watch->m_warnings.append(message);
    if (watch->m_previous)
        watch->m_previous(type, context, message);
}

} // namespace looks
