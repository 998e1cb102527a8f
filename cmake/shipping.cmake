# The Windows programs we ship: each gets the one version block (version.rc.in) and, with every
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
  # Made again whenever the program changes or the copy is gone. strip writes the time into the
  # PE header unless SOURCE_DATE_EPOCH says which: the same program gives the same bytes.
  set(shipped ${GAVELRY_SHIP_DIR}/${target}.exe)
  add_custom_command(OUTPUT ${shipped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GAVELRY_SHIP_DIR}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} --strip-all -o ${shipped} $<TARGET_FILE:${target}>
    DEPENDS ${target}
    VERBATIM)
  add_custom_target(ship_${target} ALL DEPENDS ${shipped})
  set_property(GLOBAL APPEND PROPERTY GAVELRY_SHIPPED "${target} ${subsystem}")
endfunction()

# Called once, after every program has been declared; like the programs, the list is put in the
# folder again by any build that finds it gone.
function(gavelry_write_ship_list)
  get_property(programs GLOBAL PROPERTY GAVELRY_SHIPPED)
  list(JOIN programs "\n" lines)
  set(list ${CMAKE_BINARY_DIR}/ship_programs.txt)
  file(WRITE ${list}.new "${lines}\n")
  configure_file(${list}.new ${list} COPYONLY)
  add_custom_command(OUTPUT ${GAVELRY_SHIP_DIR}/programs.txt
    COMMAND ${CMAKE_COMMAND} -E copy ${list} ${GAVELRY_SHIP_DIR}/programs.txt
    DEPENDS ${list}
    VERBATIM)
  add_custom_target(ship_list ALL DEPENDS ${GAVELRY_SHIP_DIR}/programs.txt)
endfunction()
