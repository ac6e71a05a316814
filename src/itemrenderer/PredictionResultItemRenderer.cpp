/*
 * Turns a record of one of three types into a block of text, built when the data is set and kept
 * until the next call. The record's own changes are not listened to, so an edit in place shows
 * only after setData runs again.
 */
#include "PredictionResultItemRenderer.h"

#include "Event_prediction_type.h"
#include "Event_predictions.h"
#include "Prediction.h"
#include "Trivia_answers.h"
#include "Trivium.h"

PredictionResultItemRenderer::PredictionResultItemRenderer(QObject *parent)
    : QObject(parent)
{
}

void PredictionResultItemRenderer::setData(QObject *data)
{
    m_data = data;
    m_message = messageFor(data);
    emit dataChanged();
}

// A processed 2 - 1 prediction with wager 50 and 120 points gives three lines: "SCORE PREDICTION:
// 2 - 1", "BET: 50" and "STARS OBTAINED: 120". A trivia answer has no bet line.
QString PredictionResultItemRenderer::messageFor(const QObject *record)
{
    const QString bet = QStringLiteral("\nBET: ");
    QString text;
    int processed = 0;
    int points = 0;
    if (const auto *p = qobject_cast<const Prediction *>(record)) {
        text = QStringLiteral("SCORE PREDICTION: ") + QString::number(p->home_team_score()) + QStringLiteral(" - ")
            + QString::number(p->visiting_team_score()) + bet + QString::number(p->wager());
        processed = p->is_processed();
        points = p->points_obtained();
    } else if (const auto *e = qobject_cast<const Event_predictions *>(record)) {
        const QString name = e->event_prediction_type() ? e->event_prediction_type()->name() : QString();
        text = name + QStringLiteral(": ") + QString::number(e->count()) + bet + QString::number(e->wager());
        processed = e->is_processed();
        points = e->points_obtained();
    } else if (const auto *t = qobject_cast<const Trivia_answers *>(record)) {
        text = QStringLiteral("TRIVIA: ") + (t->trivium() ? t->trivium()->question() : QString());
        processed = t->is_processed();
        points = t->points_obtained();
    } else {
        // A null record also ends here, because qobject_cast passes null through.
        return {};
    }
    if (processed != 0)
        text += QStringLiteral("\nSTARS OBTAINED: ") + QString::number(points);
    return text;
}
