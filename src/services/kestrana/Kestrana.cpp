/*
 * Sends named operations to the server over HTTP and turns each answer into a completed Call. One
 * static table gives every operation its method, path, argument order and answer shape, and the
 * public methods at the end hand their arguments to call() in that order. call() checks and builds
 * the request, starts it and returns a handle at once; complete() later sorts the reply into a
 * fault or a decoded result. Large JSON answers go through a single worker thread and come back to
 * the call's own thread before handlers run. Problems found before sending are also reported from
 * the event loop, never inside call().
 */
#include "Kestrana.h"

#include "NetworkGuard.h"
#include "RequestBuilder.h"
#include "ValueObjectDecoder.h"

#include "EventPrediction.h"
#include "EventPredictionType.h"
#include "League.h"
#include "LoginResult.h"
#include "Match.h"
#include "MatchComment.h"
#include "MatchCommentResponse.h"
#include "MatchEvent.h"
#include "MatchReport.h"
#include "MatchStatResponse.h"
#include "Member.h"
#include "MemberPreference.h"
#include "MobileParameter.h"
#include "Multiplier.h"
#include "Player.h"
#include "Prediction.h"
#include "PredictionEventResponse.h"
#include "PredictionResult.h"
#include "PreviousMatchDetailResponse.h"
#include "PreviousMatchesResponse.h"
#include "Product.h"
#include "Response.h"
#include "Team.h"
#include "Timezone.h"
#include "Trivium.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QThreadPool>
#include <QXmlStreamReader>

// QtInfoMsg leaves debug lines, such as the "sent" one, off by default. The filter rules set by
// useQuietLogging() also cover this category and switch its info lines off.
Q_LOGGING_CATEGORY(lcServices, "kestrana.services", QtInfoMsg)

