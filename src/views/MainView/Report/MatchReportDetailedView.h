#pragma once

#include "MatchReport.h"
#include "View.h"

#include <QString>

// One match report: its title, picture and formatted text, two share buttons and
// the back controls. The record shown is the list's own, not a copy.
class MatchReportDetailedView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/Report/MatchReportDetailedView.qml")
    Q_PROPERTY(MatchReport *report READ reportObject NOTIFY reportChanged)
    Q_PROPERTY(QString reportTitle READ reportTitle NOTIFY reportChanged)
    Q_PROPERTY(QString scoreText READ scoreText NOTIFY reportChanged)
    Q_PROPERTY(QString formattedText READ formattedText NOTIFY reportChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY reportChanged)
    Q_PROPERTY(bool textAreaVisible READ textAreaVisible NOTIFY reportChanged)
public:
    Q_INVOKABLE explicit MatchReportDetailedView(QObject *parent = nullptr);
    ~MatchReportDetailedView() override;

    Ref<MatchReport> report() const { return m_report; }
    MatchReport *reportObject() const { return m_report.data(); }
    QString reportTitle() const { return m_report ? m_report->title() : QString(); }
    QString scoreText() const;
    // The report's text reduced to the markup the screen renders.
    QString formattedText() const { return m_formattedText; }
    QString pictureSource() const;
    bool textAreaVisible() const { return m_textAreaVisible; }

    Q_INVOKABLE void backBtn_clickHandler();
    Q_INVOKABLE void facebook_clickHandler();
    Q_INVOKABLE void twitter_clickHandler();
    // A link in the report's text; only web addresses are opened.
    Q_INVOKABLE void linkActivated(const QString &link);

Q_SIGNALS:
    void reportChanged();

protected:
    void onActivate() override;

private:

    Ref<MatchReport> m_report;
    QString m_formattedText;
    bool m_textAreaVisible = false;
};
