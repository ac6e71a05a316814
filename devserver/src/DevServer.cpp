/*
 * Serves the development API on the loopback address: each HTTP request becomes a shared Pending
 * record that is sorted by path prefix, logged, held or delayed by hooks, and then answered.
 * Backend fills the record, dispatch() reads and files it, answer() picks the handler, and send()
 * writes the reply once. DevState answers API calls, SocialGraph the graph queries and PushStream
 * the push polls, while pictures come from the data directory. Requests that wait share
 * m_generation, which reset() raises so that an answer from before the reset is never sent after
 * it. Limits are taken when listen() creates the TCP server, so setLimits() has to come first.
 */
#include "DevServer.h"
#include "ConnectionGate.h"
#include "DevLiveMatch.h"
#include "PushStream.h"

#include "DevState.h"
#include "FormParser.h"
#include "Receipt.h"
#include "SocialGraph.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

#include <cctype>
#include <optional>

// The threshold is warning, so the info line that send() writes for each answer stays silent until
// a logging rule such as "kestrana.devserver.info=true" turns it on.
Q_LOGGING_CATEGORY(lcDevServer, "kestrana.devserver", QtWarningMsg)

namespace devserver {

namespace {

// Each prefix ends in a slash and its length is used to cut the path, so "/api/v1" without the
// slash is no API call and ends as 404.
const QByteArray kApiPrefix = QByteArrayLiteral("/api/v1/");
const QByteArray kImagesPrefix = QByteArrayLiteral("/images/");
const QByteArray kTestPrefix = QByteArrayLiteral("/__test/");
const QByteArray kPushPrefix = QByteArrayLiteral("/__push/");
const QByteArray kSocialPrefix = QByteArrayLiteral("/__social/");
const QString kWildcard = QStringLiteral("*");

// The spelling matters: it becomes the first word of hook keys and logged routes, as in "GET
// matches/57".
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}

// Path segments carry no form encoding: "+" stays "+".
std::optional<QString> decodePathSegment(QByteArrayView raw)
{
    // "+" is turned into its percent form first, because the form decoder would read it as a
    // space: "a+b" becomes "a%2Bb" and decodes back to "a+b". An empty optional means that the
    // segment could not be decoded.
    QByteArray escaped;
    escaped.reserve(raw.size());
    for (const char c : raw) {
        if (c == '+')
            escaped.append("%2B");
        else
            escaped.append(c);
    }
    return decodeFormComponent(escaped);
}

// Gives the first match. A missing name and an empty value both come back as an empty string;
// contains() tells them apart.
QString valueOf(const QList<QPair<QString, QString>> &pairs, const QString &name)
{
    for (const auto &p : pairs)
        if (p.first == name)
            return p.second;
    return {};
}

bool contains(const QList<QPair<QString, QString>> &pairs, const QString &name)
{
    for (const auto &p : pairs)
        if (p.first == name)
            return true;
    return false;
}

// Secrets stay out of anything served or printed.
bool isSecretField(const QString &name)
{
    // The names are compared exactly, case included. A new field that carries a secret has to be
    // added here, or the "log" test hook will list its value in full.
    return name == QLatin1String("token") || name == QLatin1String("fbToken")
        || name == QLatin1String("encoded_receipt") || name == QLatin1String("device_token")
        || name == QLatin1String("access_token");
}

QJsonArray redactedPairs(const QList<QPair<QString, QString>> &pairs)
{
    QJsonArray out;
    for (const auto &[name, value] : pairs)
        out.append(QJsonArray { name, isSecretField(name) ? QStringLiteral("***") : value });
    return out;
}

// What the log keeps of a request: the body and the form read from it to their first
// bytes, so a flood of large posts cannot grow the log past its budget.
LoggedRequest forTheLog(const LoggedRequest &request, qsizetype limit)
{
    // Works on a copy, since the request itself must keep its whole body and form to be answered.
    // bodySize is left alone and still tells the full length.
    LoggedRequest kept = request;
    if (kept.body.size() > limit)
        kept.body.truncate(limit);
    // Names and values draw on one allowance in order. With a limit of 10, abc=defgh leaves 2, so
    // a following xyz=q is kept as "xy" with an empty value, and later pairs are dropped.
    qsizetype left = limit;
    qsizetype i = 0;
    for (; i < kept.form.size() && left > 0; ++i) {
        auto &[name, value] = kept.form[i];
        if (name.size() > left)
            name.truncate(left);
        left -= name.size();
        if (value.size() > left)
            value.truncate(left);
        left -= value.size();
    }
    // i stopped at the first pair that found no allowance left, so this cuts off that pair and
    // those after it.
    kept.form.resize(i);
    return kept;
}

qint64 pairBytes(const QList<QPair<QString, QString>> &pairs)
{
    qint64 n = 0;
    // An estimate: two bytes for each UTF-16 unit plus a flat 64 for the pair, so a=bc counts 2 *
    // 3 + 64 = 70.
    for (const auto &[name, value] : pairs)
        n += 2 * (name.size() + value.size()) + 64;
    return n;
}

qint64 logCost(const LoggedRequest &r)
{
    // Must give the same result when an entry is added and when it is dropped, or m_logBytes would
    // drift. That holds because entries are not changed once they are in the log.
    return 256 + r.method.size() + r.rawPath.size() + r.rawQuery.size() + r.body.size() + r.contentType.size()
        + 2 * (r.path.size() + r.route.size()) + pairBytes(r.query) + pairBytes(r.form);
}

} // namespace

