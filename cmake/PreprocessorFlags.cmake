# SPDX-License-Identifier: MIT
# CMake starts CMAKE_CXX_FLAGS from the environment's CXXFLAGS but ignores CPPFLAGS, where
# dpkg-buildflags puts -D_FORTIFY_SOURCE=2: the first configuration takes both (debhelper already
# adds CPPFLAGS to CXXFLAGS, and then they are not added twice). Included before project().
if(DEFINED ENV{CPPFLAGS})
  string(FIND " $ENV{CXXFLAGS} " " $ENV{CPPFLAGS} " in_cxxflags)
  if(in_cxxflags EQUAL -1)
    set(CMAKE_CXX_FLAGS_INIT "$ENV{CPPFLAGS}")
  endif()
endif()
