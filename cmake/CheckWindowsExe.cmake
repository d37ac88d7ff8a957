# SPDX-License-Identifier: MIT
# Checks the shipped .exe: at most MAX_BYTES after stripping, and every DLL it imports is one that
# Windows itself has, so nothing needs to lie beside it.
# cmake -DEXE=... -DOBJDUMP=... -DMAX_BYTES=... -P CheckWindowsExe.cmake
cmake_minimum_required(VERSION 3.25)
file(SIZE ${EXE} bytes)
if(bytes GREATER MAX_BYTES)
  message(FATAL_ERROR "${EXE} has ${bytes} bytes, more than ${MAX_BYTES}")
endif()

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
set(system_dlls advapi32 comctl32 gdi32 kernel32 msvcrt ole32 oleacc oleaut32 shell32 user32 uxtheme)
foreach(import IN LISTS imports)
  # The i686 import libraries spell some names in capitals, COMCTL32.DLL.
  string(TOLOWER "${import}" import)
  string(REGEX REPLACE "dll name: ([^.]+)\\.dll" "\\1" dll "${import}")
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${EXE} imports ${dll}.dll, which Windows does not have")
  endif()
endforeach()
message(STATUS "${EXE}: ${bytes} bytes, imports only system DLLs")
