#!/bin/sh
# Renders the main list in every colour theme and in the plain style, in both
# views, at 96 and 192 dpi, the menus, the tap-and-hold pop-ups, the turned
# screen, the information dialog and the three small dialogs in both orientations, the Start menu, and the About, mail
# and help screens, into docs/screens/. Each picture is a launcher run of a
# script that takes the screenshot, on a data folder whose registry holds the
# options to show.
#   tools/screens.sh BUILD_DIR
set -eu
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
launcher="$build/tolvane"
out="$top/docs/screens"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# The built-in themes, value for value: BkColor1 BkColor2 LineColor
# TextNormalColor TextSelectColor SelectColor1 SelectColor2 ShowLines
# BigItemsProcess BigItemsWindows ShowIcon BoldFontOnSelect GradientType.
themes='1 00FFFFFF 00FFFFFF 00000000 00000000 00FFFFFF 00FF8080 00000000 0 0 1 1 0 0
2 00000000 006E0000 00000000 00FF8080 00FFFFFF 00A05A00 00000000 0 0 1 1 0 1
3 00FFC080 00FFE6C8 00FFC080 00000080 00600000 00C0FFFF 008080FF 1 0 1 1 1 0
4 00C8A680 00804040 00000000 00000000 00000040 00FFC080 00808080 0 0 1 1 1 0
5 00000000 00000096 00000000 00FFFFFF 00FFFFFF 00000096 00000000 1 1 1 1 1 1
6 00000000 000030A0 00000000 00C0E6FF 00FFFFFF 000000C0 000080FF 0 0 1 1 1 1
7 0000A000 00000000 00000000 00FFFFFF 00C0FFC0 00000000 0000A000 1 0 1 1 1 1
8 00000000 00000000 00000000 0000FF00 00FFFFFF 00FF0000 00FF0000 0 0 1 1 0 0
9 00009600 00009600 00000000 00FFFFFF 00FFFFFF 000000FF 000000FF 0 0 1 1 0 0
10 00000000 00000000 00000000 00FFFFFF 00000000 00FFFFFF 00FFFFFF 0 0 1 1 0 0'

dword() { printf '"%s"=dword:%08x\n' "$1" "$2"; }
hexword() { printf '"%s"=dword:%s\n' "$1" "$2"; }

# render NAME DEVICE VIEW PLAIN THEME-LINE
render() {
  name=$1 device=$2 view=$3 plain=$4
  shift 4
  data="$work/$name"
  mkdir -p "$data"
  {
    echo "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvarin\\Tolvane]"
    dword SettingsVersion 1
    dword SaveViewOnClose 1
    dword ViewData "$view"
    dword UseStdView "$plain"
    dword ShowChar 1
    dword Theme "$1"
    hexword BkColor1 "$2"; hexword BkColor2 "$3"; hexword LineColor "$4"
    hexword TextNormalColor "$5"; hexword TextSelectColor "$6"
    hexword SelectColor1 "$7"; hexword SelectColor2 "$8"
    dword ShowLines "$9"; shift 9
    dword BigItemsProcess "$1"; dword BigItemsWindows "$2"; dword ShowIcon "$3"
    dword BoldFontOnSelect "$4"; dword GradientType "$5"
  } > "$data/registry.txt"
  printf 'wait\nscreenshot "%s"\nclose\nexpect exit 0\n' "$out/$name.png" > "$data/shot.tlv"
  if [ -n "$device" ]; then
    "$launcher" --device "$device" --data "$data" --script "$data/shot.tlv" > /dev/null
  else
    "$launcher" --data "$data" --script "$data/shot.tlv" > /dev/null
  fi
}

for dpi in 96 192; do
  device=""
  [ "$dpi" = 192 ] && device="$top/devices/vga.dev"
  for view in 0 1; do
    viewname=processes
    [ "$view" = 1 ] && viewname=windows
    echo "$themes" | while read -r line; do
      set -- $line
      render "theme$1-$viewname-$dpi" "$device" "$view" 0 $line
    done
    set -- $(echo "$themes" | head -n 1)
    render "plain-$viewname-$dpi" "$device" "$view" 1 "$@"
  done
done
# shoot NAME DEVICE SCRIPT-LINES: a run on the default options that does what
# the lines say, then takes the screenshot.
shoot() {
  name=$1 device=$2 lines=$3
  data="$work/$name"
  mkdir -p "$data"
  printf '%s\nscreenshot "%s"\n' "$lines" "$out/$name.png" > "$data/shot.tlv"
  if [ -n "$device" ]; then
    "$launcher" --device "$device" --data "$data" --script "$data/shot.tlv" > /dev/null
  else
    "$launcher" --data "$data" --script "$data/shot.tlv" > /dev/null
  fi
}

