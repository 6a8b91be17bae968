# Run by cpack on the files to be packaged (CPACK_PRE_BUILD_SCRIPTS): strips every program
# and library as Debian's dh_strip does, symbols and the compiler's notes alike, so lintian
# finds no section a binary does not need.
file(GLOB_RECURSE candidates LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(file IN LISTS candidates)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")  # "\x7fELF"
        continue()
    endif()
    if(file MATCHES "\\.so$")
        set(how --strip-unneeded)
    else()
        set(how --strip-all)
    endif()
    execute_process(COMMAND strip ${how} --remove-section=.comment --remove-section=.note "${file}"
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
