# The Windows programs we ship: each gets the one version block (version.rc.in) and, after every
# build, a stripped copy in build/win32/ship/, the folder the packages are made from. The list
# ship/programs.txt (program and subsystem, one a line) tells the shipped-program test what to check.
set(GAVELRY_SHIP_DIR ${CMAKE_BINARY_DIR}/ship)

# SUBSYSTEM is GUI or CONSOLE: what the program must be, checked in the shipped file.
function(gavelry_ship_program target subsystem description)
  set(GAVELRY_PROGRAM ${target})
  set(GAVELRY_FILE_DESCRIPTION "${description}")
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GAVELRY_SHIP_DIR}
    COMMAND ${CMAKE_STRIP} --strip-all -o ${GAVELRY_SHIP_DIR}/${target}.exe $<TARGET_FILE:${target}>
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY GAVELRY_SHIPPED "${target} ${subsystem}")
endfunction()

# Called once, after every program has been declared.
function(gavelry_write_ship_list)
  get_property(programs GLOBAL PROPERTY GAVELRY_SHIPPED)
  list(JOIN programs "\n" lines)
  file(WRITE ${GAVELRY_SHIP_DIR}/programs.txt "${lines}\n")
endfunction()
