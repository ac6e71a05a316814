/*
 * Answers the requests about the single member the server holds: signing in, profile, preferences,
 * device tokens, feedback, time zone, prizes and star purchases. The handlers that change
 * something read their fields from Args, check them, and only then write to m_member, m_products
 * or one of the lists, so a refused request leaves that state as it was. Refusals are normal
 * replies with code "1", and successes carry "0" with a transaction id; only preferences that are
 * not a JSON object are reported by throwing. Redeeming a prize and crediting a receipt both move
 * points and pointsNet by the same amount.
 */
#include "DevState.h"
#include "DevStateSupport.h"
#include "Receipt.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace devserver {

using namespace devstate;

// ---------------------------------------------------------------------------
// Member and session

ApiReply DevState::login(const Args &a)
{
    const QString email = a.text(str("email"));
    const QString fbToken = a.text(str("fbToken"));
    QJsonObject result;
    // The address may differ in case and outer blanks, but fbToken has to match exactly. Both
    // outcomes are wrapped in the same "result" object, so a client has to look at its code to
    // tell them apart.
    if (email.trimmed().compare(m_devEmail, Qt::CaseInsensitive) == 0 && fbToken == m_devAccessToken) {
        result = { { str("code"), str("0") }, { str("message"), str("Welcome back!") }, { str("token"), issueToken() },
            { str("user_id"), m_member.userId }, { str("member_id"), m_member.id } };
    } else {
        result = { { str("code"), str("1") },
            { str("message"), str("We could not sign you in with this Facebook account.") } };
    }
    return json(QJsonObject { { str("result"), result } });
}

ApiReply DevState::getProfile(const Args &)
{
    return json(memberJson());
}

ApiReply DevState::getMobileParameters(const Args &)
{
    // Works on a copy, because url() is applied again on each request. Writing the results back
    // into m_mobileParameters would pass them through url() a second time on the next call.
    QJsonObject o = m_mobileParameters;
    o.insert(str("bg_image_normal"), url(o[str("bg_image_normal")].toString()));
    o.insert(str("banner_image_normal"), url(o[str("banner_image_normal")].toString()));
    return json(o);
}

ApiReply DevState::updateProfile(const Args &a)
{
    const QString first = a.text(str("first_name")).trimmed();
    const QString last = a.text(str("last_name")).trimmed();
    const QString location = a.text(str("location")).trimmed();
    if (first.isEmpty())
        return response(str("1"), str("Please enter your first name."));
    // Lengths count UTF-16 units after trimming, so a character outside the basic plane counts as
    // two. Only the first name is required; an empty last name or location is accepted and clears
    // the stored one.
    if (first.size() > 60 || last.size() > 60 || location.size() > 100)
        return response(str("1"), str("That is too long; please shorten it."));
    m_member.firstName = first;
    m_member.lastName = last;
    m_member.location = location;
    return response(str("0"), str("Profile updated"), newTransactionId());
}

ApiReply DevState::updateFavoriteTeam(const Args &a)
{
    const int team = a.integer(str("favorite_team_id"));
    // A team has to be a key of m_teams here, whereas restoreMember also lets a stored 0 through.
    if (!m_teams.contains(team))
        return response(str("1"), str("There is no such team."));
    m_member.favoriteTeamId = team;
    return response(str("0"), str("Favourite team updated"), newTransactionId());
}

ApiReply DevState::getMemberPreferences(const Args &)
{
    QJsonObject o;
    for (auto it = m_member.preferences.cbegin(); it != m_member.preferences.cend(); ++it)
        o.insert(it.key(), it.value());
    // Inserted after the loop so that a preference with the same key could not hide the member's
    // id.
    o.insert(str("member_id"), m_member.id);
    return json(o);
}