namespace services {

namespace {

using Kind = Operation::Argument::Kind;
using Method = Operation::Method;
using Decoding = Operation::Decoding;

Operation::Argument I(const char *name)
{
    return { name, Kind::Int, false, {} };
}
Operation::Argument R(const char *name)
{
    return { name, Kind::Real, false, {} };
}
Operation::Argument T(const char *name)
{
    return { name, Kind::Text, false, {} };
}
Operation::Argument O(const char *name)
{
    return { name, Kind::Object, false, {} };
}
// A P argument is text whose name also stands in braces in the operation's path: "teams/{teamId}"
// goes with P("teamId"). Renaming one means renaming the other.
Operation::Argument P(const char *name)
{
    return { name, Kind::Text, true, {} };
}
// fields names the columns of each record. Callers pass a record as a plain list of values without
// names, so their order must be the order given here.
Operation::Argument L(const char *name, QList<QByteArray> fields)
{
    return { name, Kind::Records, false, std::move(fields) };
}

// How an answer is to be read, kept as run-time data so that one complete() can serve all
// operations. type is the record's meta-object, also for a list of such records, and is null for
// the free-form answer.
struct Answer
{
    Decoding decoding;
    const QMetaObject *type;
    bool list;
};
template <class T> Answer one()
{
    return { Decoding::Json, &T::staticMetaObject, false };
}
template <class T> Answer many()
{
    return { Decoding::Json, &T::staticMetaObject, true };
}
template <class T> Answer xml()
{
    return { Decoding::Xml, &T::staticMetaObject, false };
}
Answer freeForm()
{
    return { Decoding::None, nullptr, false };
}

Operation op(const char *name, Method method, const char *path, QList<Operation::Argument> args, Answer answer)
{
    Operation o;
    o.name = QString::fromLatin1(name);
    o.method = method;
    o.path = path;
    o.arguments = std::move(args);
    o.decoding = answer.decoding;
    o.answerType = answer.type;
    o.answerIsList = answer.list;
    return o;
}

// An operation's name is the key that call() looks up, and its arguments are matched by position.
// A changed order here needs the same change in the public method of that name, as nothing at
// build time ties the two together. Paths may repeat: getPrediction and getPredictions both read
// "predictions", while createPrediction and submitPrediction both post to it.
QList<Operation> buildTable()
{
    const Method G = Method::Get;
    const Method S = Method::Post;
    return {
        op("createPrediction", S, "predictions",
            { R("match_id"), R("home_team_score"), R("visiting_team_score"), T("token") }, one<Response>()),
        op("createTriviaAnswer", S, "trivia_answers", { R("trivia_id"), T("answer"), T("token") }, one<Response>()),
        op("getEventPredictions", G, "event_predictions", { T("token"), T("match_id") }, many<EventPrediction>()),
        op("getEventPredictionTypes", G, "event_prediction_types", { T("token") }, many<EventPredictionType>()),
        op("getLeagues", G, "leagues", { T("token") }, many<League>()),
        op("getMatches", G, "matches", { I("league_id"), T("token"), I("gameweek_number") }, many<Match>()),
        op("getMatchEvents", G, "match_events", { T("token"), I("match_id") }, many<MatchEvent>()),
        op("getMatchReports", G, "matches/reports", { T("token"), I("league_id"), T("before"), T("after") },
            many<MatchReport>()),
        op("getMemberPreferences", G, "member_preferences", { T("token") }, one<MemberPreference>()),
        op("getPlayers", G, "players", { T("token"), I("team_id") }, many<Player>()),
        op("getPrediction", G, "predictions", { I("match_id"), T("token") }, many<Prediction>()),
        op("getPredictions", G, "predictions", { T("token"), T("match_ids") }, many<Prediction>()),
        op("getProducts", G, "products", { T("token"), I("product_category") }, many<Product>()),
        op("getProfile", G, "members/profile", { T("token") }, one<Member>()),
        op("getTeam", G, "teams/{teamId}", { P("teamId") }, one<Team>()),
        op("getTeams", G, "teams", { I("league_id"), T("token") }, many<Team>()),
        op("getTrivia", G, "trivia", { I("match_id"), T("token"), I("league_id") }, many<Trivium>()),
        op("login", S, "members/login", { T("email"), T("fbToken") }, one<LoginResult>()),
        op("postFeedback", S, "member_feedbacks", { T("token"), T("subject"), T("message") }, one<Response>()),
        op("redeemProduct", S, "products/redeem", { T("token"), I("product_id") }, one<Response>()),
        op("registerDeviceToken", S, "device_tokens/register", { T("token"), I("type"), T("device_token") },
            xml<Response>()),
        op("updateFavoriteTeam", S, "members/update_favorite_team", { T("token"), I("favorite_team_id") },
            one<Response>()),
        op("updateMemberPreferences", S, "member_preferences", { T("token"), T("memberPreferences") }, xml<Response>()),
        op("updatePredictionCount", S, "predictions/update_count",
            { T("token"), I("match_id"), I("event_type_id"), I("count") }, one<PredictionEventResponse>()),
        op("updateProfile", S, "members/update_profile", { T("token"), T("first_name"), T("last_name"), T("location") },
            one<Response>()),
        op("verifyReceipt", S, "purchase_receipts/verify_receipt", { T("token"), T("encoded_receipt") },
            one<Response>()),
        op("createEventPrediction", S, "event_predictions", { O("eventPredictions"), T("token") }, freeForm()),
        op("getTimezones", G, "member_timezones", { T("token") }, many<Timezone>()),
        op("updateTimezone", S, "members/update_timezone", { T("token"), T("time_zone") }, one<Response>()),
        op("getTrivium", G, "trivia/{trivium_id}", { P("trivium_id"), T("token") }, one<Trivium>()),
        op("getMatch", G, "matches/{match_id}", { P("match_id"), T("token") }, one<Match>()),
        op("getPredictionResults", G, "prediction_results", { T("token"), I("match_id") }, one<PredictionResult>()),
        op("getMatchComments", G, "match_comments", { T("token"), I("match_id"), T("since") }, many<MatchComment>()),
        op("postMatchComment", S, "match_comments", { T("token"), I("match_id"), T("comment") },
            one<MatchCommentResponse>()),
        op("getMobileParameters", G, "mobile_parameters", { T("token") }, one<MobileParameter>()),
        op("getMatchReportsWithOffsetAndLimit", G, "matches/reports",
            { I("offset"), I("limit"), T("token"), I("league_id") }, many<MatchReport>()),
        op("vad_match_stats", G, "match_stats", { T("token") }, one<MatchStatResponse>()),
        op("vad_previous_matches", G, "previous_matches", { T("token"), I("limit"), I("offset") },
            one<PreviousMatchesResponse>()),
        op("vad_previous_match_detail", G, "previous_match_detail", { T("token"), T("game_id") },
            one<PreviousMatchDetailResponse>()),
        op("vad_match_stats_detail", G, "match_stats_detail", { T("token"), T("match_id") },
            one<PreviousMatchDetailResponse>()),
        op("getMultipliers", G, "multipliers", { T("token") }, one<Multiplier>()),
        op("submitPrediction", S, "predictions",
            { T("token"), I("home_team_score"), I("visiting_team_score"), I("match_id"), I("wager"),
                L("event_predictions", { "event_prediction_type_id", "count", "wager" }) },
            freeForm()),
    };
}

// Copied by each constructor, so a new value reaches instances created afterwards and leaves
// existing ones as they are.
int g_defaultTransferTimeout = Kestrana::defaultTransferTimeout;

// The XML answers are a <response> with a few short fields. A DTD is refused before
// any entity in it could be expanded, and no text may grow past the limit.
bool isPlainResponseXml(const QByteArray &body)
{
    QXmlStreamReader reader(body);
    bool sawRoot = false;
    // Characters seen since the last start or end tag. The reader may report one text in several
    // pieces, so they are added up; a limit on single pieces would let a long text through.
    qsizetype textLength = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // Predefined entities such as &amp; arrive as ordinary characters, so refusing entity
        // references does not refuse escaped text.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement:
            // Only the outermost element has to be named "response"; the names of its fields are
            // left to the decoder.
            if (!sawRoot && reader.name() != QLatin1String("response"))
                return false;
            sawRoot = true;
            textLength = 0;
            break;
        case QXmlStreamReader::Characters:
            textLength += reader.text().size();
            if (textLength > Kestrana::xmlTextLimit)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            textLength = 0;
            break;
        default:
            break;
        }
    }
    // An empty body never shows a root and a truncated one leaves the reader in error, so both are
    // rejected.
    return sawRoot && !reader.hasError();
}

