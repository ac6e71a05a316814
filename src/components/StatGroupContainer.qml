pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// One statistics group: a spacer, the group's name, a spacer, then its rows.
Column {
    id: root

    required property StatGroupContainer container

    width: parent ? parent.width : 320

    Item { width: 1; height: 10 }
    Text {
        objectName: "statGroupHeading"
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        text: root.container.heading
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.accent
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 16
        font.letterSpacing: 1
    }
    Item { width: 1; height: 6 }
    Repeater {
        model: root.container.rows
        delegate: Loader {
            id: rowLoader
            required property StatsRow modelData
            width: root.width
            Component.onCompleted: setSource(Qt.resolvedUrl("StatsRow.qml"), { row: rowLoader.modelData })
        }
    }
}
