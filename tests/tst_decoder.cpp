/*
 * Drives the decoder that turns JSON or XML bytes into typed records, and pins what each field
 * kind accepts and which answers are refused. Most tests come in pairs: a data function lists
 * bodies with their expected outcome, and the test of the same name decodes one row and reads the
 * fields back. A record with one field of each kind serves the conversion rules, while the
 * program's own record types serve nesting, lists and limits. Null and empty text are kept apart
 * throughout, since an absent field and an empty one mean different things. For the JSON grammar
 * no outcome is listed: QJsonDocument reads the same bytes and its verdict is the expected one.
 */
#include "Match.h"
#include "MobileParameter.h"
#include "PredictionResult.h"
#include "PreviousMatchesResponse.h"
#include "RecordTypes.h"
#include "Response.h"
#include "Team.h"
#include "ValueObjectDecoder.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <limits>

// One field of every kind, to drive each cell of the conversion table.
class Probe : public ValueObject
{
    Q_OBJECT
    KV_RECORD_TYPE(Probe)
    KV_INT(i)
    KV_TEXT(t)
    KV_BOOL(b)
    KV_REAL(r)
    KV_OBJECT(o)
    KV_RECORD(Probe, rec)
    KV_LIST(Probe, list)
};

namespace {

// Returns an empty array when the file cannot be opened, so a missing sample shows up as an empty
// or failed decode and not as an error of its own.
QByteArray fixture(const QString &typeName)
{
    QFile file(QStringLiteral(KESTRANA_TEST_DATA "/records/%1.json").arg(typeName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// These are the ends at which int fields stop: numbers beyond them are clamped and do not wrap
// around.
const int intMax = std::numeric_limits<int>::max();
const int intMin = std::numeric_limits<int>::min();

} // namespace

class TestDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- the conversion table ---------------------------------------------
    // Each row puts one JSON value under one field; `expected` is what the field
    // holds afterwards (an invalid QVariant: left at its initial value).
    void conversionTable_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariant>("expected");

        // An invalid QVariant serves as the mark for "unchanged". conversionTable() replaces it
        // with the value of a fresh record, so the rows need not know the initial values.
        const QVariant initial;
        // null keeps the initial value under every kind
        for (const char *f : { "i", "t", "b", "r", "o", "rec", "list" })
            QTest::addRow("null under %s", f) << f << QByteArray("null") << initial;

        // int
        QTest::newRow("int: number") << "i" << QByteArray("42") << QVariant(42);
        QTest::newRow("int: negative") << "i" << QByteArray("-7") << QVariant(-7);
        // The fraction is dropped, not rounded: 12.9 gives 12 and not 13, and below zero -12.9
        // gives -12 and not -13.
        QTest::newRow("int: fraction cut toward zero") << "i" << QByteArray("12.9") << QVariant(12);
        QTest::newRow("int: negative fraction cut toward zero") << "i" << QByteArray("-12.9") << QVariant(-12);
        // 3000000000 is above 2147483647 and becomes that limit. Plain truncation to 32 bits would
        // give -1294967296.
        QTest::newRow("int: beyond 32 bits clamps up") << "i" << QByteArray("3000000000") << QVariant(intMax);
        QTest::newRow("int: beyond 32 bits clamps down") << "i" << QByteArray("-3000000000") << QVariant(intMin);
        // This number does not fit 64 bits either, so the range has to be checked while it is
        // still a double; converting it first would be undefined in C++.
        QTest::newRow("int: beyond 64 bits clamps") << "i" << QByteArray("1e300") << QVariant(intMax);
        QTest::newRow("int: largest 32-bit") << "i" << QByteArray("2147483647") << QVariant(intMax);
        QTest::newRow("int: smallest 32-bit") << "i" << QByteArray("-2147483648") << QVariant(intMin);
        QTest::newRow("int: text of a number") << "i" << QByteArray("\"15\"") << QVariant(15);
        // Blanks around a number in a text are ignored for int fields. A text field keeps them, as
        // codeReadsAsText_data() shows with " 0".
        QTest::newRow("int: text with blanks") << "i" << QByteArray("\" 15 \"") << QVariant(15);
        QTest::newRow("int: text of a fraction") << "i" << QByteArray("\"-2.5\"") << QVariant(-2);
        QTest::newRow("int: text beyond 32 bits") << "i" << QByteArray("\"99999999999\"") << QVariant(intMax);
        // A text that is no number is not an error: the field stays as it was and the answer as a
        // whole still decodes.
        QTest::newRow("int: text of no number") << "i" << QByteArray("\"seven\"") << initial;
        QTest::newRow("int: empty text") << "i" << QByteArray("\"\"") << initial;
        // Qt's own text conversion accepts "nan" as a double, so a successful conversion alone is
        // not enough; the result has no int value and must be dropped.
        QTest::newRow("int: text nan") << "i" << QByteArray("\"nan\"") << initial;
        QTest::newRow("int: true") << "i" << QByteArray("true") << QVariant(1);
        QTest::newRow("int: array") << "i" << QByteArray("[1]") << initial;
        QTest::newRow("int: object") << "i" << QByteArray("{\"a\":1}") << initial;

        // text
        QTest::newRow("text: text") << "t" << QByteArray("\"open\"") << QVariant(QStringLiteral("open"));
        // The expected value is built from a Latin-1 literal to make it empty but not null. A
        // received "" is thus told apart from a field that never came.
        QTest::newRow("text: empty text is present") << "t" << QByteArray("\"\"") << QVariant(QLatin1String(""));
        // The three spellings of zero here and in the next two rows must all give "0", because
        // Response::isSuccess() depends on that exact text.
        QTest::newRow("text: zero") << "t" << QByteArray("0") << QVariant(QStringLiteral("0"));
        QTest::newRow("text: zero written 0.0") << "t" << QByteArray("0.0") << QVariant(QStringLiteral("0"));
        QTest::newRow("text: negative zero") << "t" << QByteArray("-0") << QVariant(QStringLiteral("0"));
        QTest::newRow("text: whole number") << "t" << QByteArray("-2") << QVariant(QStringLiteral("-2"));
        QTest::newRow("text: fraction") << "t" << QByteArray("12.5") << QVariant(QStringLiteral("12.5"));
        // This odd number lies above 2^53, where a double can hold only even ones, so a detour
        // through double would print 12345678901234568. Whole numbers have to keep their 64-bit
        // form.
        QTest::newRow("text: large whole number")
            << "t" << QByteArray("12345678901234567") << QVariant(QStringLiteral("12345678901234567"));
        QTest::newRow("text: true") << "t" << QByteArray("true") << QVariant(QStringLiteral("true"));
        QTest::newRow("text: array") << "t" << QByteArray("[\"a\"]") << initial;
        QTest::newRow("text: object") << "t" << QByteArray("{\"a\":1}") << initial;
        // The last two escapes are a surrogate pair: d83d and de00 together make the one character
        // U+1F600.
        QTest::newRow("text: not Latin-1") << "t" << QByteArray("\"G\\u00f6tze \\u2014 \\ud83d\\ude00\"")
                                           << QVariant(QString::fromUtf8("G\u00f6tze \u2014 \U0001F600"));

        // boolean
        QTest::newRow("bool: true") << "b" << QByteArray("true") << QVariant(true);
        QTest::newRow("bool: number 1") << "b" << QByteArray("1") << QVariant(true);
        // Zero gives the initial value, so this row cannot tell "read as false" from "left alone";
        // for the field's reader both are the same.
        QTest::newRow("bool: number 0") << "b" << QByteArray("0") << initial;
        QTest::newRow("bool: text true") << "b" << QByteArray("\"true\"") << QVariant(true);
        QTest::newRow("bool: text 1") << "b" << QByteArray("\"1\"") << QVariant(true);
        // Of the texts listed for a boolean, "true" and "1" turn the field on; "yes" does not.
        QTest::newRow("bool: text yes") << "b" << QByteArray("\"yes\"") << initial;
        QTest::newRow("bool: object") << "b" << QByteArray("{}") << initial;

        // real
        QTest::newRow("real: number") << "r" << QByteArray("3599.75") << QVariant(3599.75);
        QTest::newRow("real: text of a number") << "r" << QByteArray("\"90.5\"") << QVariant(90.5);
        // A real this close to zero counts as zero and leaves the field at its initial value.
        QTest::newRow("real: within tolerance of 0") << "r" << QByteArray("0.00001") << initial;
        QTest::newRow("real: text of no number") << "r" << QByteArray("\"soon\"") << initial;
        QTest::newRow("real: array") << "r" << QByteArray("[]") << initial;

        // free-form object
        QTest::newRow("object: map") << "o" << QByteArray("{\"a\":[1,\"x\"]}")
                                     << QVariant(QVariantMap { { "a", QVariantList { 1, "x" } } });
        // A free-form field takes whatever comes, so kinds that other fields ignore, such as a
        // list, are kept here as they are.
        QTest::newRow("object: list") << "o" << QByteArray("[1,2]") << QVariant(QVariantList { 1, 2 });
        QTest::newRow("object: text") << "o" << QByteArray("\"x\"") << QVariant(QStringLiteral("x"));
        QTest::newRow("object: number") << "o" << QByteArray("5") << QVariant(5);
    }

    void conversionTable()
    {
        QFETCH(QString, field);
        QFETCH(QByteArray, json);
        QFETCH(QVariant, expected);

        ValueObjectDecoder::Error error;
        // The row's value is set into a document with a single key, for example {"i":42}, so
        // nothing else in the answer can influence the field.
        const auto probe = ValueObjectDecoder::decode<Probe>("{\"" + field.toLatin1() + "\":" + json + "}", &error);
        QVERIFY2(!error.isError(), qPrintable(error.message));
        QVERIFY(probe);
        const QVariant initial = ValueObject::create<Probe>()->fieldValue(field);
        const QVariant held = probe->fieldValue(field);
        if (!expected.isValid()) {
            QCOMPARE(held, initial);
            // QCOMPARE takes a null and an empty string as equal, so that the text was really left
            // unset needs a check of its own.
            if (field == QLatin1String("t"))
                QVERIFY(held.toString().isNull());
            return;
        }
        // The branch follows the kind of the expected value, not the field. A text under the
        // free-form field is therefore also compared here, and must not be null either.
        if (expected.metaType().id() == QMetaType::QString) {
            QCOMPARE(held.toString(), expected.toString());
            QVERIFY(!held.toString().isNull());
        } else if (expected.metaType().id() == QMetaType::Double) {
            QCOMPARE(held.toDouble(), expected.toDouble());
        } else if (field == QLatin1String("o")) {
            // A number in a free-form tree may be held in another numeric type than the int
            // written in the row. Compared as JSON values, both are simply numbers.
            QCOMPARE(held.toJsonValue(), expected.toJsonValue());
        } else {
            QCOMPARE(held, expected);
        }
    }

    // A wrong kind under a record or list field leaves it absent; the rest of the
    // answer is filled all the same.
    void wrongKindLeavesRecordAndListAbsent_data()
    {
        QTest::addColumn<QByteArray>("json");
        // The key "i" stands last in each body, so that 3 is read only if the decoder steps over
        // the two unfit values correctly and goes on.
        QTest::newRow("record: array, list: object") << QByteArray(R"({"rec":[{"i":1}],"list":{"i":1},"i":3})");
        QTest::newRow("record: number, list: number") << QByteArray(R"({"rec":5,"list":5,"i":3})");
        QTest::newRow("record: text, list: text") << QByteArray(R"({"rec":"x","list":"x","i":3})");
        QTest::newRow("record: true, list: false") << QByteArray(R"({"rec":true,"list":false,"i":3})");
    }

    void wrongKindLeavesRecordAndListAbsent()
    {
        QFETCH(QByteArray, json);
        ValueObjectDecoder::Error error;
        const auto probe = ValueObjectDecoder::decode<Probe>(json, &error);
        QVERIFY(!error.isError());
        // Absent means a null reference here. An empty list would be a different result, as
        // listAnswer() shows for "[]".
        QVERIFY(!probe->rec());
        QVERIFY(!probe->list());
        QCOMPARE(probe->i(), 3);
    }

    void codeReadsAsText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("success");
        QTest::newRow("number 0") << QByteArray(R"({"code":0})") << "0" << true;
        QTest::newRow("text 0") << QByteArray(R"({"code":"0"})") << "0" << true;
        QTest::newRow("number 0.0") << QByteArray(R"({"code":0.0})") << "0" << true;
        QTest::newRow("number -2") << QByteArray(R"({"code":-2})") << "-2" << false;
        // Success is a comparison of texts, not of numbers: "00" has the value zero but is not
        // "0", and the row below shows the same for a leading blank.
        QTest::newRow("text 00") << QByteArray(R"({"code":"00"})") << "00" << false;
        QTest::newRow("text with a blank") << QByteArray(R"({"code":" 0"})") << " 0" << false;
        QTest::newRow("empty text") << QByteArray(R"({"code":""})") << "" << false;
        // QString() stands for a code that is null, while the row above has an empty one; the test
        // compares isNull() to keep these two apart.
        QTest::newRow("absent") << QByteArray(R"({"message":"no"})") << QString() << false;
        QTest::newRow("null") << QByteArray(R"({"code":null})") << QString() << false;
    }

