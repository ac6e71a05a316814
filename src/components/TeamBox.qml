import QtQuick
import Kestrana

// One team: its picture, a spacer and its name, centred and aligned to the top.
Column {
    id: box

    property string imageSource
    property string teamName

    spacing: 6

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        source: box.imageSource
        sourceSize.width: 128
        sourceSize.height: 128
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }
    Text {
        objectName: "teamName"
        width: box.width
        horizontalAlignment: Text.AlignHCenter
        text: box.teamName
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.pixelSize: 17
        font.letterSpacing: 0.5
    }
}
