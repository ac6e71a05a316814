/*
 * Builds records from JSON objects, JSON arrays and flat XML, guided by the field description of
 * the record type rather than by code for each type. A new record is created with its filling flag
 * set, its fields are applied one by one, and endFilling runs before it is handed out, since
 * setters send no change notification while the flag is on. XML texts are wrapped as JSON strings
 * and take the same applyField path as JSON values.
 */
#include "ValueObjectDecoder.h"
#include "ValueObjectDecoding.h"

#include <QMetaProperty>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

using namespace decoding;

namespace {

// The decoder's decisions, in one place. Rows: the kind of the JSON value.
// Columns: Int, Text, Boolean, Real, Object, Record, List.
constexpr int kindCount = 7;
// The rules are indexed by the numeric value of FieldInfo::Kind, so the order of that enum, the
// columns and kindCount must change together. A JSON string for a Boolean field reads row String,
// index 2: TextToBool.
struct RuleRow
{
    QJsonValue::Type json;
    R rules[kindCount];
};

// clang-format off
constexpr RuleRow conversionTable[] = {
    //                       Int             Text             Boolean          Real            Object   Record     List
    { QJsonValue::Null,    { R::Keep,        R::Keep,         R::Keep,         R::Keep,        R::Keep, R::Keep,   R::Keep } },
    { QJsonValue::Undefined,{ R::Keep,       R::Keep,         R::Keep,         R::Keep,        R::Keep, R::Keep,   R::Keep } },
    { QJsonValue::Bool,    { R::BoolToInt,   R::BoolToText,   R::Take,         R::BoolToReal,  R::Tree, R::Keep,   R::Keep } },
    { QJsonValue::Double,  { R::NumberToInt, R::NumberToText, R::NumberToBool, R::Take,        R::Tree, R::Keep,   R::Keep } },
    { QJsonValue::String,  { R::TextToInt,   R::Take,         R::TextToBool,   R::TextToReal,  R::Tree, R::Keep,   R::Keep } },
    { QJsonValue::Array,   { R::Keep,        R::Keep,         R::Keep,         R::Keep,        R::Tree, R::Keep,   R::Elements } },
    { QJsonValue::Object,  { R::Keep,        R::Keep,         R::Keep,         R::Keep,        R::Tree, R::Nested, R::Keep } },
};
// clang-format on

} // namespace

ValueObjectDecoder::Rule ValueObjectDecoder::rule(QJsonValue::Type json, FieldInfo::Kind kind)
{
    for (const RuleRow &row : conversionTable) {
        if (row.json == json)
            return row.rules[int(kind)];
    }
    return R::Keep;
}

// Drops the fraction toward zero and saturates at the int limits: 2.9 gives 2, -2.9 gives -2, 3e9
// gives 2147483647. Not-a-number gives 0.
int ValueObjectDecoder::clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined behaviour.
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

QString ValueObjectDecoder::numberText(const QJsonValue &number)
{
    return decoding::numberText(scalarOf(number));
}

// Returns null when the type cannot be created. Otherwise the record stays silent until the caller
// ends the filling.
ValueObjectRef ValueObjectDecoder::createForFilling(const QMetaObject *type)
{
    ValueObjectRef record = ValueObject::create(type);
    if (record)
        record->m_filling = true;
    return record;
}

void ValueObjectDecoder::fill(ValueObject *target, const QJsonObject &object)
{
    if (!target)
        return;
    const TypeInfo &info = target->typeInfo();
    // Walk the record's fields and look each key up: unknown keys are never touched.
    for (const FieldInfo &f : info.fields) {
        // A missing key leaves the field at its present value, while a key holding null still
        // reaches applyField.
        const auto it = object.constFind(QLatin1String(f.latin1Name));
        if (it != object.constEnd())
            applyField(target, f, it.value());
    }
}

ValueObjectRef ValueObjectDecoder::fromJson(const QMetaObject *type, const QJsonObject &object)
{
    ValueObjectRef record = createForFilling(type);
    if (!record)
        return {};
    fill(record.data(), object);
    endFilling(record.data());
    return record;
}

// Keeps the array's order but may return fewer rows: an object, a number and an object give two
// records, so list positions need not match array positions.
ValueObjectListRef ValueObjectDecoder::listFromJson(const QMetaObject *elementType, const QJsonArray &array)
{
    auto list = ValueObjectList::create(elementType);
    QList<ValueObjectRef> items;
    items.reserve(array.size());
    for (const QJsonValue &v : array) {
        // An element that is not an object cannot become a record: it is left out.
        if (v.isObject()) {
            if (ValueObjectRef r = fromJson(elementType, v.toObject()))
                items.append(r);
        }
    }
    adoptItems(list.data(), std::move(items));
    return list;
}

// Returns null with a message on failure; on success the message is left empty. The error argument
// may be null.
ValueObjectRef ValueObjectDecoder::decodeXml(const QMetaObject *type, const QByteArray &xml, Error *error)
{
    Error local;
    Error *e = error ? error : &local;
    e->message.clear();
    ValueObjectRef record = createForFilling(type);
    if (!record) {
        e->message = QStringLiteral("no such record type");
        return {};
    }
    QXmlStreamReader reader(xml);
    int depth = 0;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                sawRoot = true;
                continue;
            }
            if (depth == 2) {
                const QString name = reader.name().toString();
                const FieldInfo *f = record->typeInfo().field(name);
                // Read even when no field matches, because this consumes the whole element and
                // keeps the depth right: 2 on entry, back to 1 afterwards. Text inside nested
                // elements is dropped.
                const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
                --depth; // readElementText consumed the end element
                if (reader.hasError())
                    break;
                if (f)
                    applyField(record.data(), *f, QJsonValue(text));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    endFilling(record.data());
    // An error late in the input discards the whole record, including fields already applied.
    if (reader.hasError() || !sawRoot) {
        e->message = QStringLiteral("the answer is not XML");
        return {};
    }
    return record;
}
