# The one time every dated thing the build makes takes, so a build on any day of the same
# commit gives the same files: SOURCE_DATE_EPOCH when the caller sets it, else the time of the
# source's last commit, else (no git, or not a clone) the time of this file's CMakeLists.txt.
# Set when the build is configured; configuring runs again when the commit changes.
#   KELVORA_SOURCE_DATE_EPOCH  seconds since 1970, UTC
#   KELVORA_SOURCE_DATE_MONTH  "December 2026", as a manual page dates itself
#   KELVORA_SOURCE_DATE_DAY    "2026-12-22"
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(KELVORA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_program(KELVORA_GIT git)
    set(last_commit "")
    if(KELVORA_GIT)
        execute_process(COMMAND ${KELVORA_GIT} -C "${PROJECT_SOURCE_DIR}" log -1 --format=%ct
                        OUTPUT_VARIABLE last_commit OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE git_failed ERROR_QUIET)
        # A new commit, checked out or made, configures the build again.
        execute_process(COMMAND ${KELVORA_GIT} -C "${PROJECT_SOURCE_DIR}" rev-parse --git-path HEAD
                                --git-path packed-refs --symbolic-full-name HEAD
                        OUTPUT_VARIABLE git_paths OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REPLACE "\n" ";" git_paths "${git_paths}")
        foreach(path IN LISTS git_paths)
            if(path MATCHES "^refs/")
                execute_process(COMMAND ${KELVORA_GIT} -C "${PROJECT_SOURCE_DIR}" rev-parse --git-path "${path}"
                                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            endif()
            if(NOT IS_ABSOLUTE "${path}")
                set(path "${PROJECT_SOURCE_DIR}/${path}")
            endif()
            if(EXISTS "${path}")
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
            endif()
        endforeach()
    endif()
    if(last_commit MATCHES "^[0-9]+$")
        set(KELVORA_SOURCE_DATE_EPOCH "${last_commit}")
    else()
        file(TIMESTAMP "${PROJECT_SOURCE_DIR}/CMakeLists.txt" KELVORA_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()

# string(TIMESTAMP) reads SOURCE_DATE_EPOCH: the dates below are of that time, not of today.
set(ENV{SOURCE_DATE_EPOCH} "${KELVORA_SOURCE_DATE_EPOCH}")
string(TIMESTAMP month_number "%m" UTC)
string(TIMESTAMP year "%Y" UTC)
set(month_names January February March April May June July August September October November December)
math(EXPR month_index "${month_number} - 1")
list(GET month_names ${month_index} month_name)
set(KELVORA_SOURCE_DATE_MONTH "${month_name} ${year}")
string(TIMESTAMP KELVORA_SOURCE_DATE_DAY "%Y-%m-%d" UTC)
# Qt's resources in the format without file times: a file's modification time would else go
# into the program.
set(KELVORA_RCC_OPTIONS --format-version 1)
message(STATUS "Dated files take the time ${KELVORA_SOURCE_DATE_EPOCH} (${KELVORA_SOURCE_DATE_DAY})")