// A network access manager may be used only from the thread it lives in, so each thread gets its
// own on first use. The QPointer becomes null when the manager is deleted, for instance together
// with the application object, and the next use then makes a new one.
QNetworkAccessManager *threadManager()
{
    static thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        QNetworkAccessManager *m = NetworkGuard::makeManager(nullptr);
        QCoreApplication *app = QCoreApplication::instance();
        // On the application's thread the manager dies with the application object. On another
        // thread it is deleted when that thread finishes: the slot runs in the ending thread,
        // where Qt still carries out deferred deletions after finished().
        if (app && app->thread() == QThread::currentThread())
            m->setParent(app);
        else
            QObject::connect(
                QThread::currentThread(), &QThread::finished, m, &QObject::deleteLater, Qt::DirectConnection);
        manager = m;
    }
    return manager;
}

// Our own text for a transport error: Qt's errorString() repeats the whole URL with its query.
QString transportDetail(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The connection was refused.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The server's host was not found.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The server closed the connection.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("A secure connection could not be established.");
    default:
        return QString();
    }
}

// A large answer is decoded on a worker, so the window keeps drawing meanwhile.
constexpr qsizetype kDecodeAsideBytes = 64 * 1024;

// The decoded result of one answer, as the call completes with it.
struct Decoded
{
    // decodeJson() fills either record or list, depending on the operation's answerIsList, and
    // leaves the other null. error tells whether the one it tried is usable.
    ValueObjectRef record;
    ValueObjectListRef list;
    ValueObjectDecoder::Error error;
};

// Runs on the worker or on the call's thread, so it works from its parameters alone and never
// touches the Call.
Decoded decodeJson(const Operation &operation, const QByteArray &body, qsizetype valueLimit)
{
    Decoded d;
    if (operation.answerIsList) {
        d.list = ValueObjectDecoder::decodeList(operation.answerType, body, &d.error, valueLimit);
    } else {
        d.record = ValueObjectDecoder::decodeRecord(operation.answerType, body, &d.error, valueLimit);
    }
    return d;
}