QString LoggedRequest::queryValue(const QString &name) const
{
    return valueOf(query, name);
}

QString LoggedRequest::formValue(const QString &name) const
{
    return valueOf(form, name);
}

bool LoggedRequest::hasQuery(const QString &name) const
{
    return contains(query, name);
}

bool LoggedRequest::hasForm(const QString &name) const
{
    return contains(form, name);
}

// ---------------------------------------------------------------------------

struct DevServer::Pending
{
    // Becomes null when the socket is destroyed, which is how held and delayed requests find out
    // that their client has gone.
    QPointer<QTcpSocket> socket;
    QPointer<ConnectionGate> gate; // told of the request, and of its answer once written
    // Null once the request is answered or given up; send() relies on that to write at most one
    // answer.
    std::unique_ptr<QHttpServerResponder> responder;
    quint64 generation = 0;
    enum class Kind { Api, Social, Image, TestHook, NotFound, WrongMethod } kind = Kind::NotFound;
    LoggedRequest request;
    // Set only for Kind::Api; answerApi() dereferences it without a check.
    const DevState::Route *route = nullptr;
    QHash<QString, QString> pathParams;
    // The arguments the operation sees: the form of a POST or of a graph query, the query of other
    // API calls.
    FormFields args;
    bool hasOrigin = false;
    QByteArray host; // empty when absent or given twice
    QByteArray fetchSite;
    bool keepAliveAsked = false;
    int refusalStatus = 0; // set when the request cannot be read
    QString refusal;
};

// Adapts Qt's HTTP layer to DevServer: it copies what is needed out of the request, whose
// reference is good only during the call, and leaves routing to dispatch().
class DevServer::Backend : public QAbstractHttpServer
{
public:
    explicit Backend(DevServer *owner)
        : m_owner(owner)
    {
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // Shared because timers, the held list and push callbacks may each keep the request alive
        // after this handler returns.
        auto pending = std::make_shared<Pending>();
        pending->socket = socket;
        pending->gate = ConnectionGate::of(socket);
        // Has to come before dispatch(), which may write the answer before it returns: the gate
        // would otherwise count an answer ahead of its request.
        if (pending->gate)
            pending->gate->requestArrived();
        pending->responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
        LoggedRequest &r = pending->request;
        r.method = methodName(request.method());
        const QUrl url = request.url();
        r.rawPath = url.path(QUrl::FullyEncoded).toUtf8();
        r.rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
        r.body = request.body();
        // Taken before the log shortens its copy of the body, so the log still shows how large the
        // request was.
        r.bodySize = r.body.size();
        bool hostSeen = false;
        for (const auto &[name, value] : request.headers()) {
            if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
                r.contentType = value;
            } else if (name.compare("Origin", Qt::CaseInsensitive) == 0) {
                pending->hasOrigin = true;
            } else if (name.compare("Host", Qt::CaseInsensitive) == 0) {
                // A second Host header empties the value and a third leaves it empty, so a request
                // with several can never match the host that the test hooks ask for.
                pending->host = hostSeen ? QByteArray() : value.trimmed().toLower();
                hostSeen = true;
            } else if (name.compare("Sec-Fetch-Site", Qt::CaseInsensitive) == 0) {
                pending->fetchSite = value.trimmed().toLower();
            } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
                pending->keepAliveAsked = value.toLower().contains("keep-alive");
            }
        }
        m_owner->dispatch(std::move(pending));
        // True tells Qt that the request is taken, even when its answer comes later or never.
        return true;
    }

    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // Qt calls this only when handleRequest() returns false, which the one above does not do.
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    DevServer *m_owner;
};

// ---------------------------------------------------------------------------

DevServer::DevServer(QObject *parent, const QString &dataDir)
    : QObject(parent)
    , m_backend(std::make_unique<Backend>(this))
    , m_state(std::make_unique<DevState>(dataDir.isEmpty() ? defaultDataDir() : dataDir))
    , m_push(std::make_unique<PushStream>())
    , m_social(std::make_unique<SocialGraph>())
    , m_live(std::make_unique<DevLiveMatch>(*m_state, [this](const QByteArray &push) { pushPayload(push); }))
{
    // Lets a LoggedRequest be carried by queued signal connections, which need a registered type.
    qRegisterMetaType<devserver::LoggedRequest>();
    const QSettings ini(QDir(m_state->dataDir()).filePath(QStringLiteral("devserver.ini")), QSettings::IniFormat);
    // The current account serves as the default, so a missing file or key leaves it as it is.
    m_state->setDevAccount(ini.value(QStringLiteral("account/email"), m_state->devEmail()).toString(),
        ini.value(QStringLiteral("account/access_token"), m_state->devAccessToken()).toString());
    QString error;
    // A failure is only reported: the server can still listen, and API calls get a 500 while
    // DevState has a load error. The graph is not loaded when DevState fails.
    if (!m_state->load(&error) || !m_social->load(m_state->dataDir(), &error))
        qCWarning(lcDevServer) << "fixtures not loaded:" << error;
}

DevServer::~DevServer() = default;

