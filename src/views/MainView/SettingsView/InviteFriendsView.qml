pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// The friend invitations: back control, heading, the list of friends and the two
// busy indicators (the first page, a further page at the list's end).
KestranaViewSkin {
    id: root

    required property InviteFriendsView view

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onPressed: root.view.backPressed()
    }
    Text {
        id: heading
        objectName: "inviteHeading"
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("INVITE.FRIENDS", LocalizedStrings.revision)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
    }
    Rectangle {
        id: rule
        x: 16
        anchors.top: heading.bottom
        anchors.topMargin: 6
        width: 48
        height: 3
        radius: 1.5
        color: Theme.accent
    }
    Text {
        id: intro
        x: 16
        anchors.top: rule.bottom
        anchors.topMargin: 10
        width: parent.width - 32
        text: LocalizedStrings.getString("INVITE.FRIENDS.INTRO", LocalizedStrings.revision)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
    }
    Rectangle {
        id: panel
        x: 12
        anchors.top: intro.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: parent.width - 24
        radius: 10
        color: "#CC0B1F14"
        border.color: "#2E5A40"

        ListView {
            id: facebookFriendsList
            objectName: "facebookFriendsList"
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            model: root.view.facebookFriends
            boundsBehavior: Flickable.StopAtBounds
            onContentYChanged: root.view.contentScrolled(contentY - originY, contentHeight, height)
            onMovementStarted: root.view.dragStarted(contentY - originY, contentHeight, height)
            onDraggingChanged: if (dragging) root.view.dragStarted(contentY - originY, contentHeight, height)
            delegate: FacebookFriendsListItemRenderer {
                required property var modelData
                width: ListView.view.width
                record: modelData
                onInvite: root.view.onInvite(modelData)
            }
        }
        // A further page on its way, over the list's foot.
        Spinner {
            objectName: "nextPageSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: 32
            height: 32
            running: root.view.isLoadingList
        }
        Text {
            objectName: "nobodyToInvite"
            anchors.centerIn: parent
            width: parent.width - 40
            visible: root.view.nobodyToInvite
            text: LocalizedStrings.getString("INVITE.FRIENDS.NONE", LocalizedStrings.revision)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            font.family: Theme.textFont
            font.pixelSize: 14
        }
        Spinner {
            objectName: "friendsSpinner"
            anchors.centerIn: parent
            running: root.view.busy
        }
    }
}
