pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// The settings menu: the heading and the eight rows.
KestranaViewSkin {
    id: root

    required property SettingsView view

    Text {
        id: titleLabel
        objectName: "titleLabel"
        x: 16
        y: 56
        width: parent.width - 32
        text: root.view.titleText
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
        anchors.top: titleLabel.bottom
        anchors.topMargin: 6
        width: 48
        height: 3
        radius: 1.5
        color: Theme.accent
    }
    // A tap on the list outside any row, down to the screen's foot, acts on the
    // row still selected.
    MouseArea {
        objectName: "settingsListArea"
        x: panel.x
        y: panel.y
        width: panel.width
        height: parent.height - y
        onClicked: root.view.listTapped()
    }
    Rectangle {
        id: panel
        x: 12
        anchors.top: rule.bottom
        anchors.topMargin: 16
        width: parent.width - 24
        height: Math.min(list.contentHeight + 8, parent.height - y - 12)
        radius: 10
        color: "#CC0B1F14"
        border.color: "#2E5A40"
        ListView {
            id: list
            objectName: "settingsList"
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            interactive: contentHeight > height
            model: root.view.items
            delegate: SettingsItemRenderer {
                required property var modelData
                required property int index
                record: modelData
                listSelected: index === root.view.selectedIndex
                onTapped: {
                    root.view.selectedIndex = index
                    root.view.listTapped()
                }
            }
        }
    }
}