QString DevServer::defaultDataDir()
{
#ifdef KESTRANA_DEVSERVER_DATA_DIR
    return QStringLiteral(KESTRANA_DEVSERVER_DATA_DIR);
#else
    return QStringLiteral("devserver/data");
#endif
}

bool DevServer::isLoaded() const
{
    return m_state->loadError().isEmpty();
}

QString DevServer::loadError() const
{
    return m_state->loadError();
}

bool DevServer::listen(quint16 port)
{
    // The backend owns the server as its parent. The limits go in here and the server keeps its
    // own copy, so later changes to m_limits do not reach it.
    auto *tcp = new GatedTcpServer(m_limits, m_backend.get());
    // Binds to the IPv4 loopback address, so other machines cannot connect. On failure m_tcp and
    // m_port keep their former values.
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        delete tcp;
        return false;
    }
    // The order counts: Qt expects a server that is already listening, and followHttpLayer() may
    // be called only once the HTTP layer is bound.
    m_backend->bind(tcp);
    tcp->followHttpLayer();
    m_tcp = tcp;
    // Read back from the socket because port 0 asks the system to choose a free one; the addresses
    // built from m_port need the real number.
    const quint16 bound = tcp->serverPort();
    m_port = bound;
    m_state->setBase(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    return true;
}

quint16 DevServer::port() const
{
    return m_port;
}

QString DevServer::host() const
{
    // answerTestHook() compares the Host header with this text, so a change here also changes
    // which requests the hooks accept.
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QUrl DevServer::apiBase() const
{
    // The closing slash matters when relative paths are resolved: with it "matches/57" lands under
    // /api/v1/, without it "v1" would be replaced.
    return QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(m_port));
}

QUrl DevServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

QList<LoggedRequest> DevServer::requestLog() const
{
    return m_log;
}

void DevServer::setRequestLogLimit(int entries)
{
    // At least one entry is allowed by number, though the byte budget may still drop it.
    m_logLimit = qMax(1, entries);
    trimLog();
}

void DevServer::setRequestLogBudget(qint64 bytes)
{
    // An entry costs at least 256, so a budget of 0 keeps the log empty; requestLogged is still
    // emitted for each logged request.
    m_logBudget = qMax<qint64>(0, bytes);
    trimLog();
}

void DevServer::trimLog()
{
    qsizetype drop = 0;
    // Counts from the oldest entry until both bounds hold, then removes them in one go. With a
    // limit of 3 and 5 entries, drop ends at 2, or higher if the bytes are still over budget.
    while (drop < m_log.size() && (m_log.size() - drop > m_logLimit || m_logBytes > m_logBudget))
        m_logBytes -= logCost(m_log.at(drop++));
    m_log.remove(0, drop);
}

void DevServer::setTestHooksEnabled(bool on)
{
    m_testHooks = on;
}

void DevServer::setLimits(qint64 bodyLimit, int idleTimeoutMs)
{
    // Takes effect at the next listen(); a server that already runs has its own copy.
    m_limits.bodyLimit = bodyLimit;
    m_limits.idleTimeoutMs = idleTimeoutMs;
}

int DevServer::connectionCount() const
{
    // Zero before listen() has succeeded, as in the two getters below.
    return m_tcp ? m_tcp->connectionCount() : 0;
}

qint64 DevServer::bodyBytesArriving() const
{
    return m_tcp ? m_tcp->bodyBytesArriving() : 0;
}

qint64 DevServer::answerBytesQueued() const
{
    return m_tcp ? m_tcp->answerBytesQueued() : 0;
}

void DevServer::clearLog()
{
    m_log.clear();
    m_logBytes = 0;
}

QList<LoggedRequest> DevServer::requestsFor(const QString &route) const
{
    QList<LoggedRequest> out;
    for (const LoggedRequest &r : m_log)
        if (r.route == route)
            out.append(r);
    return out;
}

void DevServer::setDelay(const QString &route, int ms)
{
    // The key is "*", a route's template or a concrete path, as hookFor() looks them up. Zero, or
    // anything below it, means no delay of its own.
    m_hooks[route].delayMs = qMax(0, ms);
}

void DevServer::setForcedStatus(const QString &route, int status)
{
    // Zero takes the forced status off again. A body forced under the same key stays and wins over
    // the status.
    m_hooks[route].forcedStatus = status;
}

void DevServer::setForcedBody(const QString &route, const QByteArray &body, int status)
{
    Hook &h = m_hooks[route];
    h.hasForcedBody = true;
    h.forcedBody = body;
    h.forcedBodyStatus = status;
}

void DevServer::setNoAnswer(const QString &route, bool on)
{
    // Switching it off affects new requests only; those already held wait for releaseHeld() or
    // releaseHeldAt().
    m_hooks[route].noAnswer = on;
}

int DevServer::heldRequestCount() const
{
    int count = 0;
    // Requests whose client has disconnected stay in the list but are not counted.
    for (const auto &p : m_held)
        if (p->socket)
            ++count;
    return count;
}

int DevServer::releaseHeld()
{
    // The list is emptied before anything is answered, so the loop runs over its own copy.
    // answer() does not look at noAnswer, so a released request is not held again even if the hook
    // is still on.
    const QList<std::shared_ptr<Pending>> held = std::exchange(m_held, {});
    int count = 0;
    for (const auto &p : held) {
        if (!p->socket)
            continue;
        ++count;
        answer(p);
    }
    return count;
}

