/*
 * Declares a screen that turns one server answer into flat, read-only properties for its QML look.
 * The fields start empty and are written by the result handler, after which a single signal makes
 * QML read them all. Activation starts the request, and exactly one of the two private handlers is
 * meant for each outcome, answer or fault.
 */
#pragma once

#include "StatGroupContainer.h"
#include "ValueObject.h"
#include "View.h"

#include <QList>
#include <QQmlListProperty>
#include <QString>

// Named only in a reference below, so the full definition is needed just where the answer is read.
class PreviousMatchDetailResponse;
namespace services {
class Fault;
}

// One previous match: both teams with their pictures, names and goals, each
// side's scorers, and the two sides' statistics groups paired into blocks.
class VADMatchReportDetailedView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/TeamStat/VADMatchReportDetailedView.qml")
    Q_PROPERTY(QString homeTeamImageURL READ homeTeamImageURL NOTIFY detailChanged)
    Q_PROPERTY(QString awayTeamImageURL READ awayTeamImageURL NOTIFY detailChanged)
    Q_PROPERTY(QString homeTeamName READ homeTeamName NOTIFY detailChanged)
    Q_PROPERTY(QString awayTeamName READ awayTeamName NOTIFY detailChanged)
    Q_PROPERTY(QString homeTeamScore READ homeTeamScore NOTIFY detailChanged)
    Q_PROPERTY(QString awayTeamScore READ awayTeamScore NOTIFY detailChanged)
    Q_PROPERTY(QString homeScorerText READ homeScorerText NOTIFY detailChanged)
    Q_PROPERTY(QString awayScorerText READ awayScorerText NOTIFY detailChanged)
    Q_PROPERTY(QQmlListProperty<StatGroupContainer> statsVGroup READ statsVGroupList NOTIFY detailChanged)
public:
    Q_INVOKABLE explicit VADMatchReportDetailedView(QObject *parent = nullptr);
    ~VADMatchReportDetailedView() override;

    // Web addresses only; empty otherwise.
    QString homeTeamImageURL() const { return m_homeTeamImageURL; }
    QString awayTeamImageURL() const { return m_awayTeamImageURL; }
    QString homeTeamName() const { return m_homeTeamName; }
    QString awayTeamName() const { return m_awayTeamName; }
    // Kept as text, so it is empty rather than 0 until an answer arrives.
    QString homeTeamScore() const { return m_homeTeamScore; }
    QString awayTeamScore() const { return m_awayTeamScore; }
    QString homeScorerText() const { return m_homeScorerText; }
    QString awayScorerText() const { return m_awayScorerText; }
    // Refers to the live list, so a caller holding the reference sees blocks added later.
    const QList<StatGroupContainer *> &statsVGroup() const { return m_statsVGroup; }
    // Gives QML the same list in the form it needs for object lists.
    QQmlListProperty<StatGroupContainer> statsVGroupList();


Q_SIGNALS:
    // Shared by all nine properties, so it must follow the last field written.
    void detailChanged();

protected:
    // Expects the match under the key "item" in the screen's data; without it or its game id,
    // nothing is requested.
    void onActivate() override;

private:
    void vad_previous_match_detailResult_resultHandler(const Ref<PreviousMatchDetailResponse> &answer);
    // The fault's content is not used; the fields keep what they held.
    void vad_previous_match_detailResult_faultHandler(const services::Fault &fault);

    QString m_homeTeamImageURL;
    QString m_awayTeamImageURL;
    QString m_homeTeamName;
    QString m_awayTeamName;
    QString m_homeTeamScore;
    QString m_awayTeamScore;
    QString m_homeScorerText;
    QString m_awayScorerText;
    QList<StatGroupContainer *> m_statsVGroup;
};
