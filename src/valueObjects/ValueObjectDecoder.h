#pragma once

#include "ValueObject.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

// Turns server answers into typed records. One bad field never fails or crashes
// the whole answer; only a text that is not JSON (or not XML) and a top level of
// the wrong shape are reported, with a message that quotes nothing of the answer.
class ValueObjectDecoder
{
public:
    struct Error
    {
        QString message;
        bool isError() const { return !message.isEmpty(); }
    };

    // What one answer may become, besides its bytes: every record, list and
    // free-form value read counts one, and an answer that holds more is refused
    // as soon as the reader gets there. Far above any real answer (the largest
    // holds a few thousand records); a run of empty objects would otherwise grow
    // to more than a hundred times its own size.
    static constexpr qsizetype defaultValueLimit = 100000;

    // These read the answer's text straight into records, in one pass.
    // A record answer: the top level must be a JSON object.
    static ValueObjectRef decodeRecord(const QMetaObject *type, const QByteArray &json, Error *error = nullptr,
        qsizetype valueLimit = defaultValueLimit);
    // A list answer: the top level must be a JSON array.
    static ValueObjectListRef decodeList(const QMetaObject *elementType, const QByteArray &json,
        Error *error = nullptr, qsizetype valueLimit = defaultValueLimit);
    // A free-form answer: a JSON object or array as maps, lists, texts and numbers.
    static QVariant decodeTree(const QByteArray &json, Error *error = nullptr, qsizetype valueLimit = defaultValueLimit);

    template <class T> static QSharedPointer<T> decode(const QByteArray &json, Error *error = nullptr)
    {
        return decodeRecord(&T::staticMetaObject, json, error).template objectCast<T>();
    }

    // Filling from an already parsed document, at every depth: the same records.
    static ValueObjectRef fromJson(const QMetaObject *type, const QJsonObject &object);
    static ValueObjectListRef listFromJson(const QMetaObject *elementType, const QJsonArray &array);
    static void fill(ValueObject *target, const QJsonObject &object);

    // The XML reading of a record (the reply of two posting operations): each child
    // element of the root whose name is a field gives that field its text.
    static ValueObjectRef decodeXml(const QMetaObject *type, const QByteArray &xml, Error *error = nullptr);

    // The conversions, one rule per JSON kind and field kind.
    enum class Rule {
        Keep, // leave the field at its initial value (null, and kinds that cannot convert)
        Take, // the JSON value as it is
        NumberToText, // decimal text: 0 -> "0", 12.5 -> "12.5"
        BoolToText, // "true" / "false"
        TextToInt, // the number the text spells, cut toward zero and clamped; else keep
        NumberToInt, // cut toward zero, clamped to 32 bits
        BoolToInt, // 1 / 0
        TextToReal, // the number the text spells; else keep
        BoolToReal, // 1 / 0
        NumberToBool, // non-zero is true
        TextToBool, // "true" and "1" are true, "false", "0" and "" false; else keep
        Tree, // a free-form tree of maps, lists, texts and numbers
        Nested, // a record filled by the same rules
        Elements, // a list of records, one per object element
    };
    static Rule rule(QJsonValue::Type json, FieldInfo::Kind kind);

    // Conversions used by the rules, public for the table test.
    static int clampToInt(double value);
    static QString numberText(const QJsonValue &number);

    // How deep objects and arrays may nest in an answer.
    static constexpr int maxDepth = 1024;

private:
    class Reader;
    friend class Reader;
    template <class Result, class ReadTop>
    static Result decodeTop(const QByteArray &json, Error *error, qsizetype valueLimit, const char *openers,
        const QString &wrongShape, ReadTop readTop);
    static ValueObjectRef createForFilling(const QMetaObject *type);
    static void endFilling(ValueObject *record) { record->m_filling = false; }
    static void adoptItems(ValueObjectList *list, QList<ValueObjectRef> &&items) { list->m_items = std::move(items); }
};
