import QtQuick
import Kestrana

// One text row of the settings lists: the label, a chevron and a divider. The
// label turns gold while the row's record is marked or the list has it selected.
Item {
    id: row

    property var record: null
    property bool listSelected: false
    property bool showChevron: true
    signal tapped()

    width: ListView.view ? ListView.view.width : 320
    height: 50
    state: (record && record.selected === true) || listSelected ? "selected" : "normal"

    states: [
        State { name: "normal" },
        State {
            name: "selected"
            PropertyChanges { target: nameLabel; color: "#F1C200" }
        }
    ]

    Rectangle {
        anchors.fill: parent
        color: "#14FFFFFF"
        visible: mouse.pressed
    }
    Text {
        id: nameLabel
        objectName: "nameLabel"
        x: 20
        width: parent.width - 72
        anchors.verticalCenter: parent.verticalCenter
        text: row.record ? row.record.name : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 19
        font.letterSpacing: 1
    }
    Image {
        visible: row.showChevron
        x: parent.width - 36
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        source: "qrc:/images/right-button.svg"
        sourceSize.width: 28
        sourceSize.height: 28
        opacity: 0.8
    }
    Rectangle {
        x: 16
        width: parent.width - 32
        anchors.bottom: parent.bottom
        height: 1
        color: "#2E5A40"
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
