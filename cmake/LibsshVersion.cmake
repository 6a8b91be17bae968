# The libssh versions publishing/SftpConnection.cpp is written for. It sends batched SFTP
# requests on libssh's channel between libssh's own calls and reads their answers itself,
# which holds only while libssh keeps no request outstanding and nothing buffered between its
# calls, as 0.10 does; 0.10.6 mends the flaws found in 0.10's SFTP and key exchange. 0.11
# brings asynchronous SFTP calls of its own, which should replace that code rather than meet it.
#
# Included by publishing/CMakeLists.txt; run alone with -DKELVORA_LIBSSH_VERSION=X.Y.Z -P to
# check one version.
function(kelvora_check_libssh_version version)
    if(version VERSION_LESS 0.10.6 OR NOT version VERSION_LESS 0.11)
        message(FATAL_ERROR "libssh ${version} found, but publishing needs libssh 0.10.6 or later, below 0.11: "
            "SftpConnection writes batched SFTP requests on libssh 0.10's channel between its calls, "
            "which other versions do not promise to allow. Install libssh-dev of Debian 12 (0.10.6), "
            "or port SftpConnection to 0.11's own asynchronous SFTP calls.")
    endif()
    message(STATUS "libssh ${version}: within the bound publishing is written for (0.10.6 or later, below 0.11)")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED KELVORA_LIBSSH_VERSION)
    kelvora_check_libssh_version(${KELVORA_LIBSSH_VERSION})
endif()
