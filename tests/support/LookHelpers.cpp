#include "LookHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "Kestrana.h"

namespace looks {

namespace {
QStringList s_qmlWarnings;
QtMessageHandler s_previousHandler = nullptr;

void recordQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && (message.contains(QLatin1String(".qml")) || QByteArray(context.category) == "qml"))
        s_qmlWarnings.append(message);
    if (s_previousHandler)
        s_previousHandler(type, context, message);
}
} // namespace

QmlWarnings::QmlWarnings()
{
    s_qmlWarnings.clear();
    m_previous = qInstallMessageHandler(recordQmlWarning);
    s_previousHandler = m_previous;
}

QmlWarnings::~QmlWarnings()
{
    qInstallMessageHandler(m_previous);
    s_previousHandler = nullptr;
}

const QStringList &QmlWarnings::messages() const
{
    return s_qmlWarnings;
}

QString QmlWarnings::text() const
{
    return s_qmlWarnings.join(QLatin1Char('\n'));
}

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
    if (engine.rootObjects().size() != 1)
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window || !QTest::qWaitForWindowExposed(window))
        return nullptr;
    return window;
}

} // namespace looks
