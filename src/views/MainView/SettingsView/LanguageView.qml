pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The language choice: back control, heading and the two language rows.
KestranaViewSkin {
    id: root

    required property LanguageView view

    Connections {
        target: root.view
        function onUpdated() { backButton.refreshText() }
    }

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onPressed: root.view.backPressed()
    }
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
    Rectangle {
        x: 12
        anchors.top: rule.bottom
        anchors.topMargin: 16
        width: parent.width - 24
        height: languageList.contentHeight + 8
        radius: 10
        color: "#CC0B1F14"
        border.color: "#2E5A40"

        ListView {
            id: languageList
            objectName: "languageList"
            anchors.fill: parent
            anchors.margins: 4
            interactive: false
            model: root.view.languages
            delegate: SettingsItemRenderer {
                required property var modelData
                required property int index
                record: modelData
                showChevron: false
                onTapped: {
                    root.view.selectedIndex = index
                    root.view.listTapped()
                }
            }
        }
    }
}
