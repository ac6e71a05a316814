/*
 * Answers the friends query from a fixture kept in memory. load() fills m_friends and the two
 * readers only filter it, so before a successful load they find no friends. fql() checks the token
 * first, then the query text, then filters, pages and fills in picture addresses. Its refusals are
 * ordinary replies with status 400 and a JSON error body.
 */
#include "SocialGraph.h"

#include "DevState.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace devserver {

namespace {
ApiReply graphError(int status, int code, const QString &type, const QString &message)
{
    const QJsonObject error { { QStringLiteral("message"), message }, { QStringLiteral("type"), type },
        { QStringLiteral("code"), code } };
    return { status, QJsonDocument(QJsonObject { { QStringLiteral("error"), error } }).toJson(QJsonDocument::Compact),
        "application/json" };
}
} // namespace

bool SocialGraph::load(const QString &dataDir, QString *error)
{
    // Emptied before the file is opened, so a failed reload leaves no friends rather than the
    // earlier ones.
    m_friends = {};
    QFile file(QDir(dataDir).filePath(QStringLiteral("friends.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("friends.json: cannot be read");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("friends.json: %1").arg(parseError.errorString());
        return false;
    }
    // A missing "friends" member reads as an empty array and still counts as loaded. An entry that
    // is no object becomes an empty one.
    for (const QJsonValue &v : doc.object().value(QStringLiteral("friends")).toArray()) {
        m_friends.append(v.toObject());
    }
    return true;
}

QJsonArray SocialGraph::nonUsers() const
{
    QJsonArray out;
    for (const QJsonValue &v : m_friends) {
        // toInt() gives 0 for a missing or non-numeric flag, so such a friend counts as a
        // non-user.
        if (v.toObject().value(QStringLiteral("is_app_user")).toInt() == 0)
            out.append(v);
    }
    return out;
}

ApiReply SocialGraph::fql(
    const QString &query, const QString &accessToken, const QString &devAccessToken, const QString &base) const
{
    // The test for empty comes first, so an unset development token is not matched by an empty
    // one.
    if (accessToken.isEmpty() || accessToken != devAccessToken)
        return graphError(400, 190, QStringLiteral("OAuthException"), QStringLiteral("Invalid OAuth access token."));
    // The digit limits keep both numbers, and their sum below, far from overflowing.
    static const QRegularExpression friendsQuery(
        QStringLiteral("^SELECT uid, name, pic_square FROM user WHERE is_app_user = ([01]) AND uid IN \\( SELECT uid2 "
                       "FROM friend WHERE uid1 = me\\(\\) \\) LIMIT ([0-9]{1,6}) OFFSET ([0-9]{1,9})$"));
    const QRegularExpressionMatch m = friendsQuery.match(query);
    if (!m.hasMatch())
        return graphError(
            400, 601, QStringLiteral("OAuthException"), QStringLiteral("Parser error: unexpected query text."));
    const int appUser = m.captured(1).toInt();
    const qsizetype limit = m.captured(2).toLongLong();
    const qsizetype offset = m.captured(3).toLongLong();
    // Filtered before paging: OFFSET counts matching friends, not fixture entries.
    QJsonArray matching;
    for (const QJsonValue &v : m_friends) {
        if (v.toObject().value(QStringLiteral("is_app_user")).toInt() == appUser)
            matching.append(v);
    }
    QJsonArray page;
    // With 5 matches, LIMIT 2 OFFSET 4 yields the last one alone; OFFSET 5 yields an empty "data"
    // array, still with status 200.
    for (qsizetype i = offset; i < matching.size() && i < offset + limit; ++i) {
        const QJsonObject f = matching.at(i).toObject();
        QString picture = f.value(QStringLiteral("pic_square")).toString();
        // The placeholder is 6 characters long, hence mid(6): "{base}/a.png" becomes base followed
        // by "/a.png".
        if (picture.startsWith(QLatin1String("{base}")))
            picture = base + picture.mid(6);
        page.append(QJsonObject { { QStringLiteral("uid"), f.value(QStringLiteral("uid")) },
            { QStringLiteral("name"), f.value(QStringLiteral("name")) }, { QStringLiteral("pic_square"), picture } });
    }
    return { 200, QJsonDocument(QJsonObject { { QStringLiteral("data"), page } }).toJson(QJsonDocument::Compact),
        "application/json" };
}

} // namespace devserver
