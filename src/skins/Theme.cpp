#include "Theme.h"

#include <QDir>
#include <QFontDatabase>
#include <QQmlEngine>

Theme::Theme(QObject *parent)
    : QObject(parent)
{
}

Theme *Theme::instance()
{
    static Theme *theme = new Theme;
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    // The faces are made available when the looks first ask for the theme, before
    // any text of theirs is laid out.
    loadFonts();
    Theme *theme = instance();
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

void Theme::loadFonts()
{
    // Once, also when the first calls come from two threads at a time.
    static const bool loaded = [] {
        const struct
        {
            const char *family;
            const char *style;
            const char *file;
        } faces[] = {
            { "Bebas Neue", "Regular", ":/fonts/BebasNeue-Regular.otf" },
            { "Bebas Neue", "Bold", ":/fonts/BebasNeue-Bold.otf" },
            { "Roboto Condensed", "Regular", ":/fonts/RobotoCondensed-Regular.ttf" },
            { "Roboto Condensed", "Bold", ":/fonts/RobotoCondensed-Bold.ttf" },
        };
        // The installed families by their own names: hasFamily() would also look up
        // every name's aliases through fontconfig.
        const QStringList installed = QFontDatabase::families();
        for (const auto &face : faces) {
            const QString family = QString::fromLatin1(face.family);
            if (installed.contains(family, Qt::CaseInsensitive)
                && QFontDatabase::styles(family).contains(QString::fromLatin1(face.style)))
                continue;
            QFontDatabase::addApplicationFont(QString::fromLatin1(face.file));
        }
        return true;
    }();
    Q_UNUSED(loaded);
}