QString DevServer::releaseHeldAt(int position)
{
    // Dropping the dead ones first makes position count live requests only, in line with
    // heldRequestCount(). Positions after the released one move down by one.
    m_held.removeIf([](const std::shared_ptr<Pending> &p) { return !p->socket; });
    if (position < 0 || position >= m_held.size())
        return {};
    const std::shared_ptr<Pending> pending = m_held.takeAt(position);
    answer(pending);
    return pending->request.route;
}

void DevServer::reset()
{
    // Raised first: timers of delayed requests cannot be called back, but when they fire they see
    // another generation and abort their connection instead of answering.
    ++m_generation;
    m_hooks.clear();
    // Held requests would otherwise wait for an answer that no one can release once the list is
    // cleared.
    for (const auto &p : std::as_const(m_held))
        if (p->socket)
            p->socket->abort();
    m_held.clear();
    m_push->reset();
    // Only the position in the script goes back here; the match itself is restored by the reload
    // below.
    m_live->rewind();
    clearLog();
    QString error;
    if (!m_state->load(&error) || !m_social->load(m_state->dataDir(), &error))
        qCWarning(lcDevServer) << "fixtures not loaded:" << error;
    // Comes after the reload, so that what gets saved is the fresh state and not the one being
    // discarded.
    saveState();
}

// The hooks of "*", then of the route's template, then of the concrete path
// ("GET matches/57"); a later one wins field by field.
DevServer::Hook DevServer::hookFor(const LoggedRequest &request) const
{
    // Starting from the wildcard, zero in a more specific hook means "not set". With 100 ms on "*"
    // and only a status on the route, the result has both; a route cannot cancel the wildcard's
    // delay with 0.
    Hook h = m_hooks.value(kWildcard);
    const QString concrete = QString::fromLatin1(request.method) + u' ' + request.path;
    for (const QString &key : { request.route, concrete }) {
        const auto it = m_hooks.constFind(key);
        if (key.isEmpty() || it == m_hooks.cend())
            continue;
        if (it->delayMs)
            h.delayMs = it->delayMs;
        // Status and body displace each other, so the more specific level decides which kind of
        // forced answer is given. When one level has both, the body wins because it is looked at
        // last.
        if (it->forcedStatus) {
            h.forcedStatus = it->forcedStatus;
            h.hasForcedBody = false;
        }
        if (it->hasForcedBody) {
            h.forcedStatus = 0;
            h.hasForcedBody = true;
            h.forcedBody = it->forcedBody;
            h.forcedBodyStatus = it->forcedBodyStatus;
        }
        // Can only be switched on: no route can exempt itself from a noAnswer set on "*".
        h.noAnswer = h.noAnswer || it->noAnswer;
        // For a path without parameters template and concrete path are the same key, and one pass
        // is enough.
        if (key == request.route && key == concrete)
            break;
    }
    return h;
}

QString DevServer::devEmail() const
{
    return m_state->devEmail();
}

QString DevServer::devAccessToken() const
{
    return m_state->devAccessToken();
}

void DevServer::setDevAccount(const QString &email, const QString &accessToken)
{
    m_state->setDevAccount(email, accessToken);
}

QString DevServer::issueTokenForTests()
{
    return m_state->issueToken();
}

void DevServer::revokeTokens()
{
    m_state->revokeTokens();
}

int DevServer::memberPoints() const
{
    return m_state->member().points;
}

int DevServer::memberPointsNet() const
{
    return m_state->member().pointsNet;
}

void DevServer::setMemberPoints(int points, int pointsNet)
{
    m_state->setMemberPoints(points, pointsNet);
}

QString DevServer::memberTimeZone() const
{
    return m_state->member().timeZone.value_or(QString());
}

int DevServer::memberFavoriteTeamId() const
{
    return m_state->member().favoriteTeamId;
}

int DevServer::memberPreference(const QString &name) const
{
    // A name with no stored preference gives -1.
    return m_state->member().preferences.value(name, -1);
}

bool DevServer::setMatchState(int matchId, const QString &state)
{
    return m_state->setMatchState(matchId, state);
}

bool DevServer::setMatchScore(int matchId, int home, int visiting)
{
    return m_state->setMatchScore(matchId, home, visiting);
}

bool DevServer::setMatchKickoff(int matchId, const QDateTime &kickoff)
{
    return m_state->setMatchKickoff(matchId, kickoff);
}

void DevServer::generateMatches(int count, int goalsPerAnswer)
{
    m_state->generateMatches(kLeagueId, kGeneratedMatchId, count, goalsPerAnswer);
}

QString DevServer::matchState(int matchId) const
{
    // An unknown id gives an empty state here and an invalid date in matchKickoff().
    const auto m = m_state->match(matchId);
    return m ? m->state : QString();
}

QDateTime DevServer::matchKickoff(int matchId) const
{
    const auto m = m_state->match(matchId);
    return m ? m->kickoff : QDateTime();
}

int DevServer::pushMatchEvent(
    int matchId, int kind, const QString &comments, int minute, int teamId, int playerId, int targetId)
{
    // The event is stored before the push goes out, so a client that fetches the match on
    // receiving the push finds it there.
    const int id = m_state->pushMatchEvent(matchId, kind, comments, minute, teamId, playerId, targetId);
    pushPayload(PushStream::payload(comments.isEmpty() ? QStringLiteral("Match event") : comments,
        { { QStringLiteral("type"), QStringLiteral("match_event") },
            { QStringLiteral("match_id"), QString::number(matchId) },
            { QStringLiteral("needs_score_update"), QStringLiteral("0") } }));
    return id;
}

