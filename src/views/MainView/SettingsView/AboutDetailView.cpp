/*
 * Fills the topic screen from its navigation data at each activation and then records the visit as
 * a checkpoint. The page passes through Helpers::reduceAboutHtml, and one pageChanged covers
 * title, page and visibility together.
 */
#include "AboutDetailView.h"

#include "AboutItem.h"
#include "AboutPages.h"
#include "Helpers.h"
#include "Shell.h"
#include "ViewStack.h"

AboutDetailView::AboutDetailView(QObject *parent)
    : View(parent)
    , m_version(AboutPages::applicationVersion())
{
}

QString AboutDetailView::versionLine()
{
    return AboutPages::versionLine();
}

void AboutDetailView::onActivate()
{
    // Qualified, because the new local already hides the inherited data() in its own initialiser.
    const QVariantMap data = View::data().toMap();
    const QVariant item = data.value(QStringLiteral("aboutItem"));
    QString name;
    m_tag.clear();
    // The topic may come as an AboutItem or as a map with name and tag; anything else leaves both
    // empty.
    if (auto *record = qobject_cast<AboutItem *>(item.value<QObject *>())) {
        name = record->name();
        m_tag = record->tag();
    } else if (item.canConvert<QVariantMap>()) {
        name = item.toMap().value(QStringLiteral("name")).toString();
        m_tag = item.toMap().value(QStringLiteral("tag")).toString();
    }
    m_titleText = name;
    const QString html = data.value(QStringLiteral("htmlText")).toString();
    // Without a page the earlier text and visibility stay as they are.
    if (!html.isEmpty()) {
        m_htmlText = Helpers::reduceAboutHtml(html);
        m_textAreaVisible = true;
    }
    emit pageChanged();
    if (Shell *app = View::app())
        app->passCheckPoint(QStringLiteral("VIEWED_ABOUT_") + m_tag);
}

void AboutDetailView::linkActivated(const QString &link)
{
    AboutPages::openLink(link);
}
