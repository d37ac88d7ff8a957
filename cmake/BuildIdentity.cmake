# SPDX-License-Identifier: MIT
# Writes the version as the build shows it, at every build: the plain version for a listed release,
# else the version and the commit's first seven hex digits, "1.1.0.0 (a1b2c3d)". A file is written
# only when its text changes, so that nothing is rebuilt for nothing.
#   cmake -DSOURCE_DIR=... -DVERSION=1.1.0.0 -DIDENTITY=... -DHEADER=build_id.h -DLABEL=build_id.txt
#         -P BuildIdentity.cmake
# IDENTITY, which scripts/release passes in (TUBOLIN_BUILD_ID), is "release" or the full commit.
# Empty, the commit is asked of git where SOURCE_DIR is the top of a work tree, else read from
# res/commit, which git archive fills in (export-subst). That commit is a release when a
# `releases` file lists it with VERSION: the one in SOURCE_DIR, or in a work tree the newest one
# on any branch or tag, since a release's own commit cannot list itself; and in a work tree no
# tracked file may differ from it. A commit known by neither way is shown as "(?)": such a build
# cannot say what it is. The rule: doc/building-and-testing.md#versions-and-releases.
cmake_minimum_required(VERSION 3.25)
foreach(var SOURCE_DIR VERSION HEADER LABEL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "BuildIdentity.cmake: ${var} is not defined")
  endif()
endforeach()

set(hex40 "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]")
set(hex40 "^${hex40}${hex40}${hex40}${hex40}$")

# git_output(VARIABLE ARGS...): git's output in SOURCE_DIR, empty when git fails or is missing.
function(git_output variable)
  set(out "")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ${ARGN} OUTPUT_VARIABLE out
                    ERROR_QUIET RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0)
      set(out "")
    endif()
  endif()
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()
# Only the tree's own repository: a source archive unpacked inside another one is not its commit.
git_output(top rev-parse --show-toplevel)
file(REAL_PATH ${SOURCE_DIR} source_real)
set(work_tree FALSE)
if(top)
  file(REAL_PATH ${top} top)
  if(top STREQUAL source_real)
    set(work_tree TRUE)
  endif()
endif()

# is_release(COMMIT VARIABLE): whether a releases file lists COMMIT as VERSION: the tree's own, or
# in a work tree the newest on any branch or tag.
function(is_release commit variable)
  set(lines "")
  if(EXISTS ${SOURCE_DIR}/releases)
    file(STRINGS ${SOURCE_DIR}/releases lines)
  endif()
  if(work_tree)
    git_output(newest log --all -1 --format=%H -- releases)
    if(newest)
      git_output(newest_list show ${newest}:releases)
      string(REPLACE "\n" ";" newest_list "${newest_list}")
      list(APPEND lines ${newest_list})
    endif()
  endif()
  list(FIND lines "${VERSION} ${commit}" found)
  if(found GREATER -1)
    set(${variable} TRUE PARENT_SCOPE)
  else()
    set(${variable} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(commit "")
set(release FALSE)
if(IDENTITY STREQUAL "release")
  set(release TRUE)
elseif(IDENTITY MATCHES "${hex40}")
  set(commit ${IDENTITY})
  is_release(${commit} release)
elseif(NOT IDENTITY STREQUAL "")
  message(FATAL_ERROR "BuildIdentity.cmake: TUBOLIN_BUILD_ID is 'release', a commit or empty, "
                      "not '${IDENTITY}'")
elseif(work_tree)
  git_output(commit rev-parse HEAD)
  is_release(${commit} release)
  git_output(changes status --porcelain --untracked-files=no)
  if(NOT changes STREQUAL "")
    set(release FALSE)
  endif()
elseif(EXISTS ${SOURCE_DIR}/res/commit)
  file(STRINGS ${SOURCE_DIR}/res/commit archived LIMIT_COUNT 1)
  if(archived MATCHES "${hex40}")
    set(commit ${archived})
    is_release(${commit} release)
  endif()
endif()

if(release)
  set(label ${VERSION})
elseif(commit)
  string(SUBSTRING ${commit} 0 7 short)
  set(label "${VERSION} (${short})")
else()
  set(label "${VERSION} (?)")
endif()

# The header serves C++ and the resource compiler alike: no #pragma once, whose line windres would
# meet.
set(header "// Written by cmake/BuildIdentity.cmake.
#ifndef TUBOLIN_BUILD_ID_H
#define TUBOLIN_BUILD_ID_H
#define TUBOLIN_VERSION_LABEL \"${label}\"
#endif
")
file(CONFIGURE OUTPUT ${HEADER} CONTENT "${header}" @ONLY)
file(CONFIGURE OUTPUT ${LABEL} CONTENT "${label}\n" @ONLY)
