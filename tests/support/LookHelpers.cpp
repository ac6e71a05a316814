#include "LookHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QQuickItem>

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
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *hit = findItem(child, name))
            return hit;
    }
    return nullptr;
}

} // namespace looks
