# Sourced by ./run: the Windows download, made (./run package) and tested as a user meets it.
# shellcheck shell=bash

# ./run package: the Windows download (packaging/make.sh prints the paths of its two files).
package() {
  build_all
  say "making the Windows download (dist/)"
  GAVELRY_ROOT="$ROOT" GAVELRY_BUILD="$BUILD" bash "$ROOT/packaging/make.sh"
}

# The download as a user meets it: unpacked and installed under Wine, nothing else of the tree used.
test_package() {
  local made zip first
  say "the Windows download made twice: the same zip"
  made="$(GAVELRY_ROOT="$ROOT" GAVELRY_BUILD="$BUILD" bash "$ROOT/packaging/make.sh")"
  zip="$(head -n 1 <<<"$made")"
  first="$(sha256sum < "$zip")"
  rm -f "$BUILD"/package/catalog-*.db  # the second time with the catalog imported afresh
  made="$(GAVELRY_ROOT="$ROOT" GAVELRY_BUILD="$BUILD" bash "$ROOT/packaging/make.sh")"
  [ "$(sha256sum < "$zip")" = "$first" ] || { echo "FAIL: a second ./run package made another $zip" >&2; exit 1; }
  say "the Windows download under Wine"
  wine_env
  mkdir -p "$BUILD/package-test"
  # shellcheck disable=SC2086
  GAVELRY_ROOT="$ROOT" GAVELRY_BUILD="$BUILD" GAVELRY_ARTIFACTS="$BUILD/package-test" \
    bash "$ROOT/tests/package/run.sh" $made
}
