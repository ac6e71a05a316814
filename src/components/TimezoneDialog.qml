pragma ComponentBehavior: Bound
import QtQuick
import Kestrana

// The time-zone chooser: 300 by 400, a title, the zones in a spinner list, the
// busy indicator while they load, and OK.
Item {
    id: root

    required property TimezoneDialog dialog

    width: 300
    height: 400

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "#F2101C15"
        border.color: Theme.accent
        border.width: 1
    }
    Rectangle {
        x: 1
        y: 1
        width: parent.width - 2
        height: 4
        radius: 2
        color: Theme.accent
    }
    Text {
        id: title
        x: 16
        y: 16
        width: parent.width - 32
        text: LocalizedStrings.getString("CHOOSE.YOUR.TIME.ZONE", LocalizedStrings.revision)
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
    }
    Rectangle {
        id: listFrame
        x: 12
        anchors.top: title.bottom
        anchors.topMargin: 10
        width: parent.width - 24
        height: button.y - y - 14
        radius: 6
        color: "#66000000"
        border.color: "#2E5A40"
        clip: true

        ListView {
            id: timezoneSpinner
            objectName: "timezoneSpinner"
            anchors.fill: parent
            anchors.margins: 1
            model: root.dialog.timezoneLabels
            currentIndex: root.dialog.selectedIndex
            highlightFollowsCurrentItem: true
            highlightMoveDuration: 0
            preferredHighlightBegin: height / 2 - 20
            preferredHighlightEnd: height / 2 + 20
            highlightRangeMode: ListView.ApplyRange
            boundsBehavior: Flickable.StopAtBounds
            delegate: Item {
                id: row
                required property int index
                required property string modelData
                width: ListView.view.width
                height: 40

                // The chosen zone's mark, drawn by its row.
                Rectangle {
                    anchors.fill: parent
                    visible: row.index === root.dialog.selectedIndex
                    color: "#33F5C400"
                    border.color: Theme.accent
                    radius: 4
                }

                Text {
                    id: timezoneLabel
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    text: row.modelData
                    textFormat: Text.PlainText
                    color: row.index === root.dialog.selectedIndex ? Theme.accent : Theme.paper
                    font.family: Theme.textFont
                    font.pixelSize: 15
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#1FFFFFFF"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.dialog.selectedIndex = row.index
                }
            }
        }
        Spinner {
            anchors.centerIn: parent
            running: root.dialog.busy
        }
    }
    Rectangle {
        id: button
        objectName: "timezoneOkButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - height - 14
        width: 140
        height: 38
        radius: 6
        color: Theme.accent
        opacity: okArea.pressed ? 0.5 : 1

        Text {
            anchors.fill: parent
            text: LocalizedStrings.getString("OK", LocalizedStrings.revision)
            color: Theme.ink
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 22
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        MouseArea {
            id: okArea
            anchors.fill: parent
            onClicked: root.dialog.onOK()
        }
    }
}
