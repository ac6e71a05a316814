/*
 * Checks the record classes against a hand-written field table and JSON fixtures, covering how
 * they are described, decoded, compared, changed, announced, validated and shared. A test with a
 * _data partner runs once per row of the table that partner builds. Records are made empty with
 * ValueObject::create or decoded from JSON, then driven through typed setters, setFieldValue or Qt
 * properties while signal spies count what they announce. The field table also names the types for
 * two of the tests, and its type names lead to the fixtures, so a new record type needs an entry
 * and a fixture together.
 */
#include "Away.h"
#include "Home.h"
#include "Home_team.h"
#include "League.h"
#include "Match.h"
#include "MatchReport.h"
#include "Member.h"
#include "MobileParameter.h"
#include "PreviousMatchesResponse.h"
#include "RecordTypes.h"
#include "Response.h"
#include "Stat_item.h"
#include "Team.h"
#include "Vad_match.h"
#include "ValueObjectDecoder.h"
#include "Visiting_team.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The fields of every record type in their declared order, written from the
// field tables: name:kind, where a kind is int, text, bool, real, object, the
// name of a record type, or [element type] for a list.
struct ExpectedType
{
    // Serves three purposes: it is compared with the type's entityName, looked up through
    // RecordTypes::byName, and used as the fixture's file name, so "Member" leads to
    // records/Member.json. A spelling that differs from the class breaks all three.
    const char *name;
    // Compared as one string with what describe() builds, so order, spelling and the single space
    // between entries all count. Where the text is split over several literals, each piece but the
    // last must end in a space, or two fields run together.
    const char *fields;
};

// The order of fields inside an entry is checked, while the order of the entries is not, because
// everyTypeIsKnown sorts the names first. Types may refer to themselves: Match has a field of type
// Match, and Team holds a list of Team.
const ExpectedType expectedTypes[] = {
    { "Member",
        "id:int time_zone:text first_name:text location:text last_name:text points_net:int "
        "points:int avatar_thumb:text favorite_team:Favorite_team" },
    { "Favorite_team", "id:int picture_thumb:text name:text" },
    { "LoginResult", "result:Result" },
    { "Result", "user_id:int message:text token:text code:text member_id:int" },
    { "Response", "transaction_id:text message:text code:text" },
    { "MemberPreference",
        "match_event_device:int new_report_device:int match_reminder_device:int "
        "trivia_question_device:int new_report_email:int match_comment_device:int "
        "match_reminder_email:int trivia_question_email:int member_id:int" },
    { "Timezone", "name:text label:text abbreviation:text identifier:text" },
    { "MobileParameter",
        "bg_image_normal:text banner_image_normal:text banner_link:text featured_match_text:text "
        "mobile_parameter:object" },
    { "Product",
        "id:int picture_medium:text picture_thumb:text description:text name:text "
        "points_required:int quantity_in_stock:int" },
    { "Match",
        "match:Match prediction:Prediction id:int seconds_to_kickoff:real home_team_score:int "
        "visiting_team_score:int gameweek:Gameweek match_datetime:text is_within_24_hours:bool "
        "state:text league_id:int home_team:Home_team visiting_team:Visiting_team" },
    { "Gameweek", "state:text number:int" },
    { "Home_team", "picture_medium:text picture_large:text id:int picture_thumb:text name:text" },
    { "Visiting_team", "picture_medium:text picture_large:text id:int picture_thumb:text name:text" },
    { "Team",
        "team:[Team] id:int picture_medium:text picture_thumb:text league_id:int "
        "picture_large:text venue:text name:text" },
    { "League", "id:int name:text" },
    { "Player",
        "position:text id:int weight:int height:text birthplace:text age:int number:int "
        "position_code:text team_id:int name:text" },
    { "Multiplier", "both:int one:int winner:int" },
    { "EventPredictionType", "id:int name:text payout:int" },
    { "PredictionEventResponse", "message:text count:int code:int prediction_event_type_id:int" },
    { "Prediction",
        "user_id:int yellow_card_count:int red_card_count:int penalty_kick_count:int "
        "corner_kick_count:int shots_count:int id:int match_id:int member_id:int "
        "home_team_score:int visiting_team_score:int member_points:[Member_points] "
        "is_processed:int points_obtained:int wager:int" },
    { "EventPrediction", "id:int count:int event_prediction_type_id:int wager:int" },
    { "Member_points", "point_type:int points_obtained:int" },
    { "PredictionResult",
        "event_predictions:[Event_predictions] trivia_answers:[Trivia_answers] "
        "prediction:Prediction" },
    { "Event_predictions",
        "member_points:[Member_points] count:int event_prediction_type:Event_prediction_type "
        "is_processed:int points_obtained:int event_prediction_type_id:int wager:int" },
    { "Event_prediction_type", "name:text" },
    { "Trivia_answers",
        "member_points:[Member_points] answer:text is_processed:int points_obtained:int "
        "trivium:Trivium" },
    { "MatchEvent",
        "object_id:int minute:int player:Player match_id:int created_at:text team:Team "
        "matchEventType:MatchEventType comments:text target_id:int" },
    { "MatchEventType", "id:int name:text" },
    { "Trivium",
        "award_3:int id:int award_2:int match_id:int answered:text award_1:int question:text "
        "answer_a:text answer_b:text answer_c:text answer_d:text" },
    { "MatchComment", "updated_at:text match_id:int created_at:text id:int name:text comment:text member_id:int" },
    { "MatchCommentResponse", "message:text code:text matchComment:MatchComment" },
    { "MatchReport",
        "report_picture:text title:text id:int home_team_score:int visiting_team_score:int "
        "match_datetime:text report_picture_medium:text state:text report_picture_thumb:text "
        "report_text:text" },
    { "PreviousMatchesResponse", "message:text vad_match:[Vad_match] code:int" },
    { "PreviousMatchDetailResponse", "vad_match:Vad_match" },
    { "Vad_match", "away:Away home:Home game_id:text match_id:text" },
    { "MatchStatResponse", "away:Away home:Home" },
    { "Home",
        "stats:Stats match_stats:Match_stats stat_item:[Stat_item] goals:text "
        "stat_group:[Stat_group] scorer:[Scorer] image_url:text team_name:text" },
    { "Away",
        "stats:Stats match_stats:Match_stats stat_item:[Stat_item] goals:text "
        "stat_group:[Stat_group] scorer:[Scorer] image_url:text team_name:text" },
    { "Stats", "draw:int goals:int lose:int possession:int win:int" },
    { "Match_stats",
        "chances:object errors:object attacking:object defending:object ball_movement:object "
        "duels:object" },
    { "Stat_group", "stat_item:[Stat_item] name:text" },
    { "Stat_item", "name:text value:text" },
    { "Scorer", "minute:text name:text" },
};

// Turns a field's kind into the notation of the expected table. Record and list kinds take the
// name from the field's meta-object, so a list of Member_points becomes [Member_points]. A field
// with no type gives "?", which matches no table entry and so shows up as a failed comparison
// instead of a crash.
QString kindText(const FieldInfo &f)
{
    switch (f.kind) {
    case FieldInfo::Int:
        return QStringLiteral("int");
    case FieldInfo::Text:
        return QStringLiteral("text");
    case FieldInfo::Boolean:
        return QStringLiteral("bool");
    case FieldInfo::Real:
        return QStringLiteral("real");
    case FieldInfo::Object:
        return QStringLiteral("object");
    case FieldInfo::Record:
        return QString::fromLatin1(f.type ? f.type->className() : "?");
    case FieldInfo::List:
        return QStringLiteral("[%1]").arg(QLatin1String(f.type ? f.type->className() : "?"));
    }
    // Reached only if the kind is none of the enumerators above. The switch has no default, which
    // lets a compiler warn when a new kind is added without a text for it.
    return {};
}

