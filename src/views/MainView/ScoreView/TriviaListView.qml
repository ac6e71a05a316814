pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The trivia questions of the league: the back control, the heading and one row
// per question.
DefaultViewSkin {
    id: root

    required property TriviaListView view

    BackButton {
        id: backButton
        objectName: "backButton"
        x: 4
        y: 8
        z: 2
        onPressed: root.view.pop()
    }
    Text {
        id: heading
        objectName: "triviaListHeading"
        x: 16
        anchors.top: backButton.bottom
        anchors.topMargin: 4
        width: parent.width - 32
        text: LocalizedStrings.getString("TRIVIA.QUESTIONS", LocalizedStrings.revision)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
    }
    ListView {
        id: triviaList
        objectName: "triviaList"
        anchors.top: heading.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: root.view.trivia
        delegate: TriviaItemRenderer {
            required property int index
            required property QtObject item
            width: ListView.view.width
            trivium: item as Trivium
            onClicked: root.view.triviaList_clickHandler(index)
        }
    }
    Spinner {
        anchors.centerIn: triviaList
        running: root.view.busy
    }
}
