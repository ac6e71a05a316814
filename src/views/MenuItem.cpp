/*
 * Holds one menu row whose texts stay fixed; its screen class and picture are looked up by name on
 * request.
 */
#include "MenuItem.h"

#include "Helpers.h"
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
    // An unchanged value emits nothing, so clearing every row signals only the marked one.
    if (m_selected == selected)
        return;
    m_selected = selected;
    emit selectedChanged();
}

QString MenuItem::iconSource() const
{
    return Helpers::pictureSource(m_icon);
}
