# SPDX-License-Identifier: MIT
# Checks a shipped .exe: at most MAX_BYTES; every DLL it imports is one that Windows itself has, so
# nothing needs to lie beside it; hardened: ASLR (DYNAMIC_BASE, and HIGH_ENTROPY_VA on x86-64), DEP
# (NX_COMPAT) and TERMINAL_SERVER_AWARE; and no link time in its header (rebuilds give the same
# bytes). RELOCATABLE=OFF where the program has no relocations to use ASLR with (NSIS's stub): the
# flags are still required.
# cmake -DEXE=... -DOBJDUMP=... -DMAX_BYTES=... [-DRELOCATABLE=OFF] [-DTIMESTAMP=OFF]
#       -P CheckWindowsExe.cmake
cmake_minimum_required(VERSION 3.25)
file(SIZE ${EXE} bytes)
if(bytes GREATER MAX_BYTES)
  message(FATAL_ERROR "${EXE} has ${bytes} bytes, more than ${MAX_BYTES}")
endif()

# objdump writes the link time in the local time zone.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE headers
                COMMAND_ERROR_IS_FATAL ANY)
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

string(REGEX MATCH "DllCharacteristics[ \t]+([0-9a-fA-F]+)" characteristics "${headers}")
math(EXPR characteristics "0x${CMAKE_MATCH_1}")
set(required DYNAMIC_BASE=0x40 NX_COMPAT=0x100 TERMINAL_SERVER_AWARE=0x8000)
if(headers MATCHES "file format pei-x86-64")
  list(APPEND required HIGH_ENTROPY_VA=0x20)
endif()
set(flags "")
foreach(flag IN LISTS required)
  string(REPLACE "=" ";" flag "${flag}")
  list(GET flag 0 name)
  list(GET flag 1 bit)
  math(EXPR set "${characteristics} & ${bit}")
  if(NOT set)
    message(FATAL_ERROR "${EXE} lacks ${name} in its DllCharacteristics")
  endif()
  string(APPEND flags " ${name}")
endforeach()
if(NOT DEFINED RELOCATABLE OR RELOCATABLE)
  if(headers MATCHES "relocations stripped" OR NOT headers MATCHES "\\.reloc")
    message(FATAL_ERROR "${EXE} has no relocations: ASLR cannot move it")
  endif()
endif()
if(NOT DEFINED TIMESTAMP OR TIMESTAMP)
  if(NOT headers MATCHES "Time/Date[ \t]+Thu Jan  1 00:00:00 1970")
    string(REGEX MATCH "Time/Date[^\n]+" stamp "${headers}")
    message(FATAL_ERROR "${EXE} carries a link time: ${stamp}")
  endif()
endif()
message(STATUS "${EXE}: ${bytes} bytes, imports only system DLLs;${flags}")
