# command line: -free
# exits: 1
# The cleanup without a main window: a tap where the navigation bar's cross
# would be leaves its result in front, and the run ends as the user reads it.
expect title "Информация..."
tap 226 13
expect title "Информация..."
tap control 1
expect exit 1
