/*
 * Maps a resolution value to a bundled splash picture by exact match, so an unlisted value such as
 * 1000 ends at the 2x picture.
 */
#include "DynamicSplashScreenImage.h"

QString DynamicSplashScreenImage::getImageSource(const QString &aspectRatio, int resolution)
{
    switch (resolution) {
    case 1136:
    case 1096:
        return QStringLiteral("qrc:/images/splash/splash-568h.svg");
    case 1024:
    case 1004:
        return QStringLiteral("qrc:/images/splash/splash-tablet-portrait.svg");
    case 960:
    case 920:
        return QStringLiteral("qrc:/images/splash/splash@2x.svg");
    case 500:
        // Only here does the aspect ratio count: 500 with "portrait" gets the 2x picture.
        if (aspectRatio == QLatin1String("landscape"))
            return QStringLiteral("qrc:/images/splash/splash-tablet-landscape.svg");
        break;
    default:
        break;
    }
    return QStringLiteral("qrc:/images/splash/splash@2x.svg");
}
