import QtQuick
import Kestrana

// Fixed content: a heading, a line of text and the picture whose press closes
// the screen.
DefaultViewSkin {
    id: root

    required property TriviaPredictResultView view

    Column {
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 18

        Text {
            objectName: "triviaResultTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: LocalizedStrings.getString("TRIVIA.RESULT.TITLE", LocalizedStrings.revision)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 26
            font.letterSpacing: 1.5
        }
        Image {
            id: picture
            objectName: "triviaResultPicture"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            height: 160
            source: "qrc:/images/logo.svg"
            sourceSize.width: 320
            sourceSize.height: 320
            fillMode: Image.PreserveAspectFit
            MouseArea {
                anchors.fill: parent
                onPressed: root.view.picture_pressHandler()
            }
        }
        Text {
            objectName: "triviaResultText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: LocalizedStrings.getString("TRIVIA.RESULT.TEXT", LocalizedStrings.revision)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 15
        }
    }
}