// Rebuilds a type's table text from its field list, in the order of info.fields. It takes a
// TypeInfo, unlike ValueObject::describe, which produces one from a meta-object; typeDescription
// uses the two one after the other.
QString describe(const TypeInfo &info)
{
    QStringList parts;
    for (const FieldInfo &f : info.fields)
        parts << f.name + QLatin1Char(':') + kindText(f);
    return parts.join(QLatin1Char(' '));
}

// Reads the JSON sample for one type from the test data folder. A file that can't be opened gives
// an empty array rather than a failure, so a caller that wants a clear message has to test for
// emptiness, as fixtureFillsEveryField does.
QByteArray fixture(const QString &typeName)
{
    QFile file(QStringLiteral(KESTRANA_TEST_DATA "/records/%1.json").arg(typeName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Shorthand for decoding a literal into a typed record. A decoding error is only logged as a
// warning and the decoder's result is returned as it came; the helper itself doesn't fail the
// test.
template <class T> QSharedPointer<T> fromJson(const char *json)
{
    ValueObjectDecoder::Error error;
    auto record = ValueObjectDecoder::decode<T>(QByteArray(json), &error);
    if (error.isError())
        qWarning() << "decoding failed:" << error.message;
    return record;
}

// What a field holds when nothing was stored in it.
bool isInitial(const ValueObject &record, const FieldInfo &f)
{
    // The initial value depends on the kind: 0 for numbers, false for booleans, a null string for
    // text, an invalid variant for free-form values, and no object for records and lists. Text is
    // tested with isNull, so an empty but present string counts as filled. A fixture therefore
    // can't use 0 or false to prove that a field was read.
    const QVariant v = record.fieldValue(f.name);
    switch (f.kind) {
    case FieldInfo::Int:
        return v.toInt() == 0;
    case FieldInfo::Text:
        return v.toString().isNull();
    case FieldInfo::Boolean:
        return !v.toBool();
    case FieldInfo::Real:
        return v.toDouble() == 0;
    case FieldInfo::Object:
        return !v.isValid();
    case FieldInfo::Record:
    case FieldInfo::List:
        return v.value<QObject *>() == nullptr;
    }
    return true;
}

// The shapes of value that listRule offers to a list field. The table stores this tag instead of
// the value because the value has to be built from records and a list that exist only once the
// test body runs.
enum class Incoming { Absent, PlainArrayOfTwo, SameList, OtherListSameElements, Text, SingleRecord, Map };

} // namespace

// Lets the enum travel through a test table column and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, after the unnamed namespace closes and before the
// first addColumn with this type.
Q_DECLARE_METATYPE(Incoming)

class TestValueObjects : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- type description -------------------------------------------------
    // Whether two records are the same as the change rule sees it, through
    // nested records and lists.
    void sameAsComparesContents_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<QByteArray>("incoming");
        QTest::addColumn<bool>("same");
        const QByteArray match = R"({"id":3,"state":"open","seconds_to_kickoff":10.5,"is_within_24_hours":true,)"
                                 R"("home_team":{"name":"Arsenal","id":1}})";
        // The literal is const and replace() edits in place, so each row alters a copy. The
        // pattern has to match the literal character for character: if it misses, both sides stay
        // equal and a row expecting a difference fails.
        QTest::newRow("equal") << QByteArray("Match") << match << match << true;
        QTest::newRow("int") << QByteArray("Match") << match << QByteArray(match).replace(R"("id":3)", R"("id":4)")
                             << false;
        QTest::newRow("text") << QByteArray("Match") << match
                              << QByteArray(match).replace(R"("open")", R"("finished")") << false;
        QTest::newRow("empty text is not absent")
            << QByteArray("Match") << QByteArray(R"({"state":""})") << QByteArray(R"({})") << false;
        QTest::newRow("bool") << QByteArray("Match") << match << QByteArray(match).replace("true", "false") << false;
        // 10.5 and 10.50005 differ by 0.00005 and count as the same, while the next row's 10.6
        // differs by 0.1 and doesn't. This is the tolerance that realTolerance checks on the
        // setter.
        QTest::newRow("real within tolerance")
            << QByteArray("Match") << match << QByteArray(match).replace("10.5", "10.50005") << true;
        QTest::newRow("real moved") << QByteArray("Match") << match << QByteArray(match).replace("10.5", "10.6")
                                    << false;
        // Only the name inside the nested home team differs, so the comparison has to go down into
        // the record. Setters work differently: they compare nested records by identity, as
        // recordComparedByIdentity shows.
        QTest::newRow("nested record changed")
            << QByteArray("Match") << match << QByteArray(match).replace("Arsenal", "Chelsea") << false;
        // The removed text starts with the comma before the key, so what remains is still valid
        // JSON and the case is an absent record, not a decoding error.
        QTest::newRow("nested record gone")
            << QByteArray("Match") << match << QByteArray(match).replace(R"(,"home_team":{"name":"Arsenal","id":1})", "")
            << false;
        const QByteArray list = R"({"code":0,"vad_match":[{"game_id":"a"},{"game_id":"b"}]})";
        QTest::newRow("list equal") << QByteArray("PreviousMatchesResponse") << list << list << true;
        QTest::newRow("list element changed")
            << QByteArray("PreviousMatchesResponse") << list << QByteArray(list).replace(R"("b")", R"("c")") << false;
        QTest::newRow("list shorter") << QByteArray("PreviousMatchesResponse") << list
                                      << QByteArray(list).replace(R"(,{"game_id":"b"})", "") << false;
    }

    // Decodes both texts into separate records, so a match can come only from their contents and
    // not from a shared pointer. The answer must be the same in both directions, which matters for
    // rows where one side lacks a field, and a record must equal itself.
    void sameAsComparesContents()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, held);
        QFETCH(QByteArray, incoming);
        QFETCH(bool, same);
        // Any type name other than Match is taken as PreviousMatchesResponse. A row for a third
        // type needs this choice extended, or its JSON would be decoded as the wrong class.
        const QMetaObject *mo
            = type == "Match" ? &Match::staticMetaObject : &PreviousMatchesResponse::staticMetaObject;
        const ValueObjectRef a = ValueObjectDecoder::decodeRecord(mo, held);
        const ValueObjectRef b = ValueObjectDecoder::decodeRecord(mo, incoming);
        QVERIFY(a && b);
        QCOMPARE(a->sameAs(*b), same);
        QCOMPARE(b->sameAs(*a), same);
        QVERIFY(a->sameAs(*a));
    }

    // A list given its new rows says only what changed: the rows that went, the
    // ones that arrived and the ones that moved, never a reset; a row that holds
    // the same record is left alone.
    void listAssignAnnouncesOnlyChanges_data()
    {
        // Each letter stands for one record and each string for the rows in order. The three
        // numbers count signals, not rows: a run of neighbouring rows that goes or arrives
        // together is one signal.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("moved");
        QTest::newRow("same") << "abcd"
                              << "abcd" << 0 << 0 << 0;
        QTest::newRow("first fill") << ""
                                    << "abc" << 0 << 1 << 0;
        QTest::newRow("one gone") << "abcd"
                                  << "abd" << 1 << 0 << 0;
        // Going from abcdef to af drops b, c, d and e, which lie side by side, so one removal
        // signal covers four rows.
        QTest::newRow("a run gone") << "abcdef"
                                    << "af" << 1 << 0 << 0;
        // Going from abcde to bd drops a, c and e. No two of them are neighbours, so three
        // separate removals are expected.
        QTest::newRow("two apart gone") << "abcde"
                                        << "bd" << 3 << 0 << 0;
        QTest::newRow("new in the middle") << "abd"
                                           << "abxyd" << 0 << 1 << 0;
        QTest::newRow("new at both ends") << "bc"
                                          << "xbcy" << 0 << 2 << 0;
        // Going from abcd to dabc is expected as one move of d to the front. Moving a, b and c
        // behind it would give the same rows with more signals, so the count also checks that the
        // shorter way is taken.
        QTest::newRow("one moved up") << "abcd"
                                      << "dabc" << 0 << 0 << 1;
        // Going from abcd to bxad mixes all three: c goes, x arrives, and a and b change places,
        // with one signal for each step.
        QTest::newRow("swapped, one gone, one new") << "abcd"
                                                    << "bxad" << 1 << 1 << 1;
        QTest::newRow("all gone") << "abc"
                                  << "" << 1 << 0 << 0;
        // A record listed twice has a row each time.
        QTest::newRow("one record twice") << "ab"
                                          << "aab" << 0 << 1 << 0;
        // Both strings hold a and b twice, so nothing is added or lost, and the table expects no
        // row signal of the three kinds at all. The contents do differ, so contentChanged must
        // still be emitted.
        QTest::newRow("two listed twice, swapped") << "abab"
                                                   << "baba" << 0 << 0 << 0;
    }

    // Fills a list, attaches the spies, assigns the new rows and compares the signal counts. The
    // final rows are compared too, so a change announced correctly but applied wrongly also fails.
    void listAssignAnnouncesOnlyChanges()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, removed);
        QFETCH(int, inserted);
        QFETCH(int, moved);
        QHash<QChar, ValueObjectRef> records;
        // Makes a record the first time a letter appears and reuses it afterwards, across calls as
        // well as within one string. Without that, the a in "before" and the a in "after" would be
        // different records and each assign would look like a full replacement.
        auto rows = [&records](const QString &names) {
            QList<ValueObjectRef> list;
            for (QChar c : names) {
                if (!records.contains(c)) {
                    auto r = ValueObject::create<Response>();
                    r->set_code(QString(c));
                    records.insert(c, r);
                }
                list.append(records.value(c));
            }
            return list;
        };
        const ValueObjectListRef list = ValueObjectList::create(&Response::staticMetaObject);
        list->append(rows(before));
        // The spies are created after the first append, so the signals of the initial fill are not
        // counted.
        QSignalSpy removedSpy(list.data(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy insertedSpy(list.data(), &QAbstractItemModel::rowsInserted);
        QSignalSpy movedSpy(list.data(), &QAbstractItemModel::rowsMoved);
        QSignalSpy resetSpy(list.data(), &QAbstractItemModel::modelReset);
        QSignalSpy content(list.data(), &ValueObjectList::contentChanged);
        list->assign(rows(after));
        QCOMPARE(list->items(), rows(after));
        QCOMPARE(int(removedSpy.count()), removed);
        QCOMPARE(int(insertedSpy.count()), inserted);
        QCOMPARE(int(movedSpy.count()), moved);
        QCOMPARE(resetSpy.count(), 0);
        // contentChanged has to be silent when the rows are the same and emitted at least once
        // otherwise. Its exact count is left open.
        QCOMPARE(content.isEmpty(), before == after);
    }

    // Records made on a worker thread, with the records they hold, are handed
    // over whole to the thread that uses them.
    void recordsMadeElsewhereMoveWhole()
    {
        // Written by the worker and read here only after wait() has returned. That order is what
        // makes the unguarded shared variable work, so nothing may read it between start() and
        // wait().
        ValueObjectRef made;
        QThread *main = QThread::currentThread();
        std::unique_ptr<QThread> worker(QThread::create([&made, main] {
            made = ValueObjectDecoder::decodeRecord(&PreviousMatchesResponse::staticMetaObject,
                R"({"vad_match":[{"game_id":"a","home":{"goals":1}},{"game_id":"b"}]})");
            // Has to run on the worker: Qt lets a QObject be pushed away only from the thread it
            // lives in, not pulled over from another one. Once the worker has ended, the records
            // could no longer be moved this way.
            made->moveTreeToThread(main);
        }));
        worker->start();
        QVERIFY(worker->wait(10000));
        const auto response = made.objectCast<PreviousMatchesResponse>();
        QVERIFY(response && response->vad_match() && response->vad_match()->count() == 2);
        QCOMPARE(response->thread(), main);
        QCOMPARE(response->vad_match()->thread(), main);
        // Checks the thread level by level: the response, its list, the list's items and then the
        // home record inside the first item. A hand-over that stops at the top record would leave
        // the inner ones tied to a finished thread.
        for (const ValueObjectRef &item : response->vad_match()->items())
            QCOMPARE(item->thread(), main);
        const auto first = response->vad_match()->valueAs<Vad_match>(0);
        QVERIFY(first->home());
        QCOMPARE(first->home()->thread(), main);
    }

    // Compares the table with RecordTypes in both directions, so a type missing on either side, or
    // listed twice on one, makes the sorted lists differ. Without this test, a registered type
    // that nobody added to the table would go unchecked by the table-driven tests.
    void everyTypeIsKnown()
    {
        QStringList expected, known;
        for (const ExpectedType &t : expectedTypes)
            expected << QString::fromLatin1(t.name);
        for (const QMetaObject *type : RecordTypes::all())
            known << ValueObject::describe(type).entityName;
        expected.sort();
        known.sort();
        QCOMPARE(known, expected);
    }

    void typeDescription_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("fields");
        for (const ExpectedType &t : expectedTypes)
            QTest::newRow(t.name) << QString::fromLatin1(t.name) << QString::fromLatin1(t.fields);
    }

    // Looks the type up by name and checks its own name and its fields. Because the fields are
    // compared as one text, a renamed, reordered, missing or extra field fails, and so does a
    // changed kind.
    void typeDescription()
    {
        QFETCH(QString, type);
        QFETCH(QString, fields);
        const QMetaObject *mo = RecordTypes::byName(type);
        QVERIFY(mo);
        const TypeInfo &info = ValueObject::describe(mo);
        QCOMPARE(info.entityName, type);
        QCOMPARE(describe(info), fields);
    }

    // Decodes a fixture in which every field is present with a value other than
    // its initial one: a field left initial has a key the record does not know.
    void fixtureFillsEveryField_data() { typeDescription_data(); }

    // Checks the fixture and the field list against each other: first that each field was filled
    // from the JSON, then that each top-level key has a field. The first half catches a field
    // whose key is misspelled in the record, the second a key that the record ignores.
    void fixtureFillsEveryField()
    {
        QFETCH(QString, type);
        const QByteArray json = fixture(type);
        QVERIFY2(!json.isEmpty(), qPrintable(QStringLiteral("no fixture for %1").arg(type)));
        const QMetaObject *mo = RecordTypes::byName(type);
        QVERIFY(mo);
        ValueObjectDecoder::Error error;
        const ValueObjectRef record = ValueObjectDecoder::decodeRecord(mo, json, &error);
        QVERIFY2(!error.isError(), qPrintable(error.message));
        QVERIFY(record);
        // Meta-objects are compared by address, so the decoder must have made exactly this class
        // and not a related one. The nested records and list items below are checked in the same
        // way.
        QCOMPARE(record->metaObject(), mo);

        const TypeInfo &info = record->typeInfo();
        for (const FieldInfo &f : info.fields) {
            QVERIFY2(!isInitial(*record, f),
                qPrintable(QStringLiteral("%1.%2 left at its initial value").arg(type, f.name)));
            // The isInitial check above has already ruled out a null object, so the pointer can be
            // followed here.
            if (f.kind == FieldInfo::Record) {
                QCOMPARE(record->fieldValue(f.name).value<QObject *>()->metaObject(), f.type);
            } else if (f.kind == FieldInfo::List) {
                auto *list = qobject_cast<ValueObjectList *>(record->fieldValue(f.name).value<QObject *>());
                QVERIFY(list);
                // An empty list passes isInitial because the list object exists. It is refused
                // here, since with no items the loop below would check nothing.
                QVERIFY(list->count() > 0);
                for (const ValueObjectRef &item : list->items())
                    QCOMPARE(item->metaObject(), f.type);
            }
        }
        // And the other way: every key of the fixture names a field.
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            QVERIFY2(info.field(it.key()), qPrintable(QStringLiteral("%1 has no field %2").arg(type, it.key())));
    }

    // ---- change rule ------------------------------------------------------
    void changeRule_data()
    {
        // Here "held" is what the field contains before the test and "incoming" what is then
        // written. An invalid variant in "held" means that the field keeps its initial value.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("held");
        QTest::addColumn<QVariant>("incoming");
        QTest::addColumn<bool>("notifies");

        QTest::newRow("int to its current value") << "Member"
                                                  << "points" << QVariant(5) << QVariant(5) << false;
        QTest::newRow("int from 0 to 5") << "Member"
                                         << "points" << QVariant() << QVariant(5) << true;
        QTest::newRow("int from 0 to 0") << "Member"
                                         << "points" << QVariant() << QVariant(0) << false;
        // The two strings are built in different ways and don't share storage, so the row passes
        // only if text is compared by its characters.
        QTest::newRow("text with the same characters") << "Member"
                                                       << "first_name" << QVariant(QStringLiteral("Ayu"))
                                                       << QVariant(QString::fromUtf8(QByteArray("Ayu"))) << false;
        QTest::newRow("text changed") << "Member"
                                      << "first_name" << QVariant(QStringLiteral("Ayu"))
                                      << QVariant(QStringLiteral("Ayu ")) << true;
        // An empty string and an absent one are different values for the change rule. Replacing
        // one with the other is announced in both directions, and the row after these two shows
        // that absent over absent is not.
        QTest::newRow("empty text over absent") << "Member"
                                                << "first_name" << QVariant() << QVariant(QLatin1String("")) << true;
        QTest::newRow("absent over empty text")
            << "Member"
            << "first_name" << QVariant(QLatin1String("")) << QVariant(QString()) << true;
        QTest::newRow("absent over absent") << "Member"
                                            << "first_name" << QVariant() << QVariant(QString()) << false;
        QTest::newRow("boolean set") << "Match"
                                     << "is_within_24_hours" << QVariant() << QVariant(true) << true;
        QTest::newRow("boolean to its current value")
            << "Match"
            << "is_within_24_hours" << QVariant(true) << QVariant(true) << false;
        QTest::newRow("free-form number to the same number")
            << "MobileParameter"
            << "mobile_parameter" << QVariant(7) << QVariant(7) << false;
    }

    // Writes through the generic setFieldValue, which reports problems as text; an empty result
    // means that the value was accepted. A change must emit both propertyChange and changed
    // exactly once, and an equal value must emit neither.
    void changeRule()
    {
        QFETCH(QString, type);
        QFETCH(QString, field);
        QFETCH(QVariant, held);
        QFETCH(QVariant, incoming);
        QFETCH(bool, notifies);

        const ValueObjectRef record = ValueObject::create(RecordTypes::byName(type));
        QVERIFY(record);
        if (held.isValid())
            QCOMPARE(record->setFieldValue(field, held), QString());
        const QVariant before = record->fieldValue(field);

        // Attached after the held value is stored, so preparing the record doesn't add to the
        // counts.
        QSignalSpy changes(record.data(), &ValueObject::propertyChange);
        QSignalSpy bindings(record.data(), &ValueObject::changed);
        QCOMPARE(record->setFieldValue(field, incoming), QString());
        QCOMPARE(changes.count(), notifies ? 1 : 0);
        QCOMPARE(bindings.count(), notifies ? 1 : 0);
        if (notifies) {
            // The signal carries the field's name, the old value and the new value, in that order.
            // The new value is compared with what the field now returns, not with "incoming", so
            // listeners are told what was really stored.
            QCOMPARE(changes.at(0).at(0).toString(), field);
            QCOMPARE(changes.at(0).at(1), before);
            QCOMPARE(changes.at(0).at(2), record->fieldValue(field));
        }
    }

    // Goes through the typed setter and getter, where the difference could be lost in a
    // conversion. The old value reported must still be null, and the new one must be empty without
    // being null.
    void textKeepsAbsentApartFromEmpty()
    {
        auto member = ValueObject::create<Member>();
        QVERIFY(member->first_name().isNull());
        QSignalSpy changes(member.data(), &ValueObject::propertyChange);
        member->set_first_name(QLatin1String(""));
        QCOMPARE(changes.count(), 1);
        QVERIFY(changes.at(0).at(1).toString().isNull());
        QVERIFY(!member->first_name().isNull());
        QVERIFY(member->first_name().isEmpty());
    }

    // Favourite teams a and b have the same id and name but are separate records. Setting a counts
    // 1, a again stays at 1, b makes 2, and clearing the field makes 3. Screens may hold on to a
    // particular record, so a swap has to be announced even when the contents agree.
    void recordComparedByIdentity()
    {
        auto member = ValueObject::create<Member>();
        auto a = ValueObject::create<Favorite_team>();
        a->set_id(3);
        a->set_name(QStringLiteral("Arsenal"));
        auto b = ValueObject::create<Favorite_team>();
        b->set_id(3);
        b->set_name(QStringLiteral("Arsenal"));

        QSignalSpy changes(member.data(), &ValueObject::propertyChange);
        member->set_favorite_team(a);
        QCOMPARE(changes.count(), 1);
        member->set_favorite_team(a);
        QCOMPARE(changes.count(), 1);
        member->set_favorite_team(b); // equal contents, another record
        QCOMPARE(changes.count(), 2);
        QCOMPARE(changes.at(1).at(1).value<QObject *>(), a.data());
        QCOMPARE(changes.at(1).at(2).value<QObject *>(), b.data());
        member->set_favorite_team({});
        QCOMPARE(changes.count(), 3);
        QVERIFY(!member->favorite_team());
    }

    // A free-form value is not compared by its contents. Copies of a QVariantMap share their data
    // until one is modified, so the held tree can be handed back and recognised, while a second
    // map built from the same entries is another tree.
    void freeFormComparedByIdentity()
    {
        auto parameter = ValueObject::create<MobileParameter>();
        QVariantMap tree { { QStringLiteral("a"), 1 } };
        QSignalSpy changes(parameter.data(), &ValueObject::propertyChange);
        parameter->set_mobile_parameter(tree);
        QCOMPARE(changes.count(), 1);
        parameter->set_mobile_parameter(parameter->mobile_parameter()); // the very tree held
        QCOMPARE(changes.count(), 1);
        const QVariantMap equal { { QStringLiteral("a"), 1 } }; // same contents, another tree
        parameter->set_mobile_parameter(equal);
        QCOMPARE(changes.count(), 2);

        // The same empty map or list again is no change.
        parameter->set_mobile_parameter(QVariantMap());
        // Empty containers are the exception to identity: a newly made empty map counts as the
        // same as the one held. The count stays at 3 through both repeated calls.
        QCOMPARE(changes.count(), 3);
        parameter->set_mobile_parameter(QVariantMap());
        parameter->set_mobile_parameter(parameter->mobile_parameter());
        QCOMPARE(changes.count(), 3);
        parameter->set_mobile_parameter(QVariantList());
        // Empty map to empty list is a change although neither has entries, because the kind of
        // container differs. Repeating the empty list leaves the count at 4.
        QCOMPARE(changes.count(), 4);
        parameter->set_mobile_parameter(QVariantList());
        QCOMPARE(changes.count(), 4);
    }

    // ---- real tolerance ---------------------------------------------------
    void realTolerance_data()
    {
        // "stored" is what the field must contain afterwards. It equals "incoming" when the move
        // is large enough and "held" when it isn't.
        QTest::addColumn<double>("held");
        QTest::addColumn<double>("incoming");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("notifies");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The first three rows close in on a tolerance of 0.0001: a step of 0.00005 is ignored,
        // 0.0002 is stored, and a step that falls short of 0.0001 by 1e-12 is ignored as well. The
        // small subtraction keeps binary rounding from pushing the last one over the limit.
        QTest::newRow("0.00005 over 0 is lost") << 0.0 << 0.00005 << 0.0 << false;
        QTest::newRow("0.0002 over 0 is stored") << 0.0 << 0.0002 << 0.0002 << true;
        QTest::newRow("exactly the tolerance is lost") << 1.0 << 1.0001 - 1e-12 << 1.0 << false;
        // A difference involving NaN is itself NaN, and ordered comparisons with it are false. The
        // row requires that such a value leaves the field at 0 and announces nothing.
        QTest::newRow("not a number is dropped") << 0.0 << nan << 0.0 << false;
        // The tolerance is absolute, so it is no wider at 3600 than near 0. In the next row the
        // slightly larger value stays although a round 3600 arrives: an ignored value doesn't
        // replace the held one, even partly.
        QTest::newRow("3600.00005 over 3600 is lost") << 3600.0 << 3600.00005 << 3600.0 << false;
        QTest::newRow("3600 over 3600.00005 is lost") << 3600.00005 << 3600.0 << 3600.00005 << false;
        QTest::newRow("a second less is stored") << 3600.0 << 3599.0 << 3599.0 << true;
        QTest::newRow("negative move beyond tolerance") << 0.0 << -0.5 << -0.5 << true;
    }

    void realTolerance()
    {
        QFETCH(double, held);
        QFETCH(double, incoming);
        QFETCH(double, stored);
        QFETCH(bool, notifies);
        auto match = ValueObject::create<Match>();
        QCOMPARE(match->seconds_to_kickoff(), 0.0);
        // A new match already holds 0, so there is nothing to write for that case. The other
        // starting values are far enough from 0 to be stored, and the check confirms it before the
        // spy is attached.
        if (held != 0) {
            match->set_seconds_to_kickoff(held);
            QCOMPARE(match->seconds_to_kickoff(), held);
        }
        QSignalSpy changes(match.data(), &ValueObject::propertyChange);
        match->set_seconds_to_kickoff(incoming);
        // QCOMPARE allows doubles a relative difference of about 1e-12. That is fine enough to
        // tell 3600 from 3600.00005, so the rows on ignored values do test something.
        QCOMPARE(match->seconds_to_kickoff(), stored);
        QVERIFY(!std::isnan(match->seconds_to_kickoff()));
        QCOMPARE(changes.count(), notifies ? 1 : 0);
        if (notifies) {
            QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("seconds_to_kickoff"));
            QCOMPARE(changes.at(0).at(1).toDouble(), held);
            QCOMPARE(changes.at(0).at(2).toDouble(), stored);
        }
    }

    // ---- list rule --------------------------------------------------------
    void listRule_data()
    {
        // "error" is the exact text that setFieldValue returns and also logs as a warning; rows
        // without one expect the value to be accepted. The field must be a list field, which the
        // test body checks first.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Incoming>("incoming");
        QTest::addColumn<bool>("notifies");
        QTest::addColumn<QString>("error");

        QTest::newRow("plain array of two") << "Prediction"
                                            << "member_points" << Incoming::PlainArrayOfTwo << true << "";
        QTest::newRow("the very list held") << "Prediction"
                                            << "member_points" << Incoming::SameList << false << "";
        // A different list object counts as a change even when it holds the very same records,
        // just as a different record does in recordComparedByIdentity.
        QTest::newRow("another list, same elements")
            << "Prediction"
            << "member_points" << Incoming::OtherListSameElements << true << "";
        QTest::newRow("absent over a list") << "Prediction"
                                            << "member_points" << Incoming::Absent << true << "";
        QTest::newRow("text refused") << "Prediction"
                                      << "member_points" << Incoming::Text << false
                                      << "value of member_points must be a collection";
        QTest::newRow("map refused") << "PredictionResult"
                                     << "trivia_answers" << Incoming::Map << false
                                     << "value of trivia_answers must be a collection";
        QTest::newRow("single record refused")
            << "PreviousMatchesResponse"
            << "vad_match" << Incoming::SingleRecord << false << "value of vad_match must be a collection";
        QTest::newRow("plain array into vad_match") << "PreviousMatchesResponse"
                                                    << "vad_match" << Incoming::PlainArrayOfTwo << true << "";
    }

    // Gives the record a list of two elements, offers it the value the row asks for, and then
    // follows one of three paths: the old list stays, the field becomes empty, or a different list
    // with the same two elements takes its place.
    void listRule()
    {
        QFETCH(QString, type);
        QFETCH(QString, field);
        QFETCH(Incoming, incoming);
        QFETCH(bool, notifies);
        QFETCH(QString, error);

        const ValueObjectRef record = ValueObject::create(RecordTypes::byName(type));
        QVERIFY(record);
        const FieldInfo *f = record->typeInfo().field(field);
        QVERIFY(f && f->kind == FieldInfo::List);

        // The list held before: two elements.
        const ValueObjectRef first = ValueObject::create(f->type);
        const ValueObjectRef second = ValueObject::create(f->type);
        const ValueObjectListRef held = ValueObjectList::create(f->type);
        held->append(QList<ValueObjectRef> { first, second });
        QCOMPARE(record->setFieldValue(field, QVariant::fromValue(held)), QString());
        QCOMPARE(record->fieldValue(field).value<QObject *>(), held.data());

        // Left invalid for Incoming::Absent, which is how a missing value is offered to the
        // setter.
        QVariant value;
        switch (incoming) {
        case Incoming::Absent:
            break;
        case Incoming::PlainArrayOfTwo:
            // The array carries plain object pointers, yet the checks at the end compare the
            // stored elements with the shared references first and second. The record therefore
            // has to get back to the existing shared owner instead of creating another one for the
            // same object.
            value = QVariantList { QVariant::fromValue<QObject *>(first.data()),
                QVariant::fromValue<QObject *>(second.data()) };
            break;
        case Incoming::SameList:
            value = QVariant::fromValue(held);
            break;
        case Incoming::OtherListSameElements: {
            const ValueObjectListRef other = ValueObjectList::create(f->type);
            other->append(held->items());
            value = QVariant::fromValue(other);
            break;
        }
        case Incoming::Text:
            value = QStringLiteral("two points");
            break;
        case Incoming::SingleRecord:
            value = QVariant::fromValue<QObject *>(first.data());
            break;
        case Incoming::Map:
            value = QVariantMap { { QStringLiteral("a"), 1 } };
            break;
        }

        QSignalSpy changes(record.data(), &ValueObject::propertyChange);
        // Tells Qt Test to expect exactly this warning, once. If the setter refuses the value
        // without logging it, the test fails, so the returned text and the logged text are both
        // checked.
        if (!error.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(error));
        QCOMPARE(record->setFieldValue(field, value), error);
        QCOMPARE(changes.count(), notifies ? 1 : 0);

        auto *now = qobject_cast<ValueObjectList *>(record->fieldValue(field).value<QObject *>());
        // Refused values and the same list end alike: the field still points at the original list,
        // and its two elements are untouched. There is no signal to look at, so the test stops
        // here.
        if (!error.isEmpty() || incoming == Incoming::SameList) {
            QCOMPARE(now, held.data()); // refused: the old list stays
            QCOMPARE(now->count(), 2);
            return;
        }
        QCOMPARE(changes.at(0).at(0).toString(), field);
        QCOMPARE(changes.at(0).at(1).value<QObject *>(), held.data());
        QCOMPARE(changes.at(0).at(2).value<QObject *>(), static_cast<QObject *>(now));
        if (incoming == Incoming::Absent) {
            QVERIFY(!now);
            return;
        }
        // The stored list must be another object than the one held before, with the same records
        // in the same order and the element type the field declares, also when it was built from a
        // plain array.
        QVERIFY(now && now != held.data());
        QCOMPARE(now->count(), 2);
        QCOMPARE(now->value(0), first);
        QCOMPARE(now->value(1), second);
        QCOMPARE(now->elementType(), f->type);
    }

    // The same array is assigned twice and two changes are expected. A plain array has no list
    // identity that could be recognised, so unlike a list object it isn't matched with what is
    // held.
    void plainArrayAlwaysCountsAsChange()
    {
        auto response = ValueObject::create<PreviousMatchesResponse>();
        auto a = ValueObject::create<Vad_match>();
        const QVariantList array { QVariant::fromValue<QObject *>(a.data()) };
        QSignalSpy changes(response.data(), &ValueObject::propertyChange);
        response->assign_vad_match(array);
        response->assign_vad_match(array);
        QCOMPARE(changes.count(), 2);
        QCOMPARE(response->vad_match()->valueAs<Vad_match>(0), a);
    }

    // ---- required checks --------------------------------------------------
    void requiredChecks_data()
    {
        // "messages" is what requiredCheck returns for one field; an empty list means there is no
        // complaint. Text, record, list and free-form fields can be missing, while an int, real or
        // boolean has no absent state of its own and is left out of the check.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("messages");

        QTest::newRow("absent text") << "Member" << QByteArray("{}") << "first_name"
                                     << QStringList { "first_name is required" };
        QTest::newRow("time_zone left out") << "Member" << QByteArray(R"({"first_name":"Ayu"})") << "time_zone"
                                            << QStringList { "time_zone is required" };
        // Required means present, not filled: an empty text passes here, and so does an empty list
        // further down. This relies on the decoder keeping empty apart from absent.
        QTest::newRow("empty text is present")
            << "Member" << QByteArray(R"({"time_zone":""})") << "time_zone" << QStringList();
        QTest::newRow("int has no check") << "Member" << QByteArray("{}") << "points" << QStringList();
        QTest::newRow("absent record") << "Member" << QByteArray("{}") << "favorite_team"
                                       << QStringList { "favorite_team is required" };
        QTest::newRow("absent list") << "Prediction" << QByteArray("{}") << "member_points"
                                     << QStringList { "member_points is required" };
        QTest::newRow("empty list is present")
            << "Prediction" << QByteArray(R"({"member_points":[]})") << "member_points" << QStringList();
        QTest::newRow("absent free-form") << "MobileParameter" << QByteArray("{}") << "mobile_parameter"
                                          << QStringList { "mobile_parameter is required" };
        QTest::newRow("report text") << "MatchReport" << QByteArray(R"({"title":"UPDATE"})") << "report_text"
                                     << QStringList { "report_text is required" };
        QTest::newRow("real has no check") << "Match" << QByteArray("{}") << "seconds_to_kickoff" << QStringList();
        QTest::newRow("boolean has no check") << "Match" << QByteArray("{}") << "is_within_24_hours" << QStringList();
    }

    void requiredChecks()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QStringList, messages);
        const ValueObjectRef record = ValueObjectDecoder::decodeRecord(RecordTypes::byName(type), json);
        QVERIFY(record);
        QCOMPARE(record->requiredCheck(field), messages);
    }

    // The messages follow the field order of the table, not the order of the JSON. Of Member's
    // nine fields, first_name and points are given, and id and points_net are numbers without a
    // check, which leaves five messages from time_zone to favorite_team.
    void overallCheckInDeclaredOrder()
    {
        auto member = fromJson<Member>(R"({"first_name":"Ayu","points":3})");
        QStringList messages;
        QVERIFY(!member->validate(&messages));
        QCOMPARE(messages,
            (QStringList { "time_zone is required", "location is required", "last_name is required",
                "avatar_thumb is required", "favorite_team is required" }));
        const auto full = ValueObjectDecoder::decode<Member>(fixture(QStringLiteral("Member")));
        // The list still holds the five messages of the first check, so the emptiness test on the
        // next line also shows that validate() replaces its contents instead of adding to them.
        QVERIFY(full->validate(&messages));
        QVERIFY(messages.isEmpty());
        // A change is seen by the next check.
        full->set_location(QString());
        QVERIFY(!full->validate(&messages));
        QCOMPARE(messages, QStringList { "location is required" });
    }

    // ---- notifications ----------------------------------------------------
    void listenerReadsNewValueAndCanLeave()
    {
        // The listener reads the record from inside the notification and must already see 120, so
        // the value has to be stored before the signal goes out. After disconnecting, 80 is set
        // and the listener's copy stays at 120.
        auto member = ValueObject::create<Member>();
        int seen = -1;
        QString name;
        QObject listener;
        connect(member.data(), &ValueObject::propertyChange, &listener,
            [&](const QString &n, const QVariant &, const QVariant &) {
                name = n;
                seen = member->points_net(); // delivered before the setter returns
            });
        member->set_points_net(120);
        QCOMPARE(name, QStringLiteral("points_net"));
        QCOMPARE(seen, 120);

        disconnect(member.data(), &ValueObject::propertyChange, &listener, nullptr);
        member->set_points_net(80);
        QCOMPARE(seen, 120);
    }

    void notificationNamesEveryKind_data()
    {
        // One field of each simple kind, with a value that differs from the initial one. A value
        // equal to it, such as 0 for the int, would announce nothing and fail the test.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("incoming");
        QTest::newRow("int") << "home_team_score" << QVariant(2);
        QTest::newRow("text") << "state" << QVariant(QStringLiteral("open"));
        QTest::newRow("boolean") << "is_within_24_hours" << QVariant(true);
        QTest::newRow("real") << "seconds_to_kickoff" << QVariant(12.5);
    }

    void notificationNamesEveryKind()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, incoming);
        auto match = ValueObject::create<Match>();
        const QVariant old = match->fieldValue(field);
        QSignalSpy changes(match.data(), &ValueObject::propertyChange);
        QCOMPARE(match->setFieldValue(field, incoming), QString());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toString(), field);
        QCOMPARE(changes.at(0).at(1), old);
        QCOMPARE(changes.at(0).at(2), incoming);
    }

    // ---- sharing ----------------------------------------------------------
    void recordsAreSharedByReference()
    {
        auto match = ValueObjectDecoder::decode<Match>(fixture(QStringLiteral("Match")));
        QVERIFY(match);
        const Ref<Prediction> held = match->prediction(); // a second holder, as a screen would keep it
        QCOMPARE(ValueObject::sharedFrom(match->predictionObject()), held);

        held->set_home_team_score(4);
        QCOMPARE(match->prediction()->home_team_score(), 4);

        // Attaching a received prediction stores that very record.
        const auto predictions = ValueObjectDecoder::decodeList(
            &Prediction::staticMetaObject, "[" + fixture(QStringLiteral("Prediction")) + "]");
        QVERIFY(predictions && predictions->count() == 1);
        const auto received = predictions->valueAs<Prediction>(0);
        match->set_prediction(received);
        QCOMPARE(match->prediction(), received);
        received->set_wager(9);
        QCOMPARE(match->prediction()->wager(), 9);

        // The record outlives its parent while someone still holds it.
        QWeakPointer<Prediction> weak = held;
        match.clear();
        QVERIFY(!weak.isNull());
        QCOMPARE(held->home_team_score(), 4);
    }

    // Sets the team through Qt's property system with a raw pointer, the way QML would, and
    // expects the typed getter to return the same shared record. setProperty returns true only for
    // a declared property, so a misspelled name can't pass as a dynamic one.
    void propertySystemKeepsIdentity()
    {
        auto member = ValueObject::create<Member>();
        auto team = ValueObject::create<Favorite_team>();
        QVERIFY(member->setProperty("favorite_team", QVariant::fromValue(team.data())));
        QCOMPARE(member->favorite_team(), team);
        QCOMPARE(member->property("favorite_team").value<QObject *>(), team.data());
    }

    // ---- what Match derives ------------------------------------------------
    void matchLabels_data()
    {
        QTest::addColumn<QString>("datetime");
        QTest::addColumn<QString>("dateLabel");
        QTest::addColumn<QString>("hourLabel");

        // The label is the day followed by the month's short name in capitals, and the hour label
        // is the hours and minutes: 2014-12-20T17:30 gives "20 DEC" and "17:30".
        QTest::newRow("December") << "2014-12-20T17:30:00+00:00"
                                  << "20 DEC"
                                  << "17:30";
        QTest::newRow("January") << "2015-01-01T12:45:00+00:00"
                                 << "01 JAN"
                                 << "12:45";
        QTest::newRow("day keeps its zero") << "2014-05-05T15:00:00+01:00"
                                            << "05 MAY"
                                            << "15:00";
        QTest::newRow("zone Z") << "2014-05-11T14:00:00Z"
                                << "11 MAY"
                                << "14:00";
        // This is the same instant as the row above, 14:00 UTC, but the label says 21:00. The time
        // is shown as written in the text, without converting it to UTC or to the device's zone.
        QTest::newRow("same moment at +07:00") << "2014-05-11T21:00:00+07:00"
                                               << "11 MAY"
                                               << "21:00";
        // The 59 seconds are cut off, not rounded up, so the label is 08:05 and not 08:06.
        QTest::newRow("seconds and zone unused") << "2014-08-16T08:05:59.123-03:00"
                                                 << "16 AUG"
                                                 << "08:05";
        QTest::newRow("date only") << "2014-05-11"
                                   << "11 MAY"
                                   << "";
        // Not the W3C form: labels stay safe.
        QTest::newRow("month 13") << "2014-13-11T15:00:00Z"
                                  << "11"
                                  << "15:00";
        // Months run from 01 to 12. With 00, as with 13 above, the month name is dropped while the
        // day and hour are still shown, so a lookup by month needs a check at both ends.
        QTest::newRow("month 00") << "2014-00-11T15:00:00Z"
                                  << "11"
                                  << "15:00";
        QTest::newRow("month not a number") << "2014-ab-11T15:00:00Z"
                                            << "11"
                                            << "15:00";
        // The two characters in the month's place are "-1", which a plain number conversion would
        // accept as minus one. The row expects the month to be left out, as with any other value
        // outside the range.
        QTest::newRow("month with a sign") << "2014--1-11T15:00:00Z"
                                           << "11"
                                           << "15:00";
        // The parts are independent: without a day the month name stands alone, with no leading
        // space.
        QTest::newRow("year and month") << "2014-05"
                                        << "MAY"
                                        << "";
        QTest::newRow("short text") << "2014"
                                    << ""
                                    << "";
        QTest::newRow("empty text") << ""
                                    << ""
                                    << "";
    }

    // Before a date-time is set both labels are null; after any text, even one that yields
    // nothing, they are non-null. That lets a reader tell "no kick-off known" from "nothing to
    // show".
    void matchLabels()
    {
        QFETCH(QString, datetime);
        QFETCH(QString, dateLabel);
        QFETCH(QString, hourLabel);
        auto match = ValueObject::create<Match>();
        QVERIFY(match->matchDateLabel().isNull());
        QVERIFY(match->matchHourLabel().isNull());
        match->set_match_datetime(datetime);
        QCOMPARE(match->matchDateLabel(), dateLabel);
        QCOMPARE(match->matchHourLabel(), hourLabel);
        QVERIFY(!match->matchDateLabel().isNull());
        QVERIFY(!match->matchHourLabel().isNull());

        // The same from an answer, where the month may be anything at all.
        const QJsonObject answer { { QStringLiteral("match_datetime"), datetime } };
        // Runs the same row through the decoder, because a record filled from JSON has to derive
        // its labels too, not just one whose setter is called directly.
        auto decoded = ValueObjectDecoder::decode<Match>(QJsonDocument(answer).toJson());
        QCOMPARE(decoded->matchDateLabel(), dateLabel);
        QCOMPARE(decoded->matchHourLabel(), hourLabel);
    }

    // One date-time write announces the field first and then the two labels, date before hour. A
    // label is announced only if its text changes: the repeated value adds nothing, and a new day
    // at the same hour adds two signals, bringing the count from 3 to 5.
    void matchLabelsAnnouncedInOrder()
    {
        auto match = ValueObject::create<Match>();
        QSignalSpy changes(match.data(), &ValueObject::propertyChange);
        match->set_match_datetime(QStringLiteral("2014-05-11T15:00:00+01:00"));
        QCOMPARE(changes.count(), 3);
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("match_datetime"));
        QCOMPARE(changes.at(1).at(0).toString(), QStringLiteral("matchDateLabel"));
        QVERIFY(changes.at(1).at(1).toString().isNull());
        QCOMPARE(changes.at(1).at(2).toString(), QStringLiteral("11 MAY"));
        QCOMPARE(changes.at(2).at(0).toString(), QStringLiteral("matchHourLabel"));
        QCOMPARE(changes.at(2).at(2).toString(), QStringLiteral("15:00"));

        // The same text again derives the same labels and announces nothing.
        match->set_match_datetime(QStringLiteral("2014-05-11T15:00:00+01:00"));
        QCOMPARE(changes.count(), 3);

        // Another day at the same hour: only the date label moves.
        match->set_match_datetime(QStringLiteral("2014-05-12T15:00:00+01:00"));
        QCOMPARE(changes.count(), 5);
        QCOMPARE(changes.at(4).at(0).toString(), QStringLiteral("matchDateLabel"));
        QCOMPARE(changes.at(4).at(2).toString(), QStringLiteral("12 MAY"));
    }

    // A JSON null counts as absent, so no labels are derived. Setting a null string later takes
    // existing labels back to null, in contrast to an unusable but present text, which leaves them
    // empty.
    void matchWithoutKickOffHasNoLabels()
    {
        auto fromNull = fromJson<Match>(R"({"match_datetime":null,"id":4})");
        QVERIFY(fromNull->match_datetime().isNull());
        QVERIFY(fromNull->matchDateLabel().isNull());
        QVERIFY(fromNull->matchHourLabel().isNull());

        auto match = fromJson<Match>(R"({"match_datetime":"2014-05-11T15:00:00Z"})");
        QCOMPARE(match->matchDateLabel(), QStringLiteral("11 MAY"));
        match->set_match_datetime(QString());
        QVERIFY(match->matchDateLabel().isNull());
        QVERIFY(match->matchHourLabel().isNull());
    }

    // ---- client-side members ----------------------------------------------
    void clientMembersAreNoServerFields_data()
    {
        // These members are Qt properties but not entries of the field list. "notifies" tells
        // whether setting one emits propertyChange; uiName is the one row that doesn't.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("notifies");
        QTest::newRow("homeTeamPredictionScore") << "Match"
                                                 << "homeTeamPredictionScore" << QVariant(2) << true;
        QTest::newRow("visitingTeamPredictionScore") << "Match"
                                                     << "visitingTeamPredictionScore" << QVariant(1) << true;
        QTest::newRow("matchDateLabel") << "Match"
                                        << "matchDateLabel" << QVariant(QStringLiteral("01 JAN")) << true;
        QTest::newRow("matchHourLabel") << "Match"
                                        << "matchHourLabel" << QVariant(QStringLiteral("20:00")) << true;
        QTest::newRow("uiName") << "League"
                                << "uiName" << QVariant(QStringLiteral("  1    PREMIER")) << false;
        QTest::newRow("awayValue") << "Stat_item"
                                   << "awayValue" << QVariant(QStringLiteral("43%")) << true;
    }

    // Checks from several sides that such a member stays outside the server data: it isn't in the
    // field list, an answer with that key doesn't fill it, and the required checks ignore it. It
    // can still be set and read as a property, and setting the same value twice announces nothing
    // more.
    void clientMembersAreNoServerFields()
    {
        QFETCH(QString, type);
        QFETCH(QString, member);
        QFETCH(QVariant, value);
        QFETCH(bool, notifies);
        const QMetaObject *mo = RecordTypes::byName(type);
        QVERIFY(!ValueObject::describe(mo).field(member));

        // An answer carrying the member's name does not fill it.
        QJsonObject object;
        object.insert(member, QJsonValue::fromVariant(value));
        const ValueObjectRef decoded = ValueObjectDecoder::decodeRecord(mo, QJsonDocument(object).toJson());
        QVERIFY(decoded);
        // Compared with a newly made record rather than a fixed value, so the check holds whatever
        // the member's initial value is. The validate() comparison two lines down works in the
        // same way.
        QCOMPARE(decoded->property(member.toLatin1()), ValueObject::create(mo)->property(member.toLatin1()));
        QVERIFY(decoded->requiredCheck(member).isEmpty());
        QVERIFY(decoded->validate() == ValueObject::create(mo)->validate());

        QSignalSpy changes(decoded.data(), &ValueObject::propertyChange);
        QVERIFY(decoded->setProperty(member.toLatin1(), value));
        QCOMPARE(decoded->property(member.toLatin1()), value);
        QCOMPARE(changes.count(), notifies ? 1 : 0);
        if (notifies) {
            QCOMPARE(changes.at(0).at(0).toString(), member);
            QCOMPARE(changes.at(0).at(2), value);
        }
        QVERIFY(decoded->setProperty(member.toLatin1(), value)); // the same value again
        QCOMPARE(changes.count(), notifies ? 1 : 0);
    }

    // Setting uiName doesn't emit changed either, so code that waits for that signal won't hear of
    // it. The server's name must stay as decoded, since the display text is kept separately.
    void uiNameStartsAbsent()
    {
        auto league = fromJson<League>(R"({"id":4,"name":"English Premier League"})");
        QVERIFY(league->uiName().isNull());
        QSignalSpy bindings(league.data(), &ValueObject::changed);
        league->set_uiName(QStringLiteral("  1    ENGLISH PREMIER LEAGUE"));
        QCOMPARE(bindings.count(), 0);
        QCOMPARE(league->name(), QStringLiteral("English Premier League"));
    }

    // ---- the two sides -----------------------------------------------------
    void sidesAreTwoTypesOfOneShape()
    {
        const QByteArray side = fixture(QStringLiteral("Home"));
        const auto home = ValueObjectDecoder::decode<Home>(side);
        const auto away = ValueObjectDecoder::decode<Away>(side);
        QVERIFY(home && away);
        QVERIFY(home->metaObject() != away->metaObject());
        QCOMPARE(home->goals(), away->goals());
        QCOMPARE(home->team_name(), away->team_name());
        QCOMPARE(home->scorer()->count(), away->scorer()->count());
        QCOMPARE(home->stat_group()->valueAs<Stat_group>(0)->stat_item()->valueAs<Stat_item>(0)->value(),
            away->stat_group()->valueAs<Stat_group>(0)->stat_item()->valueAs<Stat_item>(0)->value());

        const auto match = ValueObjectDecoder::decode<Vad_match>(fixture(QStringLiteral("Vad_match")));
        QCOMPARE(match->homeObject()->metaObject(), &Home::staticMetaObject);
        QCOMPARE(match->awayObject()->metaObject(), &Away::staticMetaObject);

        const auto game = ValueObjectDecoder::decode<Match>(fixture(QStringLiteral("Match")));
        QCOMPARE(game->home_teamObject()->metaObject(), &Home_team::staticMetaObject);
        QCOMPARE(game->visiting_teamObject()->metaObject(), &Visiting_team::staticMetaObject);
    }

    // ---- seen from QML ----------------------------------------------------
    void qmlBindingFollowsRecord()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            QtObject {
                property QtObject record
                property QtObject list
                property string label: record ? record.name + " " + record.id : ""
                property int rows: list ? list.count : -1
                function first() { return list.at(0) }
            })",
            QUrl());
        QScopedPointer<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));

        auto team = fromJson<Team>(R"({"id":7,"name":"Arsenal","team":[{"id":8},{"id":9}]})");
        root->setProperty("record", QVariant::fromValue<QObject *>(team.data()));
        root->setProperty("list", QVariant::fromValue<QObject *>(team->team().data()));
        QCOMPARE(root->property("label").toString(), QStringLiteral("Arsenal 7"));
        QCOMPARE(root->property("rows").toInt(), 2);

        team->set_name(QStringLiteral("Chelsea"));
        QCOMPARE(root->property("label").toString(), QStringLiteral("Chelsea 7"));
        team->team()->append(ValueObject::create<Team>());
        QCOMPARE(root->property("rows").toInt(), 3);

        // A row handed to QML stays owned by its list, even after a collection.
        QVariant row;
        // A QML function without declared types returns its result as a QVariant, so the object
        // pointer is taken out of that.
        QVERIFY(QMetaObject::invokeMethod(root.data(), "first", Q_RETURN_ARG(QVariant, row)));
        QCOMPARE(row.value<QObject *>(), team->team()->at(0));
        // Qt gives QML ownership of a parentless object returned from an invokable method unless
        // told otherwise, and the collector may then delete it. Forcing a collection and
        // delivering the deferred deletions, which no event loop does here, would bring such a
        // deletion out before the row is read again.
        engine.collectGarbage();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(team->team()->valueAs<Team>(0)->id(), 8);
    }
};

// Runs without a GUI application, so the tests need no display. The QML used above imports only
// QtQml, which works with the core application; a test with visual items would need another main
// macro.
QTEST_GUILESS_MAIN(TestValueObjects)
#include "tst_valueobjects.moc"
