// Feeds arbitrary bytes to the answer decoder, as a record and as a list answer of
// every record type, and to the XML reading. The records it reads are checked
// against QJsonDocument's reading of the same text: the same texts must count as
// JSON, and the records filled from both readings must be equal.
#include "RecordTypes.h"
#include "ValueObjectDecoder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>

#include <cstdio>
#include <cstdlib>

namespace {

// Aborting is what makes the fuzzer keep the input as a failing case. The class name goes out
// first because one input is tried against every record type, and the input alone would not tell
// which one failed.
[[noreturn]] void mismatch(const QMetaObject *type, const char *what)
{
    std::fprintf(stderr, "decoder mismatch for %s: %s\n", type->className(), what);
    std::abort();
}

// Declared ahead because the two comparisons call each other: records hold lists, and lists hold
// records.
bool sameList(const ValueObjectList *a, const ValueObjectList *b);

// Walks the type's field table and compares by value, since the two readings build separate
// objects. Nested records and lists are followed down to their plain fields; a null equals only
// another null.
bool sameRecord(const ValueObject *a, const ValueObject *b)
{
    if (!a || !b)
        return a == b;
    if (a->metaObject() != b->metaObject())
        return false;
    for (const FieldInfo &f : a->typeInfo().fields) {
        const QVariant va = a->fieldValue(f.name);
        const QVariant vb = b->fieldValue(f.name);
        switch (f.kind) {
        case FieldInfo::Int:
        case FieldInfo::Boolean:
        case FieldInfo::Real:
        case FieldInfo::Object:
            if (va != vb)
                return false;
            break;
        case FieldInfo::Text:
            // QString treats a null text and an empty one as equal, so the null state is compared
            // as well: null on one side and "" on the other is a difference.
            if (va.toString() != vb.toString() || va.toString().isNull() != vb.toString().isNull())
                return false;
            break;
        case FieldInfo::Record: {
            auto *ra = qobject_cast<ValueObject *>(va.value<QObject *>());
            auto *rb = qobject_cast<ValueObject *>(vb.value<QObject *>());
            // Checking the declared type of ra is enough: sameRecord then demands the same class
            // of rb, and fails when just one of them is null.
            if ((ra && ra->metaObject() != f.type) || !sameRecord(ra, rb))
                return false;
            break;
        }
        case FieldInfo::List:
            if (!sameList(qobject_cast<ValueObjectList *>(va.value<QObject *>()),
                    qobject_cast<ValueObjectList *>(vb.value<QObject *>())))
                return false;
            break;
        }
    }
    return true;
}

bool sameList(const ValueObjectList *a, const ValueObjectList *b)
{
    if (!a || !b)
        return a == b;
    // Equal counts must be settled first, because the loop reads b at the positions of a.
    if (a->count() != b->count() || a->elementType() != b->elementType())
        return false;
    for (int i = 0; i < a->count(); ++i) {
        if (a->value(i)->metaObject() != a->elementType() || !sameRecord(a->value(i).data(), b->value(i).data()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    bool isJson = parseError.error == QJsonParseError::NoError;
    if (!isJson) {
        // QJsonDocument takes only an object or an array at the top; the decoder also
        // knows a lone text, number, boolean or null as JSON of the wrong shape.
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + bytes + "]", &parseError);
        // The count keeps the wrapping honest: "7" becomes "[7]" with one element and passes,
        // while "1,2" becomes two elements and an empty input none, so neither counts as JSON.
        isJson = parseError.error == QJsonParseError::NoError && wrapped.array().size() == 1;
    }

    for (const QMetaObject *type : RecordTypes::all()) {
        // All three decode calls share this object. For "[]" the record call reports an error and
        // the list call must then succeed with isError() false, so a decoder that left the old
        // error standing would fail here.
        ValueObjectDecoder::Error error;
        const ValueObjectRef record = ValueObjectDecoder::decodeRecord(type, bytes, &error);
        // A lone value such as "7" leaves the document empty, so it takes the refusal branch both
        // here and for the list, each time with the message for the wrong shape.
        if (isJson && document.isObject()) {
            if (!record || error.isError())
                mismatch(type, "a JSON object was refused");
            if (!sameRecord(record.data(), ValueObjectDecoder::fromJson(type, document.object()).data()))
                mismatch(type, "the record differs from the document's");
        } else if (record
            || !error.message.startsWith(isJson ? QLatin1String("the answer is not a JSON object")
                                                : QLatin1String("the answer is not JSON ("))) {
            mismatch(type, isJson ? "a JSON array taken for a record" : "a text that is no JSON taken for JSON");
        }

        const ValueObjectListRef list = ValueObjectDecoder::decodeList(type, bytes, &error);
        if (isJson && document.isArray()) {
            if (!list || error.isError())
                mismatch(type, "a JSON array was refused");
            if (!sameList(list.data(), ValueObjectDecoder::listFromJson(type, document.array()).data()))
                mismatch(type, "the list differs from the document's");
        } else if (list
            || !error.message.startsWith(
                isJson ? QLatin1String("the answer is not a JSON array") : QLatin1String("the answer is not JSON ("))) {
            mismatch(type, isJson ? "a JSON object taken for a list" : "a text that is no JSON taken for JSON");
        }

        const ValueObjectRef fromXml = ValueObjectDecoder::decodeXml(type, bytes, &error);
        // There is no second XML reading to compare with, so only the contract is checked: exactly
        // one of record and error comes back.
        if (bool(fromXml) == error.isError())
            mismatch(type, "an XML answer with both a record and an error, or neither");
    }
    return 0;
}
