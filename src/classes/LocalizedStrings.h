#pragma once

#include <QHash>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;
class QTranslator;

Q_DECLARE_LOGGING_CATEGORY(lcLocalizedStrings)

// Texts of the user interface by key, from the string bundle "LocalizedStrings":
// one id-based Qt translation per locale, ":/i18n/LocalizedStrings_<locale>.qm".
//
// The locale chain is set to [the settings' locale] at the first use (the
// settings report it with setSettingsLocale); the language screen replaces it
// with setLocaleChain. A key missing from every locale of the
// chain, or with an empty text, gives "[" + key + "]".
//
// In QML the texts follow the language when the binding also reads revision,
// which grows with every change of the chain:
//     text: LocalizedStrings.getString("BACK", LocalizedStrings.revision)
class LocalizedStrings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QStringList localeChain READ localeChain NOTIFY revisionChanged)

public:
    static inline const QString BUNDLE = QStringLiteral("LocalizedStrings");

    static LocalizedStrings *instance();
    static LocalizedStrings *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The revision argument only lets a QML binding depend on revision.
    Q_INVOKABLE static QString getString(const QString &key, int revision = 0);

    static void setLocaleChain(const QStringList &chain);
    // The locale the chain starts with when nobody has set one yet.
    static void setSettingsLocale(const QString &locale);
    static QStringList localeChain();

    // Test hooks: forget the chain and the loaded bundles, so the next use takes
    // the chain from the settings' locale again; and put a translator of the test's own in
    // place of a locale's bundle (taking ownership; nullptr drops it again).
    static void resetForTesting();
    static void setBundleForTesting(const QString &locale, QTranslator *translator);

    int revision() const { return m_revision; }

    ~LocalizedStrings() override;

Q_SIGNALS:
    void revisionChanged();

private:
    explicit LocalizedStrings(QObject *parent = nullptr);
    void ensureChain();
    QString m_settingsLocale = QStringLiteral("en_US");
    QTranslator *bundle(const QString &locale);
    QString lookup(const QString &key);

    bool m_chainSet = false;
    QStringList m_chain;
    int m_revision = 0;
    QHash<QString, std::shared_ptr<QTranslator>> m_bundles;
};
