#include "MenuItem.h"

#include "ViewStack.h"

MenuItem::MenuItem(const QString &label, const QString &viewClassName, const QString &icon, QObject *parent)
    : QObject(parent)
    , m_label(label)
    , m_viewClassName(viewClassName)
    , m_icon(icon)
{
}

const QMetaObject *MenuItem::view() const
{
    return ViewStack::viewClass(m_viewClassName);
}

void MenuItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectedChanged();
}

QString MenuItem::iconSource() const
{
    return pictureSource(m_icon);
}

QString MenuItem::pictureSource(const QString &assetPath)
{
    if (assetPath.isEmpty())
        return {};
    QString path = assetPath;
    if (path.startsWith(QLatin1String("assets/")))
        path.remove(0, 7);
    if (path.endsWith(QLatin1String(".png")))
        path.chop(4);
    return QStringLiteral("qrc:/") + path + QStringLiteral(".svg");
}
