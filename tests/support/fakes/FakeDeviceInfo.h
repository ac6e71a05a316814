/*
 * Answers each device query from a field that starts with a phone-like default and can be replaced
 * through its setter. The setters store first and emit changed() afterwards, so a slot that reads
 * the fact back during the signal gets the new value.
 */
#pragma once

#include "DeviceInfo.h"

// Device facts a test sets, e.g. platformText "IOS 7.0" or "AND 4.4".
class FakeDeviceInfo : public DeviceInfo
{
    Q_OBJECT
public:
    using DeviceInfo::DeviceInfo;

    QString platformText() const override { return m_platformText; }
    QString osText() const override { return m_osText; }
    QSize screenResolution() const override { return m_screenResolution; }
    int screenDpi() const override { return m_screenDpi; }
    QString applicationVersion() const override { return m_applicationVersion; }

    // changed() goes out on every call, even when the text equals the stored one, so a listener
    // counts calls rather than differences.
    void setPlatformText(const QString &text)
    {
        m_platformText = text;
        emit changed();
    }
    void setOsText(const QString &text)
    {
        m_osText = text;
        emit changed();
    }
    void setScreenResolution(const QSize &size)
    {
        m_screenResolution = size;
        emit changed();
    }
    void setScreenDpi(int dpi)
    {
        m_screenDpi = dpi;
        emit changed();
    }
    void setApplicationVersion(const QString &version)
    {
        m_applicationVersion = version;
        emit changed();
    }

private:
    QString m_platformText = QStringLiteral("IOS 7.0");
    QString m_osText = QStringLiteral("iPhone OS 7.0.4 iPhone5,1");
    QSize m_screenResolution { 640, 1136 };
    int m_screenDpi = 326;
    QString m_applicationVersion = QStringLiteral("1.0.0");
};
