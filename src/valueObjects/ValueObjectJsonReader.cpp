/*
 * Parses JSON answers by recursive descent, building records, lists or variant trees while it
 * scans. The three public entry points go through decodeTop, which makes a Reader for the text,
 * checks the first character, runs the matching read method and hands out its result only if
 * finish finds no error. Inside, fillRecord matches keys to fields and readField picks a
 * conversion rule, recursing for nested records, lists and trees. The read methods share one
 * position that moves forward through the text. The first failure is kept and sends that position
 * to the end, so loops and callers unwind without exceptions.
 */
#include "ValueObjectDecoder.h"
#include "ValueObjectDecoding.h"

#include <QHash>
#include <QMetaProperty>
#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace decoding;

namespace {

// The length of the UTF-8 sequence at p, or 0 when it is not well-formed.
int utf8Length(const uchar *p, const uchar *end)
{
    const uchar c = p[0];
    int n;
    uint cp;
    // 0xc0 and 0xc1 are left out because they could only start overlong forms of ASCII, so the
    // overlong test below needs no two-byte case. ASCII and stray continuation bytes also give 0,
    // so a caller has to deal with ASCII first.
    if (c >= 0xc2 && c <= 0xdf) {
        n = 2;
        cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // Tested before the loop, so a sequence cut off by the end of the text is refused instead of
    // being read past the end.
    if (end - p < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for e2 82 ac the value goes 0x2, 0x82, 0x20ac.
        cp = (cp << 6) | (p[i] & 0x3f);
    }
    // No overlong forms, no surrogates, nothing beyond U+10FFFF.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10ffff)) || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return n;
}

// Control characters count as plain, which is what lets a raw tab or line break stand inside a
// text.
bool plainTextByte(uchar c)
{
    return c < 0x80 && c != '"' && c != '\\';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Reads an answer's JSON text straight into records, in one pass, without
// building a document first. It accepts what QJsonDocument accepts (the JSON
// grammar, plus its few leniencies: control characters and unknown escapes in
// texts, numbers such as "1." and ".5"); unknown keys are checked for form and
// skipped.
class ValueObjectDecoder::Reader
{
public:
    // Keeps pointers into the text, not a copy, so the byte array must outlive the Reader and stay
    // unchanged. m_begin stays on the first byte even when a byte-order mark is skipped, so error
    // offsets count those three bytes.
    Reader(const QByteArray &text, qsizetype valueLimit)
        : m_begin(text.constData())
        , m_p(m_begin)
        , m_end(m_begin + text.size())
        , m_valuesLeft(valueLimit)
    {
        if (m_end - m_p >= 3 && uchar(m_p[0]) == 0xef && uchar(m_p[1]) == 0xbb && uchar(m_p[2]) == 0xbf)
            m_p += 3; // a byte-order mark
    }

    bool failed() const { return m_error != nullptr; }
    QString errorText() const
    {
        // Has its own message because a text over the limit may still be well-formed JSON.
        if (m_overLimit)
            return QStringLiteral("the answer holds too many values");
        return QStringLiteral("the answer is not JSON (%1 at offset %2)")
            .arg(QLatin1String(m_error))
            .arg(m_errorOffset);
    }

    // The first character of the top-level value, or 0 for an empty text.
    char first()
    {
        skipSpace();
        return m_p < m_end ? *m_p : 0;
    }

    // After the top-level value only blanks may follow.
    bool finish()
    {
        skipSpace();
        // After a failure the position is already at the end, so the first error stands. For the
        // text "5 x" this reports offset 2.
        if (!failed() && m_p != m_end)
            fail("more after the value");
        return !failed();
    }

    // Expects the position at an opening brace, which the callers have checked. When the object
    // turns out to be malformed, the partly filled record is still returned, so callers must check
    // for failure before they use it.
    ValueObjectRef readRecord(const QMetaObject *type)
    {
        if (!count())
            return {};
        ValueObjectRef record = ValueObjectDecoder::createForFilling(type);
        if (!record) {
            // The object must be read past even when no record can be made, or the next separator
            // check would find a brace where it wants a comma.
            skipValue();
            return {};
        }
        fillRecord(record.data(), record->typeInfo());
        // Runs after a failure too, so no record leaves here with m_filling set.
        ValueObjectDecoder::endFilling(record.data());
        return record;
    }

    // The list uses up one value and each object element one more through readRecord; skipped
    // elements cost nothing. [{},5,{}] uses three values and yields two records.
    ValueObjectListRef readList(const QMetaObject *elementType)
    {
        if (!count() || !enter())
            return {};
        QList<ValueObjectRef> items;
        walkElements([&] {
            skipSpace();
            // An element that is not an object cannot become a record: it is left out.
            if (m_p < m_end && *m_p == '{') {
                ValueObjectRef r = readRecord(elementType);
                if (r)
                    items.append(std::move(r));
            } else {
                skipValue();
            }
        });
        leave();
        if (failed())
            return {};
        // Created only once the array has been read whole, so a failure gives null and not a
        // shortened list.
        ValueObjectListRef list = ValueObjectList::create(elementType);
        ValueObjectDecoder::adoptItems(list.data(), std::move(items));
        return list;
    }

    // Checks form without building anything. It uses up no values, but it does count depth, which
    // bounds its recursion. A malformed or out-of-range number under an unknown key still fails
    // the whole answer.
    void skipValue()
    {
        switch (typeAt()) {
        case QJsonValue::Object:
            if (!enter())
                return;
            walkMembers([this](const char *, qsizetype, bool) { skipValue(); });
            leave();
            return;
        case QJsonValue::Array:
            if (!enter())
                return;
            walkElements([this] { skipValue(); });
            leave();
            return;
        case QJsonValue::Undefined:
            return;
        default:
            readScalar(nullptr);
            return;
        }
    }

    QVariant readTop() { return readTree(); }

private:
    void fail(const char *why)
    {
        // The offset is taken before the position jumps to the end. Failures reported while
        // unwinding, such as a separator that finds no comma, leave the first reason and offset
        // untouched.
        if (!m_error) {
            m_error = why;
            m_errorOffset = m_p - m_begin;
        }
        m_p = m_end; // every loop stops here
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    // Each record, list and free-form value read uses up one of the answer's values.
    bool count()
    {
        // With a limit of 2 the counter goes to 1, then 0, and the third value makes it -1 and
        // fails.
        if (--m_valuesLeft >= 0)
            return true;
        fail("too many values");
        m_overLimit = true;
        return false;
    }

    // At an object's opening brace: reads past its closing one, handing each key
    // to onMember with the position at the member's value, which onMember reads.
    template <typename OnMember>
    void walkMembers(OnMember &&onMember)
    {
        ++m_p; // {
        skipSpace();
        // The empty object is handled apart because the loop demands a key each time round; for
        // the same reason {"a":1,} fails with "a key is missing".
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return;
        }
        while (!failed()) {
            const char *key;
            qsizetype length;
            bool escaped;
            if (!readKey(&key, &length, &escaped))
                break;
            // onMember must consume exactly one value, since separator looks for the comma or
            // brace right where it stops.
            onMember(key, length, escaped);
            if (!separator('}'))
                break;
        }
    }

    // At an array's opening bracket: reads past its closing one, onElement
    // reading each element.
    template <typename OnElement>
    void walkElements(OnElement &&onElement)
    {
        ++m_p; // [
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return;
        }
        while (!failed()) {
            // An element is required after each comma: in [1,] the element reader meets the
            // closing bracket and typeAt reports an unexpected character.
            onElement();
            if (!separator(']'))
                break;
        }
    }

    // Nesting is read by recursion, so this limit bounds the stack: level 1024 is accepted, level
    // 1025 fails. A caller that gets false returns without calling leave, which does not matter
    // because reading is over by then.
    bool enter()
    {
        if (++m_depth > ValueObjectDecoder::maxDepth) {
            fail("nested too deeply");
            return false;
        }
        return true;
    }
    void leave() { --m_depth; }

    // After a member or an element: a comma (true: another follows) or the closing bracket.
    bool separator(char close)
    {
        skipSpace();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            return true;
        }
        if (m_p < m_end && *m_p == close) {
            ++m_p;
            return false;
        }
        fail(close == '}' ? "a comma or } is missing" : "a comma or ] is missing");
        return false;
    }

    // Judges by the first character alone and stays on it, so "tru" counts as Bool until literal
    // refuses it. Undefined means that fail has been called, so callers can simply return.
    QJsonValue::Type typeAt()
    {
        skipSpace();
        if (m_p >= m_end) {
            fail("unexpected end");
            return QJsonValue::Undefined;
        }
        switch (*m_p) {
        case '{':
            return QJsonValue::Object;
        case '[':
            return QJsonValue::Array;
        case '"':
            return QJsonValue::String;
        case 't':
        case 'f':
            return QJsonValue::Bool;
        case 'n':
            return QJsonValue::Null;
        default:
            if (*m_p == '-' || *m_p == '.' || (*m_p >= '0' && *m_p <= '9'))
                return QJsonValue::Double;
            fail("unexpected character");
            return QJsonValue::Undefined;
        }
    }

    // At the opening quote: the bytes between the quotes, checked for form.
    bool scanString(const char **start, qsizetype *length, bool *escaped)
    {
        // The result points into the answer's own bytes with escapes still in place, so a key can
        // be compared without making a QString. The out parameters are set only on success.
        ++m_p;
        const char *s = m_p;
        bool esc = false;
        while (m_p < m_end) {
            // Most bytes are plain ASCII that needs no care.
            while (m_p < m_end && plainTextByte(uchar(*m_p)))
                ++m_p;
            if (m_p >= m_end)
                break;
            const uchar c = uchar(*m_p);
            if (c == '"') {
                *start = s;
                *length = m_p - s;
                *escaped = esc;
                ++m_p;
                return true;
            }
            if (c == '\\') {
                esc = true;
                if (m_end - m_p < 2)
                    break;
                switch (m_p[1]) {
                case '"':
                case '\\':
                case '/':
                case 'b':
                case 'f':
                case 'n':
                case 'r':
                case 't':
                    // Both bytes are skipped together, so an escaped quote does not end the text
                    // and the second of two backslashes does not start a new escape.
                    m_p += 2;
                    continue;
                case 'u':
                    // The length test comes first, so the four digits are looked at only when they
                    // lie inside the text.
                    if (m_end - m_p < 6 || hexDigit(m_p[2]) < 0 || hexDigit(m_p[3]) < 0 || hexDigit(m_p[4]) < 0
                        || hexDigit(m_p[5]) < 0) {
                        fail("a bad \\u escape");
                        return false;
                    }
                    m_p += 6;
                    continue;
                default:
                    // Any other byte stands for itself, read as Latin-1.
                    m_p += 2;
                    continue;
                }
            }
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const int n = utf8Length(reinterpret_cast<const uchar *>(m_p), reinterpret_cast<const uchar *>(m_end));
            if (!n) {
                fail("a text that is not UTF-8");
                return false;
            }
            m_p += n;
        }
        fail("a text without its closing quote");
        return false;
    }

    // Only for bytes that scanString has accepted: the character after a backslash and the four
    // hex digits are read here without further checks.
    static QString decodeString(const char *s, qsizetype length, bool escaped)
    {
        if (!escaped)
            return length ? QString::fromUtf8(s, length) : QString(QLatin1String(""));
        QString out;
        // Enough for any input, since no UTF-8 sequence or escape takes fewer bytes than the
        // UTF-16 units it becomes.
        out.reserve(length);
        const char *p = s;
        const char *e = s + length;
        while (p < e) {
            if (*p != '\\') {
                const char *q = p;
                while (q < e && *q != '\\')
                    ++q;
                // A backslash byte never occurs inside a multi-byte UTF-8 sequence, so cutting the
                // runs there splits no character.
                out += QString::fromUtf8(p, q - p);
                p = q;
                continue;
            }
            const char c = p[1];
            p += 2;
            switch (c) {
            case 'b':
                out += QChar(u'\b');
                break;
            case 'f':
                out += QChar(u'\f');
                break;
            case 'n':
                out += QChar(u'\n');
                break;
            case 'r':
                out += QChar(u'\r');
                break;
            case 't':
                out += QChar(u'\t');
                break;
            case 'u': {
                const char16_t unit
                    = char16_t((hexDigit(p[0]) << 12) | (hexDigit(p[1]) << 8) | (hexDigit(p[2]) << 4) | hexDigit(p[3]));
                out += QChar(unit);
                p += 4;
                break;
            }
            default: // " \ / and any other byte, read as Latin-1
                out += QLatin1Char(c);
                break;
            }
        }
        if (out.isNull())
            out = QLatin1String("");
        return out;
    }

    bool readKey(const char **key, qsizetype *length, bool *escaped)
    {
        skipSpace();
        if (m_p >= m_end || *m_p != '"') {
            fail("a key is missing");
            return false;
        }
        if (!scanString(key, length, escaped))
            return false;
        skipSpace();
        if (m_p >= m_end || *m_p != ':') {
            fail("a colon is missing");
            return false;
        }
        ++m_p;
        return true;
    }

    // A number as JSON writes it, checked for form and range.
    bool scanNumber(Scalar *out)
    {
        const char *s = m_p;
        auto digits = [this] {
            const char *from = m_p;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
                ++m_p;
            return m_p - from;
        };
        if (*m_p == '-')
            ++m_p;
        // Counts the digits on both sides of the dot, so "1." and ".5" pass while "-" and "."
        // fail.
        qsizetype mantissa = 0;
        if (m_p < m_end && *m_p == '0') {
            // In 01 the scan stops after the 0, and the 1 is then refused by whatever expects a
            // comma, a bracket or the end.
            ++m_p; // a leading zero stands alone
            mantissa = 1;
        } else {
            mantissa = digits();
        }
        // Tells how the number is spelled, not its value: 1.0 and 1e2 are not whole here and take
        // the floating-point path.
        bool whole = true;
        if (m_p < m_end && *m_p == '.') {
            whole = false;
            ++m_p;
            mantissa += digits();
        }
        if (!mantissa) {
            fail("a bad number");
            return false;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            whole = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits()) {
                fail("a bad number");
                return false;
            }
        }
        // The largest double has 309 digits before the dot, so fewer than 300 characters cannot
        // overflow and the conversion can be skipped.
        if (whole && !out && m_p - s < 300)
            return true; // a whole number this short is always in range
        if (whole && out) {
            // Exact while it fits 64 bits.
            const bool negative = *s == '-';
            quint64 n = 0;
            bool fits = true;
            for (const char *d = s + (negative ? 1 : 0); d < m_p; ++d) {
                const unsigned digit = unsigned(*d - '0');
                // Tests before multiplying, because n * 10 + digit would wrap silently. At n =
                // 1844674407370955161 a next digit of 5 still fits and a 6 does not.
                if (n > (std::numeric_limits<quint64>::max() - digit) / 10) {
                    fits = false;
                    break;
                }
                n = n * 10 + digit;
            }
            // The negative side reaches one further than the positive: -9223372036854775808 is
            // taken exactly, while 9223372036854775808 falls through to the double conversion.
            if (fits && n <= (negative ? quint64(1) << 63 : quint64(std::numeric_limits<qint64>::max()))) {
                out->type = QJsonValue::Double;
                // Negated while unsigned, because for 2^63 the positive value does not exist as a
                // qint64.
                out->integer = negative ? qint64(quint64(0) - n) : qint64(n);
                out->number = double(out->integer);
                out->whole = true;
                out->integerToken = true;
                return true;
            }
        }
        double value = 0;
        const auto result = std::from_chars(s, m_p, value);
        if (result.ec == std::errc::result_out_of_range) {
            fail("a number out of range");
            return false;
        }
        if (result.ec != std::errc() || result.ptr != m_p) {
            fail("a bad number");
            return false;
        }
        if (!out)
            return true;
        // Reached by numbers with a dot or exponent and by whole ones beyond 64 bits, which may
        // lose digits as a double. The number must be stored before setWhole looks at it.
        out->type = QJsonValue::Double;
        out->number = value;
        setWhole(out);
        return true;
    }

