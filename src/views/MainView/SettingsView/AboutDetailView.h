#pragma once

#include "View.h"

#include <QPointer>
#include <QString>

class AboutItem;

// One About topic: its title and its page of formatted text. Navigation data:
// aboutItem (the topic) and htmlText (the page).
class AboutDetailView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/AboutDetailView.qml")
    Q_PROPERTY(QString titleText READ titleText NOTIFY pageChanged)
    Q_PROPERTY(QString htmlText READ htmlText NOTIFY pageChanged)
    Q_PROPERTY(bool textAreaVisible READ textAreaVisible NOTIFY pageChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
public:
    Q_INVOKABLE explicit AboutDetailView(QObject *parent = nullptr);

    QString titleText() const { return m_titleText; }
    // The page as the text area shows it.
    QString htmlText() const { return m_htmlText; }
    bool textAreaVisible() const { return m_textAreaVisible; }
    QString version() const { return m_version; }
    static QString versionLine();
    QString tag() const { return m_tag; }

    Q_INVOKABLE void linkActivated(const QString &link);

Q_SIGNALS:
    void pageChanged();

protected:
    void onActivate() override;

private:
    QString m_titleText;
    QString m_htmlText;
    QString m_tag;
    bool m_textAreaVisible = false;
    QString m_version;
};
