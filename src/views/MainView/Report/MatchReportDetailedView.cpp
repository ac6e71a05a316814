/*
 * Shows one match report handed over in the view's data. Activation takes the record out of that
 * data, prepares its text once and emits a single signal that refreshes the bound properties; the
 * getters return null text while there is no record. The click handlers leave the screen, log and
 * pass links on to the platform's opener.
 */
#include "MatchReportDetailedView.h"
#include "Helpers.h"
#include "IOSTwitter.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "Shell.h"
#include "UrlOpener.h"
#include "ViewStack.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

MatchReportDetailedView::MatchReportDetailedView(QObject *parent)
    : View(parent)
{
}

MatchReportDetailedView::~MatchReportDetailedView() = default;

void MatchReportDetailedView::onActivate()
{
    m_report = View::data().toMap().value(QStringLiteral("report")).value<ValueObjectRef>().objectCast<MatchReport>();
    // The record is shared with the list, so the title set here is set on the list's own object
    // too. Only a null title is replaced; an empty one stays.
    if (m_report && m_report->title().isNull())
        m_report->set_title(QStringLiteral("UPDATE"));
    m_formattedText = m_report ? Helpers::reduceReportHtml(m_report->report_text()) : QString();
    m_textAreaVisible = true;
    Q_EMIT reportChanged();
}

QString MatchReportDetailedView::scoreText() const
{
    if (!m_report)
        return {};
    return QStringLiteral("%1 - %2").arg(m_report->home_team_score()).arg(m_report->visiting_team_score());
}

QString MatchReportDetailedView::pictureSource() const
{
    if (!m_report)
        return {};
    const QString medium = m_report->report_picture_medium();
    return Helpers::isWebAddress(medium) ? medium : QString();
}

void MatchReportDetailedView::backBtn_clickHandler()
{
    pop();
    if (Shell *application = app())
        application->log(QStringLiteral("MatchReportDetailedView back"));
}

void MatchReportDetailedView::facebook_clickHandler()
{
    PopUpComponent::showDialog(QStringLiteral("COMING SOON"));
    if (Shell *application = app())
        application->log(QStringLiteral("MatchReportDetailedView facebook clicked"));
}

void MatchReportDetailedView::twitter_clickHandler()
{
    if (Shell *application = app())
        application->log(QStringLiteral("MatchReportDetailedView tweet clicked"));
    if (IOSTwitter::isSupported())
        IOSTwitter::sendTweet(QStringLiteral(""));
}

void MatchReportDetailedView::linkActivated(const QString &link)
{
    if (!Helpers::isWebAddress(link))
        return;
    // Strict mode turns a malformed address into an invalid QUrl instead of letting Qt repair it.
    if (UrlOpener *opener = Platform::instance()->urlOpener())
        opener->openUrl(QUrl(link, QUrl::StrictMode));
}
