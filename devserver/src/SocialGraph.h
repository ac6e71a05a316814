#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

namespace devserver {

struct ApiReply;

// The social network's graph as far as the client uses it: the development
// account's friends, asked for with the friends query (POST /__social/fql with
// the fields q and access_token). Only the query's exact form is understood; any
// other text is a parser error, as the real graph would answer.
class SocialGraph
{
public:
    // Reads "friends.json" of the data folder: {"friends": [{uid, name, pic_square, is_app_user}]}.
    bool load(const QString &dataDir, QString *error = nullptr);

    // base: the origin that picture addresses point at.
    ApiReply fql(
        const QString &query, const QString &accessToken, const QString &devAccessToken, const QString &base) const;

    int friendCount() const { return int(m_friends.size()); }
    // The friends who do not use the application yet, in the fixture's order.
    QJsonArray nonUsers() const;

private:
    QJsonArray m_friends;
};

} // namespace devserver
