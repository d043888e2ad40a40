# One static library per source folder, so tests link only what they need.
# Sources are found by glob: adding a file to a folder needs no edit here.
function(pelmor_module name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "(/main|_main)\\.cpp$")
  list(FILTER srcs INCLUDE REGEX "\\.(cpp|h)$")
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A folder whose first window has not landed yet.
    add_library(pelmor_${name} INTERFACE)
    target_include_directories(pelmor_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(pelmor_${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(pelmor_${name} STATIC ${srcs})
  target_include_directories(pelmor_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(pelmor_${name} PUBLIC ${ARGN})
endfunction()

# One test program per source folder: tests/<folder>/*.cpp.
function(pelmor_tests name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(tests_${name} ${srcs})
  target_link_libraries(tests_${name} PRIVATE pelmor_test_support ${ARGN})
  # The folder's fixtures stay at its top, shared by the tests of its rooms.
  target_include_directories(tests_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(tests_${name}
    # One variable only: a list here would be split into separate properties.
    # The test main chooses the offscreen platform itself.
    PROPERTIES ENVIRONMENT "PELMOR_BIN_DIR=$<TARGET_FILE_DIR:pelmor>"
    DISCOVERY_TIMEOUT 60)
endfunction()
