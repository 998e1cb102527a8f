# Sourced by ./run: the Debian packages of the lists in deps/, installed when missing.
# shellcheck shell=bash

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Packages of a list in deps/ that are not installed yet.
missing_packages() {  # LIST
  local pkg
  while read -r pkg; do
    pkg="${pkg%%#*}"; pkg="${pkg//[[:space:]]/}"
    [ -n "$pkg" ] || continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      printf '%s\n' "$pkg"
    fi
  done < "$1"
}

install_missing() {  # [LIST]: deps/apt-packages.txt unless another list is named
  local missing
  missing="$(missing_packages "${1:-$ROOT/deps/apt-packages.txt}")"
  [ -n "$missing" ] || return 0
  say "installing: $(echo $missing)"
  if grep -q ':i386' <<<"$missing" && ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}