// Must run on the call's thread, because succeed() and fail() run the handlers directly. The
// result is passed twice, once typed and once inside the QVariant, so that handlers asking for
// either form are served.
void completeJson(Call *call, const Operation &operation, const Decoded &d)
{
    if (d.list && !d.error.isError()) {
        call->succeed({}, d.list, QVariant::fromValue(d.list));
        return;
    }
    if (d.record && !d.error.isError()) {
        call->succeed(d.record, {}, QVariant::fromValue(d.record));
        return;
    }
    // The decoder's own message goes to the debug log only. The info line and the fault handed to
    // the screen carry just the general text for a bad answer.
    qCDebug(lcServices).noquote() << operation.name << "answer not decoded:" << d.error.message;
    qCInfo(lcServices).noquote() << operation.name << "failed:" << Fault::make(Fault::BadAnswer).message;
    call->fail(Fault::make(Fault::BadAnswer));
}

// One worker, so answers are decoded, and their calls complete, in the order
// they arrived; while one is out, the smaller ones queue behind it.
struct DecodeLane
{
    // The application object owns the pool, so this turns null when that object is destroyed.
    QPointer<QThreadPool> pool;
    // Answers handed to the worker whose completion has not yet run. It is raised and lowered on
    // the application's thread only, so it needs no lock.
    int pending = 0;
};

DecodeLane &decodeLane()
{
    static DecodeLane lane;
    return lane;
}

// Decodes on the worker when the answer is large (or others are being decoded
// there): the records are made there and handed over whole to the call's thread.
bool decodeAside(Call *call, const Operation &operation, const QByteArray &body, qsizetype valueLimit)
{
    QCoreApplication *app = QCoreApplication::instance();
    // Off the application's thread there is no window to keep responsive, and pending may not be
    // touched there; the caller then decodes in place.
    if (!app || QThread::currentThread() != app->thread())
        return false;
    DecodeLane &lane = decodeLane();
    // With nothing pending, a body of 65,535 bytes is decoded by the caller and one of 65,536 goes
    // to the worker. If a 2 KB answer arrives while a 200 KB one is out, it goes to the worker
    // too; decoded in place, it would complete first.
    if (body.size() < kDecodeAsideBytes && lane.pending == 0)
        return false;
    if (!lane.pool) {
        lane.pool = new QThreadPool(app);
        lane.pool->setMaxThreadCount(1);
    }
    ++lane.pending;
    QThread *home = call->thread();
    // The functor owns all it needs: a share of the call, so the caller may drop its handle, and
    // its own copy of the body, as the reply is deleted soon after. The operation is held by
    // address, which works because it lives in the static table.
    lane.pool->start([keep = call->sharedFromThis(), o = &operation, body, home, valueLimit]() mutable {
        Decoded d = decodeJson(*o, body, valueLimit);
        // Qt lets an object be moved to another thread only from the thread it currently lives in,
        // so the worker has to do this before handing the records over.
        if (d.list)
            d.list->moveTreeToThread(home);
        if (d.record)
            d.record->moveTreeToThread(home);
        // Nothing of the result or the call stays behind on this thread.
        Call *target = keep.data();
        // target is read beforehand because keep is moved into the functor in this same statement,
        // and the order in which arguments are evaluated is not fixed.
        QMetaObject::invokeMethod(
            target,
            [keep = std::move(keep), o, d = std::move(d)] {
                // Counted down on delivery, not when decoding ends: a result still waiting in the
                // event queue keeps later small answers behind it. It also happens for a call that
                // has already ended, or the count would never return to zero.
                --decodeLane().pending;
                if (!keep->isFinished())
                    completeJson(keep.data(), *o, d);
            },
            Qt::QueuedConnection);
    });
    return true;
}

} // namespace

// Built once, on first use, and never changed afterwards. Instances and running transfers keep
// pointers to its entries, so it has to stay constant for the whole run.
const QList<Operation> &Kestrana::operations()
{
    static const QList<Operation> table = buildTable();
    return table;
}

Kestrana::Kestrana(const QString &baseUrl, bool localMode, QObject *parent)
    : QObject(parent)
    , m_localMode(localMode)
    , m_transferTimeout(g_defaultTransferTimeout)
{
    QByteArray base = QUrl(baseUrl, QUrl::StrictMode).toEncoded();
    // The table's paths start without a slash, so the base is kept ending in one.
    if (!base.endsWith('/'))
        base += '/';
    m_baseUrl = base;
    m_secure = base.startsWith("https://");
    registerOperations();
    preInitializeService();
}

