// The match list in its window against a scripted server that holds every
// request until the test answers it: whatever order, size or fault the answers
// come in, the rows show exactly a list built afresh from the latest answer (and
// the predictions answered since). A randomized run compares the two after every
// answer; the cases it was written for have a test each.
#include "ChooseScoreView.h"
#include "Config.h"
#include "DevServer.h"
#include "FeaturedMatchView.h"
#include "Kestrana.h"
#include "KestranaEvent.h"
#include "LocalizedStrings.h"
#include "LookHelpers.h"
#include "Match.h"
#include "MatchItemRenderer.h"
#include "Prediction.h"
#include "TestEnvironment.h"
#include "TimerSource.h"
#include "ValueObjectDecoder.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A server that answers only when told: each request waits, in the order it came,
// until the test gives its answer.
class ScriptedServer : public QObject
{
public:
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray route; // the path after /api/v1/, without the query
        QUrlQuery query;
    };

    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    int held(const QByteArray &route) const
    {
        return int(std::count_if(m_held.begin(), m_held.end(), [&](const Held &h) { return h.route == route; }));
    }
    // The i-th request of that route still waiting.
    Held take(const QByteArray &route, int i)
    {
        for (qsizetype k = 0; k < m_held.size(); ++k) {
            if (m_held.at(k).route == route && i-- == 0)
                return m_held.takeAt(k);
        }
        return {};
    }
    static void answer(const Held &h, int status, const QByteArray &body)
    {
        if (!h.socket)
            return;
        h.socket->write("HTTP/1.1 " + QByteArray::number(status) + " OK\r\nContent-Type: application/json\r\n"
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        h.socket->disconnectFromHost();
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray target = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        m_buffers.remove(socket);
        const QUrl url(QString::fromLatin1(target));
        QString path = url.path();
        path.remove(0, path.indexOf(QLatin1String("/api/v1/")) + 8);
        Held h { socket, path.section(QLatin1Char('/'), 0, 0).toLatin1(), QUrlQuery(url) };
        // The match list's two fetches wait; the prediction screen's own is refused.
        if (h.route == "matches" || (h.route == "predictions" && h.query.hasQueryItem(QStringLiteral("match_ids"))))
            m_held.append(h);
        else
            answer(h, 404, "{}");
    }

    QTcpServer m_server;
    QList<Held> m_held;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// Everything a member could tell of a record: every field in declared order,
// nested records and lists in full, and the match's display members.
QString describe(const ValueObject *o)
{
    if (!o)
        return QStringLiteral("none");
    QStringList parts;
    for (const FieldInfo &f : o->typeInfo().fields) {
        const QVariant v = o->fieldValue(f.name);
        QString text;
        switch (f.kind) {
        case FieldInfo::Record:
            text = describe(qobject_cast<ValueObject *>(v.value<QObject *>()));
            break;
        case FieldInfo::List: {
            const auto *list = qobject_cast<ValueObjectList *>(v.value<QObject *>());
            QStringList items;
            if (list) {
                for (const ValueObjectRef &item : list->items())
                    items << describe(item.data());
            }
            text = list ? u'[' + items.join(u',') + u']' : QStringLiteral("none");
            break;
        }
        case FieldInfo::Real:
            text = QString::number(v.toDouble(), 'g', 17);
            break;
        case FieldInfo::Object:
            text = QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
            break;
        default:
            text = v.isNull() ? QStringLiteral("null") : v.toString();
        }
        parts << f.name + u'=' + text;
    }
    for (const char *member : { "matchDateLabel", "matchHourLabel", "homeTeamPredictionScore",
             "visitingTeamPredictionScore" }) {
        const QVariant v = o->property(member);
        if (v.isValid())
            parts << QLatin1String(member) + u'=' + (v.isNull() ? QStringLiteral("null") : v.toString());
    }
    return o->entityName() + u'{' + parts.join(u';') + u'}';
}

QJsonObject match(int id, const QString &state, double seconds, int home = 0, int visiting = 0)
{
    return { { "id", id }, { "state", state }, { "seconds_to_kickoff", seconds }, { "home_team_score", home },
        { "visiting_team_score", visiting }, { "is_within_24_hours", true },
        { "match_datetime", QStringLiteral("2026-12-27T15:00:00Z") }, { "league_id", 4 },
        { "gameweek", QJsonObject { { "state", "current" }, { "number", 1 } } },
        { "home_team", QJsonObject { { "id", id * 2 }, { "name", QStringLiteral("Home %1").arg(id) } } },
        { "visiting_team", QJsonObject { { "id", id * 2 + 1 }, { "name", QStringLiteral("Away %1").arg(id) } } } };
}

QByteArray body(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QJsonObject prediction(int matchId, int home, int visiting)
{
    return { { "match_id", matchId }, { "home_team_score", home }, { "visiting_team_score", visiting },
        { "user_id", 1200 } };
}

// Filler matches past the end, so the answer is read on the decoding worker.
QJsonArray madeBig(QJsonArray list)
{
    for (int id = 90000; body(list).size() <= 70 * 1024; ++id)
        list.append(match(id, QStringLiteral("open"), 7200 + id));
    return list;
}

// The rows the window shows, by list index.
QList<QQuickItem *> shownRows(QQuickItem *list)
{
    QList<QQuickItem *> rows;
    const auto items = list->property("contentItem").value<QQuickItem *>()->childItems();
    for (QQuickItem *item : items) {
        if (item->isVisible() && item->property("renderer").value<QObject *>())
            rows << item;
    }
    return rows;
}

MatchItemRenderer *rendererOf(QQuickItem *row)
{
    return qobject_cast<MatchItemRenderer *>(row->property("renderer").value<QObject *>());
}

// The list of a signed-in member in the application's window, its requests going
// to a scripted server, on a manual clock.
struct ListWindow
{
    TestEnvironment env { TestEnvironment::Options { .desktopSocialNetwork = true, .manualTimers = true } };
    ScriptedServer server;
    KestranaEventDispatcher pushes;
    Kestrana *app = nullptr;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
    FeaturedMatchView *view = nullptr;
    QQuickItem *list = nullptr;
    // Answers the client has taken off the wire, and the lengths of the list answers among them in that order.
    int arrived = 0;
    QList<qint64> listArrivals;
    int applied = 0;
    int predictionsApplied = 0;

    bool open()
    {
        if (!server.listen())
            return false;
        env.signIn();
        Config::getInstance()->setBaseUrlLocal(server.host());
        app = env.app(false);
        env.handPushEvents(&pushes);
        window = looks::showAppWindow(app, engine);
        if (!window)
            return false;
        app->start();
        QObject::connect(app->kestrana()->networkAccessManager(), &QNetworkAccessManager::finished, window,
            [this](QNetworkReply *reply) {
                const QString path = reply->url().path();
                if (path.endsWith(QLatin1String("/matches")))
                    listArrivals << reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                if (path.endsWith(QLatin1String("/matches"))
                    || QUrlQuery(reply->url()).hasQueryItem(QStringLiteral("match_ids")))
                    ++arrived;
            });
        app->mainNav()->replaceView(&FeaturedMatchView::staticMetaObject, QVariantMap(), {}, ViewTransition::immediate());
        env.advance(0);
        view = qobject_cast<FeaturedMatchView *>(app->mainNav()->activeView());
        if (!view)
            return false;
        QObject::connect(view, &FeaturedMatchView::matchesChanged, window, [this] { ++applied; });
        QObject::connect(view, &FeaturedMatchView::predictionsApplied, window, [this] { ++predictionsApplied; });
        list = looks::findItem(window->contentItem(), QStringLiteral("matchesList"));
        return list && QTest::qWaitFor([this] { return server.held("matches") == 1; }, 5000);
    }
    int faults(const QString &fetch) const
    {
        return int(env.events().count(QStringLiteral("FeaturedMatchView ") + fetch + QStringLiteral(" fault")));
    }
    // Answers the oldest waiting request of the route (or the i-th) and waits until the client has it.
    bool answer(const QByteArray &route, int status, const QByteArray &text, int i = 0)
    {
        const int before = arrived;
        if (!QTest::qWaitFor([&] { return server.held(route) > i; }, 5000))
            return false;
        const ScriptedServer::Held h = server.take(route, i);
        if (!h.socket)
            return false;
        ScriptedServer::answer(h, status, text);
        return QTest::qWaitFor([&] { return arrived > before; }, 10000);
    }
    bool answerList(const QByteArray &text, int i = 0)
    {
        const int before = applied;
        return answer("matches", 200, text, i) && QTest::qWaitFor([&] { return applied > before; }, 10000);
    }
    bool answerPredictions(const QByteArray &text)
    {
        const int before = predictionsApplied;
        return answer("predictions", 200, text) && QTest::qWaitFor([&] { return predictionsApplied > before; }, 10000);
    }
    // Rows drawn for what the list now holds.
    // Rows drawn for what the list now holds; after an answer, the rows it brings
    // into view made before the clock moves on.
    bool drawn(bool afterAnswer = true)
    {
        return (!afterAnswer || looks::waitForFrames(window, 2)) && QTest::qWaitFor(
            [this] {
                const QList<QQuickItem *> rows = shownRows(list);
                if (view->matches()->count() > 0 && rows.isEmpty())
                    return false;
                for (QQuickItem *row : rows) {
                    const int index = row->property("index").toInt();
                    if (rendererOf(row)->matchObject() != view->matches()->value(index).data())
                        return false;
                }
                return true;
            },
            5000);
    }
    MatchItemRenderer *row(int index)
    {
        for (QQuickItem *r : shownRows(list)) {
            if (r->property("index").toInt() == index)
                return rendererOf(r);
        }
        return nullptr;
    }
};

// What a row given this match at givenMs shows at nowMs.
struct Countdown
{
    QString state;
    int seconds = 0;
    bool counting = false;
    int shown = -1; // the count the fields show, -1 before the first tick
};

Countdown expectedCountdown(const Match &m, double buffer, qint64 givenMs, qint64 nowMs)
{
    Countdown c;
    const double counted = std::floor(m.seconds_to_kickoff() + buffer);
    const int count = counted >= 2147483647.0 ? 2147483647 : counted <= -2147483648.0 ? -2147483647 - 1 : int(counted);
    c.seconds = count;
    if (m.state() == QLatin1String("in-progress")) {
        c.state = QStringLiteral("matchdayLive");
    } else if (m.state() == QLatin1String("finishing") || m.state() == QLatin1String("finished")) {
        c.state = QStringLiteral("matchdayFinished");
    } else {
        c.state = QStringLiteral("matchday");
        if (count > 0) {
            const qint64 ticks = std::min<qint64>(count, (nowMs - givenMs) / 1000);
            c.seconds = int(count - ticks);
            c.counting = ticks < count;
            if (ticks > 0)
                c.shown = c.seconds + 1;
            if (!c.counting)
                c.state = QStringLiteral("matchdayLive");
        }
    }
    return c;
}

// The list as a fresh build of the latest answer gives it, with the predictions
// answered since attached.
struct FreshList
{
    ValueObjectListRef records = ValueObjectList::create(&Match::staticMetaObject);
    qint64 givenMs = 0;

    void take(const QByteArray &text, qint64 now)
    {
        records = ValueObjectDecoder::decodeList(&Match::staticMetaObject, text);
        givenMs = now;
    }
    void attach(const QByteArray &text)
    {
        const ValueObjectListRef predictions = ValueObjectDecoder::decodeList(&Prediction::staticMetaObject, text);
        for (const ValueObjectRef &item : predictions->items()) {
            const Ref<Prediction> p = item.objectCast<Prediction>();
            for (const ValueObjectRef &r : records->items()) {
                if (r.objectCast<Match>()->id() == p->match_id()) {
                    r.objectCast<Match>()->set_prediction(p);
                    break;
                }
            }
        }
    }
};

// Compares what the list and its rows show with the fresh build; empty when they agree.
QString differences(ListWindow &w, const FreshList &fresh, const QList<ValueObjectRef> &earlier, bool afterAnswer)
{
    const ValueObjectListRef shown = w.view->matches();
    if (shown->count() != fresh.records->count())
        return QStringLiteral("%1 rows shown, %2 in the answer").arg(shown->count()).arg(fresh.records->count());
    QSet<const ValueObject *> seen;
    QStringList ids;
    for (int i = 0; i < shown->count(); ++i) {
        const ValueObject *record = shown->value(i).data();
        if (seen.contains(record))
            return QStringLiteral("row %1 holds the record of another row").arg(i);
        seen.insert(record);
        const QString got = describe(record);
        const QString want = describe(fresh.records->value(i).data());
        if (got != want)
            return QStringLiteral("row %1:\n  shown %2\n  fresh %3").arg(i).arg(got, want);
        ids << QString::number(fresh.records->valueAs<Match>(i)->id());
    }
    for (const ValueObjectRef &old : earlier) {
        if (seen.contains(old.data()))
            return QStringLiteral("a record of an earlier answer is shown again");
    }
    if (!ids.isEmpty() && w.view->matchIds() != ids.join(u','))
        return QStringLiteral("matchIds %1").arg(w.view->matchIds());
    if (!w.drawn(afterAnswer))
        return QStringLiteral("the rows drawn do not show the list's records");
    const qint64 now = w.env.timers->nowMs();
    const double buffer = w.view->matchStartSecondsBuffer();
    for (QQuickItem *item : shownRows(w.list)) {
        const int index = item->property("index").toInt();
        MatchItemRenderer *r = rendererOf(item);
        const Countdown want = expectedCountdown(*fresh.records->valueAs<Match>(index), buffer, fresh.givenMs, now);
        if (r->currentState() != want.state || r->seconds_to_kickoff() != want.seconds
            || r->isCounting() != want.counting)
            return QStringLiteral("row %1 shows %2 %3 %4, fresh %5 %6 %7")
                .arg(index)
                .arg(r->currentState())
                .arg(r->seconds_to_kickoff())
                .arg(r->isCounting())
                .arg(want.state)
                .arg(want.seconds)
                .arg(want.counting);
        if (want.shown >= 0) {
            MatchItemRenderer probe;
            probe.updateTimerLabel(want.shown);
            if (r->days() != probe.days() || r->hrs() != probe.hrs() || r->mins() != probe.mins()
                || r->secs() != probe.secs())
                return QStringLiteral("row %1 shows %2 %3:%4:%5, fresh %6 %7:%8:%9")
                    .arg(index)
                    .arg(r->days())
                    .arg(r->hrs(), r->mins(), r->secs())
                    .arg(probe.days())
                    .arg(probe.hrs(), probe.mins(), probe.secs());
        }
    }
    return {};
}

// The server's league as it moves on: matches come and go, move, share ids,
// score and take goals back, change phase and back, and their kick-off moves by
// fractions of a second.
class League
{
public:
    explicit League(QRandomGenerator &random)
        : m_random(random)
    {
        for (int i = 0; i < 6; ++i)
            m_list.append(newMatch());
    }

    void moveOn()
    {
        const int changes = 1 + int(m_random.bounded(4));
        for (int c = 0; c < changes; ++c)
            change();
    }
    QJsonArray list() const { return m_list; }
    QList<int> ids() const
    {
        QList<int> ids;
        for (const QJsonValue &m : m_list)
            ids << m[QStringLiteral("id")].toInt();
        return ids;
    }

private:
    QJsonObject newMatch()
    {
        static const QStringList states { "open", "open", "open", "in-progress", "finished", "Open", "postponed" };
        const double seconds = m_random.bounded(4) == 0 ? double(int(m_random.bounded(40)) - 25)
                                                        : m_random.bounded(7200.0) - 600;
        QJsonObject m = match(m_nextId++, states.at(int(m_random.bounded(states.size()))), seconds,
            int(m_random.bounded(3)), int(m_random.bounded(3)));
        if (m_random.bounded(6) == 0)
            m.insert("prediction", prediction(m["id"].toInt(), 1, 1));
        return m;
    }

    void change()
    {
        auto at = [this] { return int(m_random.bounded(qMax(1, int(m_list.size())))); };
        switch (m_random.bounded(9)) {
        case 0:
            m_list.insert(at(), newMatch());
            break;
        case 1: { // the same id twice
            if (m_list.isEmpty())
                break;
            QJsonObject twin = m_list.at(at()).toObject();
            twin.insert("home_team_score", int(m_random.bounded(4)));
            m_list.insert(at(), twin);
            break;
        }
        case 2:
            if (m_list.size() > 1)
                m_list.removeAt(at());
            break;
        case 3:
            if (m_list.size() > 1) {
                const int a = at(), b = at();
                const QJsonValue t = m_list.at(a);
                m_list.replace(a, m_list.at(b));
                m_list.replace(b, t);
            }
            break;
        case 4: // a goal, or one taken back
            if (!m_list.isEmpty()) {
                const int i = at();
                QJsonObject m = m_list.at(i).toObject();
                const int home = m["home_team_score"].toInt();
                m.insert("home_team_score", m_random.bounded(2) ? home + 1 : qMax(0, home - 1));
                m_list.replace(i, m);
            }
            break;
        case 5: { // a phase, and back again later
            if (m_list.isEmpty())
                break;
            static const QStringList states { "open", "in-progress", "finishing", "finished", "open" };
            const int i = at();
            QJsonObject m = m_list.at(i).toObject();
            m.insert("state", states.at(int(m_random.bounded(states.size()))));
            m_list.replace(i, m);
            break;
        }
        case 6:
        case 7: { // kick-off moved by a fraction of a second, or the count run on
            if (m_list.isEmpty())
                break;
            const int i = at();
            QJsonObject m = m_list.at(i).toObject();
            const double s = m["seconds_to_kickoff"].toDouble();
            m.insert("seconds_to_kickoff", m_random.bounded(3) == 0 ? s - 30 : s + m_random.bounded(1.8) - 0.9);
            m_list.replace(i, m);
            break;
        }
        case 8:
            if (m_random.bounded(10) == 0)
                m_list = {};
            break;
        }
    }

    QRandomGenerator &m_random;
    QJsonArray m_list;
    int m_nextId = 1;
};

// One randomized run; the first difference found, or empty.
QString runSeed(quint32 seed, int steps, int *bigAnswers, int *overlaps)
{
    QRandomGenerator random(seed);
    ListWindow w;
    if (!w.open())
        return QStringLiteral("the list did not open");
    League league(random);
    FreshList fresh;
    QList<ValueObjectRef> earlier;
    // The description of each record of earlier answers when its answer was replaced.
    QList<QPair<ValueObjectRef, QString>> kept;

    auto listText = [&](bool big) { return body(big ? madeBig(league.list()) : league.list()); };
    auto check = [&](bool afterAnswer = false) -> QString {
        for (const auto &[record, then] : std::as_const(kept)) {
            if (describe(record.data()) != then)
                return QStringLiteral("a record of an earlier answer changed after it was replaced");
        }
        return differences(w, fresh, earlier, afterAnswer);
    };
    auto replaced = [&] {
        earlier = w.view->matches()->items();
        kept.clear();
        for (const ValueObjectRef &r : std::as_const(earlier))
            kept.append({ r, describe(r.data()) });
    };

    // One of the predictions requests waiting, answered in full, in part or with a fault.
    auto answerPredictions = [&]() -> QString {
        const int p = int(random.bounded(w.server.held("predictions")));
        QJsonArray predictions;
        const QList<int> ids = league.ids();
        for (int k = 0; k < ids.size(); ++k) {
            if (random.bounded(2))
                predictions.append(prediction(ids.at(k), int(random.bounded(4)), int(random.bounded(4))));
        }
        predictions.append(prediction(77777, 9, 9)); // a match not listed
        const QByteArray answer = body(predictions);
        if (random.bounded(8) == 0) {
            const int faults = w.faults(QStringLiteral("getPredictions"));
            if (!w.answer("predictions", 500, "{}", p)
                || !QTest::qWaitFor([&] { return w.faults(QStringLiteral("getPredictions")) > faults; }, 10000))
                return QStringLiteral("the predictions fault was not reported");
        } else {
            const int before = w.predictionsApplied;
            if (!w.answer("predictions", 200, answer, p)
                || !QTest::qWaitFor([&] { return w.predictionsApplied > before; }, 10000))
                return QStringLiteral("the predictions were not applied");
            fresh.attach(answer);
        }
        if (QString d = check(); !d.isEmpty())
            return QStringLiteral("after predictions: ") + d;
        return {};
    };

    // The first answer.
    replaced();
    QByteArray text = listText(false);
    if (!w.answerList(text))
        return QStringLiteral("the first answer was not applied");
    fresh.take(text, w.env.timers->nowMs());
    if (QString d = check(true); !d.isEmpty())
        return QStringLiteral("after the first answer: ") + d;

    for (int step = 0; step < steps; ++step) {
        // A client holds six connections to a server: no more than three waiting
        // predictions, beside up to three list requests out at once.
        while (w.server.held("predictions") > 2) {
            if (QString d = answerPredictions(); !d.isEmpty())
                return QStringLiteral("step %1: ").arg(step) + d;
        }
        const int out = 1 + int(random.bounded(3));
        for (int i = w.server.held("matches"); i < out; ++i)
            w.view->getMatches();
        if (!QTest::qWaitFor([&] { return w.server.held("matches") >= out; }, 5000))
            return QStringLiteral("step %1: the requests did not arrive").arg(step);
        if (out > 1)
            ++*overlaps;

        while (w.server.held("matches") > 0) {
            const int pick = int(random.bounded(w.server.held("matches")));
            league.moveOn();
            const bool big = random.bounded(3) == 0;
            const int kind = int(random.bounded(10));
            const QString where = QStringLiteral("step %1: ").arg(step);
            if (kind == 0 || kind == 1) {
                // A fault or an answer cut short: the list stays as it was.
                const int faults = w.faults(QStringLiteral("getMatches"));
                text = listText(big);
                const bool ok = kind == 0 ? w.answer("matches", 500, "{}", pick)
                                          : w.answer("matches", 200, text.left(text.size() * 2 / 3), pick);
                if (!ok || !QTest::qWaitFor([&] { return w.faults(QStringLiteral("getMatches")) > faults; }, 10000))
                    return where + QStringLiteral("the fault was not reported");
            } else if (kind == 2 && w.server.held("matches") > 1) {
                // Two answers one right after the other, or written at once: the later to arrive wins.
                const QByteArray first = listText(big);
                league.moveOn();
                QByteArray second = listText(random.bounded(2));
                if (second.size() == first.size())
                    second += ' ';
                replaced();
                const int before = w.applied;
                bool ok = true;
                if (random.bounded(2)) {
                    ok = w.answer("matches", 200, first, pick) && w.answer("matches", 200, second, 0);
                } else {
                    ScriptedServer::answer(w.server.take("matches", pick), 200, first);
                    ScriptedServer::answer(w.server.take("matches", 0), 200, second);
                }
                if (!ok || !QTest::qWaitFor([&] { return w.applied >= before + 2; }, 10000))
                    return where + QStringLiteral("two answers were not applied");
                text = w.listArrivals.last() == second.size() ? second : first;
                fresh.take(text, w.env.timers->nowMs());
                *bigAnswers += int(first.size() > 64 * 1024) + int(second.size() > 64 * 1024);
            } else {
                text = listText(big);
                replaced();
                if (!w.answerList(text, pick))
                    return where + QStringLiteral("the answer was not applied");
                fresh.take(text, w.env.timers->nowMs());
                *bigAnswers += int(text.size() > 64 * 1024);
            }
            if (QString d = check(true); !d.isEmpty())
                return where + d;

            // Some of the predictions asked for are answered now, in any order.
            while (w.server.held("predictions") > 0 && random.bounded(3) != 0) {
                if (QString d = answerPredictions(); !d.isEmpty())
                    return where + d;
            }

            // Time goes by: a tick or two, or long enough for short counts to run out.
            w.env.advance(random.bounded(6) == 0 ? int(random.bounded(40000)) : int(random.bounded(2500)));
            if (QString d = check(); !d.isEmpty())
                return where + QStringLiteral("after the clock moved on: ") + d;
        }
    }
    return {};
}

} // namespace

class TestMatchListAnswers : public QObject
{
    Q_OBJECT

private slots:
    void init() { LocalizedStrings::setLocaleChain({ QStringLiteral("en_US") }); }

    // Replay one seed with KESTRANA_MATCHLIST_SEED=<seed>.
    void everyAnswerShowsAsAFreshList()
    {
        QList<quint32> seeds;
        const QByteArray replay = qgetenv("KESTRANA_MATCHLIST_SEED");
        if (!replay.isEmpty())
            seeds << replay.toUInt();
        else
            for (quint32 s = 1; s <= 8; ++s)
                seeds << s;
        int big = 0, overlaps = 0;
        for (quint32 seed : seeds) {
            const QString difference = runSeed(seed, 25, &big, &overlaps);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(difference)));
        }
        // The run met what it is for.
        QVERIFY(big > 0);
        QVERIFY(overlaps > 0);
    }

    // Two matches share an id, then change places, then a new match follows them:
    // every element is a row of its own, and only the first of an id gets the prediction.
    void duplicateIdsAreListedEach()
    {
        ListWindow w;
        QVERIFY(w.open());
        QVERIFY(w.answerList(body({ match(3, "open", 600, 0, 0), match(9, "open", 700), match(3, "open", 600, 2, 2) })));
        QCOMPARE(w.view->matchIds(), QStringLiteral("3,9,3"));
        QVERIFY(w.answerPredictions(body({ prediction(3, 1, 0) })));
        QVERIFY(w.view->matches()->valueAs<Match>(0)->prediction());
        QVERIFY(!w.view->matches()->valueAs<Match>(2)->prediction());

        w.view->getMatches();
        QTRY_COMPARE(w.server.held("matches"), 1);
        QVERIFY(w.answerList(body({ match(3, "open", 600, 2, 2), match(9, "open", 700), match(3, "open", 600, 0, 0),
            match(12, "open", 800) })));
        const ValueObjectListRef rows = w.view->matches();
        QCOMPARE(rows->count(), 4);
        QCOMPARE(w.view->matchIds(), QStringLiteral("3,9,3,12"));
        QCOMPARE(rows->valueAs<Match>(0)->home_team_score(), 2);
        QCOMPARE(rows->valueAs<Match>(2)->home_team_score(), 0);
        QVERIFY(rows->value(0) != rows->value(2));
        QVERIFY(w.answerPredictions(body({ prediction(3, 4, 1) })));
        QCOMPARE(rows->valueAs<Match>(0)->prediction()->home_team_score(), 4);
        QVERIFY(!rows->valueAs<Match>(2)->prediction());
        QVERIFY(w.drawn());
        QCOMPARE(w.row(3)->visitingTeamName(), QStringLiteral("Away 12"));
    }

    // Two list requests out at once: the first answer brings a goal, the later one
    // takes it back; the later one is what shows, also after it comes again.
    void laterOfTwoAnswersWins_data()
    {
        QTest::addColumn<int>("matches");
        QTest::newRow("read at once") << 20;
        QTest::newRow("read on the worker") << 600;
    }
    void laterOfTwoAnswersWins()
    {
        QFETCH(int, matches);
        ListWindow w;
        QVERIFY(w.open());
        auto league = [matches](int home) {
            QJsonArray list;
            for (int id = 1; id <= matches; ++id)
                list.append(match(id, "in-progress", -600, id == 1 ? home : 0, 0));
            return body(list);
        };
        QVERIFY(w.answerList(league(0)));
        QVERIFY(w.answerPredictions("[]"));
        for (int round = 0; round < 3; ++round) {
            w.view->getMatches();
            w.view->getMatches();
            QTRY_COMPARE(w.server.held("matches"), 2);
            const int before = w.applied;
            // Both at once, the goal a byte longer: which came last tells its length.
            const QByteArray goal = (round == 0 ? league(1) : league(0)) + ' ';
            ScriptedServer::answer(w.server.take("matches", 0), 200, goal);
            ScriptedServer::answer(w.server.take("matches", 0), 200, league(0));
            QTRY_COMPARE(w.applied, before + 2);
            QVERIFY(w.answerPredictions("[]"));
            QVERIFY(w.answerPredictions("[]"));
            const int home = round == 0 && w.listArrivals.last() == goal.size() ? 1 : 0;
            QCOMPARE(w.view->matches()->count(), matches);
            QCOMPARE(w.view->matches()->valueAs<Match>(0)->home_team_score(), home);
            QVERIFY(w.drawn());
            QCOMPARE(w.row(0)->homeScore(), QString::number(home));
        }
    }

    // Kick-off moves 0.9 s with every answer: every row starts again from the
    // latest count, and the count never drifts.
    void countdownStartsFromTheLatestAnswer()
    {
        ListWindow w;
        QVERIFY(w.open());
        double seconds = 3000;
        for (int answer = 0; answer < 41; ++answer) {
            // Each answer after the first is the 30 s refresh's.
            QTRY_COMPARE(w.server.held("matches"), 1);
            QVERIFY(w.answerList(body({ match(5, "open", seconds), match(6, "open", seconds + 0.5) })));
            QVERIFY(w.answerPredictions("[]"));
            QVERIFY(w.drawn());
            const int count = int(std::floor(seconds + 10));
            QCOMPARE(w.row(0)->seconds_to_kickoff(), count);
            QCOMPARE(w.row(1)->seconds_to_kickoff(), int(std::floor(seconds + 10.5)));
            // The first tick a second after the row was given its match shows the whole count.
            w.env.advance(999);
            QCOMPARE(w.row(0)->seconds_to_kickoff(), count);
            w.env.advance(1);
            QCOMPARE(w.row(0)->seconds_to_kickoff(), count - 1);
            QCOMPARE(w.row(0)->mins(), MatchItemRenderer::twoDigits(count % 3600 / 60));
            QCOMPARE(w.row(0)->secs(), MatchItemRenderer::twoDigits(count % 60));
            w.env.advance(29000);
            seconds += 0.9 - 30;
        }
    }

    // Nothing changes a record after its answer but the list's own prediction: the
    // open prediction screen keeps its match as it was, and a match whose latest
    // predictions answer brings nothing keeps what the match answer gave it.
    void recordsStayAsTheirAnswerGaveThem()
    {
        ListWindow w;
        QVERIFY(w.open());
        QJsonObject later = match(4, "open", 5000);
        later.insert("match_datetime", QStringLiteral("2026-12-27T16:00:00Z"));
        QVERIFY(w.answerList(body({ match(4, "open", 5000), match(8, "open", 6000) })));
        QVERIFY(w.answerPredictions(body({ prediction(4, 2, 0), prediction(8, 1, 1) })));
        const Ref<Match> opened = w.view->matches()->valueAs<Match>(0);
        QCOMPARE(opened->prediction()->home_team_score(), 2);

        // A refresh is out when the member opens the prediction screen; its answer comes after.
        w.view->getMatches();
        QTRY_COMPARE(w.server.held("matches"), 1);
        QVERIFY(w.drawn());
        w.view->matchesList_clickHandler(0);
        w.env.advance(300);
        auto *screen = qobject_cast<ChooseScoreView *>(w.app->mainNav()->activeView());
        QVERIFY(screen);
        const QString before = describe(opened.data());
        QVERIFY(w.answerList(body({ later, match(8, "open", 6000) })));
        QCOMPARE(describe(opened.data()), before);
        QCOMPARE(opened->matchHourLabel(), QStringLiteral("15:00"));
        QCOMPARE(screen->data().toMap().value(QStringLiteral("match")).value<ValueObjectRef>(), ValueObjectRef(opened));
        QCOMPARE(w.view->matches()->valueAs<Match>(0)->matchHourLabel(), QStringLiteral("16:00"));

        // The predictions answered for the new list bring none for match 8: it has none.
        QVERIFY(w.answerPredictions(body({ prediction(4, 3, 0) })));
        QCOMPARE(w.view->matches()->valueAs<Match>(0)->prediction()->home_team_score(), 3);
        QVERIFY(!w.view->matches()->valueAs<Match>(1)->prediction());
    }

    // A row whose count ran out is live; an answer that still says "open", its count
    // gone by, gives it back its match-day look, with no countdown.
    void runOutRowTakesTheLatestAnswer()
    {
        ListWindow w;
        QVERIFY(w.open());
        QVERIFY(w.answerList(body({ match(2, "open", 5) })));
        QVERIFY(w.drawn());
        w.env.advance(15000);
        QCOMPARE(w.row(0)->currentState(), QStringLiteral("matchdayLive"));
        w.env.advance(15000);
        // The 30 s refresh.
        QTRY_COMPARE(w.server.held("matches"), 1);
        QVERIFY(w.answerList(body({ match(2, "open", -25) })));
        QVERIFY(w.drawn());
        QCOMPARE(w.row(0)->currentState(), QStringLiteral("matchday"));
        QCOMPARE(w.row(0)->centreLabel(), QStringLiteral("VS"));
        QVERIFY(!w.row(0)->isCounting());
    }

    // Every fetch of the list shows its busy indicator, over the rows too, until its answer or fault.
    void everyFetchShowsTheBusyIndicator()
    {
        ListWindow w;
        QVERIFY(w.open());
        QVERIFY(w.view->busy());
        QVERIFY(w.answerList(body({ match(2, "open", 500) })));
        QVERIFY(!w.view->busy());
        QVERIFY(!looks::findItem(w.window->contentItem(), QStringLiteral("refreshSpinner")));
        w.view->getMatches();
        QVERIFY(w.view->busy());
        QQuickItem *spinner = nullptr;
        QTRY_VERIFY((spinner = looks::findItem(w.window->contentItem(), QStringLiteral("refreshSpinner"))));
        QVERIFY(spinner->property("running").toBool());
        QTRY_COMPARE(w.server.held("matches"), 1);
        const int faults = w.faults(QStringLiteral("getMatches"));
        QVERIFY(w.answer("matches", 500, "{}"));
        QTRY_VERIFY(w.faults(QStringLiteral("getMatches")) > faults);
        QVERIFY(!w.view->busy());
        QVERIFY(!spinner->property("running").toBool());
    }

    // The list in the window, in both languages: counting, live, finished and predicted rows.
    void listInTheWindow_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("id_ID") << "id_ID";
    }
    void listInTheWindow()
    {
        QFETCH(QString, locale);
        ListWindow w;
        // After the environment is made: it starts every test in the default language.
        LocalizedStrings::setLocaleChain({ locale });
        Config::getInstance()->setLocale(locale);
        QVERIFY(w.open());
        QVERIFY(w.answerList(body({ match(1, "open", 4000), match(2, "in-progress", -900, 2, 1),
            match(3, "finished", -9000, 0, 3), match(4, "open", 90000) })));
        QVERIFY(w.answerPredictions(body({ prediction(1, 2, 0) })));
        QVERIFY(w.drawn());
        w.env.advance(1000);
        QCOMPARE(w.row(0)->predictionText(), QStringLiteral("2 - 0"));
        QCOMPARE(w.row(1)->statusText(), LocalizedStrings::getString(QStringLiteral("MATCH.IN.PROGRESS")));
        QCOMPARE(w.row(2)->statusText(), LocalizedStrings::getString(QStringLiteral("END.OF.MATCH")));
        QCOMPARE(w.row(3)->days(), 1);
        QVERIFY(looks::saveShot(w.window, QStringLiteral("matchlist-rows-") + locale));
    }
};

QTEST_MAIN(TestMatchListAnswers)
#include "tst_matchlist_answers.moc"
