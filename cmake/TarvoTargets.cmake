# Helpers that place targets into the application folder layout:
#   <app>/            programs (kvrbatch, stbak, TarvoKVR)
#   <app>/lib/        shared libraries of the program (libkvrcore, ...)
#   <app>/Modules/    module libraries (pairops.dll, exmod.dll, las.dll)
# The same layout is used in the build tree (build/app) and in the installation,
# with $ORIGIN-relative run paths so the folder can be moved as a whole.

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

# A module library keeps its historical file name (pairops.dll) on every platform,
# so macro files and translation files written at the stations work unchanged.
function(tarvo_module target file_name)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${file_name} SUFFIX ".dll"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app/Modules
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../lib")
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  install(TARGETS ${target} LIBRARY DESTINATION Modules)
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