int DevServer::playNextLiveEvent(bool withPush)
{
    return m_live->playNext(withPush);
}

void DevServer::startLivePlay(int intervalMs)
{
    m_live->start(intervalMs);
}

void DevServer::pushPayload(const QByteArray &androidJson)
{
    m_push->push(androidJson);
}

PushStream &DevServer::pushStream()
{
    return *m_push;
}

int DevServer::addMatchComment(int matchId, const QString &name, const QString &comment)
{
    return m_state->addComment(matchId, name, comment);
}

QList<QPair<int, QString>> DevServer::registeredDeviceTokens() const
{
    QList<QPair<int, QString>> out;
    for (const auto &d : m_state->deviceTokens())
        out.append({ d.type, d.token });
    return out;
}

const SocialGraph &DevServer::socialGraph() const
{
    return *m_social;
}

int DevServer::feedbackCount() const
{
    return int(m_state->feedbacks().size());
}

QString DevServer::makeReceipt(const QString &transactionId, const QString &productId, int quantity)
{
    return encodeTestReceipt(transactionId, productId, quantity);
}

// ---------------------------------------------------------------------------
// Requests

void DevServer::dispatch(std::shared_ptr<Pending> pending)
{
    pending->generation = m_generation;
    LoggedRequest &r = pending->request;

    // Test hooks and the push stream leave before logging and hookFor(), so a "*" hook can neither
    // hold nor delay the calls that control it.
    if (r.rawPath.startsWith(kTestPrefix)) {
        pending->kind = Pending::Kind::TestHook;
        r.path = QString::fromUtf8(r.rawPath.mid(1));
        const auto query = parseForm(r.rawQuery);
        if (query)
            r.query = *query;
        answerTestHook(pending);
        return;
    }
    if (r.rawPath.startsWith(kPushPrefix)) {
        // Kept out of the request log: the stream runs beside the API all the time.
        pending->kind = Pending::Kind::TestHook;
        r.path = QString::fromUtf8(r.rawPath.mid(1));
        if (const auto query = parseForm(r.rawQuery))
            r.query = *query;
        answerPush(pending);
        return;
    }

    QString why;
    if (const auto query = parseForm(r.rawQuery, &why)) {
        r.query = *query;
    } else {
        // The refusal is only noted here. The request goes on to be routed, logged and hooked like
        // others, and answerApi() or answerSocial() sends the refusal; pictures and unknown paths
        // ignore it.
        pending->refusalStatus = 400;
        pending->refusal = QStringLiteral("malformed query: %1").arg(why);
    }

    if (r.rawPath.startsWith(kSocialPrefix)) {
        pending->kind = Pending::Kind::Social;
        r.path = QString::fromUtf8(r.rawPath.mid(1));
        // Same form as a concrete path, so graph queries are hooked under "POST __social/fql".
        r.route = QString::fromLatin1(r.method) + u' ' + r.path;
        if (const auto form = parseForm(r.body, &why))
            r.form = *form;
        else if (!pending->refusalStatus)
            pending->refusalStatus = 400;
        pending->args = r.form;
    } else if (r.rawPath.startsWith(kImagesPrefix)) {
        pending->kind = Pending::Kind::Image;
        r.path = QString::fromUtf8(r.rawPath);
    } else if (r.rawPath.startsWith(kApiPrefix)) {
        const QByteArray relative = r.rawPath.mid(kApiPrefix.size());
        QStringList segments;
        bool readable = true;
        // Split before decoding, so an encoded slash stays inside its segment: "a%2Fb" is the one
        // segment "a/b" when routes are matched.
        for (const QByteArray &raw : relative.split('/')) {
            const auto segment = decodePathSegment(raw);
            if (!segment) {
                readable = false;
                break;
            }
            segments.append(*segment);
        }
        r.path = segments.join(u'/');
        bool wrongMethod = false;
        // A path that cannot be decoded is not looked up and ends as 404. wrongMethod tells a
        // known path asked with another method, which gets 405.
        pending->route
            = readable ? DevState::findRoute(r.method, segments, &pending->pathParams, &wrongMethod) : nullptr;
        if (pending->route) {
            pending->kind = Pending::Kind::Api;
            r.route = QString::fromLatin1(pending->route->method) + u' ' + pending->route->templ;
        } else {
            pending->kind = wrongMethod ? Pending::Kind::WrongMethod : Pending::Kind::NotFound;
        }
    } else {
        pending->kind = Pending::Kind::NotFound;
        r.path = QString::fromUtf8(r.rawPath);
    }

    if (pending->kind == Pending::Kind::Api) {
        if (r.method == "POST") {
            // Parameters are cut off, so "application/x-www-form-urlencoded; charset=UTF-8" is
            // accepted.
            const QByteArray type = r.contentType.split(';').value(0).trimmed().toLower();
            if (type != "application/x-www-form-urlencoded") {
                // The first refusal stands: a malformed query stays 400 even if the content type
                // is wrong too.
                if (!pending->refusalStatus) {
                    pending->refusalStatus = 415;
                    pending->refusal = QStringLiteral("the form must be sent as application/x-www-form-urlencoded");
                }
            } else if (const auto form = parseForm(r.body, &why)) {
                r.form = *form;
            } else if (!pending->refusalStatus) {
                pending->refusalStatus = 400;
                pending->refusal = QStringLiteral("malformed form: %1").arg(why);
            }
            // A POST takes its arguments from the form alone, so a token in its query does not
            // count.
            pending->args = r.form;
        } else {
            pending->args = r.query;
        }
    }

    if (pending->kind != Pending::Kind::TestHook) {
        // Logged before any hook acts, so requests that are held, delayed or refused show up too.
        const LoggedRequest kept = forTheLog(r, kLoggedBodyLimit);
        m_log.append(kept);
        m_logBytes += logCost(kept);
        trimLog();
        emit requestLogged(kept);
    }

    const bool hooked = pending->kind == Pending::Kind::Api || pending->kind == Pending::Kind::Social;
    const Hook hook = hooked ? hookFor(r) : Hook();
    // Checked before the delay: with both set the request is held, and releasing it answers at
    // once.
    if (hook.noAnswer) {
        m_held.append(pending);
        return;
    }
    if (hook.delayMs > 0) {
        // Kept by value for the timer to compare with m_generation, which differs if reset() ran
        // in between.
        const quint64 generation = m_generation;
        ++m_delayed;
        QTimer::singleShot(hook.delayMs, this, [this, pending, generation] {
            --m_delayed;
            if (generation != m_generation) {
                if (pending->socket)
                    pending->socket->abort();
                return;
            }
            answer(pending);
        });
        return;
    }
    answer(pending);
}

