// An app-bar toggle button of a command.
MenuBarFace {
    toggle: true
}
