#include "MatchReportDetailedView.h"

#include "IOSTwitter.h"
#include "Kestrana.h"
#include "Platform.h"
#include "PopUpComponent.h"
#include "UrlOpener.h"
#include "ViewStack.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {
const QSet<QString> &keptTags()
{
    static const QSet<QString> tags { QStringLiteral("p"), QStringLiteral("br"), QStringLiteral("b"),
        QStringLiteral("strong"), QStringLiteral("i"), QStringLiteral("em"), QStringLiteral("u"), QStringLiteral("ul"),
        QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("blockquote"), QStringLiteral("a") };
    return tags;
}

// Elements whose content is not text to read.
bool isDroppedWithContent(const QString &tag)
{
    return tag == QLatin1String("script") || tag == QLatin1String("style") || tag == QLatin1String("iframe")
        || tag == QLatin1String("object") || tag == QLatin1String("head") || tag == QLatin1String("title");
}

void appendText(QString &out, QStringView text)
{
    static const QRegularExpression entity(
        QStringLiteral("^&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[a-zA-Z][a-zA-Z0-9]{1,31});"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<'))
            out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            out += QStringLiteral("&gt;");
        else if (c == QLatin1Char('"'))
            out += QStringLiteral("&quot;");
        else if (c == QLatin1Char('&'))
            out += entity.match(text.mid(i, 42).toString()).hasMatch() ? QStringLiteral("&") : QStringLiteral("&amp;");
        else
            out += c;
    }
}

QString hrefOf(QStringView attributes)
{
    static const QRegularExpression href(
        QStringLiteral("(?:^|\\s)href\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = href.match(attributes.toString());
    if (!m.hasMatch())
        return {};
    for (int g = 1; g <= 3; ++g) {
        if (m.capturedLength(g) > 0)
            return m.captured(g).trimmed();
    }
    return {};
}
} // namespace

MatchReportDetailedView::MatchReportDetailedView(QObject *parent)
    : View(parent)
{
}

MatchReportDetailedView::~MatchReportDetailedView() = default;

bool MatchReportDetailedView::isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QString MatchReportDetailedView::sanitizeHtml(const QString &html)
{
    QString out;
    out.reserve(html.size());
    QString droppingUntil; // the element whose content is being skipped
    bool linkOpen = false;
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        const qsizetype textEnd = lt < 0 ? n : lt;
        if (droppingUntil.isEmpty())
            appendText(out, QStringView(html).mid(i, textEnd - i));
        if (lt < 0)
            break;
        if (html.mid(lt, 4) == QLatin1String("<!--")) {
            const qsizetype close = html.indexOf(QLatin1String("-->"), lt + 4);
            i = close < 0 ? n : close + 3;
            continue;
        }
        const qsizetype gt = html.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0) {
            if (droppingUntil.isEmpty())
                appendText(out, QStringView(html).mid(lt));
            break;
        }
        const QStringView inner = QStringView(html).mid(lt + 1, gt - lt - 1).trimmed();
        i = gt + 1;
        const bool closing = inner.startsWith(QLatin1Char('/'));
        const QStringView body = closing ? inner.mid(1).trimmed() : inner;
        qsizetype nameEnd = 0;
        while (nameEnd < body.size() && (body.at(nameEnd).isLetterOrNumber()))
            ++nameEnd;
        const QString tag = body.left(nameEnd).toString().toLower();
        if (tag.isEmpty()) {
            if (droppingUntil.isEmpty())
                appendText(out, QStringView(html).mid(lt, gt - lt + 1));
            continue;
        }
        if (!droppingUntil.isEmpty()) {
            if (closing && tag == droppingUntil)
                droppingUntil.clear();
            continue;
        }
        if (isDroppedWithContent(tag)) {
            if (!closing && !body.endsWith(QLatin1Char('/')))
                droppingUntil = tag;
            continue;
        }
        if (!keptTags().contains(tag))
            continue;
        if (tag == QLatin1String("a")) {
            if (closing) {
                if (linkOpen)
                    out += QStringLiteral("</a>");
                linkOpen = false;
                continue;
            }
            const QString href = hrefOf(body.mid(nameEnd));
            if (linkOpen)
                out += QStringLiteral("</a>");
            linkOpen = isWebAddress(href);
            if (linkOpen) {
                out += QStringLiteral("<a href=\"");
                out += QString::fromLatin1(QUrl(href, QUrl::StrictMode).toEncoded());
                out += QStringLiteral("\">");
            }
            continue;
        }
        if (tag == QLatin1String("br")) {
            out += QStringLiteral("<br/>");
            continue;
        }
        out += closing ? QStringLiteral("</%1>").arg(tag) : QStringLiteral("<%1>").arg(tag);
    }
    if (linkOpen)
        out += QStringLiteral("</a>");
    return out;
}

void MatchReportDetailedView::onActivate()
{
    m_report = View::data().toMap().value(QStringLiteral("report")).value<ValueObjectRef>().objectCast<MatchReport>();
    if (m_report && m_report->title().isNull())
        m_report->set_title(QStringLiteral("UPDATE"));
    m_formattedText = m_report ? sanitizeHtml(m_report->report_text()) : QString();
    m_textAreaVisible = true;
    Q_EMIT reportChanged();
}

QString MatchReportDetailedView::scoreText() const
{
    if (!m_report)
        return {};
    return QStringLiteral("%1 - %2").arg(m_report->home_team_score()).arg(m_report->visiting_team_score());
}

QString MatchReportDetailedView::pictureSource() const
{
    if (!m_report)
        return {};
    const QString medium = m_report->report_picture_medium();
    return isWebAddress(medium) ? medium : QString();
}

void MatchReportDetailedView::pop()
{
    if (ViewStack *stack = navigator(); stack && stack->activeView() == this)
        stack->popView();
}

void MatchReportDetailedView::backBtn_clickHandler()
{
    pop();
    if (Kestrana *application = app())
        application->log(QStringLiteral("MatchReportDetailedView back"));
}

void MatchReportDetailedView::backButton_pressHandler()
{
    pop();
}

void MatchReportDetailedView::facebook_clickHandler()
{
    PopUpComponent::showDialog(QStringLiteral("COMING SOON"));
    if (Kestrana *application = app())
        application->log(QStringLiteral("MatchReportDetailedView facebook clicked"));
}

void MatchReportDetailedView::twitter_clickHandler()
{
    if (Kestrana *application = app())
        application->log(QStringLiteral("MatchReportDetailedView tweet clicked"));
    if (IOSTwitter::isSupported())
        IOSTwitter::sendTweet(QStringLiteral(""));
}

void MatchReportDetailedView::linkActivated(const QString &link)
{
    if (!isWebAddress(link))
        return;
    if (UrlOpener *opener = Platform::instance()->urlOpener())
        opener->openUrl(QUrl(link, QUrl::StrictMode));
}