void DevServer::answer(const std::shared_ptr<Pending> &pending)
{
    switch (pending->kind) {
    case Pending::Kind::Social:
    case Pending::Kind::Api: {
        // The hooks are read again here, so a status or body forced while the request was held or
        // delayed still applies to it. They also come before the token and argument checks.
        const Hook hook = hookFor(pending->request);
        if (hook.hasForcedBody) {
            send(pending, hook.forcedBodyStatus, hook.forcedBody, "application/json");
            return;
        }
        if (hook.forcedStatus) {
            sendJson(pending, hook.forcedStatus, QString::number(hook.forcedStatus),
                QStringLiteral("status forced by a test hook"));
            return;
        }
        if (pending->kind == Pending::Kind::Social)
            answerSocial(pending);
        else
            answerApi(pending);
        return;
    }
    case Pending::Kind::Image:
        answerImage(pending);
        return;
    case Pending::Kind::WrongMethod:
        sendJson(pending, 405, QStringLiteral("405"),
            QStringLiteral("%1 is not allowed on this path").arg(QString::fromLatin1(pending->request.method)));
        return;
    case Pending::Kind::NotFound:
    case Pending::Kind::TestHook:
        sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such operation"));
        return;
    }
}

void DevServer::answerApi(const std::shared_ptr<Pending> &pending)
{
    if (!isLoaded()) {
        sendJson(pending, 500, QStringLiteral("500"), QStringLiteral("the server's fixtures could not be read"));
        return;
    }
    if (pending->refusalStatus) {
        sendJson(pending, pending->refusalStatus, QString::number(pending->refusalStatus), pending->refusal);
        return;
    }
    // Arguments must not repeat: a second value would be a client mistake hidden.
    QSet<QString> names;
    // Looked at before the token, because valueOf() would quietly take the first of two:
    // token=a&token=b gets 400 whatever the tokens are.
    for (const auto &[name, value] : std::as_const(pending->args)) {
        Q_UNUSED(value)
        if (names.contains(name)) {
            sendJson(pending, 400, QStringLiteral("400"), QStringLiteral("%1 is given more than once").arg(name));
            return;
        }
        names.insert(name);
    }
    if (pending->route->needsToken) {
        const QString token = valueOf(pending->args, QStringLiteral("token"));
        if (token.isEmpty() || !m_state->isValidToken(token)) {
            sendJson(pending, 401, QStringLiteral("401"),
                token.isEmpty() ? QStringLiteral("a token is required; sign in first")
                                : QStringLiteral("the token is not valid; sign in again"));
            return;
        }
    }
    const ApiReply reply = m_state->handle(*pending->route, pending->pathParams, pending->args);
    // Reads and failed calls are not saved. The save comes before the answer, so a client that has
    // its 200 finds the change already handed to saveState().
    if (pending->route->method == "POST" && reply.status == 200)
        saveState();
    send(pending, reply.status, reply.body, reply.contentType);
}

