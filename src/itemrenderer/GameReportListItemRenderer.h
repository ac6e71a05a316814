#pragma once

#include "MatchReport.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of the match-report list: picture, title, and a preview of the
// report's text: its words without markup, cut to previewLength characters.
class GameReportListItemRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MatchReport *report READ reportObject WRITE setReportObject NOTIFY reportChanged)
    Q_PROPERTY(QString text READ getText NOTIFY reportChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY reportChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY reportChanged)
public:
    static constexpr int previewLength = 50;
    // How much of a report's HTML the preview reads (see Helpers::reduceReportHtml):
    // far more than it shows, so blanks and markup before the words do not shorten it.
    static constexpr int previewReadLength = 20 * previewLength;

    explicit GameReportListItemRenderer(QObject *parent = nullptr);

    MatchReport *reportObject() const { return m_report.data(); }
    void setReportObject(MatchReport *report);
    Ref<MatchReport> report() const { return m_report; }
    void setReport(const Ref<MatchReport> &report);

    QString getText() const;
    // The title, else "UPDATE".
    QString headline() const;
    // The thumbnail, only from a web address.
    QString pictureSource() const;

    static QString preview(const QString &reportText);
    // The words of a report's HTML text, blanks collapsed.
    static QString plainText(const QString &html);

Q_SIGNALS:
    void reportChanged();

private:
    Ref<MatchReport> m_report;
};