Kestrana::~Kestrana() = default;

void Kestrana::registerOperations()
{
    const QList<Operation> &table = operations();
    m_operations.reserve(table.size());
    // Stores addresses of the static entries, not copies. Names must be unique: inserting a second
    // entry under the same name would replace the first.
    for (const Operation &o : table)
        m_operations.insert(o.name, &o);
}

void Kestrana::preInitializeService() { }

// Returns nullptr for an unknown name, which call() turns into an InvalidArgument fault.
const Operation *Kestrana::operation(const QString &name) const
{
    return m_operations.value(name);
}

void Kestrana::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_manager = manager;
}

// Chosen anew for each request, since the fallback depends on the thread that is calling. Setting
// a null manager goes back to that per-thread one.
QNetworkAccessManager *Kestrana::networkAccessManager() const
{
    return m_manager ? m_manager.data() : threadManager();
}

// This is the idle limit handed to NetworkGuard::prepare(); the limit on the whole transfer is
// setCallDeadline(). Zero or a negative value restores the built-in default, not the one chosen
// for new instances.
void Kestrana::setTransferTimeout(int milliseconds)
{
    m_transferTimeout = milliseconds > 0 ? milliseconds : defaultTransferTimeout;
}

void Kestrana::setDefaultTransferTimeoutForNewInstances(int milliseconds)
{
    g_defaultTransferTimeout = milliseconds > 0 ? milliseconds : defaultTransferTimeout;
}

void Kestrana::setCallDeadline(int milliseconds)
{
    m_callDeadline = milliseconds > 0 ? milliseconds : defaultCallDeadline;
}

// Like the deadline, the limit is handed over when a request is sent, so transfers already running
// keep the old one.
void Kestrana::setAnswerSizeLimit(qint64 bytes)
{
    m_answerSizeLimit = bytes > 0 ? bytes : defaultAnswerSizeLimit;
}

// Applies to JSON and free-form answers. XML answers are bounded by xmlTextLimit instead.
void Kestrana::setAnswerValueLimit(qsizetype values)
{
    m_answerValueLimit = values > 0 ? values : defaultAnswerValueLimit;
}

// The queued functor holds a share of the call, so the fault is still delivered when the caller
// keeps no handle and has only attached handlers.
CallRef Kestrana::failLater(const QString &operation, const Fault &fault)
{
    CallRef call = Call::create(operation);
    qCWarning(lcServices).noquote() << operation << "not sent:" << fault.message;
    // Completed from the event loop, like every other call, so handlers attached
    // right after the method returns see the fault arrive.
    QMetaObject::invokeMethod(
        call.data(), [c = call, fault] { c->fail(fault); }, Qt::QueuedConnection);
    return call;
}

