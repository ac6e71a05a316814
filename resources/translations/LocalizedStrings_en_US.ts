<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="ABOUT">
        <source>About</source>
        <translation>About</translation>
    </message>
    <message id="BACK">
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message id="BUY.STARS">
        <source>Buy stars</source>
        <translation>Buy stars</translation>
    </message>
    <message id="CANCEL">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="CANNOT.BET.0.STAR">
        <source>You cannot bet 0 stars.</source>
        <translation>You cannot bet 0 stars.</translation>
    </message>
    <message id="CHANGE">
        <source>Change</source>
        <translation>Change</translation>
    </message>
    <message id="CHANGE.ANSWER">
        <source>Change answer</source>
        <translation>Change answer</translation>
    </message>
    <message id="CHECKING.WITH.FACEBOOK">
        <source>Checking with Facebook...</source>
        <translation>Checking with Facebook...</translation>
    </message>
    <message id="CHOOSE.TEAM">
        <source>Choose team</source>
        <translation>Choose team</translation>
    </message>
    <message id="CHOOSE.YOUR.TEAM">
        <source>Choose your team</source>
        <translation>Choose your team</translation>
    </message>
    <message id="CHOOSE.YOUR.TIME.ZONE">
        <source>Choose your time zone</source>
        <translation>Choose your time zone</translation>
    </message>
    <message id="CONTINUE">
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message id="COUNT">
        <source>Count</source>
        <translation>Count</translation>
    </message>
    <message id="DAYS.SHORT">
        <source>D</source>
        <translation>D</translation>
    </message>
    <message id="EDIT.PROFILE">
        <source>Edit profile</source>
        <translation>Edit profile</translation>
    </message>
    <message id="EMAIL">
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message id="END.OF.MATCH">
        <source>End of match</source>
        <translation>End of match</translation>
    </message>
    <message id="EVENT.PREDICTIONS">
        <source>EVENT PREDICTIONS</source>
        <translation>EVENT PREDICTIONS</translation>
    </message>
    <message id="FACEBOOK.SETTINGS">
        <source>Facebook Settings</source>
        <translation>Facebook Settings</translation>
    </message>
    <message id="FAVOURITE.TEAM">
        <source>Favourite team</source>
        <translation>Favourite team</translation>
    </message>
    <message id="FEEDBACK">
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message id="FEEDBACK.MESSAGE.REQUIRED">
        <source>Please enter your message.</source>
        <translation>Please enter your message.</translation>
    </message>
    <message id="FIRST.NAME">
        <source>First name</source>
        <translation>First name</translation>
    </message>
    <message id="FROM">
        <source>From</source>
        <translation>From</translation>
    </message>
    <message id="GETTING.READY">
        <source>Getting ready...</source>
        <translation>Getting ready...</translation>
    </message>
    <message id="GO.TO.MATCHES">
        <source>Take me straight to the matches</source>
        <translation>Take me straight to the matches</translation>
    </message>
    <message id="HI">
        <source>Hi</source>
        <translation>Hi</translation>
    </message>
    <message id="INVITE">
        <source>Invite</source>
        <translation>Invite</translation>
    </message>
    <message id="INVITE.FRIENDS">
        <source>Invite Friends</source>
        <translation>Invite Friends</translation>
    </message>
    <message id="INVITE.FRIENDS.INTRO">
        <source>Friends of yours who do not play Kestrana yet. Invite them and predict the matches together.</source>
        <translation>Friends of yours who do not play Kestrana yet. Invite them and predict the matches together.</translation>
    </message>
    <message id="INVITE.FRIENDS.NONE">
        <source>All your friends already play Kestrana.</source>
        <translation>All your friends already play Kestrana.</translation>
    </message>
    <message id="LANGUAGE">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="LAST.NAME">
        <source>Last name</source>
        <translation>Last name</translation>
    </message>
    <message id="LEFT.IN.STOCK">
        <source>left</source>
        <translation>left</translation>
    </message>
    <message id="LOCATION">
        <source>Where you're from</source>
        <translation>Where you're from</translation>
    </message>
    <message id="LOG.IN">
        <source>Log in</source>
        <translation>Log in</translation>
    </message>
    <message id="LOG.OUT">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="LOGGED.IN">
        <source>Logged in</source>
        <translation>Logged in</translation>
    </message>
    <message id="LOGGING.IN.TO.KESTRANA">
        <source>Logging in to Kestrana...</source>
        <translation>Logging in to Kestrana...</translation>
    </message>
    <message id="LOGOUT.HINT">
        <source>Logging out ends your Facebook session on this device. Your stars and predictions stay with your account.</source>
        <translation>Logging out ends your Facebook session on this device. Your stars and predictions stay with your account.</translation>
    </message>
    <message id="MATCH.CENTRE.EVENTS">
        <source>LIVE</source>
        <translation>LIVE</translation>
    </message>
    <message id="MATCH.CENTRE.RESULTS">
        <source>MY RESULTS</source>
        <translation>MY RESULTS</translation>
    </message>
    <message id="MATCH.CENTRE.STATS">
        <source>STATS</source>
        <translation>STATS</translation>
    </message>
    <message id="MATCH.EVENTS">
        <source>Match Events</source>
        <translation>Match Events</translation>
    </message>
    <message id="MATCH.EVENTS.COMING.SOON">
        <source>No events yet. They appear here as the match goes on.</source>
        <translation>No events yet. They appear here as the match goes on.</translation>
    </message>
    <message id="MATCH.IN.PROGRESS">
        <source>Match in progress</source>
        <translation>Match in progress</translation>
    </message>
    <message id="MATCH.LIST.FOOTER">
        <source>Predict the score, stake your stars and climb the table.</source>
        <translation>Predict the score, stake your stars and climb the table.</translation>
    </message>
    <message id="MATCH.NOT.STARTED">
        <source>This match has not started yet.</source>
        <translation>This match has not started yet.</translation>
    </message>
    <message id="MATCH.REMINDERS">
        <source>Match Reminders</source>
        <translation>Match Reminders</translation>
    </message>
    <message id="MATCH.STATS">
        <source>Match Stats</source>
        <translation>Match Stats</translation>
    </message>
    <message id="MATCHDAY">
        <source>Matchday</source>
        <translation>Matchday</translation>
    </message>
    <message id="MATCHES">
        <source>Matches</source>
        <translation>Matches</translation>
    </message>
    <message id="MESSAGE">
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message id="MINUTE">
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message id="MULTIPLIER.BOTH">
        <source>Exact score</source>
        <translation>Exact score</translation>
    </message>
    <message id="MULTIPLIER.ONE">
        <source>One team's score right</source>
        <translation>One team's score right</translation>
    </message>
    <message id="MULTIPLIER.WINNER">
        <source>Right winner</source>
        <translation>Right winner</translation>
    </message>
    <message id="MY.PROFILE">
        <source>My Profile</source>
        <translation>My Profile</translation>
    </message>
    <message id="NEVER.POST.WITHOUT.ASKING">
        <source>We never post anything without asking you.</source>
        <translation>We never post anything without asking you.</translation>
    </message>
    <message id="NEW.MATCH.REPORTS">
        <source>New Match Reports</source>
        <translation>New Match Reports</translation>
    </message>
    <message id="NO.KICKOFF.IN.24.HOURS">
        <source>No kick-off in the next 24 hours. Get your predictions in early.</source>
        <translation>No kick-off in the next 24 hours. Get your predictions in early.</translation>
    </message>
    <message id="NO.MATCHES">
        <source>No matches scheduled right now. Check back soon.</source>
        <translation>No matches scheduled right now. Check back soon.</translation>
    </message>
    <message id="NO.PREVIOUS.MATCHES">
        <source>No previous matches yet.</source>
        <translation>No previous matches yet.</translation>
    </message>
    <message id="NO.PRIZES">
        <source>No prizes right now</source>
        <translation>No prizes right now</translation>
    </message>
    <message id="NO.TRIVIA">
        <source>There is no trivia question to show.</source>
        <translation>There is no trivia question to show.</translation>
    </message>
    <message id="NO.UPDATES">
        <source>No updates yet. Pull down to check again.</source>
        <translation>No updates yet. Pull down to check again.</translation>
    </message>
    <message id="NOT.ENOUGH.STARS.YOU.PLACED">
        <source>Not enough stars. You placed</source>
        <translation>Not enough stars. You placed</translation>
    </message>
    <message id="NOTIFICATION.SETTINGS">
        <source>Notification Settings</source>
        <translation>Notification Settings</translation>
    </message>
    <message id="OK">
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message id="PHONE">
        <source>Phone</source>
        <translation>Phone</translation>
    </message>
    <message id="PICK.YOUR.CLUB">
        <source>Pick the club you support</source>
        <translation>Pick the club you support</translation>
    </message>
    <message id="PREDICT">
        <source>Predict</source>
        <translation>Predict</translation>
    </message>
    <message id="PRIZES">
        <source>Prizes</source>
        <translation>Prizes</translation>
    </message>
    <message id="PUBLIC.PROFILE.PERMISSION">
        <source>Kestrana would like to use your public profile and e-mail address.</source>
        <translation>Kestrana would like to use your public profile and e-mail address.</translation>
    </message>
    <message id="RATE.OUR.APP">
        <source>Rate Our App</source>
        <translation>Rate Our App</translation>
    </message>
    <message id="REDEEM">
        <source>Redeem</source>
        <translation>Redeem</translation>
    </message>
    <message id="REDEEM.THIS.PRIZE">
        <source>Redeem this prize?</source>
        <translation>Redeem this prize?</translation>
    </message>
    <message id="REMAINING">
        <source>remaining</source>
        <translation>remaining</translation>
    </message>
    <message id="SAVE">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="SCORERS">
        <source>Scorers</source>
        <translation>Scorers</translation>
    </message>
    <message id="SECOND.SCREEN.FOOTBALL">
        <source>Second screen football</source>
        <translation>Second screen football</translation>
    </message>
    <message id="SELECT">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="SELECT.LANGUAGE">
        <source>Select Language</source>
        <translation>Select Language</translation>
    </message>
    <message id="SELECT.LEAGUE">
        <source>Select league</source>
        <translation>Select league</translation>
    </message>
    <message id="SELECT.LEAGUE.BUTTON">
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message id="SELECT.LEAGUE.LABEL">
        <source>Choose the league whose matches you want to predict.</source>
        <translation>Choose the league whose matches you want to predict.</translation>
    </message>
    <message id="SEND">
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message id="SETTINGS">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="SIGNED.IN.WITH.FACEBOOK">
        <source>Signed in with Facebook</source>
        <translation>Signed in with Facebook</translation>
    </message>
    <message id="STAKE">
        <source>Stake</source>
        <translation>Stake</translation>
    </message>
    <message id="STAKE.YOUR.STARS">
        <source>STAKE YOUR STARS</source>
        <translation>STAKE YOUR STARS</translation>
    </message>
    <message id="STARS">
        <source>stars</source>
        <translation>stars</translation>
    </message>
    <message id="STARS.TO.STAKE">
        <source>STARS TO STAKE</source>
        <translation>STARS TO STAKE</translation>
    </message>
    <message id="STATISTICS">
        <source>Statistics</source>
        <translation>Statistics</translation>
    </message>
    <message id="SUBJECT">
        <source>Subject</source>
        <translation>Subject</translation>
    </message>
    <message id="SUBJECT.REQUIRED">
        <source>Please enter a subject.</source>
        <translation>Please enter a subject.</translation>
    </message>
    <message id="SUBMIT">
        <source>Submit</source>
        <translation>Submit</translation>
    </message>
    <message id="SUBMITTING">
        <source>Submitting</source>
        <translation>Submitting</translation>
    </message>
    <message id="THIS.WEEKS.MATCHES">
        <source>This week's matches</source>
        <translation>This week's matches</translation>
    </message>
    <message id="TIMEZONE.SETTINGS">
        <source>Time Zone Settings</source>
        <translation>Time Zone Settings</translation>
    </message>
    <message id="TRIVIA">
        <source>Trivia</source>
        <translation>Trivia</translation>
    </message>
    <message id="TRIVIA.NOTICE">
        <source>Pick one of the four answers before the final whistle. You can change your answer while the question is open; your last answer counts. Right answers win stars, added to your results at the end of the game.</source>
        <translation>Pick one of the four answers before the final whistle. You can change your answer while the question is open; your last answer counts. Right answers win stars, added to your results at the end of the game.</translation>
    </message>
    <message id="TRIVIA.NOTICE.LINK">
        <source>How trivia works</source>
        <translation>How trivia works</translation>
    </message>
    <message id="TRIVIA.QUESTIONS">
        <source>Trivia Questions</source>
        <translation>Trivia Questions</translation>
    </message>
    <message id="TRIVIA.RESULT.TEXT">
        <source>Your trivia answers are settled at the end of the game. Tap the picture to go back.</source>
        <translation>Your trivia answers are settled at the end of the game. Tap the picture to go back.</translation>
    </message>
    <message id="TRIVIA.RESULT.TITLE">
        <source>Thanks for playing</source>
        <translation>Thanks for playing</translation>
    </message>
    <message id="TWITTER.ACCOUNT">
        <source>Twitter account</source>
        <translation>Twitter account</translation>
    </message>
    <message id="TWITTER.CONNECT">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="TWITTER.CONNECT.HINT">
        <source>Connect your Twitter account to share your predictions with your followers.</source>
        <translation>Connect your Twitter account to share your predictions with your followers.</translation>
    </message>
    <message id="TWITTER.LOGOUT">
        <source>Log out</source>
        <translation>Log out</translation>
    </message>
    <message id="TWITTER.SETTINGS">
        <source>Twitter settings</source>
        <translation>Twitter settings</translation>
    </message>
    <message id="UPDATES">
        <source>Updates</source>
        <translation>Updates</translation>
    </message>
    <message id="WELCOME.BACK">
        <source>Welcome back,</source>
        <translation>Welcome back,</translation>
    </message>
    <message id="YOU.HAVE">
        <source>You have</source>
        <translation>You have</translation>
    </message>
    <message id="YOUR.SCORE">
        <source>YOUR SCORE PREDICTION</source>
        <translation>YOUR SCORE PREDICTION</translation>
    </message>
    <message id="YOUR.STARS">
        <source>Your stars</source>
        <translation>Your stars</translation>
    </message>
</context>
</TS>
