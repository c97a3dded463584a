# Helpers that place targets into the application folder layout:
#   <app>/            programs (kvrbatch, stbak, TarvoKVR)
#   <app>/lib/        shared libraries of the program (libkvrcore, ...)
#   <app>/Modules/    module libraries (pairops.dll, exmod.dll, las.dll)
# The same layout is used in the build tree (build/app) and in the installation,
# with $ORIGIN-relative run paths so the folder can be moved as a whole.

# Gives a library its layer's headers, and nothing more, as its one include path:
#   tarvo_layer_headers(<target> <layer folder>)
# The folder (core, storage, modules/exmod, ...) is linked into <build>/include/<target>,
# which becomes the target's public include directory, so "core/kvr.h" resolves for the
# library and for whatever links it, and a header of a layer the target does not link
# is not found at all. The layer rules themselves are checked by the LayerIncludes test.
function(tarvo_layer_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

function(tarvo_shared_library target)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/lib
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION lib)
endfunction()

function(tarvo_program target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/lib")
  install(TARGETS ${target} RUNTIME DESTINATION .)
endfunction()

# Adds the module contract's version function (KVRModuleAbiVersion) to a module
# library; the host refuses libraries without it.
function(tarvo_module_abi target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/core/abi/module_abi_version.cpp)
  target_link_libraries(${target} PRIVATE kvrcore)
endfunction()

# Builds a module library:
#   tarvo_module(<target> <file name> EXPORTS <list file> [OUTPUT_DIRECTORY <dir>])
# The library keeps its historical file name (pairops.dll) on every platform, so macro
# files and translation files written at the stations work unchanged. <list file> names
# the module functions, one per line ("#" starts a comment); the library exports those
# and KVRModuleAbiVersion, nothing else. Without OUTPUT_DIRECTORY the library goes to
# the application folder's Modules and is installed; every module built here is
# recorded (file, list) in the global property TARVO_MODULES for the export check.
function(tarvo_module target file_name)
  cmake_parse_arguments(M "" "EXPORTS;OUTPUT_DIRECTORY" "" ${ARGN})
  if(NOT M_EXPORTS)
    message(FATAL_ERROR "tarvo_module(${target}): EXPORTS <list file> is required")
  endif()
  get_filename_component(exports ${M_EXPORTS} ABSOLUTE)
  file(STRINGS ${exports} lines)
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line)
      list(APPEND names ${line})
    endif()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "tarvo_module(${target}): ${exports} names no function")
  endif()
  list(APPEND names KVRModuleAbiVersion)
  list(JOIN names "; " joined)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${target}_exports.map)
  file(CONFIGURE OUTPUT ${map} CONTENT "{\n  global: ${joined};\n  local: *;\n};\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${exports})

  set(dir ${CMAKE_BINARY_DIR}/app/Modules)
  if(M_OUTPUT_DIRECTORY)
    set(dir ${M_OUTPUT_DIRECTORY})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${file_name} SUFFIX ".dll"
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../lib")
  tarvo_module_abi(${target})
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  # Sanitizer runtimes live in the program, so sanitized modules leave their symbols open.
  if(NOT TARVO_FUZZ AND NOT TARVO_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  set_property(GLOBAL APPEND PROPERTY TARVO_MODULES "${dir}/${file_name}.dll=${exports}")
  if(NOT M_OUTPUT_DIRECTORY)
    install(TARGETS ${target} LIBRARY DESTINATION Modules)
  endif()
endfunction()

# Adds a GoogleTest program of a layer's tests and registers its cases with CTest.
function(tarvo_test target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    TARVO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TARVO_APP_BUILD_DIR="${CMAKE_BINARY_DIR}/app")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