// Nothing reaches the network until the name, the security of the base address and the arguments
// have all passed, in that order. The returned handle is never null; failures of these checks
// arrive through it as well.
CallRef Kestrana::call(const QString &name, const QVariantList &arguments)
{
    const Operation *o = operation(name);
    if (!o)
        return failLater(name, Fault::make(Fault::InvalidArgument, 0, QStringLiteral("Unknown operation.")));
    // Checked before the request is built, so no token is put into a request that would travel
    // unencrypted.
    if (!m_secure && !m_localMode)
        return failLater(name, Fault::make(Fault::Refused));

    const BuiltRequest built = RequestBuilder::build(m_baseUrl, *o, arguments);
    if (!built.isValid())
        return failLater(name, Fault::make(Fault::InvalidArgument, 0, built.error));

    QNetworkRequest request(built.url);
    NetworkGuard::prepare(request, m_transferTimeout);
    QNetworkAccessManager *manager = networkAccessManager();
    QNetworkReply *reply;
    if (o->method == Operation::Method::Post) {
        // Set before post(), which takes the request as it is at that moment.
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(RequestBuilder::formContentType));
        reply = manager->post(request, built.body);
    } else {
        reply = manager->get(request);
    }
    // Logs the name alone, because the URL of a GET carries the token in its query.
    qCDebug(lcServices).noquote() << "sent" << name;

    CallRef call = Call::create(name);
    // Covers a reply destroyed before it finishes, for instance along with its manager: the call
    // then fails as Abandoned instead of staying pending forever.
    call->watch(reply);
    // The fault is recorded before the guard aborts the reply. The abort makes the reply finish,
    // and complete() then finds the call already ended. Without this, an oversized answer would
    // show up as a cancelled transfer and be reported as a timeout. A bare pointer is enough here
    // because the connection below holds the call as long as the reply exists.
    NetworkGuard::watch(reply, m_callDeadline, m_answerSizeLimit, [c = call.data(), name](NetworkGuard::Stop why) {
        const Fault fault = why == NetworkGuard::Stop::Deadline
            ? Fault::make(Fault::Timeout)
            : Fault::make(Fault::BadAnswer, 0, QStringLiteral("The answer is too large."));
        qCInfo(lcServices).noquote() << name << "failed:" << fault.message;
        c->fail(fault);
    });
    // This captured handle keeps the call alive when the caller drops its own, and is released
    // with the reply. The service object itself is not captured, so it may be destroyed while a
    // transfer is running; the value limit is copied for that reason.
    connect(reply, &QNetworkReply::finished, call.data(), [call, o, reply, valueLimit = m_answerValueLimit] {
        complete(call.data(), *o, reply, valueLimit);
        // Deleting the reply triggers the Abandoned handler set by watch(). That has no effect on
        // a completed call, and for a JSON answer complete() has already disconnected it.
        reply->deleteLater();
    });
    return call;
}

void Kestrana::complete(Call *call, const Operation &operation, QNetworkReply *reply, qsizetype valueLimit)
{
    if (call->isFinished())
        return; // stopped by its guard
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 stands for "no HTTP answer", as when the connection was refused.
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();

    auto fail = [&](const Fault &fault) {
        qCInfo(lcServices).noquote() << operation.name << "failed:" << fault.message;
        call->fail(fault);
    };

    // Looked at before the transport error, because Qt reports statuses such as 404 as errors too:
    // a 404 becomes HttpStatus with 404, not ConnectionFailed. Redirects are not followed, so a
    // 302 also ends here.
    if (status != 0 && (status < 200 || status > 299))
        return fail(Fault::make(Fault::HttpStatus, status));
    // Qt ends a transfer that runs into its transfer timeout with OperationCanceledError, so both
    // codes mean the same here.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return fail(Fault::make(Fault::Timeout));
    // The status may still be 2xx, for example 200 followed by a connection lost halfway. The
    // partial body is dropped, never decoded.
    if (error != QNetworkReply::NoError || status == 0)
        return fail(Fault::make(Fault::ConnectionFailed, 0, transportDetail(error)));

    const QByteArray body = reply->readAll();
    ValueObjectDecoder::Error decodeError;
    // In this switch, return means the answer has been dealt with, and break means it could not be
    // decoded and falls through to the BadAnswer fault below.
    switch (operation.decoding) {
    case Operation::Decoding::None: {
        const QVariant tree = ValueObjectDecoder::decodeTree(body, &decodeError, valueLimit);
        if (decodeError.isError())
            break;
        call->succeed({}, {}, tree);
        return;
    }
    case Operation::Decoding::Xml: {
        // Runs before the decoder, which therefore never sees a document with a DTD or an overlong
        // text.
        if (!isPlainResponseXml(body))
            break;
        const ValueObjectRef record = ValueObjectDecoder::decodeXml(operation.answerType, body, &decodeError);
        if (!record || decodeError.isError())
            break;
        call->succeed(record, {}, QVariant::fromValue(record));
        return;
    }
    case Operation::Decoding::Json: {
        // The transfer is done with: its end no longer concerns the call.
        QObject::disconnect(reply, &QObject::destroyed, call, nullptr);
        // From here a large answer completes later, after the reply has been deleted. Had the
        // destroyed connection stayed, that deletion would fail the call as Abandoned while the
        // worker was still decoding.
        if (!decodeAside(call, operation, body, valueLimit))
            completeJson(call, operation, decodeJson(operation, body, valueLimit));
        return;
    }
    }
    qCDebug(lcServices).noquote() << operation.name << "answer not decoded:" << decodeError.message;
    fail(Fault::make(Fault::BadAnswer));
}

