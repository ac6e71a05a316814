/*
 * Bundles one prediction, as a nested record, with two typed lists: the event predictions and the
 * trivia answers.
 */
#pragma once

#include "Event_predictions.h"
#include "Prediction.h"
#include "Trivia_answers.h"
#include "ValueObject.h"

class PredictionResult : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(PredictionResult)
    KV_LIST(Event_predictions, event_predictions)
    KV_LIST(Trivia_answers, trivia_answers)
    KV_RECORD(Prediction, prediction)
};
