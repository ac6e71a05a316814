pragma ComponentBehavior: Bound

import QtQuick

// The statistics groups a screen holds, one block each, in order.
Column {
    id: root

    property list<QtObject> containers

    Repeater {
        model: root.containers
        delegate: Loader {
            id: groupLoader
            required property QtObject modelData
            width: root.width
            Component.onCompleted: setSource(Qt.resolvedUrl("StatGroupContainer.qml"), { container: groupLoader.modelData })
        }
    }
}