// One line per operation: the arguments in table order.
CallRef Kestrana::createPrediction(
    double match_id, double home_team_score, double visiting_team_score, const QString &token)
{
    return call(QStringLiteral("createPrediction"), { match_id, home_team_score, visiting_team_score, token });
}
CallRef Kestrana::createTriviaAnswer(double trivia_id, const QString &answer, const QString &token)
{
    return call(QStringLiteral("createTriviaAnswer"), { trivia_id, answer, token });
}
CallRef Kestrana::getEventPredictions(const QString &token, const QString &match_id)
{
    // The match id is text here but a number in getMatchEvents(); each method follows the kind its
    // table entry declares.
    return call(QStringLiteral("getEventPredictions"), { token, match_id });
}
CallRef Kestrana::getEventPredictionTypes(const QString &token)
{
    return call(QStringLiteral("getEventPredictionTypes"), { token });
}
CallRef Kestrana::getLeagues(const QString &token)
{
    return call(QStringLiteral("getLeagues"), { token });
}
CallRef Kestrana::getMatches(int league_id, const QString &token, int gameweek_number)
{
    return call(QStringLiteral("getMatches"), { league_id, token, gameweek_number });
}
CallRef Kestrana::getMatchEvents(const QString &token, int match_id)
{
    return call(QStringLiteral("getMatchEvents"), { token, match_id });
}
CallRef Kestrana::getMatchReports(const QString &token, int league_id, const QString &before, const QString &after)
{
    return call(QStringLiteral("getMatchReports"), { token, league_id, before, after });
}
CallRef Kestrana::getMemberPreferences(const QString &token)
{
    return call(QStringLiteral("getMemberPreferences"), { token });
}
CallRef Kestrana::getPlayers(const QString &token, int team_id)
{
    return call(QStringLiteral("getPlayers"), { token, team_id });
}
CallRef Kestrana::getPrediction(int match_id, const QString &token)
{
    return call(QStringLiteral("getPrediction"), { match_id, token });
}
CallRef Kestrana::getPredictions(const QString &token, const QString &match_ids)
{
    return call(QStringLiteral("getPredictions"), { token, match_ids });
}
CallRef Kestrana::getProducts(const QString &token, int product_category)
{
    return call(QStringLiteral("getProducts"), { token, product_category });
}
CallRef Kestrana::getProfile(const QString &token)
{
    return call(QStringLiteral("getProfile"), { token });
}
CallRef Kestrana::getTeam(const QString &teamId)
{
    // Sends no token; the id goes into the path.
    return call(QStringLiteral("getTeam"), { teamId });
}
CallRef Kestrana::getTeams(int league_id, const QString &token)
{
    return call(QStringLiteral("getTeams"), { league_id, token });
}
CallRef Kestrana::getTrivia(int match_id, const QString &token, int league_id)
{
    return call(QStringLiteral("getTrivia"), { match_id, token, league_id });
}
CallRef Kestrana::login(const QString &email, const QString &fbToken)
{
    return call(QStringLiteral("login"), { email, fbToken });
}
CallRef Kestrana::postFeedback(const QString &token, const QString &subject, const QString &message)
{
    return call(QStringLiteral("postFeedback"), { token, subject, message });
}
CallRef Kestrana::redeemProduct(const QString &token, int product_id)
{
    return call(QStringLiteral("redeemProduct"), { token, product_id });
}
CallRef Kestrana::registerDeviceToken(const QString &token, int type, const QString &device_token)
{
    // token identifies the member and device_token the device. Both are strings, so swapping them
    // would still compile. type is the value PushService::deviceType() reports, 1 or 2.
    return call(QStringLiteral("registerDeviceToken"), { token, type, device_token });
}
CallRef Kestrana::updateFavoriteTeam(const QString &token, int favorite_team_id)
{
    return call(QStringLiteral("updateFavoriteTeam"), { token, favorite_team_id });
}
CallRef Kestrana::updateMemberPreferences(const QString &token, const QString &memberPreferences)
{
    return call(QStringLiteral("updateMemberPreferences"), { token, memberPreferences });
}
CallRef Kestrana::updatePredictionCount(const QString &token, int match_id, int event_type_id, int count)
{
    return call(QStringLiteral("updatePredictionCount"), { token, match_id, event_type_id, count });
}
CallRef Kestrana::updateProfile(
    const QString &token, const QString &first_name, const QString &last_name, const QString &location)
{
    return call(QStringLiteral("updateProfile"), { token, first_name, last_name, location });
}
CallRef Kestrana::verifyReceipt(const QString &token, const QString &encoded_receipt)
{
    return call(QStringLiteral("verifyReceipt"), { token, encoded_receipt });
}
CallRef Kestrana::createEventPrediction(const QVariant &eventPredictions, const QString &token)
{
    // The answer is free-form, so handlers should take a QVariant; record() and list() stay empty.
    return call(QStringLiteral("createEventPrediction"), { eventPredictions, token });
}
CallRef Kestrana::getTimezones(const QString &token)
{
    return call(QStringLiteral("getTimezones"), { token });
}
CallRef Kestrana::updateTimezone(const QString &token, const QString &time_zone)
{
    return call(QStringLiteral("updateTimezone"), { token, time_zone });
}
CallRef Kestrana::getTrivium(const QString &trivium_id, const QString &token)
{
    return call(QStringLiteral("getTrivium"), { trivium_id, token });
}
CallRef Kestrana::getMatch(const QString &match_id, const QString &token)
{
    return call(QStringLiteral("getMatch"), { match_id, token });
}
CallRef Kestrana::getPredictionResults(const QString &token, int match_id)
{
    return call(QStringLiteral("getPredictionResults"), { token, match_id });
}
CallRef Kestrana::getMatchComments(const QString &token, int match_id, const QString &since)
{
    return call(QStringLiteral("getMatchComments"), { token, match_id, since });
}
CallRef Kestrana::postMatchComment(const QString &token, int match_id, const QString &comment)
{
    return call(QStringLiteral("postMatchComment"), { token, match_id, comment });
}
CallRef Kestrana::getMobileParameters(const QString &token)
{
    return call(QStringLiteral("getMobileParameters"), { token });
}
CallRef Kestrana::getMatchReportsWithOffsetAndLimit(int offset, int limit, const QString &token, int league_id)
{
    // Reads the same path as getMatchReports(), but pages by offset and limit instead of bounding
    // by before and after.
    return call(QStringLiteral("getMatchReportsWithOffsetAndLimit"), { offset, limit, token, league_id });
}
CallRef Kestrana::vad_match_stats(const QString &token)
{
    return call(QStringLiteral("vad_match_stats"), { token });
}
CallRef Kestrana::vad_previous_matches(const QString &token, int limit, int offset)
{
    // limit comes before offset here, the reverse of getMatchReportsWithOffsetAndLimit(). Both are
    // ints, so a mix-up compiles and asks for the wrong page.
    return call(QStringLiteral("vad_previous_matches"), { token, limit, offset });
}
CallRef Kestrana::vad_previous_match_detail(const QString &token, const QString &game_id)
{
    return call(QStringLiteral("vad_previous_match_detail"), { token, game_id });
}
CallRef Kestrana::vad_match_stats_detail(const QString &token, const QString &match_id)
{
    return call(QStringLiteral("vad_match_stats_detail"), { token, match_id });
}
CallRef Kestrana::getMultipliers(const QString &token)
{
    return call(QStringLiteral("getMultipliers"), { token });
}
CallRef Kestrana::submitPrediction(const QString &token, int home_team_score, int visiting_team_score, int match_id,
    int wager, const QList<QSharedPointer<EventPrediction>> &event_predictions)
{
    QVariantList records;
    for (const QSharedPointer<EventPrediction> &e : event_predictions) {
        // Null entries are skipped, so three predictions with a null in the middle send two
        // records. The values follow the field order declared in the table. Each record is wrapped
        // in a QVariant because appending a bare QVariantList would join its elements to the outer
        // list: two records would become six loose values.
        if (e)
            records.append(QVariant(QVariantList { e->event_prediction_type_id(), e->count(), e->wager() }));
    }
    // The form always names the token, even an empty one.
    return call(QStringLiteral("submitPrediction"),
        { token.isNull() ? QStringLiteral("") : token, home_team_score, visiting_team_score, match_id, wager,
            records });
}

} // namespace services
