pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The social-account screen: back control, two labels, the logout button and
// the busy indicator of the logout.
KestranaViewSkin {
    id: root

    required property FacebookSettingsView view

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onPressed: root.view.backPressed()
    }
    Text {
        id: heading
        objectName: "facebookHeading"
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("FACEBOOK.SETTINGS", LocalizedStrings.revision)
        textFormat: Text.PlainText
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
        id: panel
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

            Row {
                spacing: 12
                Image {
                    width: 36
                    height: 36
                    source: "qrc:/images/facebook-round-blue.svg"
                    sourceSize.width: 72
                    sourceSize.height: 72
                }
                Text {
                    objectName: "accountLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: LocalizedStrings.getString("SIGNED.IN.WITH.FACEBOOK", LocalizedStrings.revision)
                    textFormat: Text.PlainText
                    color: Theme.paper
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 18
                }
            }
            Text {
                objectName: "logoutHintLabel"
                width: parent.width
                wrapMode: Text.WordWrap
                text: LocalizedStrings.getString("LOGOUT.HINT", LocalizedStrings.revision)
                textFormat: Text.PlainText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 14
            }
            YellowButtonSkin {
                id: logoutBtn
                objectName: "logoutBtn"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 220
                height: 44
                label: LocalizedStrings.getString("LOG.OUT", LocalizedStrings.revision)
                disabled: root.view.busy
                onClicked: root.view.logoutClicked()
            }
        }
    }
    Spinner {
        objectName: "logoutSpinner"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: panel.bottom
        anchors.topMargin: 24
        running: root.view.busy
    }
}
