pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// The notification preferences: the back control, the heading, the two
// channels' names and one row per kind.
KestranaViewSkin {
    id: root

    required property NotificationSettingsView view

    component ChannelLabel: Text {
        width: 52
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 13
        font.letterSpacing: 0.5
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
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
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("NOTIFICATION.SETTINGS", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 16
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
    Spinner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: rule.y + 80
        running: root.view.busy
    }
    Rectangle {
        id: panel
        x: 12
        anchors.top: rule.bottom
        anchors.topMargin: 16
        width: parent.width - 24
        height: Math.min(channels.height + list.contentHeight + 12, parent.height - y - 12)
        radius: 10
        color: "#CC0B1F14"
        border.color: "#2E5A40"
        visible: root.view.listVisible

        Row {
            id: channels
            y: 8
            x: parent.width - 116
            ChannelLabel {
                text: LocalizedStrings.getString("EMAIL", LocalizedStrings.revision)
            }
            ChannelLabel {
                text: LocalizedStrings.getString("PHONE", LocalizedStrings.revision)
            }
        }
        ListView {
            id: list
            objectName: "itemList"
            anchors.top: channels.bottom
            anchors.topMargin: 2
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            width: parent.width
            clip: true
            interactive: contentHeight > height
            model: root.view.items
            delegate: NotificationSettingsRow {
                required property var modelData
                item: modelData
                host: root.view
            }
        }
    }
}
