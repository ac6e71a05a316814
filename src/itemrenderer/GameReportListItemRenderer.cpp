#include "GameReportListItemRenderer.h"

#include "Helpers.h"
#include "ViewStack.h"

#include <QTextDocumentFragment>

GameReportListItemRenderer::GameReportListItemRenderer(QObject *parent)
    : QObject(parent)
{
}

void GameReportListItemRenderer::setReportObject(MatchReport *report)
{
    setReport(report ? ValueObject::sharedFrom(report).objectCast<MatchReport>() : Ref<MatchReport>());
}

void GameReportListItemRenderer::setReport(const Ref<MatchReport> &report)
{
    if (m_report == report)
        return;
    // Without this, changes to the previous report would go on refreshing a row that no longer
    // shows it.
    if (m_report)
        disconnect(m_report.data(), nullptr, this, nullptr);
    m_report = report;
    if (m_report)
        connect(m_report.data(), &ValueObject::changed, this, &GameReportListItemRenderer::reportChanged);
    Q_EMIT reportChanged();
}

QString GameReportListItemRenderer::plainText(const QString &html)
{
    if (html.isEmpty())
        return QStringLiteral("");
    // Scripts and styles go first, so only the report's words remain; line
    // breaks become blanks on the one-line preview. Only the start of the report
    // is read: the row shows a few words of it.
    // The places the reduction gives an endless word to wrap at are not the report's.
    return QTextDocumentFragment::fromHtml(Helpers::reduceReportHtml(html, previewReadLength))
        .toPlainText()
        .remove(QChar(0x200B))
        .simplified();
}

QString GameReportListItemRenderer::preview(const QString &reportText)
{
    const QString text = plainText(reportText);
    // The dots come on top of the limit: a text of 60 characters becomes 50 plus three, while one
    // of exactly 50 stays whole.
    if (text.size() > previewLength)
        return text.left(previewLength) + QStringLiteral("...");
    return text;
}

QString GameReportListItemRenderer::getText() const
{
    return m_report ? preview(m_report->report_text()) : QString();
}

QString GameReportListItemRenderer::headline() const
{
    if (!m_report)
        return {};
    // Only a null title gets the substitute; a title that is set but empty is returned empty.
    return m_report->title().isNull() ? QStringLiteral("UPDATE") : m_report->title();
}

QString GameReportListItemRenderer::pictureSource() const
{
    if (!m_report)
        return {};
    const QString thumb = m_report->report_picture_thumb();
    return Helpers::webPicture({ thumb });
}
