# SPDX-License-Identifier: MIT
# Where the desktop entry and the AppStream metainfo of tubolin are, for the install rules and for
# the tests that validate them, and the id the program gives itself. It only names and configures
# files.
set(TUBOLIN_APP_ID io.github.tubolin.Tubolin)
set(TUBOLIN_DESKTOP_FILE ${PROJECT_SOURCE_DIR}/res/${TUBOLIN_APP_ID}.desktop)
# The release in the metainfo follows project(VERSION).
set(TUBOLIN_METAINFO_FILE ${PROJECT_BINARY_DIR}/${TUBOLIN_APP_ID}.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/res/${TUBOLIN_APP_ID}.metainfo.xml.in ${TUBOLIN_METAINFO_FILE}
               @ONLY)
