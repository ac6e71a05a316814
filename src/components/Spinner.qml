import QtQuick

// The busy indicator.
Image {
    id: spinner
    property bool running: true
    width: 40
    height: 40
    source: "qrc:/images/spinner.svg"
    sourceSize.width: 80
    sourceSize.height: 80
    visible: running

    RotationAnimator on rotation {
        running: spinner.running && spinner.visible
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
}
