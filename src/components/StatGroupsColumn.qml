pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The statistics groups a screen holds, one block each, in order.
Column {
    id: root

    // A list of StatGroupContainer.
    property var containers

    Repeater {
        model: root.containers
        delegate: Loader {
            id: groupLoader
            required property StatGroupContainer modelData
            width: root.width
            Component.onCompleted: setSource(Qt.resolvedUrl("StatGroupContainer.qml"), { container: groupLoader.modelData })
        }
    }
}
