/*
 * Provides the conversions, classifications and JSON reading that the DevState sources build on,
 * all as inline functions and constants so that several sources can include them.
 */
#pragma once

// Small helpers shared by the files of DevState.

#include "DevState.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <optional>

namespace devserver::devstate {

constexpr int kClosingMinutes = 5;
constexpr int kMaxTextLength = 500;

inline QString str(const char *s)
{
    return QString::fromLatin1(s);
}

inline int sign(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Both ends count: 11 and 16 are minute kinds, 10 and 17 are not.
inline bool isMinuteKind(int typeId)
{
    return typeId >= 11 && typeId <= 16;
}

// Picks the odd ids within the minute range; 12, 14 and 16 give false, as does any id outside it.
inline bool isFirstHalfKind(int typeId)
{
    return typeId == 11 || typeId == 13 || typeId == 15;
}

// Writes to error without a null test, so callers must pass a valid pointer. An empty file counts
// as a parse error. Success says nothing about the shape: the document may be an array or an
// object.
inline std::optional<QJsonDocument> readJson(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    return doc;
}

// A value that is not an array gives an empty list, and a missing number in an entry becomes 0.
inline QList<DevState::Award> awardsFrom(const QJsonValue &value)
{
    QList<DevState::Award> awards;
    for (const QJsonValue &v : value.toArray())
        awards.append({ v[QStringLiteral("point_type")].toInt(), v[QStringLiteral("points_obtained")].toInt() });
    return awards;
}

inline int awardSum(const QList<DevState::Award> &awards)
{
    int sum = 0;
    for (const auto &a : awards)
        sum += a.points;
    return sum;
}

// Escapes the characters <, >, & and the double quote but not the apostrophe, so attribute values
// have to stand in double quotes.
inline QString xmlEscape(const QString &text)
{
    QString out = text.toHtmlEscaped();
    return out;
}

} // namespace devserver::devstate
