# What the Windows program needs beside it, as paths on the build machine: Qt's DLLs and MinGW's
# runtime (Windows has no run path), and Qt's plugins by the folder they go in. The installed
# folder (cmake --install, which scripts/windows stages from) and the test programs in the build
# tree both take them from here.
get_target_property(qtCoreDll Qt${UMN_QT}::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(UMN_QT_BIN ${qtCoreDll} DIRECTORY)
get_filename_component(UMN_QT_PREFIX ${UMN_QT_BIN} DIRECTORY)

set(UMN_WINDOWS_DLLS)
foreach(module Core Gui Widgets)
    list(APPEND UMN_WINDOWS_DLLS ${UMN_QT_BIN}/Qt${UMN_QT}${module}.dll)
endforeach()
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND UMN_WINDOWS_DLLS ${dll})
endforeach()
# The platform, the desktop's look, and the reader of the card's JPEG.
set(UMN_WINDOWS_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll)

set(plugins ${UMN_WINDOWS_PLUGINS})
list(TRANSFORM plugins PREPEND ${UMN_QT_PREFIX}/plugins/)
foreach(file ${UMN_WINDOWS_DLLS} ${plugins})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing")
    endif()
endforeach()
