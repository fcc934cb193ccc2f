#!/bin/bash
# Keeps the include lines to the layer order: a file may include only from its own folder and the
# folders listed for it. Prints every upward include and fails on any.
cd "$(dirname "$0")/.." || exit 2
declare -A may=(
  [platform]="platform"
  [ipc]="platform ipc"
  [device]="platform device"
  [store]="platform ipc store"
  [macro]="platform ipc store device macro"
  [profile]="platform ipc store device macro profile"
  [app]="platform ipc store device macro profile app"
  [osd]="platform ipc store device osd"
  [hook]="platform ipc store hook"
  [monitor]="platform ipc store device monitor"
  [cli]="platform ipc store device macro profile cli"
)
# Profile files carry device bytes: the one part of store/ that stands above the device link.
declare -A file_may=(
  [store/profile_file.h]="device"
  [store/profile_file.cpp]="device"
)
bad=0
for dir in "${!may[@]}"; do
  [ -d "$dir" ] || continue
  while IFS= read -r -d '' f; do
    while IFS= read -r target; do
      top=${target%%/*}
      [ "$top" = "$target" ] && continue
      ok=0
      for allowed in ${may[$dir]} ${file_may[$f]:-}; do
        [ "$top" = "$allowed" ] && ok=1
      done
      if [ $ok = 0 ] && [ -d "$top" ]; then
        echo "upward include: $f includes \"$target\""
        bad=1
      fi
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
  done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done

# Inside app/, one folder a window: a window includes, of app/, only its own folder and session/,
# shared/ and skin/; session/, shared/ and skin/ stay below the windows; only startup/ wires them
# all. A portable file (no "_win32" in its name) includes no Win32 header of the suite, so every
# controller stays reachable by the native tests.
declare -A app_may=(
  [skin]="skin"
  [shared]="shared skin session"
  [session]="session"
  [startup]="*"
)
while IFS= read -r -d '' f; do
  folder=${f#app/}
  folder=${folder%%/*}
  [ "$folder" = "$f" ] && continue
  allowed=${app_may[$folder]:-"$folder session shared skin"}
  portable=1
  case "$f" in *_win32*) portable=0 ;; esac
  while IFS= read -r target; do
    if [ $portable = 1 ] && [[ "$target" == *_win32* ]]; then
      echo "win32 include in portable code: $f includes \"$target\""
      bad=1
    fi
    [[ "$target" == app/*/* ]] || continue
    to=${target#app/}
    to=${to%%/*}
    [ "$allowed" = "*" ] && continue
    ok=0
    for a in $allowed; do [ "$to" = "$a" ] && ok=1; done
    if [ $ok = 0 ]; then
      echo "window include: $f includes \"$target\""
      bad=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
done < <(find app -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

[ $bad = 0 ] && echo "layers: no upward include"
exit $bad
