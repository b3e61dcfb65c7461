#!/usr/bin/env bash
# Only platform/ may include operating-system headers; everything above it
# sees DOS-shaped services.
top=${1:-.}
bad=$(grep -nE '^\s*#\s*include\s*<(unistd|termios|curses|ncurses|fcntl|dirent|signal|spawn|poll|sys/[a-z_]+|wchar|locale|langinfo)\.h>' \
  "$top"/shared "$top"/planner "$top"/printer "$top"/fix "$top"/sort -r --include='*.cpp' --include='*.h' 2>/dev/null)
if [ -n "$bad" ]; then
  echo "operating-system headers outside platform/:"
  echo "$bad"
  exit 1
fi
echo "layers: ok"
