# The automatic moc step under Ninja does not notice a header that the glob finds after its last
# run (the new Q_OBJECT class would link without its meta-object code): when the list of sources
# changes, its stamp goes, so that it runs again.
function(quorvalindo_moc_follows target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(before "")
  if(EXISTS ${list_file})
    file(READ ${list_file} before)
  endif()
  if(NOT before STREQUAL "${sources}")
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# One library per folder of src/: every .cpp/.h under it, linking only the folders it needs.
function(quorvalindo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(cpps ${sources})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(cpps)
    add_library(q_${name} STATIC ${sources})
    quorvalindo_moc_follows(q_${name} "${sources}")
    set(scope PUBLIC)
  else()
    add_library(q_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(q_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(q_${name} ${scope} ${ARG_DEPS})
endfunction()

# One GoogleTest executable per folder of tests/, run offscreen with a fixed zone and language
# (tests/support/main.cpp).
# TIMEOUT (seconds) replaces the preset's limit for every test of the folder. PANTALLA runs each test
# in the window test mode instead: on an X server and window manager of its own (tests/support/ServidorX.h).
function(quorvalindo_test name)
  cmake_parse_arguments(ARG "PANTALLA" "TIMEOUT" "DEPS" ${ARGN})
  set(limit "")
  if(ARG_TIMEOUT)
    set(limit TIMEOUT ${ARG_TIMEOUT})
  endif()
  # One variable only: CMake 3.25's test discovery cannot carry a list-valued property (each ";"
  # would start another property). The shared test entry sets the zone, language and platform.
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(ARG_PANTALLA)
    set(environment "QUORVALINDO_PANTALLA=1")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(test_${name} ${sources})
  quorvalindo_moc_follows(test_${name} "${sources}")
  target_link_libraries(test_${name} PRIVATE q_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    # Labelled with the folder: ctest -L ventanas runs the window tests.
    PROPERTIES ENVIRONMENT "${environment}" LABELS ${name} ${limit}
    DISCOVERY_MODE PRE_TEST
    # Test names keep the case's index or name: a parameter is printed as a dump of its bytes,
    # addresses included, so names would change with every build.
    NO_PRETTY_VALUES)
endfunction()
