# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads compilers, whose C++
# library has std::thread), linked statically so that radview.exe imports only system DLLs.
# The libraries it uses are looked for in RADVIEW_MINGW_PREFIX (scripts/build-windows.sh builds
# them there) and in the compiler's own folder, never on the build machine. Programs run through
# wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RADVIEW_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RADVIEW_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RADVIEW_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${RADVIEW_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${RADVIEW_MINGW_TRIPLE})
if(RADVIEW_MINGW_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${RADVIEW_MINGW_PREFIX})
  list(APPEND CMAKE_PREFIX_PATH ${RADVIEW_MINGW_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# zlib's static archive, not the import library of zlib1.dll beside it.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(RADVIEW_WINE wine)
  if(RADVIEW_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${RADVIEW_WINE})
  endif()
endif()
