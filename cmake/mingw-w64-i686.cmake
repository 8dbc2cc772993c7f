# Cross-builds for Windows (i686) with Debian's mingw-w64 compilers. The posix thread variant
# gives std::thread and std::mutex; everything is linked statically, so the programs need no DLL
# beyond Windows' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(QUENDRAL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