    void codeReadsAsText()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, code);
        QFETCH(bool, success);
        const auto response = ValueObjectDecoder::decode<Response>(json);
        QVERIFY(response);
        QCOMPARE(response->code(), code);
        QCOMPARE(response->code().isNull(), code.isNull());
        QCOMPARE(response->isSuccess(), success);
    }

    void intCodeReadsAsNumber()
    {
        // The same key is declared as an int in this record, so the field's kind decides the
        // reading: the text "3" becomes 3, and 2.9 is cut to 2.
        auto page = ValueObjectDecoder::decode<PreviousMatchesResponse>(R"({"code":"3","vad_match":[]})");
        QCOMPARE(page->code(), 3);
        page = ValueObjectDecoder::decode<PreviousMatchesResponse>(R"({"code":2.9})");
        QCOMPARE(page->code(), 2);
    }

    void unknownKeysIgnored()
    {
        // Keys match by exact spelling, case included. The unknown object comes after the real
        // code and holds a "code" of its own, so a reader that looked inside it would end with
        // "7".
        const auto response = ValueObjectDecoder::decode<Response>(
            R"({"Code":"5","codes":"6","code":"0","extra":{"code":"7"},"transaction_id":"t1"})");
        QCOMPARE(response->code(), QStringLiteral("0"));
        QCOMPARE(response->transaction_id(), QStringLiteral("t1"));
        QVERIFY(response->message().isNull());
    }

    // ---- shape of the answer ------------------------------------------------
    void topLevelShape_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        // The texts are compared as beginnings, because an answer that is not JSON gets further
        // detail in brackets after this part.
        const QString notObject = QStringLiteral("the answer is not a JSON object");
        const QString notArray = QStringLiteral("the answer is not a JSON array");
        const QString notJson = QStringLiteral("the answer is not JSON");
        QTest::newRow("record answer: array") << false << QByteArray("[{\"code\":\"0\"}]") << notObject;
        QTest::newRow("record answer: text") << false << QByteArray("\"0\"") << notObject;
        QTest::newRow("record answer: number") << false << QByteArray(" 0 ") << notObject;
        QTest::newRow("record answer: null") << false << QByteArray("null") << notObject;
        QTest::newRow("record answer: empty body") << false << QByteArray("") << notJson;
        QTest::newRow("record answer: cut short") << false << QByteArray("{\"code\":\"0\"") << notJson;
        QTest::newRow("record answer: HTML") << false << QByteArray("<html>502</html>") << notJson;
        // The leading 1 alone would be JSON of the wrong shape. The rest makes the whole body
        // invalid, and that is the error reported, so the text has to be read to its end before
        // the shape is judged.
        QTest::newRow("record answer: two values") << false << QByteArray("1] [2") << notJson;
        QTest::newRow("list answer: object") << true << QByteArray("{\"id\":1}") << notArray;
        // An empty object is not taken for an empty list, although neither has any content.
        QTest::newRow("list answer: empty object") << true << QByteArray("{}") << notArray;
        QTest::newRow("list answer: true") << true << QByteArray("true") << notArray;
        QTest::newRow("list answer: garbage") << true << QByteArray("\x01\xff[") << notJson;
    }

    void topLevelShape()
    {
        QFETCH(bool, list);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        ValueObjectDecoder::Error e;
        if (list)
            QVERIFY(!ValueObjectDecoder::decodeList(&Match::staticMetaObject, body, &e));
        else
            QVERIFY(!ValueObjectDecoder::decode<Response>(body, &e));
        QVERIFY(e.isError());
        QVERIFY2(e.message.startsWith(error), qPrintable(e.message));

        // The error is cleared by the next good answer.
        if (list)
            QVERIFY(ValueObjectDecoder::decodeList(&Match::staticMetaObject, "[]", &e));
        else
            QVERIFY(ValueObjectDecoder::decode<Response>("{}", &e));
        // Without the reset, a caller that keeps one Error across several answers would take a
        // good one for a failure.
        QVERIFY(!e.isError());
    }

    void listAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("empty array") << QByteArray("[]") << QList<int>();
        QTest::newRow("in answer order") << QByteArray(R"([{"id":3},{"id":1},{"id":2}])") << QList<int> { 3, 1, 2 };
        // Dropped elements leave no gap: the record with id 5 is second in the answer but has
        // index 0 in the list.
        QTest::newRow("elements that are no objects are left out")
            << QByteArray(R"([1,{"id":5},null,"x",[],{"id":6}])") << QList<int> { 5, 6 };
    }

    void listAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, ids);
        ValueObjectDecoder::Error e;
        const ValueObjectListRef list = ValueObjectDecoder::decodeList(&Match::staticMetaObject, body, &e);
        QVERIFY(!e.isError());
        QVERIFY(list); // an empty array is an empty list, not absent
        QCOMPARE(list->elementType(), &Match::staticMetaObject);
        QList<int> got;
        for (int i = 0; i < list->count(); ++i) {
            // Each element must be exactly a Match, not just some record that carries an id.
            QCOMPARE(list->value(i)->metaObject(), &Match::staticMetaObject);
            got << list->valueAs<Match>(i)->id();
        }
        QCOMPARE(got, ids);
    }

    // Each record, list and free-form value read counts one against the limit; what
    // is skipped (unknown keys, elements that are no objects, plain fields) does not.
    void valueLimit_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("values");
        // record, list, three records with a list of one record each
        const QByteArray results = R"({"event_predictions":[{"member_points":[{}]},{"member_points":[{}]},{}]})";
        // The sum is 9: the answer record, its list, the three records in it, and for two of those
        // a member_points list with one record.
        QTest::newRow("records and lists") << false << results << 1 + 1 + 3 + 2 * 2;
        // record, the tree's list and its four values
        QTest::newRow("free-form values") << false << QByteArray(R"({"mobile_parameter":[1,"a",{},null]})") << 6;
        // This counts 3: the list itself and its two objects. The arrays under the unknown key,
        // the number, the text and the inner array are passed over without being counted.
        QTest::newRow("skipped values are free")
            << true << QByteArray(R"([{"id":1,"unknown":[[],[],{}]},2,"x",[{}],{"state":"open"}])") << 1 + 2;
        QTest::newRow("empty list") << true << QByteArray("[]") << 1;
    }

    void valueLimit()
    {
        QFETCH(bool, list);
        QFETCH(QByteArray, body);
        QFETCH(int, values);
        // The rows carry no type column, so the type is picked by the key found in the body. A new
        // row for another record type needs a further case here.
        const QMetaObject *type = list ? &Match::staticMetaObject
            : body.contains("mobile_parameter") ? &MobileParameter::staticMetaObject
                                                : &PredictionResult::staticMetaObject;
        // Both sides of the limit are tried: a body of 9 values passes with a limit of 9 and fails
        // with 8, so the limit is the highest number allowed.
        for (const int limit : { values, values - 1 }) {
            ValueObjectDecoder::Error e;
            const bool decoded = list ? bool(ValueObjectDecoder::decodeList(type, body, &e, limit))
                                      : bool(ValueObjectDecoder::decodeRecord(type, body, &e, limit));
            QCOMPARE(decoded, limit == values);
            QCOMPARE(e.message, limit == values ? QString() : QStringLiteral("the answer holds too many values"));
        }
        // A free-form answer counts the same way.
        if (list) {
            ValueObjectDecoder::Error e;
            // Here each plain value counts as well: the outer list, 1, the inner list, 2 and the
            // empty object make 5.
            QVERIFY(ValueObjectDecoder::decodeTree("[1,[2],{}]", &e, 5).isValid() && !e.isError());
            QVERIFY(!ValueObjectDecoder::decodeTree("[1,[2],{}]", &e, 4).isValid() && e.isError());
        }
    }

    // ---- the JSON grammar ---------------------------------------------------
    // The decoder reads the text itself; it must take the same texts as JSON as
    // QJsonDocument does, and read the same values from them.
    void readsWhatQJsonDocumentReads_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Raw literals hand their backslashes to the JSON reader as they stand; in the ordinary
        // ones an escape such as \xff puts that very byte into the body. A body must not contain a
        // zero byte, because its length is found by looking for the end of the C string.
        const char *const bodies[] = {
            "{}",
            " \r\n\t{ } \n",
            "\xef\xbb\xbf{\"code\":\"0\"}",
            R"({"code":"0","message":"ok"})",
            R"({"code":0,"transaction_id":-12.5e1})",
            R"({"code":1.,"message":.5})",
            R"({"code":1e2,"message":-0})",
            "{\"code\":\"\\u0030\",\"message\":\"\\ud83d\\ude00 \\u00f6 \\\"q\\\" \\\\ \\/ \\b\\f\\n\\r\\t\"}",
            R"({"co\u0064e":"0"})",
            R"({"code":"\ud800","message":"\udc00x"})",
            "{\"code\":\"\\x\",\"message\":\"\\\xff\"}",
            "{\"message\":\"tab\there\"}",
            "{\"message\":\"G\xc3\xb6tze \xe2\x80\x94 \xf0\x9f\x98\x80\"}",
            R"({"code":"1","code":"0"})",
            R"({"code":"0","code":null})",
            R"({"code":"0","Code":"1","extra":{"code":[1,{"x":null}]}})",
            R"({"code":{"a":1},"message":[1,2],"transaction_id":true})",
            // not JSON
            R"({"code":"0",})",
            R"({"code":01})",
            R"({"code":-})",
            R"({"code":1e})",
            R"({"code":+1})",
            R"({"code":.})",
            R"({"code":1e400})",
            R"({"code":1e-400})",
            R"({"code":NaN})",
            R"({"code":tru})",
            R"({"code":"\u12"})",
            "{\"code\":\"\xff\"}",
            "{\"code\":\"\xc0\x80\"}",
            "{\"code\":\"\xed\xa0\x80\"}",
            "{\"code\":\"\\\xc3\xa9\"}",
            R"({code:"0"})",
            R"({'code':'0'})",
            R"({"code" "0"})",
            R"({"code":"0"} {)",
            R"({"code":"0")",
            "{\"code\":\"0",
            R"({,})",
            R"([1 2])",
            R"([1,])",
        };
        // The row name is a copy made printable. The cast to uchar matters where char is signed:
        // bytes from 0x80 up would otherwise be negative and be judged wrongly by the comparisons.
        for (const char *body : bodies) {
            QByteArray name(body);
            for (char &c : name)
                c = (uchar(c) < 0x20 || uchar(c) >= 0x7f) ? '?' : c;
            QTest::newRow(name.constData()) << QByteArray(body);
        }
        // The object around the arrays counts as one level, so 1023 arrays make 1024 levels and
        // 1024 arrays make 1025. The two rows lie on either side of the depth QJsonDocument
        // accepts.
        QTest::newRow("nested 1024 deep") << QByteArray(1023, '[').prepend("{\"code\":") + QByteArray(1023, ']') + "}";
        QTest::newRow("nested 1025 deep") << QByteArray(1024, '[').prepend("{\"code\":") + QByteArray(1024, ']') + "}";
    }

    void readsWhatQJsonDocumentReads()
    {
        QFETCH(QByteArray, body);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        ValueObjectDecoder::Error error;
        const auto read = ValueObjectDecoder::decode<Response>(body, &error);
        // What QJsonDocument refuses must be refused here too, and as bad JSON, not as a wrong
        // shape. This also covers a number out of range and nesting that is too deep.
        if (parseError.error != QJsonParseError::NoError) {
            QVERIFY(!read);
            QVERIFY2(error.message.startsWith(QLatin1String("the answer is not JSON (")), qPrintable(error.message));
            return;
        }
        // A body that is valid JSON has to be an object to pass here, since Response refuses other
        // shapes. An array added to the list above must therefore be an invalid one.
        QVERIFY2(read, qPrintable(error.message));
        // The second record is filled from the tree QJsonDocument built, with the same field
        // rules, so a difference between the two can only come from reading the text.
        const auto parsed
            = ValueObjectDecoder::fromJson(&Response::staticMetaObject, document.object()).objectCast<Response>();
        for (const char *field : { "transaction_id", "message", "code" }) {
            const QString a = read->fieldValue(QString::fromLatin1(field)).toString();
            const QString b = parsed->fieldValue(QString::fromLatin1(field)).toString();
            QCOMPARE(a, b);
            QCOMPARE(a.isNull(), b.isNull());
        }
    }

    void lastOfTwoKeysWins()
    {
        // The later key replaces the earlier one even when it brings nothing: state goes from
        // "open" back to null and home_team is dropped again by the array. The id becomes 7, and
        // the label comes from the second date.
        auto match = ValueObjectDecoder::decode<Match>(
            R"({"state":"open","state":null,"id":3,"id":"7","home_team":{"name":"A"},"home_team":[],"match_datetime":"2014-01-02T10:00","match_datetime":"2014-03-04T11:00"})");
        QVERIFY(match->state().isNull());
        QCOMPARE(match->id(), 7);
        QVERIFY(!match->home_team());
        QCOMPARE(match->matchDateLabel(), QStringLiteral("04 MAR"));
    }

    // ---- typed at every depth ----------------------------------------------
    void nestedRecordsAreTyped()
    {
        const auto result = ValueObjectDecoder::decode<PredictionResult>(fixture(QStringLiteral("PredictionResult")));
        QVERIFY(result);
        // The count is checked first, because a loop over an empty list would pass without testing
        // anything.
        QVERIFY(result->event_predictions() && result->event_predictions()->count() > 0);
        for (const ValueObjectRef &item : result->event_predictions()->items()) {
            // The cast gives null for a record of another type, so this proves that the list made
            // Event_predictions and not plain records.
            auto entry = item.objectCast<Event_predictions>();
            QVERIFY(entry);
            QVERIFY(entry->event_prediction_type());
            QVERIFY(entry->member_points() && entry->member_points()->count() > 0);
            // Points other than 0 show that the innermost records were filled, not merely created.
            // The sample file has to keep such values.
            for (int i = 0; i < entry->member_points()->count(); ++i)
                QVERIFY(entry->member_points()->valueAs<Member_points>(i)->points_obtained() != 0);
        }
        const auto answer = result->trivia_answers()->valueAs<Trivia_answers>(0);
        QVERIFY(answer);
        QVERIFY(answer->trivium() && !answer->trivium()->question().isEmpty());
        QVERIFY(answer->member_points()->valueAs<Member_points>(0));
        QVERIFY(result->prediction()->member_points()->valueAs<Member_points>(0));
    }

    void selfReferenceAtDepth()
    {
        // Team has a list field of its own type. The id 3 sits two lists down, which shows that
        // the element type is still known there.
        const auto team = ValueObjectDecoder::decode<Team>(R"({"id":1,"team":[{"id":2,"team":[{"id":3}]}]})");
        QCOMPARE(team->team()->valueAs<Team>(0)->team()->valueAs<Team>(0)->id(), 3);

        // A long chain of matches inside matches neither fails nor runs out of stack.
        QByteArray deep;
        // The empty object in the middle is one more level, so the chain has exactly maxDepth
        // records. With a depth of 2 the text would be {"id":0,"match":{"id":1,"match":{}}}.
        const int depth = ValueObjectDecoder::maxDepth - 1;
        for (int i = 0; i < depth; ++i)
            deep += "{\"id\":" + QByteArray::number(i) + ",\"match\":";
        deep += "{}";
        for (int i = 0; i < depth; ++i)
            deep += "}";
        auto match = ValueObjectDecoder::decode<Match>(deep);
        QVERIFY(match);
        int seen = 0;
        // The walk counts the outermost and the empty innermost record too, hence depth + 1. A
        // chain cut off anywhere would give a smaller number.
        for (Ref<Match> m = match; m; m = m->match())
            ++seen;
        QCOMPARE(seen, depth + 1);
    }

    void missingKeysKeepInitialValues()
    {
        // Fields without a key hold what a new record starts with: zero for numbers, a null
        // reference for records and a null text.
        const auto match = ValueObjectDecoder::decode<Match>(R"({"id":9})");
        QCOMPARE(match->id(), 9);
        QCOMPARE(match->home_team_score(), 0);
        QCOMPARE(match->seconds_to_kickoff(), 0.0);
        QVERIFY(!match->prediction());
        QVERIFY(match->state().isNull());
    }

    void everyTypeDecodesItsRecordAndListForm_data()
    {
        QTest::addColumn<QString>("type");
        // There is one row for each registered type, so a type added to the registry also needs a
        // sample file named after it; without one the check for an empty sample fails.
        for (const QMetaObject *mo : RecordTypes::all())
            QTest::newRow(mo->className()) << QString::fromLatin1(mo->className());
    }

    void everyTypeDecodesItsRecordAndListForm()
    {
        QFETCH(QString, type);
        const QMetaObject *mo = RecordTypes::byName(type);
        const QByteArray json = fixture(type);
        QVERIFY(!json.isEmpty());
        ValueObjectDecoder::Error e;
        // The same sample is decoded twice within one list, which makes it possible to see below
        // that each element gets an object of its own.
        const ValueObjectListRef list = ValueObjectDecoder::decodeList(mo, "[" + json + "," + json + "]", &e);
        QVERIFY2(!e.isError(), qPrintable(e.message));
        QCOMPARE(list->count(), 2);
        QVERIFY(list->value(0) != list->value(1)); // two records, not one shared twice
        QCOMPARE(list->value(1)->metaObject(), mo);
        // A record answer given where a list is expected is refused, and the other way round.
        QVERIFY(!ValueObjectDecoder::decodeList(mo, json, &e));
        QVERIFY(!ValueObjectDecoder::decodeRecord(mo, "[" + json + "]", &e));
    }

    // ---- XML ----------------------------------------------------------------
    void xmlResponse_data()
    {
        // In these rows QString() means that the element did not occur, while "" means that it was
        // there without text.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("transactionId");
        QTest::addColumn<bool>("fails");

        QTest::newRow("all three") << QByteArray("<response><code>0</code><message>Saved</message>"
                                                 "<transaction_id>tx-9</transaction_id></response>")
                                   << "0"
                                   << "Saved"
                                   << "tx-9" << false;
        // The root element may have any name, the line breaks between elements do not count as
        // text, and &amp; arrives as a plain ampersand.
        QTest::newRow("declaration and blanks")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hash>\n  <code>-1</code>\n"
                          "  <message>Token &amp; device don't match</message>\n</hash>\n")
            << "-1"
            << "Token & device don't match" << QString() << false;
        QTest::newRow("empty element is an empty text")
            << QByteArray("<response><code>0</code><message/></response>") << "0"
            << "" << QString() << false;
        // Only direct children of the root fill fields. The code inside data lies one level
        // deeper, so the result stays "0" and does not become 5.
        QTest::newRow("unknown and nested elements ignored")
            << QByteArray("<response><status>ok</status><code>0</code><data><code>5</code></data></response>") << "0"
            << QString() << QString() << false;
        // The text before and after the inner element is joined, while the element is left out
        // with its content: "a" and "c" give "ac".
        QTest::newRow("children inside a field are skipped")
            << QByteArray("<response><message>a<b>bold</b>c</message></response>") << QString() << "ac" << QString()
            << false;
        // A root without children is a valid answer whose fields are all unset, unlike an empty
        // body, which is an error.
        QTest::newRow("root alone") << QByteArray("<response/>") << QString() << QString() << QString() << false;
        QTest::newRow("not closed") << QByteArray("<response><code>0</code>") << QString() << QString() << QString()
                                    << true;
        QTest::newRow("empty body") << QByteArray() << QString() << QString() << QString() << true;
        QTest::newRow("JSON") << QByteArray(R"({"code":"0"})") << QString() << QString() << QString() << true;
        QTest::newRow("two roots") << QByteArray("<a/><b/>") << QString() << QString() << QString() << true;
    }

    void xmlResponse()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, transactionId);
        QFETCH(bool, fails);
        ValueObjectDecoder::Error e;
        const auto record = ValueObjectDecoder::decodeXml(&Response::staticMetaObject, xml, &e);
        QCOMPARE(e.isError(), fails);
        if (fails) {
            QVERIFY(!record);
            // The whole message is compared here, since the XML error carries no detail after it
            // as the JSON one does.
            QCOMPARE(e.message, QStringLiteral("the answer is not XML"));
            return;
        }
        // decodeXml() gets its type as a meta object at run time, so the result has to be cast
        // before the typed fields can be read.
        const auto response = record.objectCast<Response>();
        QVERIFY(response);
        QCOMPARE(response->code(), code);
        QCOMPARE(response->code().isNull(), code.isNull());
        QCOMPARE(response->message(), message);
        QCOMPARE(response->message().isNull(), message.isNull());
        QCOMPARE(response->transaction_id(), transactionId);
    }
};

// Decoding needs no window system, so a core application object is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestDecoder)
#include "tst_decoder.moc"
