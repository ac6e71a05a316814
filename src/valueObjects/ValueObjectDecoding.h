/*
 * Brings a JSON value to a plain Scalar, converts it by the rule chosen for its JSON kind and the
 * field's kind, and stores the result through the property's own setter. applyField is the way in
 * for parsed documents: it handles trees, nested records and lists itself, going back into the
 * decoder for the latter two, and passes the rest to applyScalar. Code that reads raw text can
 * fill a Scalar itself and call applyScalar directly. A conversion that fails writes nothing, so
 * the field keeps the value it had.
 */
#pragma once

// The field conversions of ValueObjectDecoder, shared by its document filling and
// its one-pass JSON reader. Internal to the decoder.

#include "ValueObjectDecoder.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <cmath>

namespace decoding {

using R = ValueObjectDecoder::Rule;

// One JSON value that is neither an object nor an array.
struct Scalar
{
    QJsonValue::Type type = QJsonValue::Null;
    bool boolean = false;
    double number = 0;
    bool whole = false; // a whole number, held exactly in `integer`
    bool integerToken = false; // written as an integer that fits 64 bits
    // Meaningful only while `whole` is true; otherwise it stays 0 and `number` is the value to
    // use.
    qint64 integer = 0;
    QString text;
};

// The bound lies just under 2^63 (about 9.223e18), so the cast cannot overflow. 12.0 becomes whole
// with integer 12; 12.5 and 1e19 stay not whole and are handled as doubles.
inline void setWhole(Scalar *s)
{
    const double d = s->number;
    s->whole = std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18;
    if (s->whole)
        s->integer = qint64(d);
}

// `integerToken` stays false here, because a parsed value does not tell how its number was
// written.
inline Scalar scalarOf(const QJsonValue &v)
{
    Scalar s;
    s.type = v.type();
    switch (s.type) {
    case QJsonValue::Bool:
        s.boolean = v.toBool();
        break;
    case QJsonValue::Double:
        s.number = v.toDouble();
        setWhole(&s);
        if (s.whole)
            s.integer = v.toInteger(s.integer); // exact even beyond 53 bits
        break;
    case QJsonValue::String:
        s.text = v.toString();
        break;
    default:
        break;
    }
    return s;
}

inline QString numberText(const Scalar &s)
{
    // A whole number is written without a decimal point or an exponent: 0 -> "0".
    if (s.whole)
        return QString::number(s.integer);
    // Whole but too large for `integer`: 1e19 is written out as 10000000000000000000 rather than
    // with an exponent.
    if (std::isfinite(s.number) && std::trunc(s.number) == s.number)
        return QString::number(s.number, 'f', 0);
    // The shortest digits that read back as the same double, so 0.1 does not grow a tail of binary
    // rounding.
    return QString::number(s.number, 'g', QLocale::FloatingPointShortest);
}

// The number's spelling decides its type: 5 becomes a 64-bit integer, while 5.0 and 5e0 become
// doubles. A null becomes a variant holding nullptr, which differs from an invalid variant.
inline QVariant variantOf(const Scalar &s)
{
    switch (s.type) {
    case QJsonValue::Bool:
        return s.boolean;
    case QJsonValue::Double:
        return s.integerToken ? QVariant(qlonglong(s.integer)) : QVariant(s.number);
    case QJsonValue::String:
        return s.text;
    default:
        return QVariant::fromValue(nullptr);
    }
}

// Blanks around the number are allowed, so " 12.5 " gives 12.5. On failure `out` is left
// untouched, and callers must not read it.
inline bool parseNumber(const QString &text, double *out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(d))
        return false;
    *out = d;
    return true;
}

// Writes straight through the setter of the class that declares the field.
template <class T> inline void writeField(ValueObject *target, const FieldInfo &f, T value)
{
    int status = -1;
    int flags = 0;
    // The argument layout that Qt's generated property code expects, with the value's address
    // first. That code casts the address back blindly, so T must be exactly the property's C++
    // type.
    void *argv[] = { &value, nullptr, &status, &flags };
    // The direct call skips the walk through the base classes and therefore takes the index local
    // to the declaring class; the fallback takes the index counted over the whole class chain.
    if (f.declaringType && f.declaringType->d.static_metacall)
        f.declaringType->d.static_metacall(target, QMetaObject::WriteProperty, f.localIndex, argv);
    else
        QMetaObject::metacall(target, QMetaObject::WriteProperty, f.propertyIndex, argv);
}

inline void applyScalar(ValueObject *target, const FieldInfo &f, R rule, const Scalar &v)
{
    switch (rule) {
    // A Scalar cannot hold an object or an array, so the last two have nothing to write here.
    case R::Keep:
    case R::Nested:
    case R::Elements:
        return;
    case R::Take:
        switch (f.kind) {
        case FieldInfo::Text:
            // "" is present, not absent
            writeField<QString>(target, f, v.text.isNull() ? QString(QLatin1String("")) : v.text);
            return;
        case FieldInfo::Boolean:
            writeField<bool>(target, f, v.boolean);
            return;
        case FieldInfo::Real:
            writeField<double>(target, f, v.number);
            return;
        default:
            return;
        }
    case R::NumberToText:
        writeField<QString>(target, f, numberText(v));
        return;
    case R::BoolToText:
        writeField<QString>(target, f, v.boolean ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case R::NumberToInt:
        writeField<int>(target, f, ValueObjectDecoder::clampToInt(v.number));
        return;
    case R::TextToInt: {
        double d;
        if (parseNumber(v.text, &d))
            writeField<int>(target, f, ValueObjectDecoder::clampToInt(d));
        return;
    }
    case R::BoolToInt:
        writeField<int>(target, f, v.boolean ? 1 : 0);
        return;
    case R::TextToReal: {
        double d;
        if (parseNumber(v.text, &d))
            writeField<double>(target, f, d);
        return;
    }
    case R::BoolToReal:
        writeField<double>(target, f, v.boolean ? 1.0 : 0.0);
        return;
    case R::NumberToBool:
        writeField<bool>(target, f, v.number != 0);
        return;
    case R::TextToBool: {
        // Blank text counts as empty and gives false; a word such as "yes" matches neither branch
        // and leaves the field alone.
        const QString s = v.text.trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            writeField<bool>(target, f, true);
        else if (s.isEmpty() || s == QLatin1String("false") || s == QLatin1String("0"))
            writeField<bool>(target, f, false);
        return;
    }
    case R::Tree:
        writeField<QVariant>(target, f, variantOf(v));
        return;
    }
}

inline void applyField(ValueObject *target, const FieldInfo &f, const QJsonValue &v)
{
    const R rule = ValueObjectDecoder::rule(v.type(), f.kind);
    switch (rule) {
    case R::Keep:
        return;
    case R::Tree:
        writeField<QVariant>(target, f, v.toVariant());
        return;
    case R::Nested: {
        const ValueObjectRef child = ValueObjectDecoder::fromJson(f.type, v.toObject());
        // The setter gets a bare pointer, and the reference held here ends with this case, so it
        // guarantees the child's life only for the length of the call.
        if (child)
            writeField<QObject *>(target, f, child.data());
        return;
    }
    case R::Elements: {
        const ValueObjectListRef list = ValueObjectDecoder::listFromJson(f.type, v.toArray());
        if (list)
            writeField<QVariant>(target, f, QVariant::fromValue(list));
        return;
    }
    default:
        applyScalar(target, f, rule, scalarOf(v));
        return;
    }
}

} // namespace decoding
