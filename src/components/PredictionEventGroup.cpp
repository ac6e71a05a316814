/*
 * Holds one row's kind, count text and tap handler.
 */
#include "PredictionEventGroup.h"

#include "LocalizedStrings.h"

PredictionEventGroup::PredictionEventGroup(
    const QString &id, const Ref<EventPredictionType> &eventPredictionType, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_eventPredictionType(eventPredictionType)
    , m_countText(LocalizedStrings::getString(QStringLiteral("PREDICT")))
{
    setObjectName(id);
}

void PredictionEventGroup::setEventPrediction(const Ref<EventPrediction> &eventPrediction)
{
    // Null is ignored, so a row that has a prediction never goes back to the invitation.
    if (!eventPrediction)
        return;
    m_eventPrediction = eventPrediction;
    m_countText = QString::number(eventPrediction->count());
    // The same signal also announces predicted().
    emit countTextChanged();
}

void PredictionEventGroup::click()
{
    if (m_onClick)
        m_onClick(m_eventPredictionType);
}
