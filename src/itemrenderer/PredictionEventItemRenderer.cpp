/*
 * Keeps the row's record map and derives both texts from it on each read, so one signal refreshes
 * them together.
 */
#include "PredictionEventItemRenderer.h"

PredictionEventItemRenderer::PredictionEventItemRenderer(QObject *parent)
    : QObject(parent)
{
}

void PredictionEventItemRenderer::setData(const QVariantMap &data)
{
    if (m_data == data)
        return;
    m_data = data;
    emit dataChanged();
}

QString PredictionEventItemRenderer::nameText() const
{
    return m_data.value(QStringLiteral("name")).toString();
}

QString PredictionEventItemRenderer::countText() const
{
    const QVariant count = m_data.value(QStringLiteral("count"));
    // A missing count gives empty text, while a stored 0 shows as "0".
    return count.isValid() ? QString::number(count.toInt()) : QString();
}
