# Fails when a page of the main window includes another page, the frame or the commands
# handler, or reaches below the skin session for the person's state (the documents, the
# files, the history): a page shows the session and sends it the person's actions, nothing
# more. Run as: cmake -DPAGES=.../generator/pages -P CheckPages.cmake
cmake_minimum_required(VERSION 3.25)
set(pages SettingsPage GenerationPage GeneratedPage PreviewPage)
set(below_session
    "generation/GenerationRun\\.h" "generation/MergeRun\\.h" "reading/" "saving/" "publishing/"
    "settings/SettingsFile\\.h" "session/SessionHistory\\.h" "design/ContrastRepair\\.h" "preview/PreviewFolder\\.h")

file(GLOB sources ${PAGES}/*.h ${PAGES}/*.cpp)
if(NOT sources)
    message(FATAL_ERROR "no page sources under ${PAGES}")
endif()
set(faults "")
foreach(source ${sources})
    get_filename_component(own ${source} NAME_WE)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        set(fault "")
        foreach(page ${pages})
            if(line MATCHES "[<\"]generator/pages/${page}\\.h[>\"]" AND NOT own STREQUAL page)
                set(fault "includes the page ${page}")
            endif()
        endforeach()
        if(line MATCHES "[<\"]generator/window/(TForm4|WindowCommands|FrameFilters)")
            set(fault "includes the frame")
        endif()
        foreach(layer ${below_session})
            if(line MATCHES "[<\"]${layer}")
                set(fault "reaches below the session")
            endif()
        endforeach()
        if(fault)
            get_filename_component(shown ${source} NAME)
            string(APPEND faults "\n  ${shown} ${fault}: ${line}")
        endif()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "pages reach past the session:${faults}")
endif()
message(STATUS "pages keep to the session")
