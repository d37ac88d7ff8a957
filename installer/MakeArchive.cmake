# SPDX-License-Identifier: MIT
# Writes the portable archive so that the same files give the same bytes: the entries in the given
# order, each with mode 644 (755 for .exe), the time SOURCE_DATE_EPOCH (else 2026-01-01) and no
# owner; Info-ZIP's zip with -X stores no uid, gid or extra times, and the DOS time in UTC.
# cmake -DZIP_TOOL=... -DZIP=... -DSTAGE=... -DFILES=a;b;c -P MakeArchive.cmake
cmake_minimum_required(VERSION 3.25)
set(epoch 1767225600)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch $ENV{SOURCE_DATE_EPOCH})
endif()
set(normalised ${ZIP}.files)
file(REMOVE_RECURSE ${normalised} ${ZIP})
file(MAKE_DIRECTORY ${normalised})
foreach(name IN LISTS FILES)
  set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  if(name MATCHES "\\.exe$")
    list(APPEND permissions OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  endif()
  file(COPY ${STAGE}/${name} DESTINATION ${normalised} FILE_PERMISSIONS ${permissions})
  execute_process(COMMAND touch --no-dereference --date=@${epoch} ${normalised}/${name}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_TOOL} -X -D -q -9 ${ZIP} ${FILES}
                WORKING_DIRECTORY ${normalised} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${normalised})
