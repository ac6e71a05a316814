#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Facts about the device the application runs on.
class DeviceInfo : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString platformText READ platformText NOTIFY changed)
    Q_PROPERTY(QString osText READ osText NOTIFY changed)
    Q_PROPERTY(QSize screenResolution READ screenResolution NOTIFY changed)
    Q_PROPERTY(int screenDpi READ screenDpi NOTIFY changed)
    Q_PROPERTY(QString applicationVersion READ applicationVersion NOTIFY changed)
public:
    using QObject::QObject;

    // The runtime's platform-and-version text: one containing "IOS" is iOS, one containing "AND" is Android.
    virtual QString platformText() const = 0;
    // The operating system's own text, e.g. "iPhone OS 7.0.4 iPhone5,1"; the third blank-separated piece is its
    // version.
    virtual QString osText() const = 0;
    // Screen size in device pixels, portrait.
    virtual QSize screenResolution() const = 0;
    virtual int screenDpi() const = 0;
    virtual QString applicationVersion() const = 0;

signals:
    void changed();
};
