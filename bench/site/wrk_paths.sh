# Sourced by the site benchmarks: writes wrk's request script that asks for the paths of a file
# (one a line) in turn.
paths_lua() {  # PATHS_FILE LUA_FILE
  cat >"$2" <<LUA
local paths = {}
for line in io.lines("$1") do paths[#paths + 1] = line end
local i = 0
request = function()
  i = i + 1
  return wrk.format("GET", paths[(i % #paths) + 1])
end
LUA
}
