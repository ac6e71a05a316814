/*
 * Offers a fixed pair of languages and applies the tapped one at once. The look sets selectedIndex
 * and then calls listTapped(), which switches the texts, stores the locale in the session and
 * moves the mark. The mark on a row shows the locale in use and is separate from selectedIndex,
 * which is only the position last picked.
 */
#include "LanguageView.h"

#include "Config.h"
#include "LocalizedStrings.h"
#include "SettingsRow.h"
#include "ViewStack.h"

LanguageView::LanguageView(QObject *parent)
    : View(parent)
{
    // The rows are built once and owned by this view; the languages property is CONSTANT, so they
    // must not be replaced later.
    m_languages = {
        new SettingsRow(QStringLiteral("ENGLISH"), QString(), QStringLiteral("en_US"), this),
        new SettingsRow(QStringLiteral("BAHASA INDONESIA"), QString(), QStringLiteral("id_ID"), this),
    };
    // The heading follows every switch of the language while it is shown.
    connect(LocalizedStrings::instance(), &LocalizedStrings::revisionChanged, this, &LanguageView::updateTitle);
}

QList<QObject *> LanguageView::languageObjects() const
{
    QList<QObject *> out;
    for (SettingsRow *row : m_languages)
        out.append(row);
    return out;
}

void LanguageView::setSelectedIndex(int index)
{
    // Anything outside the list becomes -1, no choice: with two rows, 2 is stored as -1.
    if (index < -1 || index >= m_languages.size())
        index = -1;
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    emit selectedIndexChanged();
}

void LanguageView::onActivate()
{
    updateUI();
    setSelectedLanguage();
}

// The locale must match exactly; when the session holds one that is not listed, no row is marked.
void LanguageView::setSelectedLanguage()
{
    const QString locale = session()->locale();
    for (SettingsRow *row : std::as_const(m_languages))
        row->setSelected(row->locale() == locale);
}

void LanguageView::updateUI()
{
    updateTitle();
    emit updated();
}

void LanguageView::updateTitle()
{
    const QString title = LocalizedStrings::getString(QStringLiteral("SELECT.LANGUAGE"));
    // The title can be refreshed more than once for one switch, so only a changed text is
    // announced.
    if (title != m_titleText) {
        m_titleText = title;
        emit titleTextChanged();
    }
}

void LanguageView::listTapped()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_languages.size())
        return;
    SettingsRow *row = m_languages.at(m_selectedIndex);
    if (row->selected())
        return;
    // The chain first, so that every listener of the announcement reads the new language.
    LocalizedStrings::setLocaleChain({ row->locale() });
    session()->setLocale(row->locale());
    setSelectedLanguage();
    updateUI();
}

void LanguageView::backPressed()
{
    if (navigator())
        navigator()->popView();
}
