#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One row of the event-prediction list: the kind's name and the member's count.
// Its data is the row record {id, name, count}; its look is
// PredictionEventItemRow.qml.
class PredictionEventItemRenderer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap data READ data WRITE setData NOTIFY dataChanged)
    Q_PROPERTY(QString nameText READ nameText NOTIFY dataChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY dataChanged)
public:
    static constexpr int rowHeight = 50;

    explicit PredictionEventItemRenderer(QObject *parent = nullptr);

    QVariantMap data() const { return m_data; }
    void setData(const QVariantMap &data);
    QString nameText() const;
    QString countText() const;

Q_SIGNALS:
    void dataChanged();

private:
    QVariantMap m_data;
};
