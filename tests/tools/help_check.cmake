# Runs every tool and script with --help and with a wrong command line.

function(expect_help name)
  execute_process(COMMAND ${ARGN} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} --help exits with ${rc}")
  endif()
  if(NOT out MATCHES "^usage: ")
    message(FATAL_ERROR "${name} --help prints no usage on stdout: [${out}]")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "${name} --help writes to stderr: [${err}]")
  endif()
  # Building or installing anything would show on the output.
  if(out MATCHES "Building|cmake|Reading package")
    message(FATAL_ERROR "${name} --help did more than print: [${out}]")
  endif()
endfunction()

function(expect_refusal name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${name}: exit ${rc} where 2 was expected")
  endif()
  if(NOT out STREQUAL "" OR err STREQUAL "")
    message(FATAL_ERROR "${name}: the complaint belongs on stderr: [${out}] [${err}]")
  endif()
endfunction()

expect_help(artpack ${ARTPACK})
expect_help(hostgame ${HOSTGAME})
expect_help(kordrum ${KORDRUM})
expect_help(scripts/play ${SOURCE_DIR}/scripts/play)
expect_help(scripts/test ${SOURCE_DIR}/scripts/test)

expect_refusal("artpack frobnicate" ${ARTPACK} frobnicate)
expect_refusal("hostgame play" ${HOSTGAME} play)
expect_refusal("kordrum" ${KORDRUM})
foreach(minutes abc -5 0 99999 12x)
  expect_refusal("kordrum run with MINUTES ${minutes}" ${KORDRUM} run /nonexistent 1 ${minutes})
endforeach()
expect_refusal("scripts/play with a bad node" ${SOURCE_DIR}/scripts/play 1x)
expect_refusal("scripts/test with an argument" ${SOURCE_DIR}/scripts/test everything)

# The Kordrum stand-in says what it is and what MINUTES means.
execute_process(COMMAND ${KORDRUM} --help OUTPUT_VARIABLE out)
if(NOT out MATCHES "stand-in for the Kordrum" OR NOT out MATCHES "MINUTES is the time")
  message(FATAL_ERROR "kordrum --help does not explain itself: [${out}]")
endif()

# The module itself answers --help with its usage text, as no failure: exit 0
# and no log line.
get_filename_component(module_dir ${VORNAS} DIRECTORY)
file(GLOB logs_before ${module_dir}/*.LOG)
execute_process(COMMAND ${VORNAS} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
file(GLOB logs_after ${module_dir}/*.LOG)
if(NOT rc EQUAL 0 OR NOT out MATCHES "The required line parameters are:" OR
   NOT out MATCHES "/srv/bbs/yolm/qelvara/VORNAS \\* /srv/bbs/yolm/")
  message(FATAL_ERROR "VORNAS --help: exit ${rc}, [${out}]")
endif()
if(NOT "${logs_before}" STREQUAL "${logs_after}")
  message(FATAL_ERROR "VORNAS --help wrote a log: ${logs_after}")
endif()
