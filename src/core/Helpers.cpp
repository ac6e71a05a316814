#include "Helpers.h"

#include "Config.h"

#include <QLocale>
#include <QVarLengthArray>
#include <QUrl>

namespace {

// The elements a page keeps, by name; br stands alone, a carries its link.
enum Element { P, Br, B, Strong, I, Em, U, Ul, Ol, Li, H1, H2, H3, H4, Blockquote, A, ElementCount };
// In the order of Element, whose values are the indexes here: a new entry goes at the same place
// in both. H1 to H4 must stay next to each other, as open tests them as a range.
constexpr QLatin1String elementNames[ElementCount] = { QLatin1String("p"), QLatin1String("br"),
    QLatin1String("b"), QLatin1String("strong"), QLatin1String("i"), QLatin1String("em"),
    QLatin1String("u"), QLatin1String("ul"), QLatin1String("ol"), QLatin1String("li"),
    QLatin1String("h1"), QLatin1String("h2"), QLatin1String("h3"), QLatin1String("h4"),
    QLatin1String("blockquote"), QLatin1String("a") };

// Elements the page does not keep but that the text area would lay out as a block
// or a table cell: their text stays apart from the text around them. A division
// starts a block and, as the text area shows it, runs on into what follows it.
constexpr QLatin1String blocksAround[] = { QLatin1String("h5"), QLatin1String("h6"), QLatin1String("pre"),
    QLatin1String("center"), QLatin1String("dl"), QLatin1String("dt"), QLatin1String("dd"),
    QLatin1String("caption"), QLatin1String("table"), QLatin1String("tr"), QLatin1String("td"),
    QLatin1String("th"), QLatin1String("hr"), QLatin1String("body"), QLatin1String("qt") };
constexpr QLatin1String blocksBefore[] = { QLatin1String("div") };
constexpr int PreBlock = 2; // the index of pre in blocksAround: its line ends are kept

bool isBlock(int element)
{
    return element == P || element == Ul || element == Ol || element == Li || (element >= H1 && element <= H4)
        || element == Blockquote;
}

// Elements whose content is not text to read.
constexpr QLatin1String droppedWithContent[] = { QLatin1String("script"), QLatin1String("style"),
    QLatin1String("iframe"), QLatin1String("object"), QLatin1String("head"),
    QLatin1String("title") };

// The names are lower-case ASCII; a tag may be written in any case.
bool sameName(QStringView name, QLatin1String known)
{
    if (name.size() != known.size())
        return false;
    for (qsizetype k = 0; k < name.size(); ++k) {
        const char16_t c = name.at(k).unicode();
        // ASCII capitals lie 32 below the small letters: 'A' is 65, and 65 + 32 = 97 is 'a'.
        if ((c >= u'A' && c <= u'Z' ? c + 32 : c) != char16_t(uchar(known.at(k).toLatin1())))
            return false;
    }
    return true;
}

template <qsizetype N> int indexOfName(const QLatin1String (&names)[N], QStringView name)
{
    for (qsizetype k = 0; k < N; ++k) {
        if (sameName(name, names[k]))
            return int(k);
    }
    return -1;
}

bool isAsciiSpace(QChar c)
{
    // Only the blanks that HTML folds. QChar::isSpace would also take the no-break space, which
    // has to survive.
    return c == u' ' || c == u'\n' || c == u'\t' || c == u'\r' || c == u'\f';
}
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool isHexDigit(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The length of the character reference at the start of text ("&amp;", "&#233;",
// "&#xE9;"), or 0 when it is a bare ampersand.
qsizetype entityLength(QStringView text)
{
    // Index 0 is the ampersand, which the caller has already seen.
    qsizetype k = 1;
    const qsizetype n = text.size();
    if (k < n && text.at(k) == u'#') {
        ++k;
        const bool hex = k < n && (text.at(k) == u'x' || text.at(k) == u'X');
        if (hex)
            ++k;
        const qsizetype from = k;
        // The largest code point, 10FFFF, has 6 hexadecimal digits, or 7 as decimal 1114111. With
        // more digits the loop stops on a digit and the semicolon test below fails.
        while (k < n && k - from < (hex ? 6 : 7) && (hex ? isHexDigit(text.at(k)) : isAsciiDigit(text.at(k))))
            ++k;
        if (k == from)
            return 0;
    } else {
        if (k >= n || !isAsciiLetter(text.at(k)))
            return 0;
        // Names have 2 to 32 characters. For "&lt;" from is 1 and k ends at 3, on the semicolon,
        // so the result is 4.
        const qsizetype from = k++;
        while (k < n && k - from < 32 && (isAsciiLetter(text.at(k)) || isAsciiDigit(text.at(k))))
            ++k;
        if (k - from < 2)
            return 0;
    }
    // Without its semicolon a reference counts as a bare ampersand, so in "&copy 5" the ampersand
    // gets escaped.
    return k < n && text.at(k) == u';' ? k + 1 : 0;
}

// The value of the href attribute, without regular expressions: tags are many.
QStringView hrefOf(QStringView attributes)
{
    qsizetype from = 0;
    while (true) {
        const qsizetype at = attributes.indexOf(QLatin1String("href"), from, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        // The search goes on behind these four letters when the match is no attribute of its own,
        // as in "data-href", where no blank stands before it.
        from = at + 4;
        if (at > 0 && !attributes.at(at - 1).isSpace())
            continue;
        qsizetype k = from;
        while (k < attributes.size() && attributes.at(k).isSpace())
            ++k;
        // This also passes over longer names such as "hreflang".
        if (k >= attributes.size() || attributes.at(k) != u'=')
            continue;
        ++k;
        while (k < attributes.size() && attributes.at(k).isSpace())
            ++k;
        if (k >= attributes.size())
            return {};
        const QChar quote = attributes.at(k);
        if (quote == u'"' || quote == u'\'') {
            // A missing end quote gives an empty view, which open takes as no link.
            const qsizetype end = attributes.indexOf(quote, k + 1);
            return end < 0 ? QStringView() : attributes.mid(k + 1, end - k - 1).trimmed();
        }
        qsizetype end = k;
        while (end < attributes.size() && !attributes.at(end).isSpace() && attributes.at(end) != u'"'
            && attributes.at(end) != u'\'' && attributes.at(end) != u'>')
            ++end;
        return attributes.mid(k, end - k);
    }
}

// Reduces a page's HTML to the subset its text area renders, in one pass. What it
// writes is bounded whatever it reads, so that it lays out within a second:
// elements open inside one another at most markupDepthLimit deep (deeper ones give
// only their text), each character and entity written uses up one of `length`,
// each element written (a link: looked at) markupElementCost and each line break
// lineBreakCost; when not enough is left the page ends in "...". Every element
// written is closed again. Markup that writes nothing costs nothing but the
// reading, which stops after markupReadLimit characters.
class Reducer
{
public:
    Reducer(bool (*linkAllowed)(const QString &), qsizetype length)
        : m_linkAllowed(linkAllowed)
        , m_left(length)
    {
    }

    QString run(const QString &html)
    {
        m_out.reserve(qMin(html.size(), m_left * 2) + 16);
        const bool longer = html.size() > Helpers::markupReadLimit;
        const QStringView page = QStringView(html).left(Helpers::markupReadLimit);
        const qsizetype n = page.size();
        int droppingUntil = -1; // the element whose content is being skipped
        qsizetype i = 0;
        while (i < n && !m_cut) {
            const qsizetype lt = page.indexOf(u'<', i);
            const qsizetype textEnd = lt < 0 ? n : lt;
            if (droppingUntil < 0)
                text(page.mid(i, textEnd - i));
            if (lt < 0 || m_cut)
                break;
            if (page.mid(lt, 4) == QLatin1String("<!--")) {
                const qsizetype close = page.indexOf(QLatin1String("-->"), lt + 4);
                i = close < 0 ? n : close + 3;
                continue;
            }
            const qsizetype gt = page.indexOf(u'>', lt + 1);
            if (gt < 0) {
                if (droppingUntil < 0 && !longer)
                    text(page.mid(lt));
                break;
            }
            i = gt + 1;
            const QStringView inner = page.mid(lt + 1, gt - lt - 1).trimmed();
            const bool closing = inner.startsWith(u'/');
            const QStringView body = closing ? inner.mid(1).trimmed() : inner;
            qsizetype nameEnd = 0;
            while (nameEnd < body.size() && body.at(nameEnd).isLetterOrNumber())
                ++nameEnd;
            const QStringView name = body.left(nameEnd);
            if (name.isEmpty()) {
                if (droppingUntil < 0)
                    text(page.mid(lt, gt - lt + 1));
                continue;
            }
            const int dropped = indexOfName(droppedWithContent, name);
            if (droppingUntil >= 0) {
                if (closing && dropped == droppingUntil)
                    droppingUntil = -1;
                continue;
            }
            if (dropped >= 0) {
                if (!closing && !body.endsWith(u'/'))
                    droppingUntil = dropped;
                continue;
            }
            const int element = indexOfName(elementNames, name);
            if (element < 0) {
                otherElement(name, closing);
                continue;
            }
            if (closing)
                close(element);
            else
                open(element, body.mid(nameEnd));
        }
        if (m_cut || longer)
            m_out += QLatin1String("...");
        while (!m_open.isEmpty())
            closeTop();
        return m_out;
    }

private:
    // Takes cost of what is left; false (and the page cut) when not that much is.
    bool use(qsizetype cost = 1)
    {
        if (m_left >= cost) {
            m_left -= cost;
            return true;
        }
        m_cut = true;
        return false;
    }

    void text(QStringView run)
    {
        bool space = false;
        for (qsizetype k = 0; k < run.size(); ++k) {
            const QChar c = run.at(k);
            // Blanks fold into one, as the text area shows them.
            if (isAsciiSpace(c)) {
                if (c == u'\n' && m_preDepth > 0)
                    m_breakPending = true;
                space = true;
                continue;
            }
            if (m_breakPending) {
                if (!writePendingBreak())
                    return;
                space = false;
            } else if (space) {
                if (!use())
                    return;
                m_out += u' ';
                m_word = 0;
                space = false;
            }
            // A word longer than any real one gets a place to wrap: laid out whole,
            // its cost grows with its length times its changes of emphasis.
            if (m_word >= Helpers::wordLengthLimit) {
                if (!use())
                    return;
                m_out += QChar(0x200B);
                m_word = 0;
            }
            if (!use())
                return;
            m_atBlockEdge = false;
            ++m_word;
            if (c == u'<') {
                m_out += QLatin1String("&lt;");
            } else if (c == u'>') {
                m_out += QLatin1String("&gt;");
            } else if (c == u'"') {
                m_out += QLatin1String("&quot;");
            } else if (c == u'&') {
                const qsizetype length = entityLength(run.mid(k, 42));
                if (length) {
                    m_out += run.mid(k, length);
                    k += length - 1;
                } else {
                    m_out += QLatin1String("&amp;");
                }
            } else {
                m_out += c;
            }
        }
        if (space && !m_breakPending && use()) {
            m_out += u' ';
            m_word = 0;
        }
    }

    // The text before and after an element laid out as a block stays apart: at the
    // next text a line break is written, unless a block already begins there.
    bool writePendingBreak()
    {
        m_breakPending = false;
        if (m_atBlockEdge)
            return true;
        if (m_out.endsWith(u' ')) {
            m_out.chop(1);
            ++m_left;
        }
        return lineBreak();
    }

    void otherElement(QStringView name, bool closing)
    {
        const int around = indexOfName(blocksAround, name);
        if (around == PreBlock)
            m_preDepth = qMax(0, m_preDepth + (closing ? -1 : 1));
        if (around >= 0 || (!closing && indexOfName(blocksBefore, name) >= 0))
            m_breakPending = true;
    }

    int innermost(std::initializer_list<int> elements) const
    {
        // Searches from the deepest element outwards and gives its index in m_open, or -1.
        for (qsizetype k = m_open.size() - 1; k >= 0; --k) {
            for (int e : elements) {
                if (m_open.at(k) == e)
                    return int(k);
            }
        }
        return -1;
    }

    void closeTop()
    {
        const int e = m_open.last();
        m_open.removeLast();
        m_items.removeLast();
        m_out += QLatin1String("</");
        m_out += elementNames[e];
        m_out += u'>';
        if (isBlock(e))
            atBlockEdge();
    }

    void atBlockEdge()
    {
        m_atBlockEdge = true;
        m_breakPending = false;
        m_word = 0;
    }

    void closeDownTo(qsizetype depth)
    {
        // The element at index depth is closed too: with 3 open and depth 1, two are closed and
        // one stays.
        while (m_open.size() > depth)
            closeTop();
    }

    bool lineBreak()
    {
        if (!use(Helpers::lineBreakCost))
            return false;
        m_out += QLatin1String("<br/>");
        atBlockEdge();
        return true;
    }

    void close(int element)
    {
        if (element == Br) {
            lineBreak();
            return;
        }
        // Elements open deepest go first: a flattened one's closing tag writes nothing
        // (but a block's text stays apart), and one with nothing open to close is dropped.
        if (m_flattened[element] > 0) {
            --m_flattened[element];
            --m_flattenedTotal;
            if (isBlock(element))
                m_breakPending = true;
            return;
        }
        const int at = innermost({ element });
        if (at >= 0 && use(Helpers::markupElementCost))
            closeDownTo(at);
    }

    void open(int element, QStringView attributes)
    {
        if (element == Br) {
            lineBreak();
            return;
        }
        if (m_flattenedTotal > 0)
            return flatten(element);
        // A new item ends the list's open item, a paragraph or heading the open one,
        // a link the open link: they never nest. A list shows at most listItemLimit
        // items (the text area numbers each against all before it); the rest give
        // their text, each on a line of its own.
        if (element == Li) {
            const int at = innermost({ Li, Ul, Ol });
            if (at >= 0 && m_open.at(at) == Li)
                closeDownTo(at);
            const int list = innermost({ Ul, Ol });
            int &items = list >= 0 ? m_items[list] : m_looseItems;
            if (++items > Helpers::listItemLimit)
                return flatten(element);
        } else if (element == P || (element >= H1 && element <= H4)) {
            const int at = innermost({ P, H1, H2, H3, H4, Li, Ul, Ol, Blockquote });
            if (at >= 0 && (m_open.at(at) == P || (m_open.at(at) >= H1 && m_open.at(at) <= H4)))
                closeDownTo(at);
        } else if (element == A) {
            const int at = innermost({ A });
            if (at >= 0)
                closeDownTo(at);
        }
        if (m_open.size() >= Helpers::markupDepthLimit)
            return flatten(element);
        if (!use(Helpers::markupElementCost))
            return;
        if (element == A) {
            const QStringView href = hrefOf(attributes);
            if (href.isEmpty() || href.size() > Helpers::linkLengthLimit || !m_linkAllowed(href.toString()))
                return;
            m_out += QLatin1String("<a href=\"");
            m_out += QString::fromLatin1(QUrl(href.toString(), QUrl::StrictMode).toEncoded());
            m_out += QLatin1String("\">");
        } else {
            m_out += u'<';
            m_out += elementNames[element];
            m_out += u'>';
        }
        m_open.append(element);
        m_items.append(0);
        if (isBlock(element))
            atBlockEdge();
    }

    // Deeper than the limit: only its text is kept (a block's apart from the text
    // around it), and its closing tag is awaited.
    void flatten(int element)
    {
        ++m_flattened[element];
        ++m_flattenedTotal;
        if (isBlock(element))
            m_breakPending = true;
    }

    bool (*m_linkAllowed)(const QString &);
    qsizetype m_left;
    qsizetype m_flattened[ElementCount] = {};
    qsizetype m_flattenedTotal = 0;
    bool m_cut = false;
    bool m_breakPending = false;
    bool m_atBlockEdge = true; // nothing but block edges written since the last text
    int m_preDepth = 0;
    qsizetype m_word = 0; // characters since the last place the text may wrap
    int m_looseItems = 0; // items outside any list
    QString m_out;
    QVarLengthArray<int, 16> m_open;
    QVarLengthArray<int, 16> m_items; // by m_open: the items a list has had
};

} // namespace

namespace Helpers {

bool isWebAddress(const QString &text)
{
    // Strict mode refuses malformed text that the default mode would try to mend. The host is
    // tested as well, because "http:page" has the right scheme but leads nowhere.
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
    // The locale sets the digit grouping: 12500 is "12,500" in en_US and "12.500" in de_DE.
    return QLocale(locale).toString(points);
}

QString pictureSource(const QString &assetPath)
{
    if (assetPath.isEmpty())
        return {};
    QString path = assetPath;
    // The prefix has 7 characters and the ending 4: "assets/icons/ball.png" becomes
    // "qrc:/icons/ball.svg". A path without them is used whole.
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
    // These schemes have no host; the number or mailbox is the path, so a bare "tel:" is refused.
    return url.isValid() && (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        && !url.path().trimmed().isEmpty();
}

QString reduceReportHtml(const QString &html, qsizetype length)
{
    // Only web links keep their tag here; mail and phone links are left as text.
    return Reducer(isWebAddress, length).run(html);
}

QString reduceAboutHtml(const QString &html, qsizetype length)
{
    return Reducer(isPageLink, length).run(html);
}

QVariantList objectList(const QList<QObject *> &objects)
{
    QVariantList list;
    list.reserve(objects.size());
    // The list holds plain pointers and does not own the objects, which have to outlive its use.
    for (QObject *o : objects)
        list.append(QVariant::fromValue(o));
    return list;
}

} // namespace Helpers