void DevServer::answerSocial(const std::shared_ptr<Pending> &pending)
{
    const LoggedRequest &r = pending->request;
    if (r.method != "POST" || r.path != QLatin1String("__social/fql")) {
        sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such graph path"));
        return;
    }
    // Only the query or the form can have failed here, so the status is 400 in both cases.
    if (pending->refusalStatus) {
        sendJson(pending, 400, QStringLiteral("400"), QStringLiteral("malformed form"));
        return;
    }
    const ApiReply reply = m_social->fql(valueOf(pending->args, QStringLiteral("q")),
        valueOf(pending->args, QStringLiteral("access_token")), devAccessToken(),
        QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    send(pending, reply.status, reply.body, reply.contentType);
}

void DevServer::answerImage(const std::shared_ptr<Pending> &pending)
{
    const QByteArray relative = pending->request.rawPath.mid(kImagesPrefix.size());
    // Checked on the still encoded path: "%" is not among the accepted characters, so escaped
    // names get 404.
    bool safe = !relative.isEmpty() && relative.size() < 200;
    // The cast is needed because isalnum() is undefined for negative values, which a plain char
    // above 127 may have.
    for (const char c : relative)
        safe = safe && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/');
    // Refuses empty parts as well as dots: "a//b", "/a" and "a/" fail, and "../x" would climb out
    // of the images directory.
    for (const QByteArray &part : relative.split('/'))
        safe = safe && !part.isEmpty() && part != "." && part != "..";
    const QString root = QDir(m_state->dataDir()).filePath(QStringLiteral("images"));
    const QString path = QDir(root).filePath(QString::fromLatin1(relative));
    QFile file(path);
    // safe is tested first, so a refused name is neither looked up nor opened. A directory is
    // answered like a missing picture.
    if (!safe || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such picture"));
        return;
    }
    send(pending, 200, file.readAll(), relative.endsWith(".png") ? "image/png" : "application/octet-stream");
}

void DevServer::answerPush(const std::shared_ptr<Pending> &pending)
{
    const LoggedRequest &r = pending->request;
    const QByteArray name = r.rawPath.mid(kPushPrefix.size());
    if (name == "register" && r.method == "POST") {
        const QJsonObject o { { QStringLiteral("device_token"), m_push->registerDevice() } };
        send(pending, 200, QJsonDocument(o).toJson(QJsonDocument::Compact), "application/json");
    } else if (name == "next" && r.method == "GET") {
        // The first callback tells whether the client still waits: not yet answered and still
        // connected. Both hold the request by shared pointer, so its responder lives as long as
        // PushStream keeps them.
        m_push->next(
            r.queryValue(QStringLiteral("device_token")),
            [pending] {
                return pending->responder && pending->socket
                    && pending->socket->state() == QAbstractSocket::ConnectedState;
            },
            [this, pending](int status, const QByteArray &body) { send(pending, status, body, "application/json"); });
    } else {
        sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such push operation"));
    }
}

void DevServer::answerTestHook(const std::shared_ptr<Pending> &pending)
{
    const LoggedRequest &r = pending->request;
    if (!m_testHooks) {
        // With hooks disabled each name gets the same 404 as an unknown one.
        sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such test hook"));
        return;
    }
    // A web page the developer visits can reach this port: a script's request carries an
    // Origin or a body that is not JSON, a picture or a navigation a Sec-Fetch-Site of
    // another site, a page of a rebound name a foreign Host; and it cannot POST JSON.
    const QByteArray type = r.contentType.split(';').value(0).trimmed().toLower();
    const QByteArray site = pending->fetchSite;
    // No Sec-Fetch-Site at all, as from a command-line client, is accepted; "same-site" and
    // "cross-site" are refused.
    if (pending->hasOrigin || (!site.isEmpty() && site != "none" && site != "same-origin")) {
        sendJson(pending, 403, QStringLiteral("403"), QStringLiteral("test hooks take no cross-origin requests"));
        return;
    }
    // An exact match including the port: "localhost" with the right port is refused.
    if (pending->host != host().toLatin1()) {
        sendJson(pending, 403, QStringLiteral("403"), QStringLiteral("test hooks answer at %1 only").arg(host()));
        return;
    }
    // A GET may leave the type out, but if it names one it must be JSON; a POST without a type is
    // refused.
    if ((r.method == "POST" || !type.isEmpty()) && type != "application/json") {
        sendJson(pending, 415, QStringLiteral("415"), QStringLiteral("test hooks take JSON only"));
        return;
    }
    const QString name = QString::fromUtf8(r.rawPath.mid(kTestPrefix.size()));
    // A new hook needs its name in one of these sets as well as a branch below. The set decides
    // the method: GET for reading, POST for changing, else 405.
    static const QSet<QString> reading { QStringLiteral("log"), QStringLiteral("member") };
    static const QSet<QString> changing { QStringLiteral("reset"), QStringLiteral("delay"), QStringLiteral("status"),
        QStringLiteral("body"), QStringLiteral("noanswer"), QStringLiteral("clearlog"), QStringLiteral("match_state"),
        QStringLiteral("live_next"), QStringLiteral("push_event"), QStringLiteral("matches") };
    if (!reading.contains(name) && !changing.contains(name)) {
        sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such test hook"));
        return;
    }
    const QByteArray method = changing.contains(name) ? "POST" : "GET";
    if (r.method != method) {
        sendJson(pending, 405, QStringLiteral("405"), QStringLiteral("this test hook takes %1").arg(method));
        return;
    }
    const QString route = r.queryValue(QStringLiteral("route"));
    // A missing or unreadable number silently becomes the fallback. Parameters come from the query
    // even for POST, whose body is used only by the "body" hook.
    auto number = [&](const QString &key, int fallback) {
        const auto n = parseInt(r.queryValue(key));
        return n ? *n : fallback;
    };
    auto ok = [&] { sendJson(pending, 200, QStringLiteral("0"), QStringLiteral("OK")); };
    // Sends the 400 itself, so a caller that gets false must not answer again.
    auto needRoute = [&] {
        if (route.isEmpty()) {
            sendJson(pending, 400, QStringLiteral("400"), QStringLiteral("route is required"));
            return false;
        }
        return true;
    };

    if (name == QLatin1String("reset")) {
        // This request is neither held nor delayed, so the reset leaves its connection open for
        // the OK.
        reset();
        ok();
    } else if (name == QLatin1String("delay")) {
        if (needRoute()) {
            setDelay(route, number(QStringLiteral("ms"), 0));
            ok();
        }
    } else if (name == QLatin1String("status")) {
        if (needRoute()) {
            setForcedStatus(route, number(QStringLiteral("status"), 0));
            ok();
        }
    } else if (name == QLatin1String("body")) {
        if (needRoute()) {
            // The request's own body, unchanged, becomes the forced answer; route and status come
            // from the query.
            setForcedBody(route, r.body, number(QStringLiteral("status"), 200));
            ok();
        }
    } else if (name == QLatin1String("noanswer")) {
        if (needRoute()) {
            setNoAnswer(route, number(QStringLiteral("on"), 1) != 0);
            ok();
        }
    } else if (name == QLatin1String("matches")) {
        generateMatches(number(QStringLiteral("count"), 0), number(QStringLiteral("goals"), 0));
        ok();
    } else if (name == QLatin1String("clearlog")) {
        clearLog();
        ok();
    } else if (name == QLatin1String("log")) {
        // Shows queries and forms with secrets as "***". Raw queries and bodies are left out, as
        // they would carry the same values unmasked.
        QJsonArray list;
        for (const LoggedRequest &l : std::as_const(m_log))
            list.append(QJsonObject { { QStringLiteral("method"), QString::fromLatin1(l.method) },
                { QStringLiteral("path"), l.path }, { QStringLiteral("route"), l.route },
                { QStringLiteral("query"), redactedPairs(l.query) },
                { QStringLiteral("form"), redactedPairs(l.form) } });
        send(pending, 200, QJsonDocument(list).toJson(QJsonDocument::Compact), "application/json");
    } else if (name == QLatin1String("member")) {
        const QJsonObject o { { QStringLiteral("points"), memberPoints() },
            { QStringLiteral("points_net"), memberPointsNet() } };
        send(pending, 200, QJsonDocument(o).toJson(QJsonDocument::Compact), "application/json");
    } else if (name == QLatin1String("match_state")) {
        if (setMatchState(number(QStringLiteral("match_id"), 0), r.queryValue(QStringLiteral("state"))))
            ok();
        else
            sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such match"));
    } else if (name == QLatin1String("live_next")) {
        // The message holds the id of the event played, "0" once the script is over.
        sendJson(pending, 200, QStringLiteral("0"), QString::number(playNextLiveEvent()));
    } else if (name == QLatin1String("push_event")) {
        const int id = pushMatchEvent(number(QStringLiteral("match_id"), 0), number(QStringLiteral("kind"), 14),
            r.queryValue(QStringLiteral("comments")), number(QStringLiteral("minute"), 0),
            number(QStringLiteral("team_id"), 0), number(QStringLiteral("player_id"), 0),
            number(QStringLiteral("target_id"), 0));
        sendJson(pending, 200, QStringLiteral("0"), QString::number(id));
    } else {
        sendJson(pending, 404, QStringLiteral("404"), QStringLiteral("there is no such test hook"));
    }
}

void DevServer::sendJson(
    const std::shared_ptr<Pending> &pending, int status, const QString &code, const QString &message)
{
    const QJsonObject o { { QStringLiteral("code"), code }, { QStringLiteral("message"), message } };
    send(pending, status, QJsonDocument(o).toJson(QJsonDocument::Compact), "application/json");
}

void DevServer::send(
    const std::shared_ptr<Pending> &pending, int status, const QByteArray &body, const QByteArray &contentType)
{
    // Already answered or given up: a second call does nothing.
    if (!pending->responder)
        return;
    // The connection may have gone while the answer waited.
    if (!pending->socket || pending->socket->state() != QAbstractSocket::ConnectedState) {
        // Giving up the responder marks the request as finished; neither the gate nor answerSent
        // hears of it.
        pending->responder.reset();
        return;
    }
    // A route names its method already.
    const LoggedRequest &r = pending->request;
    // Query and form values, where tokens travel, are kept out of this line.
    qCInfo(lcDevServer).noquote() << (r.route.isEmpty() ? QString::fromLatin1(r.method) + u' ' + r.path : r.route)
                                  << status;
    const auto code = static_cast<QHttpServerResponder::StatusCode>(status);
    // An HTTP/1.0 client keeps its connection only when the answer says so.
    if (pending->keepAliveAsked)
        pending->responder->write(body, { { "Content-Type", contentType }, { "Connection", "keep-alive" } }, code);
    else
        pending->responder->write(body, contentType, code);
    // Released right after writing, so further calls for this request stop at the first check.
    pending->responder.reset();
    // The gate is told only of answers really written, and may itself have gone with the
    // connection.
    if (pending->gate)
        pending->gate->answerWritten();
    // Emitted last, when the answer has been handed to the responder, not when the client has
    // received it. Requests without a route are named by their path.
    emit answerSent(pending->request.route.isEmpty() ? pending->request.path : pending->request.route, status);
}

} // namespace devserver
