# Paints the icons afresh with the asset tool and compares them with the committed files, byte for
# byte: the embedded 16-colour icon, its Windows copy and every file of icons/, with no size missing or left over.
# Catches a drawing changed without repainting, and a repaint that changes the embedded icon.
# cmake -DTOOL=umn_make_assets -DSOURCE=assets-folder -DOUT=scratch-folder -P CompareIcons.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/icons)
foreach(arguments "${OUT}/card.jpg;${OUT}/umnozhenie.png" "--icons;${OUT}/icons" "--ico;${OUT}/umnozhenie.ico")
    execute_process(COMMAND ${TOOL} ${arguments} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "umn_make_assets ${arguments} failed: ${status}")
    endif()
endforeach()

file(GLOB painted RELATIVE ${OUT} ${OUT}/icons/*)
file(GLOB committed RELATIVE ${SOURCE} ${SOURCE}/icons/*)
if(NOT painted STREQUAL committed)
    message(FATAL_ERROR "assets/icons holds ${committed}; the tool paints ${painted}")
endif()
set(stale)
foreach(name umnozhenie.png umnozhenie.ico ${painted})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${SOURCE}/${name}
        RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
        list(APPEND stale assets/${name})
    endif()
endforeach()
if(stale)
    message(FATAL_ERROR "${stale} differ from what umn_make_assets paints (assets/README.md says how to repaint)")
endif()
