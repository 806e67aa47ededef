# The Start menu over the program, with the cleanup's shortcut in the
# Programs folder (tools/screens.sh).
menu "Опции" "Настройки"
tap tab "Очистка RAM"
tap control 1120
answer ok
softkey right
tap start
screenshot "DIR/startmenu.png"
key Escape
