/*
 * Gives loosely typed values a truth test and a list form. toArray asks isFalse first, so a
 * missing value, 0, false or an empty text becomes an empty list, and anything else that is not a
 * sequence becomes a list of one.
 */
#include "VectorUtil.h"

#include <QSequentialIterable>
#include <cmath>

bool VectorUtil::isFalse(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return d == 0 || std::isnan(d);
    }
    default:
        break;
    }
    // Of the remaining types only a null QObject pointer counts as false; an empty list counts as
    // true.
    if (type.flags().testFlag(QMetaType::PointerToQObject))
        return value.value<QObject *>() == nullptr;
    return false;
}

QVariantList VectorUtil::toArray(const QVariant &value)
{
    if (isFalse(value))
        return QVariantList();
    if (value.metaType() == QMetaType::fromType<QVariantList>())
        return value.toList();
    // Text and bytes are kept whole: "abc" gives one element, while a QStringList of two gives
    // two.
    if (value.metaType() != QMetaType::fromType<QString>() && value.metaType() != QMetaType::fromType<QByteArray>()
        && value.canView<QSequentialIterable>()) {
        const QSequentialIterable sequence = value.value<QSequentialIterable>();
        QVariantList list;
        list.reserve(sequence.size());
        for (const QVariant &element : sequence)
            list.append(element);
        return list;
    }
    return QVariantList { value };
}
