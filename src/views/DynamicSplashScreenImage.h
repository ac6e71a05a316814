#pragma once

#include <QString>

// Chooses the splash picture from the screen's resolution value and aspect ratio.
class DynamicSplashScreenImage
{
public:
    // aspectRatio: "portrait" or "landscape".
    static QString getImageSource(const QString &aspectRatio, int resolution);
};
