# SPDX-License-Identifier: MIT
# cmake -DPREFIX=<installed tree> -P CheckInstallTree.cmake
# Fails unless the tree holds the program, its desktop entry and metainfo, and the icon the entry
# names in every size the icon theme is given, each PNG really of its nominal size.
if(NOT IS_DIRECTORY "${PREFIX}")
  message(FATAL_ERROR "No installed tree at '${PREFIX}'")
endif()

if(NOT EXISTS "${PREFIX}/bin/tubolin" OR IS_DIRECTORY "${PREFIX}/bin/tubolin")
  message(FATAL_ERROR "bin/tubolin is not installed")
endif()

file(GLOB desktop_files "${PREFIX}/share/applications/*.desktop")
list(LENGTH desktop_files count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "Expected one desktop entry, found: ${desktop_files}")
endif()
get_filename_component(app_id "${desktop_files}" NAME_WLE)
if(NOT EXISTS "${PREFIX}/share/metainfo/${app_id}.metainfo.xml")
  message(FATAL_ERROR "No metainfo for ${app_id}")
endif()

file(STRINGS "${desktop_files}" icon_lines REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon_lines}")
if(NOT icon STREQUAL app_id)
  message(FATAL_ERROR "The desktop entry names the icon '${icon}', not '${app_id}'")
endif()

set(hicolor "${PREFIX}/share/icons/hicolor")
if(NOT EXISTS "${hicolor}/scalable/apps/${icon}.svg")
  message(FATAL_ERROR "No scalable icon ${icon}.svg")
endif()
foreach(size 32 48 64 128 256)
  set(png "${hicolor}/${size}x${size}/apps/${icon}.png")
  if(NOT EXISTS "${png}")
    message(FATAL_ERROR "No ${size}x${size} icon")
  endif()
  # The PNG signature, then the IHDR chunk whose data starts with the 32-bit width and height.
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 16 dimensions)
  math(EXPR expected "(${size} << 32) | ${size}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR actual "0x${dimensions}" OUTPUT_FORMAT HEXADECIMAL)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT actual STREQUAL expected)
    message(FATAL_ERROR "${png} is not a ${size}x${size} PNG (header ${header})")
  endif()
endforeach()