    // Does not look beyond the word: in "truex" the x is left for the next separator or finish to
    // refuse.
    bool literal(const char *word, qsizetype length)
    {
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0) {
            fail("unexpected character");
            return false;
        }
        m_p += length;
        return true;
    }

    // At a text, number, boolean or null; `out` may be null to only check its form.
    bool readScalar(Scalar *out)
    {
        // Reads the current byte without a bounds check, so typeAt must have found a scalar here
        // first. `out` may be partly set when this returns false.
        switch (*m_p) {
        case '"': {
            const char *s;
            qsizetype length;
            bool escaped;
            if (!scanString(&s, &length, &escaped))
                return false;
            if (out) {
                out->type = QJsonValue::String;
                out->text = decodeString(s, length, escaped);
            }
            return true;
        }
        case 't':
            if (out) {
                out->type = QJsonValue::Bool;
                out->boolean = true;
            }
            return literal("true", 4);
        case 'f':
            if (out)
                out->type = QJsonValue::Bool;
            return literal("false", 5);
        case 'n':
            if (out)
                out->type = QJsonValue::Null;
            return literal("null", 4);
        default:
            return scanNumber(out);
        }
    }

    // A free-form value: maps, lists, texts, numbers, booleans and nulls.
    QVariant readTree()
    {
        // Scalars count here as well, unlike plain fields of a record: {"a":1,"b":2} uses three
        // values as a tree but one as a record.
        if (!count())
            return {};
        switch (typeAt()) {
        case QJsonValue::Object: {
            if (!enter())
                return {};
            QVariantMap map;
            walkMembers([&](const char *key, qsizetype length, bool escaped) {
                const QString name = decodeString(key, length, escaped);
                // insert replaces an earlier entry, so a repeated key ends with its last value.
                // The map sorts by key, so the order of the answer's members is not kept.
                map.insert(name, readTree());
            });
            leave();
            return map;
        }
        case QJsonValue::Array: {
            if (!enter())
                return {};
            QVariantList list;
            walkElements([&] { list.append(readTree()); });
            leave();
            return list;
        }
        case QJsonValue::Undefined:
            return {};
        default: {
            Scalar s;
            // The return value can be ignored: after a failure the variant made from s is dropped
            // higher up.
            readScalar(&s);
            return variantOf(s);
        }
        }
    }

    static const FieldInfo *findField(const TypeInfo &info, const char *key, qsizetype length, bool escaped)
    {
        if (escaped)
            return info.field(decodeString(key, length, true));
        // Compares raw bytes, so the common case allocates nothing. Length and first byte are
        // tried before memcmp to dismiss most fields cheaply; an empty key matches none.
        for (const FieldInfo &f : info.fields) {
            if (length > 0 && f.latin1Name.size() == length && f.latin1Name.at(0) == key[0]
                && std::memcmp(f.latin1Name.constData(), key, size_t(length)) == 0)
                return &f;
        }
        return nullptr;
    }

    // A key given twice counts once, with its last value, as in a parsed document:
    // the field goes back to its initial value before the later value applies.
    static void resetField(ValueObject *target, const FieldInfo &f)
    {
        // Needed because a later value may leave the field alone: for an Int field given 5 and
        // then null, the rule is Keep, and without the reset the 5 would remain. A new field kind
        // needs its own case here.
        switch (f.kind) {
        case FieldInfo::Int:
            writeField<int>(target, f, 0);
            break;
        case FieldInfo::Text:
            writeField<QString>(target, f, QString());
            break;
        case FieldInfo::Boolean:
            writeField<bool>(target, f, false);
            break;
        case FieldInfo::Real:
            writeField<double>(target, f, 0.0);
            break;
        case FieldInfo::Object:
        case FieldInfo::List:
            writeField<QVariant>(target, f, QVariant());
            break;
        case FieldInfo::Record:
            writeField<QObject *>(target, f, nullptr);
            break;
        }
    }

    void fillRecord(ValueObject *target, const TypeInfo &info)
    {
        if (!enter())
            return;
        QVarLengthArray<bool, 32> seen(info.fields.size(), false);
        walkMembers([&](const char *key, qsizetype length, bool escaped) {
            // Unknown keys are skipped; a key may differ from a field only in case.
            if (const FieldInfo *f = findField(info, key, length, escaped)) {
                // The field's index is its distance from the start of info.fields, which has one
                // flag per field.
                bool &again = seen[f - info.fields.constData()];
                if (again)
                    resetField(target, *f);
                again = true;
                readField(target, *f);
            } else
                skipValue();
        });
        leave();
    }

    void readField(ValueObject *target, const FieldInfo &f)
    {
        const QJsonValue::Type type = typeAt();
        if (type == QJsonValue::Undefined)
            return;
        const R rule = ValueObjectDecoder::rule(type, f.kind);
        switch (rule) {
        case R::Keep:
            // The value is unwanted but must still be read past, or the next separator check would
            // stop on it.
            skipValue();
            return;
        case R::Nested: {
            const ValueObjectRef child = readRecord(f.type);
            // The failure check keeps a half-read child from being attached; lists and trees below
            // follow the same rule.
            if (child && !failed())
                writeField<QObject *>(target, f, child.data());
            return;
        }
        case R::Elements: {
            const ValueObjectListRef list = readList(f.type);
            if (list && !failed())
                writeField<QVariant>(target, f, QVariant::fromValue(list));
            return;
        }
        case R::Tree: {
            const QVariant tree = readTree();
            if (!failed())
                writeField<QVariant>(target, f, tree);
            return;
        }
        default: {
            Scalar s;
            if (readScalar(&s))
                applyScalar(target, f, rule, s);
            return;
        }
        }
    }

