# command line: -free
# exits: 1
# The cleanup's result, minimised by the navigation bar's cross, is still the
# window the run's end closes as its user would: the run ends with the
# cleanup's code.
expect title "Информация..."
tap 226 13
expect title "Desktop"
