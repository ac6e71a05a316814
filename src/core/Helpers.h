#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <initializer_list>

// Small rules more than one screen, row or dialog follows.
namespace Helpers {

// An absolute http(s) address with a host: the only kind of address a picture is
// loaded from or a link opens.
bool isWebAddress(const QString &text);
// The first candidate that is a web address, else empty (no picture).
QString webPicture(std::initializer_list<QString> candidates);

// Points as the member's language writes numbers ("12,345" / "12.345").
QString formatPoints(int points, const QString &locale);

// A picture of the app's own assets, named as the server and the menus name them
// ("assets/images/x.png"), as the look loads it ("qrc:/images/x.svg").
QString pictureSource(const QString &assetPath);

// The small HTML of a report, reduced to what a report shows: paragraphs, line
// breaks, emphasis, headings, lists, quotes and web links; scripts, styles,
// pictures and every attribute but a link's http(s) address are dropped. What
// remains of the rest is text; where the text area would lay an element out as a
// block or a table cell (div, table rows and cells, pre ...), its text stays on
// lines of its own. Whatever a server sends, the result lays out at once: elements
// nest at most markupDepthLimit deep (deeper ones are flattened to their text), a
// list shows at most listItemLimit items, a word runs at most wordLengthLimit
// characters before a place to wrap, each character and entity kept uses up one of
// `length`, each element markupElementCost and each line break lineBreakCost, and at most
// markupReadLimit characters of the HTML are read; a page beyond that (far beyond
// any real report) is cut and ends in "...".
constexpr int markupDepthLimit = 8;
constexpr qsizetype pageLengthLimit = 300000;
constexpr qsizetype markupElementCost = 4;
constexpr qsizetype lineBreakCost = 16; // a line of its own costs the text area most
constexpr int listItemLimit = 500;
constexpr qsizetype wordLengthLimit = 64;
constexpr qsizetype markupReadLimit = 4 * 1024 * 1024;
constexpr qsizetype linkLengthLimit = 2048; // characters of a link's address
QString reduceReportHtml(const QString &html, qsizetype length = pageLengthLimit);

// A link an About page may open: a web address, an e-mail address ("mailto:")
// or a telephone number ("tel:").
bool isPageLink(const QString &text);
// The same reduction for the About pages, whose links may also be e-mail
// addresses and telephone numbers.
QString reduceAboutHtml(const QString &html, qsizetype length = pageLengthLimit);

// Objects as a list of variants (each holding the object), for looks that take a list model.
QVariantList objectList(const QList<QObject *> &objects);

} // namespace Helpers
