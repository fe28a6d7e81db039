# GoogleTest built from source for the Windows target: Debian's googletest package ships the
# sources, and the build machine's own libraries are for Linux.
set(lorvane_googletest_source "/usr/src/googletest" CACHE PATH "GoogleTest's source tree")
if(NOT EXISTS "${lorvane_googletest_source}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest sources not found in ${lorvane_googletest_source} (googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory("${lorvane_googletest_source}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
