#pragma once

#include "View.h"

namespace services {
class Kestrana;
}

// The landing screen after a login: the member's name and points, the server's
// banner, a button to the profile, one to the match list, and the option to land
// on the match list from the next login on.
class WelcomeView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/WelcomeView/WelcomeView.qml")
    Q_PROPERTY(QString bannerImageSource READ bannerImageSource NOTIFY bannerChanged)
    Q_PROPERTY(QString firstName READ getFirstName NOTIFY memberChanged)
    Q_PROPERTY(QString memberName READ memberName NOTIFY memberChanged)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY memberChanged)
    Q_PROPERTY(bool goToMatchesSelected READ goToMatchesSelected NOTIFY goToMatchesSelectedChanged)
public:
    Q_INVOKABLE explicit WelcomeView(QObject *parent = nullptr);
    ~WelcomeView() override;

    // The banner's address; empty while there is none to show.
    QString bannerImageSource() const { return m_bannerImageSource; }
    // The signed-in social-network user's first name in upper case (the
    // member's own first name when the social network gives none).
    QString getFirstName() const;
    QString pointsText() const;
    // The member's first name in upper case, else the social network's.
    QString memberName() const;
    bool goToMatchesSelected() const { return m_goToMatchesSelected; }

    Q_INVOKABLE void profileButtonClicked();
    Q_INVOKABLE void matchesButtonClicked();
    Q_INVOKABLE void bannerClicked();
    Q_INVOKABLE void goToMatchesRowClicked();
    // Puts that screen, with no data, in place of the top screen of the main stack.
    Q_INVOKABLE void pushToView(const QString &viewClassName);

Q_SIGNALS:
    void bannerChanged();
    void memberChanged();
    void goToMatchesSelectedChanged();

protected:
    void onActivate() override;

private:
    void showBanner();

    QString m_bannerImageSource;
    bool m_goToMatchesSelected = false;
};
