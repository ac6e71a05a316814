import QtQuick
import Kestrana

// One row of the side menu: icon, the chosen-row mark, label, divider.
Item {
    id: row

    required property MenuItem item
    signal tapped()

    height: 50
    implicitWidth: 0

    Image {
        id: iconImage
        x: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: row.item.iconSource
        sourceSize.width: 48
        sourceSize.height: 48
        opacity: row.item.selected ? 1 : 0.85
    }
    Image {
        id: selectedMark
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 14
        source: "qrc:/images/menu/selected-mark.svg"
        sourceSize.width: 16
        sourceSize.height: 28
        visible: row.item.selected
    }
    Text {
        anchors.left: iconImage.right
        anchors.leftMargin: 16
        anchors.right: selectedMark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.item.label
        textFormat: Text.PlainText
        color: row.item.selected ? Theme.accent : Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1
        // The labels are worded to fit on one line in every language; a longer
        // one gives up at most 2 px before it is cut.
        height: parent.height - 4
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 22
        elide: Text.ElideRight
    }
    Image {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 2
        source: "qrc:/images/menu/menudivider.svg"
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.tapped()
    }
}
