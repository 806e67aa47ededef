# A program is never stranded: the navigation bar's cross over the cleanup's
# result minimises the program with its dialog, uncovering the Today screen;
# the Start menu brings it back with the dialog in front, which then ends as
# before. Switched away, it comes back the same way.
menu "Опции" "Сжать" "Сжать всё"
expect title "Информация..."
tap 226 13                       # the cross
expect title "Desktop"
tap start
expect menu "Tolvane"
menu "Tolvane"
expect no menu
expect title "Информация..."
activate "Календарь"
menu "Пуск" "Tolvane"
expect title "Информация..."
key Enter
expect title "Tolvane"
close
expect exit 0
