import QtQuick
import Kestrana

// One report: back controls, title and score, the picture, the formatted text and
// the two share buttons.
KestranaViewSkin {
    id: root

    required property MatchReportDetailedView view

    BackButton {
        id: backButton
        objectName: "backButton"
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        z: 2
        onPressed: root.view.pop()
    }

    Flickable {
        id: scroller
        anchors.top: parent.top
        anchors.topMargin: 56
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.height + 24
        clip: true

        Column {
            id: column
            x: 16
            width: scroller.width - 32
            spacing: 12

            Text {
                id: titleText
                objectName: "reportTitle"
                width: parent.width
                text: root.view.reportTitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 22
                font.letterSpacing: 1
            }
            Row {
                spacing: 10
                Rectangle {
                    width: scoreLabel.width + 20
                    height: 26
                    radius: 13
                    color: Theme.accent
                    Text {
                        id: scoreLabel
                        anchors.centerIn: parent
                        text: root.view.scoreText
                        textFormat: Text.PlainText
                        color: Theme.ink
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 14
                    }
                }
            }
            Item {
                width: parent.width
                height: picture.status === Image.Ready ? width * 9 / 16 : 0
                visible: height > 0
                clip: true
                Image {
                    id: picture
                    anchors.fill: parent
                    source: root.view.pictureSource
                    sourceSize.width: 600
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
            }
            Text {
                id: textArea
                objectName: "textArea"
                width: parent.width
                visible: root.view.textAreaVisible
                // The link colour of rich text comes from its own style sheet. No text
                // until the report is in, so the report is the first text laid out:
                // the line height applied to a text laid out before costs a layout
                // per paragraph.
                text: root.view.textAreaVisible
                    ? "<style>a { color: " + Theme.accent + "; }</style>" + root.view.formattedText : ""
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.textFont
                font.pixelSize: 14
                lineHeight: 1.2
                onLinkActivated: (link) => root.view.linkActivated(link)
            }
            Row {
                spacing: 12
                FacebookTwitterIconButtonSkin {
                    objectName: "facebook"
                    hostId: "facebook"
                    onClicked: root.view.facebook_clickHandler()
                }
                FacebookTwitterIconButtonSkin {
                    objectName: "twitter"
                    hostId: "twitter"
                    onClicked: root.view.twitter_clickHandler()
                }
                Item { width: 12; height: 1 }
                BackButton {
                    id: backBtn
                    objectName: "backBtn"
                    anchors.verticalCenter: parent.verticalCenter
                    onClicked: root.view.backBtn_clickHandler()
                }
            }
        }
    }
}
