#!/usr/bin/env bash
# Makes the Windows download from built trees: dist/gavelry-VERSION-win32.zip (one top folder,
# the same bytes on every run over the same tree) and dist/gavelry-VERSION-setup.exe (NSIS).
# Prints the two paths. ./run package calls it after building; it reads GAVELRY_ROOT and
# GAVELRY_BUILD.
set -euo pipefail
ROOT="${GAVELRY_ROOT:?}"
BUILD="${GAVELRY_BUILD:?}"
LINUX_BIN="$BUILD/linux/bin"
SHIP="$BUILD/win32/ship"
DATA="$ROOT/../shared/data/auctions-2001"
CLOCK="2001-12-20 00:00:01"  # the 2001 auctions as they stood then; the catalog carries it
WORK="$BUILD/package"
DIST="$ROOT/dist"
PROGRAMS=(lotscope lotpage lotquery lotsite)

fail() { echo "package: $*" >&2; exit 1; }

VERSION="$("$LINUX_BIN/lotquery" --version | awk '{print $2}')"
[ -n "$VERSION" ] || fail "no version from lotquery --version"
NAME="gavelry-$VERSION"
# The package's one time (the last commit's, or a fixed one outside git): the files' times in the
# zip, so that its bytes do not depend on when or by whom the package was made. (The programs'
# headers carry no time stamp: the Windows build links without one.)
WHEN="$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null || echo 1008806401)"
# Zip entries and the installer's files keep their times in two-second steps: an odd second comes
# out one less once installed, and the installer would no longer know its own catalog by its time.
WHEN=$(( WHEN - WHEN % 2 ))

# The catalog of all the 2001 auctions, imported once for each set of input files, lotsite build
# and this recipe (the import is deterministic, so a catalog made again has the same bytes).
catalog() {
  local files=() key db
  mapfile -t files < <(LC_ALL=C ls "$DATA"/items-*.xml.gz 2>/dev/null)
  [ "${#files[@]}" -gt 0 ] || fail "no auction files in $DATA"
  key="$( (sha256sum < "$LINUX_BIN/lotsite"; sha256sum < "${BASH_SOURCE[0]}"; cd "$DATA" && sha256sum "${files[@]##*/}") |
         sha256sum | cut -c1-16)"
  db="$WORK/catalog-$key.db"
  if [ ! -f "$db" ]; then
    echo "package: importing the ${#files[@]} files of the 2001 auctions (once; kept in $db)" >&2
    find "$WORK" -maxdepth 1 -name 'catalog-*.db*' -delete
    "$LINUX_BIN/lotsite" import --db "$db.new" --clock "$CLOCK" "${files[@]}" > /dev/null
    # Shipped with a rollback journal, not the import's write-ahead log: a site that only reads
    # it then writes no -wal and -shm files beside it, and it opens in a folder it cannot write.
    [ "$(sqlite3 "$db.new" 'PRAGMA journal_mode=DELETE')" = delete ] || fail "the catalog keeps its write-ahead log"
    mv "$db.new" "$db"
  fi
  CATALOG="$db"
}

# The programs as shipped: the build's stripped copies with their version block (build/win32/ship).
stage_programs() {  # DIR
  local program
  for program in "${PROGRAMS[@]}"; do
    [ -f "$SHIP/$program.exe" ] || fail "$SHIP/$program.exe is missing: build the Windows target first"
    cp "$SHIP/$program.exe" "$1/$program.exe"
  done
}

stage() {  # DIR: the package's folder, made afresh
  local dir="$1"
  rm -rf "$dir"
  mkdir -p "$dir/help"
  stage_programs "$dir"
  cp "$CATALOG" "$dir/catalog.db"
  "$LINUX_BIN/lotsite" categories --db "$dir/catalog.db" > "$dir/category"
  cp "$ROOT/help/help.htm" "$dir/help.htm"
  cp "$ROOT/help/help.html" "$dir/help/help.html"
  sed -e "s/@VERSION@/$VERSION/g" -e 's/$/\r/' "$ROOT/packaging/README.txt" > "$dir/README.txt"
}

# Every file and folder with the package's time and one mode.
settle() {  # DIR
  find "$1" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  find "$1" -exec touch -h -d "@$WHEN" {} +
}

