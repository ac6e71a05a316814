import QtQuick

// The busy indicator.
Image {
    id: spinner
    property bool running: true
    // Turns in steps of 30 degrees ten times a second instead of smoothly: for an
    // indicator that may show for seconds over a long list, where a smooth turn
    // would redraw the window at every frame.
    property bool stepped: false
    width: 40
    height: 40
    source: "qrc:/images/spinner.svg"
    sourceSize.width: 80
    sourceSize.height: 80
    visible: running

    RotationAnimator on rotation {
        running: spinner.running && spinner.visible && !spinner.stepped
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
    }
    Timer {
        interval: 100
        repeat: true
        running: spinner.running && spinner.visible && spinner.stepped
        onTriggered: spinner.rotation = (spinner.rotation + 30) % 360
    }
}
