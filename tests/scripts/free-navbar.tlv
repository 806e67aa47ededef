# command line: -free
# exits: 1
# The cleanup without a main window: the navigation bar's cross minimises
# its result; the Start menu lists it and brings it back, and the run ends as
# the user reads it.
expect title "Информация..."
tap 226 13
expect title "Desktop"
menu "Пуск" "Информация..."
expect title "Информация..."
tap control 1
expect exit 1
