# System DLLs that only some roads of the setup need are delay-loaded: the loader maps them on the
# first call into them, not when the program starts. A quiet run or a run refused at start-up then
# never pays for the shell, COM, WinINet or the common controls (whose start also brings up the
# display driver and the theme engine).
#   quenx_delay_imports(TARGET dll...)   links TARGET (PUBLIC) against delay-load import libraries.
function(quenx_delay_imports target)
  set(folder ${CMAKE_BINARY_DIR}/delayimp)
  file(MAKE_DIRECTORY ${folder})
  set(libraries)
  foreach(dll IN LISTS ARGN)
    set(library ${folder}/lib${dll}_delay.a)
    add_custom_command(
      OUTPUT ${library}
      COMMAND ${CMAKE_SOURCE_DIR}/cmake/delay-import-lib.sh ${QUENX_TRIPLET} ${dll}.dll ${library}
      DEPENDS ${CMAKE_SOURCE_DIR}/cmake/delay-import-lib.sh
      COMMENT "Delay-load import library for ${dll}.dll")
    list(APPEND libraries ${library})
  endforeach()
  add_custom_target(${target}_delay_imports DEPENDS ${libraries})
  add_dependencies(${target} ${target}_delay_imports)
  target_link_libraries(${target} PUBLIC ${libraries})
endfunction()
