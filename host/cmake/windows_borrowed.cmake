# The one piece of the build machine the Windows cross build uses: nlohmann/json, which is
# headers only and the same on every platform. Only its own folder is put on the include
# path (through a link in the build folder), never /usr/include, whose Linux headers would
# shadow mingw-w64's.
set(lorvane_json_headers "/usr/include/nlohmann" CACHE PATH "nlohmann/json's header folder")
if(NOT EXISTS "${lorvane_json_headers}/json.hpp")
  message(FATAL_ERROR "nlohmann/json not found in ${lorvane_json_headers} (nlohmann-json3-dev)")
endif()
set(lorvane_json_include "${CMAKE_BINARY_DIR}/borrowed-include")
file(MAKE_DIRECTORY "${lorvane_json_include}")
file(CREATE_LINK "${lorvane_json_headers}" "${lorvane_json_include}/nlohmann" SYMBOLIC)
add_library(lorvane_borrowed_json INTERFACE)
target_include_directories(lorvane_borrowed_json SYSTEM INTERFACE "${lorvane_json_include}")
add_library(nlohmann_json::nlohmann_json ALIAS lorvane_borrowed_json)
