import QtQuick
import Kestrana

// One About topic: the back control, the title, the page and the version line.
KestranaViewSkin {
    id: root

    required property AboutDetailView view

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        z: 2
        onClicked: root.view.pop()
    }
    Flickable {
        id: scroller
        objectName: "aboutPageScroller"
        // Below the shell's menu button, which is 55 high.
        anchors.top: parent.top
        anchors.topMargin: 56
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.height + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            width: scroller.width - 32
            spacing: 12

            Text {
                id: titleLabel
                objectName: "titleLabel"
                width: parent.width
                text: root.view.titleText
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 22
                font.letterSpacing: 1
            }
            Rectangle {
                width: 48
                height: 3
                radius: 1.5
                color: Theme.accent
            }
            Text {
                id: textArea
                objectName: "textArea"
                width: parent.width
                visible: root.view.textAreaVisible
                // The link colour of rich text comes from its own style sheet.
                text: "<style>a { color: " + Theme.accent + "; text-decoration: underline; }</style>" + root.view.htmlText
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.textFont
                font.pixelSize: 14
                lineHeight: 1.15
                onLinkActivated: (link) => root.view.linkActivated(link)
            }
            Text {
                objectName: "versionLine"
                width: parent.width
                text: root.view.versionLine
                textFormat: Text.PlainText
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 12
            }
        }
    }
}
