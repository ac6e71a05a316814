import QtQuick
import QtQuick.Window

// The idle benchmark's baseline: the match list's picture drawn by plain QML,
// with none of the application behind it. The same window dressing (background,
// header, menu button, greeting, heading, footer) and the same rows, held as the
// plain data of the same answer (crests from the same files, the same fonts, sizes
// and colours, kick-off, score or phase, the countdown), whose countdowns one 1 s
// timer drives.
Window {
    id: window

    // Set by the benchmark: the folder of the crest pictures and the match list's
    // answer, parsed.
    property string crestFolder: ""
    property var matches: []
    readonly property double started: Date.now()
    property int elapsed: 0

    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function crest(team) { return team ? crestFolder + String(team.picture_thumb).split("/").pop() : "" }

    width: 320
    height: 568
    visible: true
    color: "#000000"

    Timer {
        interval: 1000
        repeat: true
        running: true
        onTriggered: window.elapsed = Math.floor((Date.now() - window.started) / 1000)
    }

    Image {
        anchors.fill: parent
        source: "qrc:/images/bg/bg@2x.svg"
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        width: 55
        height: 55
        source: "qrc:/images/sidemenu-button.svg"
        sourceSize.width: 110
        sourceSize.height: 110
    }

    Text {
        x: 16
        y: 56 + 36 - 8 - 21
        text: "HI"
        color: "#F4F6F2"
        font.family: "Bebas Neue"
        font.weight: Font.Bold
        font.pixelSize: 21
        Text {
            anchors.left: parent.right
            anchors.leftMargin: 8
            text: "CHAMPIONS LEAGUE FINALS"
            color: "#F5C400"
            font: parent.font
        }
    }
    Text {
        id: heading
        x: 16
        y: 94
        text: "THIS WEEK'S MATCHES"
        color: "#F4F6F2"
        font.family: "Bebas Neue"
        font.pixelSize: 30
        font.letterSpacing: 1
    }

    Item {
        anchors.top: heading.bottom
        anchors.topMargin: 8
        anchors.bottom: footer.top
        anchors.bottomMargin: 6
        x: 10
        width: parent.width - 20
        clip: true

        ListView {
            objectName: "matchesList"
            anchors.fill: parent
            model: window.matches
            spacing: 2
            delegate: Item {
                id: row
                required property var modelData
                readonly property bool played: modelData.state === "finished" || modelData.state === "finishing"
                readonly property bool live: modelData.state === "in-progress"
                readonly property bool open: !played && !live
                readonly property int secsLeft: open
                    ? Math.max(0, Math.floor(modelData.seconds_to_kickoff + 10) - window.elapsed) : 0

                width: ListView.view.width
                height: 80

                component Side: Column {
                    id: side
                    property var team
                    width: 96
                    spacing: 4
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 36
                        height: 36
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "#2E5A40"
                            visible: crest.status !== Image.Ready
                        }
                        Image {
                            id: crest
                            anchors.fill: parent
                            source: window.crest(side.team)
                            sourceSize.width: 72
                            sourceSize.height: 72
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                        }
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: side.team ? side.team.name : ""
                        color: "#F4F6F2"
                        font.family: "Roboto Condensed"
                        font.pixelSize: 11
                        lineHeight: 0.9
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 3
                    anchors.bottomMargin: 3
                    radius: 8
                    color: "#CC0B1F14"
                    border.color: row.live ? "#F5C400" : "#2E5A40"
                }
                Side {
                    id: home
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    team: row.modelData.home_team
                }
                Side {
                    id: away
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    team: row.modelData.visiting_team
                }
                Item {
                    anchors.left: home.right
                    anchors.right: away.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    Text {
                        y: 5
                        width: parent.width
                        height: 25
                        text: row.open ? String(row.modelData.match_datetime).substr(8, 2) + " JAN  "
                                + String(row.modelData.match_datetime).substr(11, 5)
                            : row.live ? "MATCH IN PROGRESS" : "END OF MATCH"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        fontSizeMode: Text.Fit
                        minimumPixelSize: 9
                        lineHeight: 0.85
                        color: row.live ? "#F5C400" : "#9FB3A6"
                        font.family: "Bebas Neue"
                        font.pixelSize: 15
                        font.letterSpacing: 0.5
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 30
                        spacing: 8
                        Text {
                            visible: !row.open
                            text: row.modelData.home_team_score
                            color: "#F4F6F2"
                            font.family: "Bebas Neue"
                            font.pixelSize: 28
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.open ? "VS" : "-"
                            color: row.open ? "#9FB3A6" : "#F4F6F2"
                            font.family: "Bebas Neue"
                            font.pixelSize: row.open ? 20 : 28
                        }
                        Text {
                            visible: !row.open
                            text: row.modelData.visiting_team_score
                            color: "#F4F6F2"
                            font.family: "Bebas Neue"
                            font.pixelSize: 28
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 5
                        visible: row.open
                        text: (row.secsLeft >= 86400 ? Math.floor(row.secsLeft / 86400) + "D  " : "")
                            + window.pad(Math.floor(row.secsLeft / 3600) % 24) + ":"
                            + window.pad(Math.floor(row.secsLeft / 60) % 60) + ":" + window.pad(row.secsLeft % 60)
                        color: "#F5C400"
                        font.family: "Bebas Neue"
                        font.pixelSize: 14
                        font.letterSpacing: 1
                    }
                }
            }
        }
    }

    Image {
        width: parent.width
        height: 44
        source: "qrc:/images/header.svg"
        sourceSize.width: width
        sourceSize.height: height
    }

    Text {
        id: footer
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 10
        x: 16
        width: parent.width - 32
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: "Predict the score, stake your stars and climb the table."
        color: "#9FB3A6"
        font.family: "Roboto Condensed"
        font.pixelSize: 12
    }
}
