# Fails when a core folder includes Qt or anything of the window (generator/): every library
# exports the source root as its include folder, so nothing else keeps the layers apart.
# Run as: cmake -DSOURCE_ROOT=... -P CheckLayers.cmake. Every folder under SOURCE_ROOT that
# holds C++ sources is core unless it is a front end or no part of the programs.
cmake_minimum_required(VERSION 3.25)
set(front_ends generator about app cli tests bench fuzz)
set(not_code build docs scripts cmake assets .git .ci)

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_ROOT} ${SOURCE_ROOT}/*)
set(core_folders)
set(faults "")
foreach(folder ${folders})
    if(NOT IS_DIRECTORY ${SOURCE_ROOT}/${folder} OR folder IN_LIST front_ends OR folder IN_LIST not_code
       OR folder MATCHES "^build")
        continue()
    endif()
    file(GLOB_RECURSE sources ${SOURCE_ROOT}/${folder}/*.h ${SOURCE_ROOT}/${folder}/*.cpp
         ${SOURCE_ROOT}/${folder}/*.h.in)
    if(NOT sources)
        continue()
    endif()
    list(APPEND core_folders ${folder})
    foreach(source ${sources})
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${includes})
            if(line MATCHES "[<\"](Q[A-Za-z0-9_]*|qt[a-z0-9_]*\\.h|Qt[A-Za-z0-9_]*/[^>\"]*)[>\"]"
               OR line MATCHES "[<\"]generator/")
                file(RELATIVE_PATH shown ${SOURCE_ROOT} ${source})
                string(APPEND faults "\n  ${shown}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(NOT core_folders)
    message(FATAL_ERROR "no core folder found under ${SOURCE_ROOT}")
endif()
if(faults)
    message(FATAL_ERROR "core folders include Qt or the window:${faults}")
endif()
message(STATUS "core folders free of Qt and of generator/: ${core_folders}")