for dpi in 96 192; do
  device="" row="60 60" k=1
  [ "$dpi" = 192 ] && device="$top/devices/vga.dev" row="120 160" k=2
  shoot "menu-show-$dpi" "$device" 'softkey left'
  shoot "menu-show-highlighted-$dpi" "$device" 'softkey left
key Down'
  shoot "menu-options-$dpi" "$device" 'softkey right'
  shoot "menu-view-$dpi" "$device" 'menu "Опции" "Вид"'
  shoot "menu-theme-$dpi" "$device" 'menu "Опции" "Вид" "Тема"'
  shoot "hold-processes-$dpi" "$device" "hold $row"
  shoot "hold-windows-$dpi" "$device" "menu \"Показать\" \"Окна\"
hold $row"
  shoot "landscape-$dpi" "$device" 'rotate'
  # The information dialog about device.exe, its module list scrolled to the
  # end; every place doubles at 192 dpi.
  info="tap $((80 * k)) $((132 * k))
menu \"Опции\" \"Информация\"
tap $((60 * k)) $((170 * k))
key Down 12"
  shoot "info-portrait-$dpi" "$device" "$info"
  shoot "info-landscape-$dpi" "$device" "$info
rotate"
done

# The About dialog in both orientations, the mail its address starts, and the
# help page at its top and scrolled down to the red warning.
shoot about-portrait "" 'menu "Опции" "О Программе..."'
shoot about-landscape "" 'menu "Опции" "О Программе..."
rotate'
shoot mail-compose "" 'menu "Опции" "О Программе..."
tap control 1012
expect event "start \Windows\tmail.exe -to"'
shoot help-top "" 'menu "Опции" "Справка"'
shoot help-warning "" 'menu "Опции" "Справка"
key Down 36'
# The four pages of the settings sheet in both orientations (a page is
# chosen by its tab in portrait, then the screen turns) and the colour picker
# on the row "Цвет селекта (Верх.)", at 96 and 192 dpi.
for dpi in 96 192; do
  device="" k=1
  [ "$dpi" = 192 ] && device="$top/devices/vga.dev" k=2
  tabs=$((283 * k))
  for page in general view cleanup advanced; do
    case $page in
      general) open='menu "Опции" "Настройки"' ;;
      view) open='menu "Опции" "Вид" "Тема" "Настроить"' ;;
      cleanup) open="menu \"Опции\" \"Настройки\"
tap $((130 * k)) $tabs" ;;
      advanced) open="menu \"Опции\" \"Настройки\"
tap $((220 * k)) $tabs" ;;
    esac
    shoot "settings-$page-portrait-$dpi" "$device" "$open"
    shoot "settings-$page-landscape-$dpi" "$device" "$open
rotate"
  done
  shoot "settings-picker-$dpi" "$device" "menu \"Опции\" \"Вид\" \"Тема\" \"Настроить\"
tap $((40 * k)) $((119 * k))
tap $((40 * k)) $((119 * k))"
done
echo "Screens written to $out"

# The dialogs of the actions and of the cleanup (the combo box open), at 96
# and 192 dpi.
for dpi in 96 192; do
  device=""
  [ "$dpi" = 192 ] && device="--device $top/devices/vga.dev"
  mkdir -p "$work/dialogs-$dpi"
  sed "s|DIR|$work/dialogs-$dpi|" "$top/tools/dialogs.tlv" > "$work/dialogs-$dpi.tlv"
  # shellcheck disable=SC2086
  "$launcher" $device --data "$work/dialogs-$dpi" --script "$work/dialogs-$dpi.tlv" > /dev/null
  for n in 131 134 142; do
    cp "$work/dialogs-$dpi/dialog$n.png" "$out/dialog$n-$dpi.png"
    cp "$work/dialogs-$dpi/dialog$n-landscape.png" "$out/dialog$n-landscape-$dpi.png"
  done
  mkdir -p "$work/start-$dpi"
  sed "s|DIR|$work/start-$dpi|" "$top/tools/startmenu.tlv" > "$work/start-$dpi.tlv"
  # shellcheck disable=SC2086
  "$launcher" $device --data "$work/start-$dpi" --script "$work/start-$dpi.tlv" > /dev/null
  cp "$work/start-$dpi/startmenu.png" "$out/startmenu-$dpi.png"
done
