# Cross-built Windows tests run under Wine: CTest starts each test program
# through the loader, in a Wine prefix of the build folder's own that the
# wine_prefix test makes once (wineboot, 10-20 s, about 700 MB); every
# Windows test needs it (the wine_prefix fixture).
find_program(KORVESSA_WINE_LOADER wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(KORVESSA_WINE_LOADER wine64 wine)
get_filename_component(_wine_dir ${KORVESSA_WINE_LOADER} DIRECTORY)
find_program(KORVESSA_WINESERVER wineserver PATHS ${_wine_dir} /usr/lib/wine NO_DEFAULT_PATH)
if(NOT KORVESSA_WINE_LOADER OR NOT KORVESSA_WINESERVER)
  message(WARNING "Wine was not found (Debian: apt-get install wine64): "
                  "the Windows tests cannot run here")
  return()
endif()
set(KORVESSA_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH "The tests' Wine prefix")
set(KORVESSA_WINE_ENVIRONMENT WINEPREFIX=${KORVESSA_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${KORVESSA_WINE_ENVIRONMENT} ${KORVESSA_WINE_LOADER})
