#include "Helpers.h"

#include "Config.h"

#include <QLocale>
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

namespace Helpers {

bool isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QString webPicture(std::initializer_list<QString> candidates)
{
    for (const QString &c : candidates) {
        if (isWebAddress(c))
            return c;
    }
    return {};
}

QString formatPoints(int points, const QString &locale)
{
    return QLocale(locale).toString(points);
}

QString pictureSource(const QString &assetPath)
{
    if (assetPath.isEmpty())
        return {};
    QString path = assetPath;
    if (path.startsWith(QLatin1String("assets/")))
        path.remove(0, 7);
    if (path.endsWith(QLatin1String(".png")))
        path.chop(4);
    return QStringLiteral("qrc:/") + path + QStringLiteral(".svg");
}

bool isPageLink(const QString &text)
{
    if (isWebAddress(text))
        return true;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        && !url.path().trimmed().isEmpty();
}

namespace {
QString reduceHtml(const QString &html, bool (*linkAllowed)(const QString &))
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
            linkOpen = linkAllowed(href);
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
} // namespace

QString reduceReportHtml(const QString &html)
{
    return reduceHtml(html, isWebAddress);
}

QString reduceAboutHtml(const QString &html)
{
    return reduceHtml(html, isPageLink);
}

QVariantList objectList(const QList<QObject *> &objects)
{
    QVariantList list;
    list.reserve(objects.size());
    for (QObject *o : objects)
        list.append(QVariant::fromValue(o));
    return list;
}

} // namespace Helpers
