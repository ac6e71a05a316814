#include "AboutView.h"

#include "AboutItem.h"
#include "AboutPages.h"
#include "Helpers.h"
#include "LocalizedStrings.h"
#include "Screens.h"
#include "Shell.h"
#include "ViewStack.h"

using AboutPages::applicationVersion;
using AboutPages::openLink;
using AboutPages::textLocale;

AboutView::AboutView(QObject *parent)
    : View(parent)
    , m_locale(textLocale())
    , m_version(applicationVersion())
{
    for (const AboutPages::Topic &topic : AboutPages::topics(m_locale))
        m_items.append(new AboutItem(topic.heading.toUpper(), topic.tag, this));
    // Shown while the language changes, the topics and the introduction follow.
    connect(LocalizedStrings::instance(), &LocalizedStrings::revisionChanged, this, &AboutView::followLanguage);
}

void AboutView::followLanguage()
{
    const QString locale = textLocale();
    if (locale == m_locale)
        return;
    m_locale = locale;
    for (AboutItem *item : std::as_const(m_items)) {
        if (const std::optional<AboutPages::Topic> topic = AboutPages::topic(m_locale, item->tag()))
            item->setName(topic->heading.toUpper());
    }
    if (m_introVisible) {
        m_introText = Helpers::reduceAboutHtml(AboutPages::introduction(m_locale));
        emit introChanged();
    }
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
    m_introText = Helpers::reduceAboutHtml(AboutPages::introduction(m_locale));
    m_introVisible = true;
    emit introChanged();
}

void AboutView::onAboutItemClicked(AboutItem *aboutItem)
{
    if (!aboutItem || !navigator())
        return;
    const QString page = AboutPages::page(m_locale, aboutItem->tag());
    const QMetaObject *detail = ViewStack::viewClass(Screens::AboutDetailView);
    if (!detail)
        return;
    navigator()->pushView(detail,
        QVariantMap { { QStringLiteral("aboutItem"), QVariant::fromValue<QObject *>(aboutItem) },
            { QStringLiteral("htmlText"), page } });
}

void AboutView::linkActivated(const QString &link)
{
    openLink(link);
}
