#!/usr/bin/env bash
# Fetches the pinned Debian source packages of deps/debian-sources.txt into DIR with apt-get source,
# checks their files against deps/debian-sources.sha256 and unpacks each with Debian's patches
# applied (dpkg-source), keeping the folder we build as DIR/NAME (done once). apt runs on a private
# source list, list folder and cache under DIR/apt, so the system's apt setup is read, never changed.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
dir="$(mkdir -p "$1" && cd "$1" && pwd)"
deps="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
list="$deps/debian-sources.txt"
sums="$deps/debian-sources.sha256"

# The pinned files of package NAME, as lines of sha256sum.
pinned() { grep -E "^[0-9a-f]{64}  $1_" "$sums" || true; }

# True when every pinned file of NAME is in DIR with its sum.
all_there() { [ -n "$(pinned "$1")" ] && (cd "$dir" && pinned "$1" | sha256sum --check --status --strict 2>/dev/null); }

fetch() {  # NAME VERSION SUITE LABEL
  local name="$1" version="$2" suite="$3" label="$4" apt="$dir/apt" uri
  command -v apt-get >/dev/null || { echo "apt-get is missing: it fetches Debian's $name for the Windows build" >&2; exit 1; }
  # The archive this machine's apt already uses for that label (its mirror, its proxy).
  uri="$(apt-get indextargets --format '$(REPO_URI)' "Label: $label" 2>/dev/null | sort -u | head -n 1)"
  if [ -z "$uri" ]; then
    echo "cannot fetch $name $version: no apt source of this machine is Debian's archive labelled $label" >&2
    echo "  (add its deb line to /etc/apt/sources.list.d/ and run apt-get update)" >&2
    exit 1
  fi
  rm -rf "$apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main" > "$apt/sources.list"
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/parts"
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)")
  if ! apt-get "${opts[@]}" -qq update >"$apt/log" 2>&1 || grep -q '^[EW]:' "$apt/log"; then
    echo "cannot read the source index of $suite at $uri (offline?):" >&2
    sed 's/^/  /' "$apt/log" >&2
    exit 1
  fi
  if ! (cd "$dir" && apt-get "${opts[@]}" -qq source --download-only "$name=$version") >"$apt/log" 2>&1; then
    echo "cannot fetch the Debian source package $name $version from $suite:" >&2
    sed 's/^/  /' "$apt/log" >&2
    local now
    now="$(apt-cache "${opts[@]}" showsrc "$name" 2>/dev/null | sed -n 's/^Version: //p' | tr '\n' ' ')"
    [ -z "$now" ] || echo "  $suite now holds $name $now: pin that one in deps/debian-sources.txt and .sha256" >&2
    exit 1
  fi
}

while read -r name version suite label folder; do
  case "$name" in ''|'#'*) continue ;; esac
  [ -f "$dir/$name/.unpacked-$version" ] && continue
  [ -n "$(pinned "$name")" ] || { echo "$name: no sha256 pinned in $sums" >&2; exit 1; }
  all_there "$name" || fetch "$name" "$version" "$suite" "$label"
  if ! (cd "$dir" && pinned "$name" | sha256sum --check --strict --quiet) >"$dir/$name-sums.log" 2>&1; then
    echo "$name $version: the fetched files differ from the sums pinned in $sums:" >&2
    sed 's/^/  /' "$dir/$name-sums.log" >&2
    (cd "$dir" && pinned "$name" | sed 's/^.*  //' | xargs rm -f)
    exit 1
  fi
  command -v dpkg-source >/dev/null || { echo "dpkg-source is missing (package dpkg-dev): it unpacks $name" >&2; exit 1; }
  dsc="$(pinned "$name" | sed -n 's/^.*  \(.*\.dsc\)$/\1/p')"
  rm -rf "$dir/$name" "$dir/$name.tmp"
  # The sums above are the check (the .dsc's signature needs keyrings a build machine lacks).
  if ! (cd "$dir" && dpkg-source --no-check -x "$dsc" "$name.tmp") >"$dir/$name-unpack.log" 2>&1; then
    echo "cannot unpack $dsc:" >&2
    sed 's/^/  /' "$dir/$name-unpack.log" >&2
    exit 1
  fi
  mv "$dir/$name.tmp/$folder" "$dir/$name"
  rm -rf "$dir/$name.tmp"
  touch "$dir/$name/.unpacked-$version"
done < "$list"
