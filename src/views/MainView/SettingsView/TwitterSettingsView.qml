import QtQuick
import Kestrana

// The tweet account: back control, heading, two labels and the button of the
// screen's state (connect while logged out).
KestranaViewSkin {
    id: root

    required property TwitterSettingsView view

    component PillButton: SkinButton {
        id: pill
        width: 180
        height: 44
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.accent
            opacity: pill.state === "down" ? 0.5 : 1
        }
        Text {
            anchors.fill: parent
            text: pill.label
            textFormat: Text.PlainText
            color: Theme.ink
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 20
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onPressed: root.view.backPressed()
    }
    Text {
        id: heading
        objectName: "twitterHeading"
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("TWITTER.SETTINGS", LocalizedStrings.revision)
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
    Rectangle {
        x: 12
        anchors.top: rule.bottom
        anchors.topMargin: 20
        width: parent.width - 24
        height: column.height + 40
        radius: 10
        color: "#CC0B1F14"
        border.color: "#2E5A40"

        Column {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 16

            Text {
                width: parent.width
                text: LocalizedStrings.getString("TWITTER.ACCOUNT", LocalizedStrings.revision)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 18
            }
            Text {
                id: secondLabel
                width: parent.width
                text: LocalizedStrings.getString("TWITTER.CONNECT.HINT", LocalizedStrings.revision)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 13
            }
            PillButton {
                id: connectBtn
                objectName: "connectBtn"
                visible: root.view.currentState !== "loggedIn"
                label: LocalizedStrings.getString("TWITTER.CONNECT", LocalizedStrings.revision)
                onClicked: root.view.connectClicked()
            }
            PillButton {
                id: logoutBtn
                objectName: "logoutBtn"
                visible: root.view.currentState === "loggedIn"
                label: LocalizedStrings.getString("TWITTER.LOGOUT", LocalizedStrings.revision)
            }
        }
        Spinner {
            anchors.centerIn: parent
            running: false
        }
    }
}
