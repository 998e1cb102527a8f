# The controls' font and texts as a user sees them under Wine: label_fit.exe makes each control
# from lotpage's own table with its own font, checks that GDI picked "MS Sans Serif" and that
# every text fits its control across and down; it also measures the result list's columns at
# the window's size at start (kept in the case's folder, not failed: see label_fit.cpp).
require "$WIN_BIN/label_fit.exe"
new_case label_fit
if ! (cd "$CASE_DIR" && wine "$WIN_BIN/label_fit.exe" lotpage > fit.out 2> fit.err); then
  fail "lotpage's texts in the font GDI picks: $(grep -h '^FAIL\|usage' "$CASE_DIR/fit.out" "$CASE_DIR/fit.err" | tr -d '\r' | head -n 5)"
fi
expect_eq "lotpage's control font" 'lotpage: face "MS Sans Serif", height 13' "$(tr -d '\r' < "$CASE_DIR/fit.out" | sed -n 1p)"
