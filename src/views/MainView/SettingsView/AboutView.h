#pragma once

#include "Helpers.h"

#include "View.h"

#include <QList>
#include <QString>

class AboutItem;

// The About screen: a short introduction, the version and the eleven topic rows,
// each opening its page. Its texts are fixed in the app and read the same in
// every language. Kept alive under the topic pages.
class AboutView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/AboutView.qml")
    Q_CLASSINFO("keepAliveWhenCovered", "true")
    Q_PROPERTY(QVariantList items READ itemObjectsModel CONSTANT)
    Q_PROPERTY(QString introText READ introText NOTIFY introChanged)
    Q_PROPERTY(bool introVisible READ introVisible NOTIFY introChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
public:
    Q_INVOKABLE explicit AboutView(QObject *parent = nullptr);

    QList<AboutItem *> items() const { return m_items; }
    QList<QObject *> itemObjects() const;
    // The same rows for the look, in a list type its tools can check.
    QVariantList itemObjectsModel() const { return Helpers::objectList(itemObjects()); }
    QString introText() const { return m_introText; }
    bool introVisible() const { return m_introVisible; }
    QString version() const { return m_version; }
    static QString versionLine();
    static QString heading();

    // A topic row was tapped: pushes the topic's page.
    Q_INVOKABLE void onAboutItemClicked(AboutItem *aboutItem);
    // A link of the introduction.
    Q_INVOKABLE void linkActivated(const QString &link);


Q_SIGNALS:
    void introChanged();

protected:
    void onActivate() override;

private:
    QList<AboutItem *> m_items;
    QString m_introText;
    bool m_introVisible = false;
    QString m_version;
};
