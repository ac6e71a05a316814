#pragma once

#include "Match.h"
#include "Prediction.h"
#include "PredictionEventResponse.h"
#include "ValueObject.h"
#include "View.h"

#include <QVariantList>

// The member's predicted counts of five event kinds for one match, read from the
// count fields of the score prediction, under the two teams' names. Read-only;
// an answer of the per-kind count update writes one count and rebuilds the rows.
class PredictEventsView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/PredictEventsView.qml")
    Q_PROPERTY(QVariantList predictionEvents READ predictionEvents NOTIFY predictionEventsChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY predictionEventsChanged)
public:
    Q_INVOKABLE explicit PredictEventsView(QObject *parent = nullptr);

    Ref<Match> match() const { return m_match; }
    Ref<Prediction> prediction() const { return m_prediction; }
    // The five rows {id, name, count}, always in the same order.
    QVariantList predictionEvents() const { return m_predictionEvents; }
    QString headerText() const { return m_headerText; }

    void updatePredictionCount(int match_id, int event_type_id, int count);
    void updatePredictionCountResult(const Ref<PredictionEventResponse> &response);

    // A tap on a row changes nothing.
    Q_INVOKABLE void predictionEventList_clickHandler(int index);

Q_SIGNALS:
    void predictionEventsChanged();

protected:
    void onActivate() override;

private:
    void readData();
    QVariantList rows() const;
    QString header() const;
    // The rows and heading from the match and prediction held; announced unless
    // nothing changed and evenIfSame is false.
    void build(bool evenIfSame = true);

    Ref<Match> m_match;
    Ref<Prediction> m_prediction;
    QVariantList m_predictionEvents;
    QString m_headerText;
};
