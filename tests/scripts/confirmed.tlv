# The timer refreshes the list beneath a question, and the refresh puts the
# selection back by position: an entry before the selected one ends, and the
# selection moves on to the next. The answer still acts on the entry the
# user was asked about.
menu "Опции" "Настройки"
tap control 1016                 # "Обновлять каждые:" on, every 10 seconds
softkey left
expect row 1 "calc.exe"
key Down
expect selected 1
# "Завершить": calc.exe is asked about; addrbook.exe ends, the refresh
# selects calendar.exe; "Да" ends calc.exe.
menu "Опции" "Действие" "Завершить"
expect text 1032 "calc.exe"
end process "addrbook.exe"
advance 10s
expect row 1 "calendar.exe"
expect selected 1
expect text 1032 "calc.exe"
tap control 6
expect event "TerminateProcess calc.exe"
expect no event "TerminateProcess calendar.exe"
expect row 1 "connmgr.exe"
expect selected 1
# "Приоритет" › "Низкий" on connmgr.exe: cprog.exe takes its place while
# the warning is open; "Да" sets connmgr.exe's level.
menu "Опции" "Приоритет" "Низкий"
expect messagebox
end process "calendar.exe"
advance 10s
expect row 1 "cprog.exe"
answer yes
expect no messagebox
# The open menu shows the level of the selected process's first thread.
menu "Опции" "Приоритет"
expect menu "Приоритет" "Низкий" unchecked
key Escape 2
key Up
expect row 0 "connmgr.exe"
expect selected 0
menu "Опции" "Приоритет"
expect menu "Приоритет" "Низкий" checked
key Escape 2
close
expect exit 0