# The zip: entries in byte order of their names, no extra fields (owners, extended times), the
# times as UTC.
make_zip() {  # OUT
  local tmp="$1.new"
  rm -f "$tmp"
  (cd "$WORK" && find "$NAME" | LC_ALL=C sort | TZ=UTC zip -X -9 -q "$tmp" -@)
  mv "$tmp" "$1"
}

# The installer's lines for the staged files: a macro that installs them, folder by folder, and
# one that removes exactly those files and then their folders, deepest first. The catalog is the
# installer's own business (a catalog.db the user changed stays): its source and its stamp, the
# size and last-write time that NSIS's FileSeek and GetFileTime give for it once installed (the
# time as a FILETIME, high and low words as signed numbers), the package's size in KB and the
# longest name in it.
nsis_file_lines() {  # DIR OUT
  local dir="$1" path folder current="" longest=0 size ft hi lo
  {
    echo "; Made by packaging/make.sh from the staged package."
    size="$(stat -c %s "$dir/catalog.db")"
    ft=$(( ($(stat -c %Y "$dir/catalog.db") + 11644473600) * 10000000 ))
    hi=$(( ft >> 32 )); lo=$(( ft & 0xFFFFFFFF )); [ "$lo" -lt 2147483648 ] || lo=$(( lo - 4294967296 ))
    echo "!define CATALOG_SOURCE \"$dir/catalog.db\""
    echo "!define CATALOG_STAMP \"$size $hi $lo\""
    echo "!define ESTIMATED_SIZE $(find "$dir" -type f -printf '%s\n' | awk '{n += $1} END {printf "%d", (n + 1023) / 1024}')"
    echo '!macro InstallFiles'
    while read -r path; do
      [ "$path" != catalog.db ] || continue
      [ "${#path}" -le "$longest" ] || longest="${#path}"
      folder="$(dirname "$path")"
      if [ "$folder" != "$current" ]; then
        current="$folder"
        if [ "$folder" = . ]; then echo '  SetOutPath "$INSTDIR"'; else echo "  SetOutPath \"\$INSTDIR\\${folder//\//\\}\""; fi
      fi
      echo "  !insertmacro InstallFile \"$dir/$path\" \"${path//\//\\}\""
    done < <(cd "$dir" && find . -type f -printf '%h\t%P\n' | LC_ALL=C sort | cut -f2)
    echo '!macroend'
    echo "!define LONGEST_NAME $longest"
    echo '!macro UninstallFiles'
    (cd "$dir" && find . -type f ! -path ./catalog.db -printf '%P\n' | LC_ALL=C sort) | while read -r path; do
      echo "  !insertmacro RemoveFile \"${path//\//\\}\""
    done
    (cd "$dir" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r) | while read -r path; do
      echo "  RMDir \"\$INSTDIR\\${path//\//\\}\""
    done
    echo '!macroend'
  } > "$2"
}

# The installer, made again only when what goes into it changed (its files, their time, the
# script): compressing takes half a minute.
make_setup() {  # OUT
  local files="$WORK/files.nsh" tmp="$1.new" key
  nsis_file_lines "$WORK/$NAME" "$files"
  key="$( (echo "$VERSION $WHEN"; cd "$WORK/$NAME" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
           sha256sum "$files" "$ROOT/packaging/gavelry.nsi") | sha256sum)"
  if [ -f "$1" ] && [ "$(cat "$WORK/setup.key" 2>/dev/null)" = "$key" ]; then return 0; fi
  rm -f "$tmp"
  makensis -V2 -NOCD -DVERSION="$VERSION" -DFILES="$files" -DOUTFILE="$tmp" "$ROOT/packaging/gavelry.nsi" > "$WORK/makensis.log" ||
    { cat "$WORK/makensis.log" >&2; fail "makensis failed"; }
  mv "$tmp" "$1"
  echo "$key" > "$WORK/setup.key"
}

mkdir -p "$WORK" "$DIST"
catalog
stage "$WORK/$NAME"
settle "$WORK/$NAME"
make_zip "$DIST/$NAME-win32.zip"
make_setup "$DIST/$NAME-setup.exe"
echo "$DIST/$NAME-win32.zip"
echo "$DIST/$NAME-setup.exe"