private:
    // Must stay declared before m_p and m_end: the constructor computes both from it, and members
    // are initialised in declaration order.
    const char *m_begin;
    const char *m_p;
    const char *m_end;
    int m_depth = 0;
    qsizetype m_valuesLeft;
    bool m_overLimit = false;
    const char *m_error = nullptr;
    qsizetype m_errorOffset = 0;
};

// True for ValueObject itself as well as for classes derived from it; a null type is refused.
static bool isRecordType(const QMetaObject *type)
{
    return type && type->inherits(&ValueObject::staticMetaObject);
}

// The top level of an answer: the one shape the caller declared (an object for a
// record answer, an array for a list answer), read whole, or a reported error.
template <class Result, class ReadTop>
Result ValueObjectDecoder::decodeTop(const QByteArray &json, Error *error, qsizetype valueLimit, const char *openers,
    const QString &wrongShape, ReadTop readTop)
{
    Error local;
    Error *e = error ? error : &local;
    e->message.clear();
    Reader reader(json, valueLimit);
    const char first = reader.first();
    // The test for 0 is needed because strchr also finds the string's terminator, so an empty text
    // would pass as an opener. As it is, an empty text goes to skipValue and is reported as an
    // unexpected end at offset 0.
    if (first && std::strchr(openers, first)) {
        Result result = readTop(reader);
        // The result is given out only after the rest of the text has been checked, so {} followed
        // by a stray character yields an error and no record.
        if (reader.finish())
            return result;
        e->message = reader.errorText();
        return {};
    }
    // Reads the value anyway to tell two errors apart: for a record answer, [1] is valid JSON of
    // the wrong shape, while [1 is not JSON.
    reader.skipValue();
    e->message = reader.finish() ? wrongShape : reader.errorText();
    return {};
}

