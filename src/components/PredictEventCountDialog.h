#pragma once

#include "EventPrediction.h"
#include "EventPredictionType.h"
#include "ModalDialog.h"
#include "ValueObject.h"

#include <QString>
#include <functional>

// The count (for the minute kinds, the minute) of one event kind and the stake
// on it, with OK and Cancel. A wrong minute or a stake of 0 is refused here;
// accepted values go to the close handler, which applies the member's stars.
// At most one exists; OK with accepted values or Cancel closes it, and the next
// showDialog starts afresh.
class PredictEventCountDialog : public ModalDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through showDialog")
    Q_CLASSINFO("look", "components/PredictEventCountDialog.qml")
    Q_PROPERTY(QString predictMessageText READ predictMessageText NOTIFY eventPredictionTypeChanged)
    Q_PROPERTY(bool minuteKind READ minuteKind NOTIFY eventPredictionTypeChanged)
    Q_PROPERTY(QString countValue READ countValue WRITE setCountValue NOTIFY countValueChanged)
    Q_PROPERTY(QString betValue READ betValue WRITE setBetValue NOTIFY betValueChanged)
public:
    using CloseHandler = std::function<void(const Ref<EventPredictionType> &kind, int count, int bet)>;

    static inline const QString firstHalfMessage = QStringLiteral("Invalid minute\nValid minutes are 1-45");
    static inline const QString secondHalfMessage = QStringLiteral("Invalid minute\nValid minutes are 46-90");
    static inline const QString noStakeMessage = QStringLiteral("Please enter your bet points");

    static PredictEventCountDialog *showDialog(const Ref<EventPredictionType> &eventPredictionType,
        const Ref<EventPrediction> &eventPrediction, CloseHandler closeHandler);
    static void closeDialog();
    // The held dialog, or nullptr.
    static PredictEventCountDialog *dialog();

    // The kinds whose count is a minute of the first half (1 to 45) and of the
    // second half (46 to 90).
    static bool isFirstHalfMinutePrediction(int kindId);
    static bool isSecondHalfMinutePrediction(int kindId);
    // The refusal of these values, or a null text when they are accepted.
    static QString refusal(int kindId, int count, int bet);

    Ref<EventPredictionType> eventPredictionType() const { return m_eventPredictionType; }
    Ref<EventPrediction> eventPrediction() const { return m_eventPrediction; }
    QString predictMessageText() const { return m_predictMessageText; }
    bool minuteKind() const;
    QString countValue() const { return m_countValue; }
    void setCountValue(const QString &value);
    QString betValue() const { return m_betValue; }
    void setBetValue(const QString &value);

    Q_INVOKABLE void onOK();
    Q_INVOKABLE void onCancel();
    Q_INVOKABLE void close() override;

Q_SIGNALS:
    void eventPredictionTypeChanged();
    void countValueChanged();
    void betValueChanged();

private:
    explicit PredictEventCountDialog(QObject *parent = nullptr);
    void init();

    Ref<EventPredictionType> m_eventPredictionType;
    Ref<EventPrediction> m_eventPrediction;
    CloseHandler m_closeHandler;
    QString m_predictMessageText;
    QString m_countValue;
    QString m_betValue;
};
