#!/usr/bin/env bash
# Fetches the pinned npm tarballs of deps/npm-sources.txt into DIR, checks their sha256 and unpacks
# the folder we build from each into DIR/NAME (done once; a tarball that fails its check is removed).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir="$1"
list="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/npm-sources.txt"
mkdir -p "$dir"
while read -r name version sum folder; do
  case "$name" in ''|'#'*) continue ;; esac
  [ -f "$dir/$name/.unpacked-$version" ] && continue
  tarball="$dir/$name-$version.tgz"
  if [ ! -f "$tarball" ]; then
    command -v npm >/dev/null || { echo "npm is missing: it fetches $name@$version for the Windows build" >&2; exit 1; }
    if ! (cd "$dir" && npm pack --loglevel=error "$name@$version" >/dev/null 2>"$dir/npm-pack.log"); then
      echo "cannot fetch $name@$version with npm pack (offline, or no registry?):" >&2
      sed 's/^/  /' "$dir/npm-pack.log" >&2
      exit 1
    fi
  fi
  got="$(sha256sum "$tarball" | cut -d' ' -f1)"
  if [ "$got" != "$sum" ]; then
    rm -f "$tarball"
    echo "$name@$version: the tarball's sha256 is $got, not the pinned $sum" >&2
    exit 1
  fi
  rm -rf "$dir/$name" "$dir/$name.tmp"
  mkdir -p "$dir/$name.tmp"
  tar -xzf "$tarball" -C "$dir/$name.tmp" "$folder"
  mv "$dir/$name.tmp/$folder" "$dir/$name"
  rm -rf "$dir/$name.tmp"
  touch "$dir/$name/.unpacked-$version"
done < "$list"