ValueObjectRef ValueObjectDecoder::decodeRecord(
    const QMetaObject *type, const QByteArray &json, Error *error, qsizetype valueLimit)
{
    if (!isRecordType(type)) {
        if (error)
            error->message = QStringLiteral("no such record type");
        return {};
    }
    return decodeTop<ValueObjectRef>(json, error, valueLimit, "{", QStringLiteral("the answer is not a JSON object"),
        [type](Reader &reader) { return reader.readRecord(type); });
}

ValueObjectListRef ValueObjectDecoder::decodeList(
    const QMetaObject *elementType, const QByteArray &json, Error *error, qsizetype valueLimit)
{
    // Checked before any text is read, so a wrong element type is an error even when the array is
    // empty.
    if (!isRecordType(elementType)) {
        if (error)
            error->message = QStringLiteral("no such record type");
        return {};
    }
    return decodeTop<ValueObjectListRef>(json, error, valueLimit, "[",
        QStringLiteral("the answer is not a JSON array"),
        [elementType](Reader &reader) { return reader.readList(elementType); });
}

QVariant ValueObjectDecoder::decodeTree(const QByteArray &json, Error *error, qsizetype valueLimit)
{
    // Both openers are allowed because readTree handles either. A bare 5 or "x" is valid JSON but
    // is reported as the wrong shape.
    return decodeTop<QVariant>(json, error, valueLimit, "{[",
        QStringLiteral("the answer is neither a JSON object nor an array"),
        [](Reader &reader) { return reader.readTop(); });
}
