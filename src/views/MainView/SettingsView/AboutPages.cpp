/*
 * Holds the introduction and the topic pages as compiled-in text and hands them out as Qt strings,
 * along with the version line and the one way a page's link is opened. topics() turns the whole
 * constant table into a list, topic() searches that list by tag, and page() takes the HTML from
 * the row found. The functions keep no state of their own. The HTML is returned as written; the
 * About screens reduce it with Helpers::reduceAboutHtml before showing it.
 */
#include "AboutPages.h"

#include "Helpers.h"
#include "Platform.h"
#include "UrlOpener.h"

#include <QCoreApplication>
#include <QUrl>

#ifndef KESTRANA_VERSION
// Lets the file compile when the build defines no version. A definition from the build must be a
// quoted string literal, because QStringLiteral accepts nothing else.
#define KESTRANA_VERSION ""
#endif

namespace AboutPages {

namespace {

// One row of the table below, in plain pointers to string literals, so the table needs no
// construction at start-up and its text lives as long as the program.
struct Text
{
    // The key that topic() compares. AboutDetailView also appends it to its VIEWED_ABOUT_
    // checkpoint, so renaming a tag changes the checkpoint too.
    const char *tag;
    // Mixed case here; AboutView turns it to capitals for its rows, so Who we are is listed as WHO
    // WE ARE.
    const char *heading;
    const char *html;
};

// A raw string, like the pages below, so the quotes of HTML attributes need no escapes. It ends at
// the first closing bracket directly followed by a double quote, so the text itself must not
// contain that pair, and a line break typed into it would become part of the text.
const char kIntro[]
    = R"(<b>Kestrana</b> is the second screen for football match day. Keep it beside the TV or take it to the stadium: predict the final score of every match of the league, guess how many corners, cards and goals there will be, and answer trivia questions while the ball is rolling.<br/><br/>Every prediction is backed with your stars. Call it right and your stars grow; the more you risk, the more you win. Stars can be exchanged for real prizes, from shirts to match tickets.<br/><br/>Choose a topic below to learn how the game works, what happens with your data and how to reach us.)";

// The order of the rows is the order of the About screen's list, since toTopics() and AboutView
// both keep it. Tags must stay unique, because a search stops at the first match. They are keys
// rather than descriptions: outreach opens the page on stars and counsel the terms of use, so go
// by the heading when editing. The links use web, e-mail and telephone schemes, the kinds
// openLink() is meant for.
const Text kTopics[]
    = {
          { "whatis", "What is Kestrana?",
              R"(<b>What is Kestrana?</b><br/><br/>Kestrana turns every match of the league into a game you play with your phone while you watch. It follows the match minute by minute, so your predictions, the live events and your results are always in one place.<br/><br/>There are three ways to play:<ul><li><b>Score predictions:</b> before kick-off, predict the final score of a match and stake stars on it.</li><li><b>Event predictions:</b> guess how many goals, corners, yellow cards and other events a match will have, or in which minute the first goal comes.</li><li><b>Trivia:</b> during the match, questions pop up on your phone; answer quickly and correctly to earn extra stars.</li></ul>Predictions close at kick-off. After the final whistle the results are settled and your stars are credited to your profile, usually within a few minutes.<br/><br/><b>Playing fair</b><br/><br/>Everybody starts with the same stars and the same information. You can only <b>predict before kick-off</b>, and each match counts <b>once per member</b>. Stars have no cash value: they can only be spent on the prizes in the app.<br/><br/>Good luck, and <b>enjoy the match!</b>)" },
          { "who", "Who we are",
              R"(<br/><b>Who we are</b><br/><br/>Kestrana is made by a small team of football fans, designers and engineers who wanted more from the ninety&nbsp;minutes than just watching. We play the game ourselves every weekend, and most of the features in the app started as an argument in our office about who would win.<br/><br/>We work with the league's data partners so that scores, line-ups and match events reach your phone as fast as possible. Kestrana is independent: we are not owned by any club, broadcaster or betting company.)" },
          { "whatwedo", "How to play",
              R"(<br/><b>How to play</b><br/><br/>Open MATCHES from the menu and tap an upcoming match. Enter the score you expect, choose how many stars you want to stake, then add event predictions if you like: the number of goals, corners or cards, or the minute of the first goal. Confirm, and your prediction is saved. When the match starts, open it again to follow the live events and the statistics, and watch for trivia questions. After the final whistle the match centre shows what you won; the stars appear in your profile.)" },
          { "diag", "Help and support",
              R"(<br/><b>Help and support</b><br/><br/>Most questions are answered in these pages. If a prediction does not appear in your list, pull the match list again after a few seconds: a weak connection can delay the confirmation. Stars are credited after the match has been settled, which can take a little while after the final whistle.<br/><br/>If something still looks wrong, send us a message from SETTINGS and then FEEDBACK. Tell us which match and what you expected to see; we answer every message, usually within two working days.<br/><br/><b>For urgent questions about a purchase, call our support line on <a href="tel:+442079460123">+44&nbsp;20&nbsp;7946&nbsp;0123</a> (Monday to Friday, 9:00 to 17:00 UK time).</b>)" },
          { "outreach", "Stars",
              R"(<br/><b>Stars</b><br/><br/>Stars are the currency of Kestrana. You receive a starting balance when you join, and you earn more with every correct prediction and every right trivia answer. The stake you choose multiplies what a correct prediction earns, so a bold prediction is worth more than a safe one.<br/><br/>Stars that are staked on a match that has not been settled yet are tied up until the final whistle; your profile shows the stars you can spend right now. If you run short, you can buy a package of stars in your profile.<br/><br/>Questions about your balance? Write to <a href="mailto:stars@kestrana.example">stars@kestrana.example</a>.)" },
          { "adv", "Partners and advertising",
              R"(<br/><b>Partners and advertising</b><br/><br/>Kestrana is free to play. The banners on the welcome screen and some of the prizes come from our partners: clubs, kit makers and sports shops who want to reach football fans. A banner never changes the game: it cannot see your predictions and it has no influence on the results.<br/><br/>We only work with partners whose products suit a football audience of all ages, and we do not show advertising for gambling.<br/><br/>Would you like to reach Kestrana players? Contact <a href="mailto:partners@kestrana.example">partners@kestrana.example</a>.)" },
          { "edu", "Prizes",
              R"(<br/><b>Prizes</b><br/><br/>Open PRIZES from the menu to see everything you can redeem.<br/><br/>Each prize shows the stars it costs and how many are left in stock.<br/><br/>Tap a prize and confirm to redeem it; the stars are taken from your balance at once.<br/><br/>We contact you by e-mail to arrange the delivery, so keep the address of your social-network account up to date.<br/><br/>New prizes are added during the season, so look in regularly.)" },
          { "info", "Privacy",
              R"(<br/><b>Privacy</b><br/><br/>When you sign in with your social-network account, Kestrana receives your name, your e-mail address and your profile picture. We use them only to run your account, to show your name in the game and to contact you about prizes. Your predictions and your stars are stored on our servers; your friends list is read only when you open INVITE FRIENDS and is never stored. We do not sell your data to anybody, and you can ask us to delete your account at any time.<br/><br/>For any question about your data, write to <a href="mailto:privacy@kestrana.example">privacy@kestrana.example</a>.)" },
          { "counsel", "Terms of use",
              R"(<b>Terms of use</b><br/><br/><b>1. The service</b><br/>Kestrana is a free prediction game about football matches. By using the app you accept these terms. We may change them; the current version is always in this page.<br/><br/><b>2. Your account</b><br/>You sign in with your own social-network account. One account per person; accounts may not be sold or shared. You are responsible for what happens with your account.<br/><br/><b>3. Stars</b><br/>Stars are a game currency without cash value. They cannot be exchanged for money or transferred to another member. Purchased stars are not refunded, except where the law requires it.<br/><br/><b>4. Predictions and results</b><br/>Predictions close at kick-off. Results are settled from the official match data. If a match is postponed or abandoned, the stakes on it are returned.<br/><br/><b>5. Prizes</b><br/>Prizes are available while stocks last. We may replace a prize with one of equal value when it can no longer be delivered.<br/><br/><b>6. Fair play</b><br/>Using several accounts, automated tools or faults of the app to gain stars is not allowed. We may close accounts that break these rules and take back the stars and prizes gained that way.<br/><br/><b>7. Liability</b><br/>We do our best to keep the app running and the match data correct, but we cannot promise that the service is always available or free of errors.<br/><br/>Questions about these terms? Write to <a href="mailto:legal@kestrana.example">legal@kestrana.example</a>.)" },
          { "internet", "Follow us",
              R"(<br/><b>Follow us</b><br/><br/>News about the game, new prizes and the best predictions of the week are on <a href="https://www.kestrana.example">our website</a>, on <a href="https://twitter.com/kestrana_example">Twitter</a> and on <a href="https://www.facebook.com/kestrana.example">Facebook</a>.<br/><br/>Have an idea for the app? We would love to hear it: <a href="mailto:hello@kestrana.example">hello@kestrana.example</a>.)" },
          { "rnd", "What's next",
              R"(<br/><b>What's next</b><br/><br/>We keep improving Kestrana during the season. Many of the changes come from your feedback: the event predictions and the match statistics were both asked for by players.<br/><br/>Next on our list are leagues among friends, so that you can compare your stars with the people you invite, and more trivia during the big matches.<br/><br/>Keep the app up to date to get the new features as soon as they are ready.)" },
      };

// Takes the array by reference, which lets the compiler deduce N: a row added to kTopics is
// counted without a constant to update.
template <std::size_t N> QList<Topic> toTopics(const Text (&texts)[N])
{
    QList<Topic> out;
    // One allocation serves the whole list; N is 11 for the present table.
    out.reserve(N);
    // Tags are plain ASCII keys, for which Latin-1 is enough. Headings and pages are decoded as
    // UTF-8, so accented letters can be typed into them directly.
    for (const Text &t : texts)
        out.append({ QString::fromLatin1(t.tag), QString::fromUtf8(t.heading), QString::fromUtf8(t.html) });
    return out;
}

} // namespace

QString introduction()
{
    return QString::fromUtf8(kIntro);
}

// Builds a new list at each call, so a caller may change its copy without touching the table.
QList<Topic> topics()
{
    return toTopics(kTopics);
}

// A linear search with an exact, case-sensitive comparison: edu passes six rows and returns the
// seventh, headed Prizes, while EDU finds nothing.
std::optional<Topic> topic(const QString &tag)
{
    // The temporary list lives until the loop ends, and the match is returned as a copy, so the
    // result does not depend on it.
    for (const Topic &t : topics()) {
        if (t.tag == tag)
            return t;
    }
    return std::nullopt;
}

// An unknown tag yields a null string, which AboutDetailView treats as having no page to show.
QString page(const QString &tag)
{
    const std::optional<Topic> t = topic(tag);
    return t ? t->html : QString();
}

// The version set on the application object comes first; the compiled-in one is used only when
// that is empty. Both About screens copy the result in their constructors, so it has to be set
// before they are created.
QString applicationVersion()
{
    const QString declared = QCoreApplication::applicationVersion();
    return declared.isEmpty() ? QStringLiteral(KESTRANA_VERSION) : declared;
}

QString heading()
{
    return QStringLiteral("ABOUT");
}

// Asks for the version again at each call; with 2.1 declared it gives Version 2.1.
QString versionLine()
{
    return QStringLiteral("Version ") + applicationVersion();
}

void openLink(const QString &link)
{
    // A link that Helpers::isPageLink rejects is dropped without a message, before a QUrl is made
    // from it.
    if (!Helpers::isPageLink(link))
        return;
    // Without an opener the tap has no effect. Strict mode makes a malformed link an invalid QUrl
    // instead of letting Qt correct it.
    if (UrlOpener *opener = Platform::instance()->urlOpener())
        opener->openUrl(QUrl(link, QUrl::StrictMode));
}

} // namespace AboutPages
