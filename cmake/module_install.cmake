# `cmake --install`: the module directory as a sysop copies it into a board,
# with a stripped binary, the data files of build/module/ and the sysop's guide
# as its README.  `cmake --install build --prefix /srv/bbs/yolm` makes
# /srv/bbs/yolm/qelvara/; VORNAS_INSTALL_DIR names that last folder.
set(VORNAS_INSTALL_DIR "qelvara" CACHE STRING
    "Module directory under the install prefix (relative) or an absolute path")

install(TARGETS VORNAS RUNTIME DESTINATION ${VORNAS_INSTALL_DIR})
# Whatever the build put in the module directory, but no files a run there
# may have left (configuration, logs, node files, temporary copies).
install(DIRECTORY ${VORNAS_MODULE_DIR}/ DESTINATION ${VORNAS_INSTALL_DIR}
        PATTERN "VORNAS" EXCLUDE
        PATTERN "QELVARA.CFG" EXCLUDE
        PATTERN "*.LOG" EXCLUDE
        PATTERN "*.tmp" EXCLUDE
        PATTERN "*.new" EXCLUDE
        PATTERN "KWO_*" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/docs/sysop.md DESTINATION ${VORNAS_INSTALL_DIR}
        RENAME README.md)

# The shipped binary carries no symbols, whatever the build type.
if(CMAKE_STRIP)
  install(CODE "
    if(IS_ABSOLUTE \"${VORNAS_INSTALL_DIR}\")
      set(vornas_installed \"\$ENV{DESTDIR}${VORNAS_INSTALL_DIR}/VORNAS\")
    else()
      set(vornas_installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VORNAS_INSTALL_DIR}/VORNAS\")
    endif()
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-all \"\${vornas_installed}\"
                    RESULT_VARIABLE vornas_strip_result)
    if(NOT vornas_strip_result EQUAL 0)
      message(FATAL_ERROR \"strip failed on \${vornas_installed}\")
    endif()")
endif()
