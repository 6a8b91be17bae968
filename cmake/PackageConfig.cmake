# Read by cpack before it packages (CPACK_PROJECT_CONFIG_FILE). Every file of the package
# gets the time the build was configured with (cmake/SourceDate.cmake: the source's last
# commit), so packages built from one commit on different days are the same byte for byte;
# a SOURCE_DATE_EPOCH given by the caller is kept.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_KELVORA_SOURCE_DATE_EPOCH}")
endif()
