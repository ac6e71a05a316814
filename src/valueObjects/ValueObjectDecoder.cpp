#include "ValueObjectDecoder.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaProperty>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

using R = ValueObjectDecoder::Rule;

namespace {

// The decoder's decisions, in one place. Rows: the kind of the JSON value.
// Columns: Int, Text, Boolean, Real, Object, Record, List.
constexpr int kindCount = 7;
struct RuleRow
{
    QJsonValue::Type json;
    R rules[kindCount];
};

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

bool parseNumber(const QString &text, double *out)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(d))
        return false;
    *out = d;
    return true;
}

// Writes straight through the property's setter, without a QVariant on the way.
template<class T>
inline void writeField(ValueObject *target, const FieldInfo &f, T value)
{
    void *argv[] = { &value, nullptr };
    QMetaObject::metacall(target, QMetaObject::WriteProperty, f.propertyIndex, argv);
}

void applyField(ValueObject *target, const FieldInfo &f, const QJsonValue &v)
{
    switch (ValueObjectDecoder::rule(v.type(), f.kind)) {
    case R::Keep:
        return;
    case R::Take:
        switch (f.kind) {
        case FieldInfo::Text: {
            QString s = v.toString();
            if (s.isNull())
                s = QLatin1String(""); // "" is present, not absent
            writeField<QString>(target, f, s);
            return;
        }
        case FieldInfo::Boolean:
            writeField<bool>(target, f, v.toBool());
            return;
        case FieldInfo::Real:
            writeField<double>(target, f, v.toDouble());
            return;
        default:
            return;
        }
    case R::NumberToText:
        writeField<QString>(target, f, ValueObjectDecoder::numberText(v));
        return;
    case R::BoolToText:
        writeField<QString>(target, f, v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case R::NumberToInt:
        writeField<int>(target, f, ValueObjectDecoder::clampToInt(v.toDouble()));
        return;
    case R::TextToInt: {
        double d;
        if (parseNumber(v.toString(), &d))
            writeField<int>(target, f, ValueObjectDecoder::clampToInt(d));
        return;
    }
    case R::BoolToInt:
        writeField<int>(target, f, v.toBool() ? 1 : 0);
        return;
    case R::TextToReal: {
        double d;
        if (parseNumber(v.toString(), &d))
            writeField<double>(target, f, d);
        return;
    }
    case R::BoolToReal:
        writeField<double>(target, f, v.toBool() ? 1.0 : 0.0);
        return;
    case R::NumberToBool:
        writeField<bool>(target, f, v.toDouble() != 0);
        return;
    case R::TextToBool: {
        const QString s = v.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1"))
            writeField<bool>(target, f, true);
        else if (s.isEmpty() || s == QLatin1String("false") || s == QLatin1String("0"))
            writeField<bool>(target, f, false);
        return;
    }
    case R::Tree:
        writeField<QVariant>(target, f, v.toVariant());
        return;
    case R::Nested: {
        const ValueObjectRef child = ValueObjectDecoder::fromJson(f.type, v.toObject());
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
    }
}

} // namespace

ValueObjectDecoder::Rule ValueObjectDecoder::rule(QJsonValue::Type json, FieldInfo::Kind kind)
{
    for (const RuleRow &row : conversionTable) {
        if (row.json == json)
            return row.rules[int(kind)];
    }
    return R::Keep;
}

int ValueObjectDecoder::clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

QString ValueObjectDecoder::numberText(const QJsonValue &number)
{
    const double d = number.toDouble();
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.007199254740992e15) {
        const qint64 i = number.toInteger(qint64(d));
        return QString::number(i);
    }
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

void ValueObjectDecoder::fill(ValueObject *target, const QJsonObject &object)
{
    if (!target)
        return;
    const TypeInfo &info = target->typeInfo();
    // Walk the record's fields and look each key up: unknown keys are never touched.
    for (const FieldInfo &f : info.fields) {
        const auto it = object.constFind(QLatin1String(f.latin1Name));
        if (it != object.constEnd())
            applyField(target, f, it.value());
    }
}

ValueObjectRef ValueObjectDecoder::fromJson(const QMetaObject *type, const QJsonObject &object)
{
    ValueObjectRef record = ValueObject::create(type);
    fill(record.data(), object);
    return record;
}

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
    list->append(items);
    return list;
}

static QJsonDocument parse(const QByteArray &json, ValueObjectDecoder::Error *error)
{
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError && error)
        error->message = QStringLiteral("the answer is not JSON (%1 at offset %2)").arg(pe.errorString()).arg(pe.offset);
    return doc;
}

ValueObjectRef ValueObjectDecoder::decodeRecord(const QMetaObject *type, const QByteArray &json, Error *error)
{
    Error local;
    Error *e = error ? error : &local;
    e->message.clear();
    const QJsonDocument doc = parse(json, e);
    if (e->isError())
        return {};
    if (!doc.isObject()) {
        e->message = QStringLiteral("the answer is not a JSON object");
        return {};
    }
    return fromJson(type, doc.object());
}

ValueObjectListRef ValueObjectDecoder::decodeList(const QMetaObject *elementType, const QByteArray &json,
                                                  Error *error)
{
    Error local;
    Error *e = error ? error : &local;
    e->message.clear();
    const QJsonDocument doc = parse(json, e);
    if (e->isError())
        return {};
    if (!doc.isArray()) {
        e->message = QStringLiteral("the answer is not a JSON array");
        return {};
    }
    return listFromJson(elementType, doc.array());
}

ValueObjectRef ValueObjectDecoder::decodeXml(const QMetaObject *type, const QByteArray &xml, Error *error)
{
    Error local;
    Error *e = error ? error : &local;
    e->message.clear();
    ValueObjectRef record = ValueObject::create(type);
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
    if (reader.hasError() || !sawRoot) {
        e->message = QStringLiteral("the answer is not XML");
        return {};
    }
    return record;
}
