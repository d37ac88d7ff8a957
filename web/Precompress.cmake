# SPDX-License-Identifier: MIT
# Writes FILE.gz and FILE.br beside each given file, for a web server to send as they are. The same
# file gives the same bytes: gzip -n stores no name and no time, and brotli stores neither. Both
# write to standard output, so that the files get the mode of the build's umask (brotli's own output
# files are readable by their owner alone, and a web server's user could not read them).
# cmake -DGZIP=... -DBROTLI=... -DFILES=a;b -P Precompress.cmake
cmake_minimum_required(VERSION 3.25)
foreach(file IN LISTS FILES)
  # Written anew, since writing into an old file would keep its mode.
  file(REMOVE ${file}.gz ${file}.br)
  execute_process(COMMAND ${GZIP} -9 -n -c ${file} OUTPUT_FILE ${file}.gz COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${BROTLI} --best -c ${file} OUTPUT_FILE ${file}.br
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
