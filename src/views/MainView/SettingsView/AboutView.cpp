/*
 * Builds the topic rows once, in the constructor, and fills the introduction at each activation. A
 * tapped row's tag is looked up in AboutPages, and the item and its page travel together to the
 * detail screen as navigation data.
 */
#include "AboutView.h"

#include "AboutItem.h"
#include "AboutPages.h"
#include "Helpers.h"
#include "Screens.h"
#include "Shell.h"
#include "ViewStack.h"

using AboutPages::applicationVersion;
using AboutPages::openLink;

AboutView::AboutView(QObject *parent)
    : View(parent)
    , m_version(applicationVersion())
{
    // The screen is the QObject parent of the rows and deletes them with itself. The items
    // property is CONSTANT, so the rows must all exist when construction ends.
    for (const AboutPages::Topic &topic : AboutPages::topics())
        m_items.append(new AboutItem(topic.heading.toUpper(), topic.tag, this));
}

QString AboutView::heading()
{
    return AboutPages::heading();
}

QString AboutView::versionLine()
{
    return AboutPages::versionLine();
}

QList<QObject *> AboutView::itemObjects() const
{
    QList<QObject *> out;
    out.reserve(m_items.size());
    for (AboutItem *item : m_items)
        out.append(item);
    return out;
}

void AboutView::onActivate()
{
    if (Shell *app = View::app())
        app->passCheckPoint(QStringLiteral("VIEWED_ABOUT"));
    m_introText = Helpers::reduceAboutHtml(AboutPages::introduction());
    m_introVisible = true;
    emit introChanged();
}

void AboutView::onAboutItemClicked(AboutItem *aboutItem)
{
    if (!aboutItem || !navigator())
        return;
    const QString page = AboutPages::page(aboutItem->tag());
    const QMetaObject *detail = ViewStack::viewClass(Screens::AboutDetailView);
    if (!detail)
        return;
    // The item is stored as a QObject pointer, the type AboutDetailView reads back before its cast
    // to AboutItem.
    navigator()->pushView(detail,
        QVariantMap { { QStringLiteral("aboutItem"), QVariant::fromValue<QObject *>(aboutItem) },
            { QStringLiteral("htmlText"), page } });
}

void AboutView::linkActivated(const QString &link)
{
    openLink(link);
}
