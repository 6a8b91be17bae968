# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE). Every file of the package
# gets the time of the source's last commit, so packages built from one commit at different
# times are the same byte for byte; a SOURCE_DATE_EPOCH given by the caller is kept.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_KELVORA_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE last_commit OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE git_failed ERROR_QUIET)
    if(NOT git_failed AND last_commit MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} "${last_commit}")
    else()
        # Without git (or outside a clone) the sources' own time stands in for the commit's.
        file(TIMESTAMP "${CPACK_KELVORA_SOURCE_DIR}/CMakeLists.txt" source_time "%s" UTC)
        set(ENV{SOURCE_DATE_EPOCH} "${source_time}")
    endif()
endif()
