#include "DesktopDeviceInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>

QString DesktopDeviceInfo::platformText() const
{
    // Only the kernel's leading version digits: a free-form version suffix could contain "AND" or "IOS"
    // and make the rest of the application take this machine for a phone.
    const QString version
        = QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)?")).match(QSysInfo::kernelVersion()).captured();
    QString name = QSysInfo::kernelType().toUpper();
    if (name.isEmpty() || name.contains(QLatin1String("IOS")) || name.contains(QLatin1String("AND")))
        name = QStringLiteral("DESKTOP");
    return version.isEmpty() ? name : name + QLatin1Char(' ') + version;
}

QString DesktopDeviceInfo::osText() const
{
    return QSysInfo::prettyProductName() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

qreal DesktopDeviceInfo::pixelRatio() const
{
    const QScreen *screen
        = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? qMax<qreal>(1.0, screen->devicePixelRatio()) : 1.0;
}

QSize DesktopDeviceInfo::screenResolution() const
{
    const qreal ratio = pixelRatio();
    return QSize(qRound(windowWidth * ratio), qRound(windowHeight * ratio));
}

int DesktopDeviceInfo::screenDpi() const
{
    return qRound(baseDpi * pixelRatio());
}

QString DesktopDeviceInfo::applicationVersion() const
{
    return QCoreApplication::applicationVersion();
}
