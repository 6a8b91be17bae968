# Installs the build into a fresh prefix and checks that the program, its menu entry and
# its icons land where a Linux desktop looks for them.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DDATADIR=share -DBINDIR=bin -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(expected
    ${BINDIR}/kelvora-skin-generator
    ${DATADIR}/applications/kelvora-skin-generator.desktop)
foreach(size 16 32 48 64 128 256)
    list(APPEND expected ${DATADIR}/icons/hicolor/${size}x${size}/apps/kelvora-skin-generator.png)
endforeach()
foreach(path ${expected})
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()

file(READ ${PREFIX}/${DATADIR}/applications/kelvora-skin-generator.desktop entry)
foreach(line "Exec=kelvora-skin-generator" "Icon=kelvora-skin-generator")
    string(FIND "${entry}" "${line}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the menu entry lacks ${line}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
