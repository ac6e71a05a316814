/*
 * Serves the fixed texts of the About pages and opens the links inside them. The texts sit in
 * constant tables of plain C strings, and each call turns what it needs into fresh QString values,
 * so the functions share no changing state and can be called in any order. The lookups build on
 * one another: a page is taken from the topic found for its tag, and that topic is searched for in
 * the full list. The version line is put together in the same way from the application's version.
 * A tapped link takes a separate path, through a check of the link and then the platform's opener.
 */
#include "AboutPages.h"

#include "Helpers.h"
#include "Platform.h"
#include "UrlOpener.h"

#include <QCoreApplication>
#include <QUrl>

#ifndef KESTRANA_VERSION
// The fallback applies just when the build has not defined the macro itself. Whatever defines it
// has to supply a quoted string literal, because applicationVersion() hands the macro to
// QStringLiteral, which takes literals and nothing else; a bare number such as 2.1 without quotes
// would not compile.
#define KESTRANA_VERSION ""
#endif

namespace AboutPages {

namespace {

// The raw form of a topic as the table stores it. With plain pointers the whole table is constant
// data, so no QString is constructed at program start and the table can be read at any time, even
// while other static objects are still being set up. toTopics() makes the Topic values that
// callers see.
struct Text
{
    // The key that topic() compares, character by character and with case counting. It is an
    // identifier and no description: "edu" carries the page about prizes and "diag" the one about
    // help. Renaming a tag makes every caller that still asks for the old one get no topic. It is
    // read as Latin-1, so it should stay plain ASCII, while the other two texts are read as UTF-8.
    const char *tag;
    const char *heading;
    const char *html;
};

// A raw string, so the quotes of HTML attributes need no escaping and a line break typed in the
// source would become part of the text. The one sequence that cannot appear inside is a closing
// parenthesis directly followed by a double quote, which ends the literal. Spaces that must not
// break are written as entities. The same holds for the pages in the table below.
const char kIntro[]
    = R"(<b>Kestrana</b> is the second screen for football match day. Keep it beside the TV or take it to the stadium: predict the final score of every match of the league, guess how many corners, cards and shots there will be, and answer trivia questions while the ball is rolling. Follow every goal, card and substitution live in the match centre.<br/><br/>Every prediction is backed with your stars. Call it right and your stars grow; the more you stake, the more you can win. Stars can be exchanged for real prizes, from shirts to match tickets.<br/><br/>Choose a topic below to learn how the game works, what happens with your data and how to reach us.)";

// The order here is the order in which topics() returns the list. Tags have to be unique, since a
// lookup stops at the first match and a second entry with the same tag could never be reached by
// it. Figures in the pages, such as 0 to 10 goals or five minutes before kick-off, are plain
// words: nothing here ties them to the rules the game applies, so a changed rule needs its
// sentence changed too. Contact links hold their address twice, once in the href and once as
// visible text, and both must be edited together.
const Text kTopics[]
    = {
          { "whatis", "What is Kestrana?",
              R"(<b>What is Kestrana?</b><br/><br/>Kestrana turns every match of the league into a game you play on your phone while you watch. It follows the match minute by minute, so your predictions, the live events and your results are always in one place.<br/><br/>There are three ways to play:<ul><li><b>Score predictions:</b> before a match, predict the final score, from 0 to 10 goals for each side, and stake stars on it.</li><li><b>Event predictions:</b> guess how many corners, yellow cards, red cards, penalties, shots on target and goals a match will have, or in which minute of each half the first goal, yellow card or corner comes, each with a stake of its own.</li><li><b>Trivia:</b> during a match, questions arrive on your phone. Pick one of four answers; you may change it while the question is open, and your last answer counts.</li></ul>Predictions close five&nbsp;minutes before kick-off. Until then you can open the match again and change your score, your events and your stakes. When the match has been settled after the final whistle, the stars you won are credited to your profile.<br/><br/><b>Playing fair</b><br/><br/>Everybody plays with the same information: the line-ups, the stake multipliers and the live events are the same for every member. Each match takes <b>one score prediction per member</b>, and a stake can never be larger than the stars you have left. Stars have <b>no cash value</b>: they can only be spent on the prizes in the app.<br/><br/>Good luck, and <b>enjoy the match!</b>)" },
          { "who", "Who we are",
              R"(<br/><b>Who we are</b><br/><br/>Kestrana is made by a small team of football fans, designers and engineers who wanted more from the ninety&nbsp;minutes than just watching. We play the game ourselves every weekend, and most of the features in the app started as an argument in our office about who would win.<br/><br/>We work with the league's data partners so that scores, line-ups and match events reach your phone as fast as possible. Kestrana is independent: we are not owned by any club, broadcaster or betting company.)" },
          { "whatwedo", "How to play",
              R"(<br/><b>How to play</b><br/><br/>Open MATCHES, tap a match that is still open, pick the score you expect and stake your stars; add event predictions if you like. Predictions close five&nbsp;minutes before kick-off. Follow the match live in the match centre and find your winnings under MY&nbsp;RESULTS.)" },
          { "diag", "Help and support",
              R"(<br/><b>Help and support</b><br/><br/>Most questions are answered in these pages. If a prediction you sent does not show, pull the match list down to refresh it: a weak connection can delay the answer of our server. A prediction sent later than five&nbsp;minutes before kick-off is refused, and the message tells you when the match closed. Stars are credited once a match has been settled, which can take a little while after the final whistle.<br/><br/>If something still looks wrong, send us a message from SETTINGS and then FEEDBACK. Tell us which match and what you expected to see; we answer every message, usually within two working days.<br/><br/><b>For urgent questions about a purchase, call our support line on <a href="tel:+442079460123"><u>+44&nbsp;20&nbsp;7946&nbsp;0123</u></a> (Monday to Friday, 9:00 to 17:00 UK time).</b>)" },
          { "outreach", "Stars",
              R"(<br/><b>Stars</b><br/><br/>Stars are the currency of Kestrana. You earn them with correct predictions and right trivia answers. The stake you choose multiplies what a correct prediction earns: the exact score pays most, then one team's score right, then the right winner.<br/><br/>Stars staked on a match that has not been settled yet are tied up until it is; the menu and your profile show the stars you can spend right now. Where your device's store offers them, you can buy packages of stars from your profile.<br/><br/>Questions about your balance? Write to <a href="mailto:stars@kestrana.example"><u>stars@kestrana.example</u></a>.)" },
          { "adv", "Partners and advertising",
              R"(<br/><b>Partners and advertising</b><br/><br/>Kestrana is free to play. The banner on the welcome screen and some of the prizes come from our partners: clubs, kit makers and sports shops who want to reach football fans. A banner never changes the game: it cannot see your predictions and it has no influence on the results.<br/><br/>We only work with partners whose products suit a football audience of all ages, and we do not show advertising for gambling.<br/><br/>Would you like to reach Kestrana players? Contact <a href="mailto:partners@kestrana.example"><u>partners@kestrana.example</u></a>.)" },
          { "edu", "Prizes",
              R"(<br/><b>Prizes</b><br/><br/>Open PRIZES from the menu to see everything you can redeem.<br/><br/>Each prize shows the stars it costs and how many are left in stock.<br/><br/>Bring a prize into view, tap REDEEM and confirm; when the redemption has gone through, the stars leave your balance.<br/><br/>We contact you by e-mail to arrange the delivery, so keep the address of your social-network account up to date.<br/><br/>New prizes are added during the season, so look in regularly.)" },
          { "info", "Privacy",
              R"(<br/><b>Privacy</b><br/><br/>When you sign in with your Facebook account, Kestrana receives your name, your e-mail address and your public profile. We use them only to run your account, to show your name in the game and to contact you about prizes. Your predictions, your stars and your notification choices are stored on our servers; your friends list is read only while you are on INVITE&nbsp;FRIENDS and is never stored. We never post anything without asking you, we do not sell your data to anybody, and you can ask us to delete your account at any time.<br/><br/>For any question about your data, write to <a href="mailto:privacy@kestrana.example"><u>privacy@kestrana.example</u></a>.)" },
          { "counsel", "Terms of use",
              R"(<b>Terms of use</b><br/><br/><b>1. The service</b><br/>Kestrana is a free prediction game about the matches of a football league, played with stars. By signing in and using the app you accept these terms. We may change them from time to time; the version in force is always the one on this page, and we announce important changes on our website. To play you must be at least 13 years old, the age Facebook itself requires; where the law of your country sets a higher age for games with prizes, that age applies. If you do not accept a change, you can stop using the app and ask us to close your account.<br/><br/><b>2. Your account</b><br/>You sign in with your own Facebook account, and your Kestrana account is tied to it. One account per person; accounts may not be sold, lent or shared. The name shown in the game comes from your profile, which you can edit under MY&nbsp;PROFILE; your favourite team and time zone, which you choose in the app, are part of your account too. You are responsible for what happens with your account, so log out under SETTINGS before you hand your phone to somebody else. Logging out ends the Facebook session on your device; your stars and predictions stay with your account.<br/><br/><b>3. Stars</b><br/>Stars are a game currency without cash value. They cannot be exchanged for money or transferred to another member, and they have no value outside the app. Stars you win or buy stay on your account for as long as it exists; when an account is closed, its stars go with it. Where your device's store offers packages of stars, a purchase is a payment to the store at the price it shows, and the store sends us the receipt; the stars are credited once we have checked that receipt. Purchased stars are not refunded, except where the law requires it. Stars staked on an open prediction are tied up until the match has been settled.<br/><br/><b>4. Predictions and results</b><br/>Predictions close five&nbsp;minutes before kick-off; a prediction that reaches us later is refused, and the message tells you when the match closed. Until then you may change your prediction and its stakes as often as you like; the last one we receive counts. A stake can never be larger than the stars you have left. Results are settled from the official match data once the match has ended. If a match is postponed or abandoned, the stakes on it are returned. Trivia answers are settled at the end of the game, and only the last answer you gave to a question counts.<br/><br/><b>5. Prizes</b><br/>Prizes are available while stocks last; each prize shows how many are left. A redemption takes the stars of the prize from your balance once it has gone through. Prizes cannot be exchanged for money. We may replace a prize with one of equal value when it can no longer be delivered. Prizes are sent to the address we agree with you by e-mail, and a prize that cannot be delivered after three attempts to reach you is returned to stock and its stars to your balance.<br/><br/><b>6. Fair play</b><br/>Using several accounts, automated tools, or faults of the app or of our servers to gain stars is not allowed. So is taking part on behalf of somebody else. We may close accounts that break these rules and take back the stars and prizes gained that way. Offensive names or messages, and attempts to disturb the game for others, lead to the same. If you find a fault, tell us through FEEDBACK under SETTINGS instead of using it; we thank every report that helps us mend the game.<br/><br/><b>7. Liability</b><br/>We do our best to keep the app running and the match data correct, but we cannot promise that the service is always available or free of errors. Match data can arrive late or be corrected after the match; the settled result is the one that counts. We are not responsible for the services of Facebook or of your device's store, which have terms of their own. Nothing in these terms limits your rights as a consumer under the law of the country where you live.<br/><br/>Questions about these terms? Write to <a href="mailto:legal@kestrana.example"><u>legal@kestrana.example</u></a>.)" },
          { "internet", "Follow us",
              R"(<br/><b>Follow us</b><br/><br/>News about the game, new prizes and the best predictions of the week are on <a href="https://www.kestrana.example"><u>our website</u></a>, on <a href="https://twitter.com/kestrana_example"><u>Twitter</u></a> and on <a href="https://www.facebook.com/kestrana.example"><u>Facebook</u></a>.<br/><br/>Have an idea for the app? We would love to hear it: <a href="mailto:hello@kestrana.example"><u>hello@kestrana.example</u></a>.)" },
          { "rnd", "What's next",
              R"(<br/><b>What's next</b><br/><br/>We keep improving Kestrana during the season. Many of the changes come from your feedback: the event predictions and the match statistics were both asked for by players.<br/><br/>Next on our list are leagues among friends, so that you can compare your stars with the people you invite, and more trivia during the big matches.<br/><br/>Keep the app up to date to get the new features as soon as they are ready.)" },
      };

// Taking the array by reference lets the compiler deduce N from the table, so an added or removed
// topic needs no count to be adjusted. A bare pointer to Text would not match this parameter.
template <std::size_t N> QList<Topic> toTopics(const Text (&texts)[N])
{
    // The exact size is known beforehand, so one reservation spares the list from growing step by
    // step while it is filled.
    QList<Topic> out;
    out.reserve(N);
    // Each conversion copies the characters into QStrings of their own, so a Topic does not point
    // back into the table. The three values are given in the order of Topic's fields: tag,
    // heading, html.
    for (const Text &t : texts)
        out.append({ QString::fromLatin1(t.tag), QString::fromUtf8(t.heading), QString::fromUtf8(t.html) });
    return out;
}

} // namespace

QString introduction()
{
    return QString::fromUtf8(kIntro);
}

// Builds a new list at each call, converting every page, the long ones included. A caller that
// needs the topics repeatedly does better to keep the result.
QList<Topic> topics()
{
    return toTopics(kTopics);
}

std::optional<Topic> topic(const QString &tag)
{
    // The temporary list lives until the loop ends, so the reference stays valid inside it. The
    // return copies the topic into the optional before the list is destroyed.
    for (const Topic &t : topics()) {
        if (t.tag == tag)
            return t;
    }
    return std::nullopt;
}

QString page(const QString &tag)
{
    // An unknown tag is no error here: it leaves the optional empty, and the next line turns that
    // into an empty string. A caller that must tell an unknown tag from a topic with an empty page
    // has to use topic() instead.
    const std::optional<Topic> t = topic(tag);
    return t ? t->html : QString();
}

QString applicationVersion()
{
    // Read anew at each call, so a version set on the application later is picked up by later
    // calls. The value the application declares wins over the one built in through the macro.
    const QString declared = QCoreApplication::applicationVersion();
    return declared.isEmpty() ? QStringLiteral(KESTRANA_VERSION) : declared;
}

QString heading()
{
    return QStringLiteral("ABOUT");
}

QString versionLine()
{
    // The literal ends in a space that separates the word from the number: a declared version of
    // 2.1 gives "Version 2.1".
    return QStringLiteral("Version ") + applicationVersion();
}

void openLink(const QString &link)
{
    // The check comes before anything is parsed or handed to the platform, and a link it turns
    // down is dropped without a message. The pages above use https, mailto and tel links; a page
    // with another kind of link works only if this check accepts it.
    if (!Helpers::isPageLink(link))
        return;
    // A platform without an opener returns null here, and the tap then does nothing. Strict mode
    // makes QUrl take the link as written, where its default mode would try to repair mistakes in
    // it.
    if (UrlOpener *opener = Platform::instance()->urlOpener())
        opener->openUrl(QUrl(link, QUrl::StrictMode));
}

} // namespace AboutPages
