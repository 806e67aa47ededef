# The three dialogs of the actions and the cleanup, each on screen, upright
# and turned (tools/screens.sh).
menu "Опции" "Действие" "Завершить"
screenshot "DIR/dialog134.png"
rotate
screenshot "DIR/dialog134-landscape.png"
rotate
tap control 7
key Left
menu "Опции" "Действие" "Отправить сообщение"
tap control 1085
screenshot "DIR/dialog142.png"
key Escape
rotate
screenshot "DIR/dialog142-landscape.png"
rotate
tap control 1124
menu "Опции" "Сжать" "Сжать всё"
screenshot "DIR/dialog131.png"
rotate
screenshot "DIR/dialog131-landscape.png"
rotate
tap control 1
