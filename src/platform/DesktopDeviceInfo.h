#pragma once

#include "DeviceInfo.h"

// This machine, presented as the phone-sized window the layout is authored for.
class DesktopDeviceInfo : public DeviceInfo
{
    Q_OBJECT
public:
    static constexpr int windowWidth = 320;
    static constexpr int windowHeight = 568;
    static constexpr int baseDpi = 160;

    using DeviceInfo::DeviceInfo;

    QString platformText() const override;
    QString osText() const override;
    QSize screenResolution() const override;
    int screenDpi() const override;
    QString applicationVersion() const override;

private:
    qreal pixelRatio() const;
};
