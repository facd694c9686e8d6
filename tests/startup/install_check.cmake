# Checks `cmake --install` of the build in BUILD_DIR into a fresh prefix: the
# module directory holds a stripped VORNAS, every data file of the build's
# module directory, and the sysop's guide as README.md.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
set(dir ${PREFIX}/qelvara)

file(GLOB built RELATIVE ${BUILD_DIR}/module ${BUILD_DIR}/module/*)
list(REMOVE_ITEM built VORNAS)
foreach(name ${built})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILD_DIR}/module/${name} ${dir}/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} not installed as built")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GUIDE} ${dir}/README.md
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "README.md is not the sysop's guide")
endif()

if(NOT EXISTS ${dir}/VORNAS)
  message(FATAL_ERROR "VORNAS not installed")
endif()
execute_process(COMMAND ${READELF} -S ${dir}/VORNAS OUTPUT_VARIABLE sections RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "readelf failed on the installed VORNAS")
endif()
if(sections MATCHES "\\.symtab" OR sections MATCHES "\\.debug_")
  message(FATAL_ERROR "the installed VORNAS is not stripped")
endif()
execute_process(COMMAND ${dir}/VORNAS OUTPUT_VARIABLE usage RESULT_VARIABLE result)
if(NOT usage MATCHES "The required line parameters are")
  message(FATAL_ERROR "the installed VORNAS does not run: ${result}")
endif()
file(REMOVE_RECURSE ${PREFIX})
