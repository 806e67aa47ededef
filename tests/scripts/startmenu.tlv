# A program is never stranded: over the cleanup's result the navigation bar
# has no cross to hide it with; switched away, the program comes back from
# the Start menu with its dialog in front, which then ends as before.
menu "Опции" "Сжать" "Сжать всё"
expect title "Информация..."
tap 226 13                       # where a cross would be: nothing happens
expect title "Информация..."
activate "Календарь"
expect title "Календарь"
tap start
expect menu "Tolvane"
menu "Tolvane"
expect no menu
expect title "Информация..."
key Enter
expect title "Tolvane"
close
expect exit 0
