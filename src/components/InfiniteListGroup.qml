pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The paging list: the host's rows, and under them the indicator that shows while
// the next page is asked for. The host's row component gets its record in
// `rowData` and spans the list's width.
Item {
    id: root

    required property InfiniteListGroup group

    implicitWidth: 300
    implicitHeight: 300

    ListView {
        id: theList
        objectName: "theList"
        anchors.fill: parent
        clip: true
        model: root.group.dataProvider
        boundsBehavior: Flickable.DragAndOvershootBounds
        spacing: root.group.theListLayout ? root.group.theListLayout.gap : 0
        onContentYChanged: root.group.scrollPositionChanged(contentY - originY, contentHeight, height)
        onMovementStarted: root.group.dragStarted(contentY - originY, contentHeight, height)
        onDraggingChanged: if (dragging) root.group.dragStarted(contentY - originY, contentHeight, height)
        onContentHeightChanged: root.group.contentHeightChanged(height, loadingGroup.height)
        Component.onCompleted: root.group.created(height, loadingGroup.height)

        delegate: Item {
            id: cell
            required property int index
            required property QtObject item
            width: ListView.view.width
            height: rowLoader.height

            Loader {
                id: rowLoader
                width: parent.width
                sourceComponent: root.group.itemRenderer
                onLoaded: rowLoader.item.rowData = Qt.binding(() => cell.item)
            }
            MouseArea {
                anchors.fill: parent
                onClicked: root.group.rowClicked(cell.index)
            }
        }
    }

    Item {
        id: loadingGroup
        objectName: "loadingGroup"
        width: parent.width
        height: 48
        y: root.group.indicatorVisible ? root.group.indicatorY : root.group.initialY
        visible: root.group.indicatorVisible || fadeOut.running

        Rectangle {
            anchors.centerIn: parent
            width: loadRow.width + 28
            height: 34
            radius: 17
            color: "#E60B1F14"
            border.color: "#2E5A40"
        }
        Row {
            id: loadRow
            anchors.centerIn: parent
            spacing: 8

            Item {
                id: arrowImage
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                visible: root.group.arrowVisible
                rotation: root.group.arrowRotation
                Behavior on rotation { NumberAnimation { duration: 150 } }
                // Two chevrons pointing up at rotation 0.
                Repeater {
                    model: 2
                    Item {
                        required property int index
                        width: 18
                        height: 9
                        y: index * 7
                        Rectangle { x: 1; y: 4; width: 10; height: 2.5; radius: 1; color: Theme.accent; rotation: -40 }
                        Rectangle { x: 7; y: 4; width: 10; height: 2.5; radius: 1; color: Theme.accent; rotation: 40 }
                    }
                }
            }
            Spinner {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                running: root.group.isLoading
            }
            Text {
                id: loadText
                objectName: "loadText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.group.loadText
                textFormat: Text.PlainText
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 13
                font.letterSpacing: 1.2
            }
        }

        NumberAnimation { id: fadeIn; target: loadingGroup; property: "opacity"; from: 0; to: 1; duration: 200 }
        NumberAnimation { id: fadeOut; target: loadingGroup; property: "opacity"; from: 1; to: 0; duration: 200
            onFinished: loadingGroup.opacity = 1
        }
        Connections {
            target: root.group
            function onFadeIn() { fadeIn.restart() }
            function onFadeOut() { fadeOut.restart() }
        }
    }
}
