#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use: a layer sees only
# its own headers and those of the layers below it (ARCHITECTURE.md). Run by CTest.
#   check-layers.sh [REPO_ROOT]
set -uo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"

# layer folder -> the include prefixes it may use
declare -A ALLOWED=(
  [core]="core"
  [modhost]="core modhost"
  [engine]="core modhost engine"
  [storage]="core modhost engine storage"
  [modules]="core storage modules"
  [gx]="core engine gx"
  [ui]="core modhost engine storage gx ui"
  [batch]="core modhost engine storage batch"
  [stbak]="core storage stbak"
)

status=0
for layer in "${!ALLOWED[@]}"; do
  [ -d "$ROOT/$layer" ] || continue
  while IFS=: read -r file line prefix; do
    case " ${ALLOWED[$layer]} " in
      *" $prefix "*) ;;
      *) echo "$file:$line: the $layer layer includes a header of $prefix"; status=1 ;;
    esac
  done < <(cd "$ROOT" && grep -rnoE '^#include "[a-z]+/' "$layer" --include='*.cpp' --include='*.h' |
             sed -E 's|^([^:]+):([0-9]+):#include "([a-z]+)/$|\1:\2:\3|')
done
[ "$status" -eq 0 ] && echo "every layer includes only the layers it may use"
exit "$status"
