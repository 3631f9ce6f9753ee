#!/bin/sh
# Checks that paint code draws only what it is handed: no paint function
# reads the kernel, directly (g_pKernel), through the GUI coordinator
# (g_pGui, a widget's m_pHub) or through a widget's own reader of the
# document (getDisplaySett(), getMode(), currMode(), freeSett()). Each
# widget gathers what a paint draws in its update slots or once, in its
# paintState(), which is not checked.
#   check_paint_reads.sh SRC [-w FILE]... [FILE | DIR/]...
# A file after -w is paint code as a whole; in the other files the paint
# functions are checked: paintEvent, paint*, draw* and updateBackgr*. A
# folder (ending in /) stands for its .cpp and .h files, those after -w
# excepted.
# Prints each read as file:line and fails when there is one.
set -eu
src="$1"
shift
whole=""
files=""
while [ $# -gt 0 ]; do
  if [ "$1" = "-w" ]; then
    whole="$whole $2"
    files="$files $2"
    shift 2
  else
    case "$1" in
      */)
        for g in "$src/$1"*.cpp "$src/$1"*.h; do
          [ -f "$g" ] || continue
          f="${g#"$src/"}"
          case " $whole " in *" $f "*) ;; *) files="$files $f" ;; esac
        done
        ;;
      *) files="$files $1" ;;
    esac
    shift
  fi
done
status=0
for f in $files; do
  [ -f "$src/$f" ] || { echo "$f: no such file"; status=1; continue; }
  case " $whole " in *" $f "*) w=1 ;; *) w=0 ;; esac
  awk -v whole="$w" -v name="$f" '
    /^[A-Za-z].*::[A-Za-z_]+\(/ && !inFn {
      match($0, /::[A-Za-z_]+\(/)
      fn = substr($0, RSTART + 2, RLENGTH - 3)
      inFn = 1
      checked = whole || (fn ~ /^(paintEvent|paint|draw|updateBackgr)/ && fn != "paintState")
    }
    (whole || (inFn && checked)) && /g_pKernel|g_pGui|m_pHub->|getDisplaySett\(\)|getMode\(\)|currMode\(\)|freeSett\(\)/ {
      printf "%s:%d: %s reads the kernel: %s\n", name, FNR, (inFn ? fn : "file scope"), $0
      bad++
    }
    /^}/ { inFn = 0 }
    END { exit bad > 0 }
  ' "$src/$f" || status=1
done
[ $status -eq 0 ] && echo "paint code reads no kernel"
exit $status
