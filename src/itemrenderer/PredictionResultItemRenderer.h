#pragma once

#include "ValueObject.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A row of the match centre's results: the member's score prediction, one event
// prediction or one trivia answer, with its stake and, once settled, the stars won
// (already raised by the entry's awards).
class PredictionResultItemRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(QString message READ message NOTIFY dataChanged)
public:
    explicit PredictionResultItemRenderer(QObject *parent = nullptr);

    QObject *data() const { return m_data; }
    // Rows are reused for other records: the text is made anew each time.
    void setData(QObject *data);
    QString message() const { return m_message; }

    // The row text of a Prediction, an Event_predictions or a Trivia_answers record.
    static QString messageFor(const QObject *record);

Q_SIGNALS:
    void dataChanged();

private:
    QPointer<QObject> m_data;
    QString m_message;
};
