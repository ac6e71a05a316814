#pragma once

#include "EventPrediction.h"
#include "EventPredictionType.h"
#include "ValueObject.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// One event kind on the prediction screen: the kind's name and the member's count
// for it, or the invitation to predict while there is none. A tap hands the kind
// to the host's onClick. Its look is PredictionEventRow.qml.
class PredictionEventGroup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the prediction screen")
    Q_PROPERTY(QString groupId READ id CONSTANT)
    Q_PROPERTY(EventPredictionType *eventPredictionType READ eventPredictionTypeObject CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY countTextChanged)
    Q_PROPERTY(bool predicted READ predicted NOTIFY countTextChanged)
public:
    static constexpr int rowHeight = 55;
    using ClickHandler = std::function<void(const Ref<EventPredictionType> &kind)>;

    PredictionEventGroup(
        const QString &id, const Ref<EventPredictionType> &eventPredictionType, QObject *parent = nullptr);

    QString id() const { return m_id; }
    Ref<EventPredictionType> eventPredictionType() const { return m_eventPredictionType; }
    EventPredictionType *eventPredictionTypeObject() const { return m_eventPredictionType.data(); }
    void setOnClick(ClickHandler onClick) { m_onClick = std::move(onClick); }

    QString countText() const { return m_countText; }
    bool predicted() const { return bool(m_eventPrediction); }
    Ref<EventPrediction> eventPrediction() const { return m_eventPrediction; }
    void setEventPrediction(const Ref<EventPrediction> &eventPrediction);

    // A tap anywhere on the row.
    Q_INVOKABLE void click();

Q_SIGNALS:
    void countTextChanged();

private:
    QString m_id;
    Ref<EventPredictionType> m_eventPredictionType;
    ClickHandler m_onClick;
    QString m_countText;
    Ref<EventPrediction> m_eventPrediction;
};
