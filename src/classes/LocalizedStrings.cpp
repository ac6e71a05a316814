/*
 * Finds a key's text by walking the locale chain in order and taking the first non-empty
 * translation. The static methods all work on one lazily created instance, which holds the chain,
 * the loaded bundles and the revision counter. Bundles load on demand and stay cached, failures
 * included, until the cache is dropped. Replacing the chain or a bundle also raises the revision
 * and signals it, because bindings learn of the change that way.
 */
#include "LocalizedStrings.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <QTranslator>


Q_LOGGING_CATEGORY(lcLocalizedStrings, "kestrana.strings")

namespace {

LocalizedStrings *s_instance = nullptr;

// A locale names a resource file: letters and underscores only ("en_US").
bool isLocaleName(const QString &locale)
{
    // The first part takes letters only, later parts digits too: "es_419" matches, while "en-US"
    // and an empty name do not.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]{1,8}(_[A-Za-z0-9]{1,8})*$"));
    return pattern.match(locale).hasMatch();
}

} // namespace

LocalizedStrings::LocalizedStrings(QObject *parent)
    : QObject(parent)
{
}

LocalizedStrings::~LocalizedStrings() = default;

LocalizedStrings *LocalizedStrings::instance()
{
    if (!s_instance)
        s_instance = new LocalizedStrings;
    return s_instance;
}

LocalizedStrings *LocalizedStrings::create(QQmlEngine *, QJSEngine *)
{
    LocalizedStrings *strings = instance();
    // Without this the QML engine could take ownership and delete the object that s_instance still
    // points to.
    QJSEngine::setObjectOwnership(strings, QJSEngine::CppOwnership);
    return strings;
}

QString LocalizedStrings::getString(const QString &key, int revision)
{
    Q_UNUSED(revision);
    return instance()->lookup(key);
}

void LocalizedStrings::setLocaleChain(const QStringList &chain)
{
    LocalizedStrings *self = instance();
    // The first call counts as a change even when the lists are equal, since no chain has been
    // chosen yet; after that, setting the same chain again signals nothing.
    const bool changed = !self->m_chainSet || self->m_chain != chain;
    self->m_chainSet = true;
    self->m_chain = chain;
    if (changed) {
        ++self->m_revision;
        Q_EMIT self->revisionChanged();
    }
}

void LocalizedStrings::setSettingsLocale(const QString &locale)
{
    instance()->m_settingsLocale = locale;
}

QStringList LocalizedStrings::localeChain()
{
    LocalizedStrings *self = instance();
    self->ensureChain();
    return self->m_chain;
}

void LocalizedStrings::resetForTesting()
{
    LocalizedStrings *self = instance();
    self->m_chainSet = false;
    self->m_chain.clear();
    self->m_bundles.clear();
    ++self->m_revision;
    Q_EMIT self->revisionChanged();
}

void LocalizedStrings::setBundleForTesting(const QString &locale, QTranslator *translator)
{
    LocalizedStrings *self = instance();
    if (translator)
        self->m_bundles.insert(locale, std::shared_ptr<QTranslator>(translator));
    else
        self->m_bundles.remove(locale);
    ++self->m_revision;
    Q_EMIT self->revisionChanged();
}

void LocalizedStrings::ensureChain()
{
    // Only the first use takes the chain from the setting; later changes of the
    // language come through setLocaleChain.
    if (m_chainSet)
        return;
    m_chainSet = true;
    m_chain = QStringList { m_settingsLocale };
}

QTranslator *LocalizedStrings::bundle(const QString &locale)
{
    const auto found = m_bundles.constFind(locale);
    if (found != m_bundles.constEnd())
        return found->get();

    std::shared_ptr<QTranslator> translator;
    if (!isLocaleName(locale)) {
        qCWarning(lcLocalizedStrings) << "not a locale name:" << locale;
    } else {
        translator = std::make_shared<QTranslator>();
        const QString file = QStringLiteral(":/i18n/%1_%2.qm").arg(BUNDLE, locale);
        if (!translator->load(file)) {
            qCWarning(lcLocalizedStrings) << "no string bundle for locale" << locale;
            translator.reset();
        }
    }
    // A locale without a bundle is remembered too, so it is looked for once.
    m_bundles.insert(locale, translator);
    // The cache keeps ownership, so the returned pointer is valid only until its entry is replaced
    // or dropped; null means the locale has no bundle.
    return translator.get();
}

QString LocalizedStrings::lookup(const QString &key)
{
    ensureChain();
    const QByteArray id = key.toUtf8();
    for (const QString &locale : std::as_const(m_chain)) {
        if (QTranslator *translator = bundle(locale)) {
            // Id-based translations have no context, hence the null. With the chain [de_DE,
            // en_US], an id missing or empty in the first is sought in the second.
            const QString text = translator->translate(nullptr, id.constData());
            if (!text.isEmpty())
                return text;
        }
    }
    return QLatin1Char('[') + key + QLatin1Char(']');
}
