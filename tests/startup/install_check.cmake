# Checks `cmake --install` of the build in BUILD_DIR into a fresh prefix: the
# module directory holds a stripped VORNAS, every data file of the build's
# module directory, and the sysop's guide as README.md.  The prefix is a short
# temporary directory, so that a checkout at any depth passes; the module run
# from too deep a directory names the limit and the length it got.
execute_process(COMMAND mktemp -d /tmp/vornas-install.XXXXXX OUTPUT_VARIABLE PREFIX
                RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mktemp failed: ${result}")
endif()

# A failure removes the prefix before it stops the check.
function(fail text)
  file(REMOVE_RECURSE ${PREFIX})
  message(FATAL_ERROR "${text}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  fail("cmake --install failed: ${result}")
endif()
set(dir ${PREFIX}/qelvara)

file(GLOB built RELATIVE ${BUILD_DIR}/module ${BUILD_DIR}/module/*)
list(REMOVE_ITEM built VORNAS)
foreach(name ${built})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${BUILD_DIR}/module/${name} ${dir}/${name}
                  RESULT_VARIABLE differs)
  if(differs)
    fail("${name} not installed as built")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${GUIDE} ${dir}/README.md
                RESULT_VARIABLE differs)
if(differs)
  fail("README.md is not the sysop's guide")
endif()

if(NOT EXISTS ${dir}/VORNAS)
  fail("VORNAS not installed")
endif()
execute_process(COMMAND ${READELF} -S ${dir}/VORNAS OUTPUT_VARIABLE sections RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  fail("readelf failed on the installed VORNAS")
endif()
if(sections MATCHES "\\.symtab" OR sections MATCHES "\\.debug_")
  fail("the installed VORNAS is not stripped")
endif()
execute_process(COMMAND ${dir}/VORNAS OUTPUT_VARIABLE usage RESULT_VARIABLE result)
if(NOT usage MATCHES "The required line parameters are")
  fail("the installed VORNAS does not run: ${result}")
endif()

# The same binary 120 characters deep: too long a directory for the module's
# file names.
set(deep ${PREFIX}/qelvara)
string(LENGTH "${deep}/" length)
while(length LESS 121)
  set(deep ${deep}/deeper)
  string(LENGTH "${deep}/" length)
endwhile()
file(MAKE_DIRECTORY ${deep})
file(COPY ${dir}/VORNAS DESTINATION ${deep})
execute_process(COMMAND ${deep}/VORNAS 1 /tmp/ OUTPUT_VARIABLE said RESULT_VARIABLE result)
set(expected "ERROR: The module's directory is too long.  It has ${length} characters; the limit is 107.")
string(FIND "${said}" "${expected}" at)
if(NOT result EQUAL 1 OR at EQUAL -1)
  fail("VORNAS ${length} characters deep: exit ${result}, [${said}]")
endif()
file(REMOVE_RECURSE ${PREFIX})
