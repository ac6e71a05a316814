#pragma once

#include <QList>
#include <QString>

// Every screen that code opens by name, declared once. A name resolves to its
// screen class through ViewStack::viewClass(); a screen not built yet leads
// nowhere, and its name says so here.
//
// Adding a screen is one line at its alphabetical place:  X(MyNewView, Built)
// Building a screen listed as NotBuilt: change its NotBuilt to Built.
// Code then names it Screens::MyNewView. tst_screens checks that every Built
// name resolves to a screen class whose look exists, that no NotBuilt name
// resolves, and that no code spells a screen's name outside this table.
#define KESTRANA_SCREENS(X)                                                                                            \
    X(AboutDetailView, Built)                                                                                          \
    X(AboutView, Built)                                                                                                \
    X(BuyPointsView, Built)                                                                                            \
    X(ChooseScoreView, Built)                                                                                          \
    X(EditProfileView, Built)                                                                                          \
    X(FacebookSettingsView, Built)                                                                                     \
    X(FeaturedMatchView, Built)                                                                                        \
    X(FeedbackView, Built)                                                                                             \
    X(InviteFriendsView, Built)                                                                                        \
    X(LanguageView, Built)                                                                                             \
    X(LoginView, Built)                                                                                                \
    X(MatchEventDetailView, Built)                                                                                     \
    X(MatchReportDetailedView, Built)                                                                                  \
    X(MatchReportListView, Built)                                                                                      \
    X(MyProfileView, Built)                                                                                            \
    X(NotificationSettingsView, Built)                                                                                 \
    X(PredictEventsView, Built)                                                                                        \
    X(PrizesView, Built)                                                                                               \
    X(ScoreStatsView, Built)                                                                                           \
    X(SettingsView, Built)                                                                                             \
    X(SideMenuView, Built)                                                                                             \
    X(TriviaDetailView, Built)                                                                                         \
    X(VADTeamStatsListView, Built)                                                                                     \
    X(WelcomeView, Built)

namespace Screens {

#define KESTRANA_SCREEN_NAME(name, status) inline const QString name = QStringLiteral(#name);
KESTRANA_SCREENS(KESTRANA_SCREEN_NAME)
#undef KESTRANA_SCREEN_NAME

struct Entry
{
    QString name;
    bool built;
};

// The whole table, in its order.
const QList<Entry> &table();

} // namespace Screens