ApiReply DevState::updateMemberPreferences(const Args &a)
{
    const QString text = a.text(str("memberPreferences"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    // The field is JSON carried as text inside the form. Text that does not parse, or parses to an
    // array such as [1], is a malformed argument and leaves by exception, unlike the refusals
    // below, which are XML replies with code "1".
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ArgumentError { str("memberPreferences must be the JSON text of an object") };
    const QJsonObject o = doc.object();
    if (o.isEmpty())
        return xmlResponse(str("1"), str("No preference given"));
    // This pass only checks and the next one only writes. With a single loop, an object with one
    // good key followed by an unknown one would be refused after the good key had already been
    // stored.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!m_member.preferences.contains(it.key()))
            return xmlResponse(str("1"), QStringLiteral("Unknown preference %1").arg(it.key()));
        // Only the JSON numbers 0 and 1 pass: true, "1" and 0.5 are refused, while 1.0 equals 1
        // and is accepted. That makes the toInt() in the second pass exact.
        if (!it.value().isDouble() || (it.value().toDouble() != 0 && it.value().toDouble() != 1))
            return xmlResponse(str("1"), QStringLiteral("%1 must be 0 or 1").arg(it.key()));
    }
    for (auto it = o.begin(); it != o.end(); ++it)
        m_member.preferences.insert(it.key(), it.value().toInt());
    return xmlResponse(str("0"), str("OK"), newTransactionId());
}

ApiReply DevState::registerDeviceToken(const Args &a)
{
    const int type = a.integer(str("type"));
    const QString token = a.text(str("device_token")).trimmed();
    if (type != 1 && type != 2)
        return xmlResponse(str("1"), str("type must be 1 (iOS) or 2 (Android)"));
    if (token.isEmpty() || token.size() > 4096)
        return xmlResponse(str("1"), str("device_token is empty or too long"));
    // Type and token together identify a registration. Sending the same pair again succeeds
    // without a second entry, while the same token under the other type is stored separately.
    const bool known = std::any_of(m_deviceTokens.cbegin(), m_deviceTokens.cend(),
        [&](const DeviceToken &d) { return d.type == type && d.token == token; });
    if (!known)
        m_deviceTokens.append({ type, token });
    return xmlResponse(str("0"), str("OK"), newTransactionId());
}

ApiReply DevState::postFeedback(const Args &a)
{
    const QString subject = a.text(str("subject"));
    const QString message = a.text(str("message"));
    // Trimming serves only this test for blank text; the message is stored with its blanks as
    // sent.
    if (message.trimmed().isEmpty())
        return response(str("1"), str("Please write a message."));
    if (message.size() > 4000 || subject.size() > 200)
        return response(str("1"), str("Your message is too long."));
    m_feedbacks.append({ subject, message });
    return response(str("0"), str("Thank you for your feedback"), newTransactionId());
}

ApiReply DevState::getTimezones(const Args &)
{
    return json(m_timezones);
}

ApiReply DevState::updateTimezone(const Args &a)
{
    const QString name = a.text(str("time_zone"));
    for (const QJsonValue &z : std::as_const(m_timezones)) {
        // The match is exact, including case, so a zone set here is one of the names in
        // m_timezones.
        if (z[str("name")].toString() == name) {
            m_member.timeZone = name;
            return response(str("0"), str("Time zone updated"), newTransactionId());
        }
    }
    return response(str("1"), str("Unknown time zone"));
}

// ---------------------------------------------------------------------------
// Prizes and purchases

ApiReply DevState::getProducts(const Args &a)
{
    const int category = a.integer(str("product_category"));
    QJsonArray out;
    for (const QJsonObject &p : std::as_const(m_products)) {
        // A product without a category reads as 0 and so is listed only when category 0 is asked
        // for. A category with no products gives an empty array, not an error.
        if (p[str("product_category")].toInt() != category)
            continue;
        out.append(QJsonObject { { str("id"), p[str("id")].toInt() },
            { str("picture_medium"), url(p[str("picture_medium")].toString()) },
            { str("picture_thumb"), url(p[str("picture_thumb")].toString()) },
            { str("description"), p[str("description")].toString() }, { str("name"), p[str("name")].toString() },
            { str("points_required"), p[str("points_required")].toInt() },
            { str("quantity_in_stock"), p[str("quantity_in_stock")].toInt() } });
    }
    return json(out);
}

ApiReply DevState::redeemProduct(const Args &a)
{
    const int id = a.integer(str("product_id"));
    // Iterates by non-const reference so that the lowered stock is written into m_products itself;
    // with a copy the stock would never go down.
    for (QJsonObject &p : m_products) {
        if (p[str("id")].toInt() != id)
            continue;
        const int required = p[str("points_required")].toInt();
        // A product without a stock figure reads as 0 and is therefore out of stock.
        const int stock = p[str("quantity_in_stock")].toInt();
        if (stock <= 0)
            return response(str("1"), str("Sorry, this prize is out of stock."));
        // pointsNet is the balance that decides, and an exact match is enough: 100 stars buy a
        // prize of 100 and leave 0. All checks come before the three writes below, so stock and
        // stars change together or not at all.
        if (m_member.pointsNet < required)
            return response(str("1"),
                QStringLiteral("You need %1 stars for this prize and have %2.").arg(required).arg(m_member.pointsNet));
        p.insert(str("quantity_in_stock"), stock - 1);
        m_member.points -= required;
        m_member.pointsNet -= required;
        return response(str("0"), str("Product successfully redeemed"), newTransactionId());
    }
    return response(str("1"), str("There is no such prize."));
}

ApiReply DevState::verifyReceipt(const Args &a)
{
    const QString encoded = a.text(str("encoded_receipt"));
    QString why;
    const auto receipt = decodeReceipt(encoded, &why);
    if (!receipt)
        return response(str("1"), QStringLiteral("The receipt was refused: %1.").arg(why));
    if (!m_pointPackages.contains(receipt->productId))
        return response(str("1"), str("The receipt is for an unknown product."));
    // The transaction id makes crediting a one-time act. A repeated receipt is refused, but its id
    // is still returned so that the client can tell which purchase is meant.
    if (m_creditedTransactions.contains(receipt->transactionId))
        return response(str("1"), str("This purchase has already been credited."), receipt->transactionId);
    // Multiplies in 64 bits because decodeReceipt allows quantities up to 100: a package of
    // 30,000,000 points times 100 is 3,000,000,000, which does not fit in an int. The sum is
    // checked before the narrowing casts below.
    const qint64 points = qint64(m_pointPackages.value(receipt->productId)) * receipt->quantity;
    if (qint64(m_member.points) + points > std::numeric_limits<int>::max())
        return response(str("1"), str("The receipt was refused: too many points."));
    // Recorded only after every check has passed, so a receipt refused above does not use up its
    // transaction id.
    m_creditedTransactions.insert(receipt->transactionId);
    m_member.points += int(points);
    m_member.pointsNet += int(points);
    return response(str("0"), QStringLiteral("%1 points added").arg(points), receipt->transactionId);
}

} // namespace devserver
