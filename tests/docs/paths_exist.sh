#!/usr/bin/env bash
# Every file or folder of the repository that the README or docs/ names in backticks exists, so
# a reader who follows one finds it. Paths are those starting with a top folder of the repository.
set -uo pipefail
cd "$1"
missing=""
for doc in README.md docs/*.md; do
  while IFS= read -r path; do
    path=${path%%:*}          # `file.cpp: function` and `file.cpp:12` name the file
    path=${path%%\ *}
    case "$path" in *'*'*|*'<'*|*'$'*) continue ;; esac  # patterns and placeholders
    [ -e "$path" ] || missing+="$doc: $path"$'\n'
  done < <(grep -oE '`(src|tests|docs|bench|tools|scripts|resources|plugins|\.ci)/[^`]*`' "$doc" | tr -d '`')
done
if [ -n "$missing" ]; then
  echo "These paths are named but do not exist:"
  printf '%s' "$missing"
  exit 1
fi
echo "Every path the README and docs/ name exists."
