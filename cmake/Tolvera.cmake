# How the system's programs, modules and tests are built.
#
# The platform layer is a static library linked once into every program, whole, with its symbols
# exported, so that the modules a program loads (.DLL, .VBX: ELF shared objects) bind to the one
# copy in the process. Modules therefore never link the platform themselves.

# tolvera_module(<target> <file name> SOURCES ... [LINKS <module targets>...])
function(tolvera_module target file_name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  get_filename_component(stem ${file_name} NAME_WE)
  get_filename_component(ext ${file_name} LAST_EXT)
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/cmake/empty_module.cpp)
  endif()
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${ext}
                        CXX_VISIBILITY_PRESET default)
  target_link_libraries(${target} PUBLIC platform_headers ${ARG_LINKS})
endfunction()

# Links the platform into an executable so that modules loaded by it find the platform's symbols.
function(tolvera_link_platform target)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,platform>")
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
endfunction()

# tolvera_program(<target> <file name> SOURCES ... [LINKS ...])
function(tolvera_program target file_name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  get_filename_component(stem ${file_name} NAME_WE)
  get_filename_component(ext ${file_name} LAST_EXT)
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${PROJECT_SOURCE_DIR}/cmake/empty_program.cpp)
  endif()
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${stem} SUFFIX "${ext}")
  tolvera_link_platform(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS})
endfunction()

# Each test runs in a process of its own (gtest_discover_tests); a test program also runs once
# whole, its tests in a random order, so that a test which depends on what another left behind
# (the working directory, a global setting, a window) fails there. The order's seed is printed
# ("Randomizing tests' orders with a seed of N"); GTEST_RANDOM_SEED=N replays it. The run has a
# folder of its own, so that it never meets the single tests' screenshots and files.
function(tolvera_whole_run target)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}.whole)
  file(MAKE_DIRECTORY ${folder})
  add_test(NAME ${target}.whole_shuffled COMMAND ${target} --gtest_shuffle WORKING_DIRECTORY ${folder})
  set_tests_properties(${target}.whole_shuffled PROPERTIES LABELS whole TIMEOUT 600)
endfunction()

# tolvera_unit_test(<target> SOURCES ... [LINKS ...] [LABELS ...])
# Unit tests carry the label "unit" and run a second time under the sanitizers.
add_custom_target(unit_tests)
function(tolvera_unit_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  tolvera_link_platform(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock tolvera_test_support)
  add_dependencies(unit_tests ${target})
  gtest_discover_tests(${target} PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  tolvera_whole_run(${target})
endfunction()

# tolvera_system_test(<target> SOURCES ...): end-to-end tests, not repeated under the sanitizers.
function(tolvera_system_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  tolvera_link_platform(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gmock tolvera_test_support)
  gtest_discover_tests(${target} PROPERTIES LABELS system DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  tolvera_whole_run(${target})
endfunction()

# tolvera_x_server_test(<target> SOURCES ... LABEL <label> [LINKS ...] [DEFINITIONS ...]
#                       [DEPENDS ...] [TIMEOUT <seconds>]): a test that drives programs under an X
# server of its own (tests/support/x_server.h), run as one test labelled "system" and <label>;
# its skip for missing tools counts as a skip.
function(tolvera_x_server_test target)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LINKS;DEFINITIONS;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE GTest::gtest tolvera_test_support ${ARG_LINKS})
  if(ARG_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
  endif()
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES LABELS "system;${ARG_LABEL}" TIMEOUT ${ARG_TIMEOUT}
                       SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, so that a new module's tests, tools or
# benchmarks need no edit of a shared list.
function(tolvera_add_subdirectories)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(name ${child} NAME)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt AND NOT name STREQUAL "support")
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tolvera_form_descriptions(<target> <file.frm>...): compiles form descriptions into a program.
# Each "dir/name.frm" becomes the generated header "dir/name.frm.h" (under the build tree's
# generated/ folder, which mirrors the source tree and is added to the target's include path),
# defining `frm::name`, a std::string_view of the description's text.
function(tolvera_form_descriptions target)
  set(generated_root ${CMAKE_BINARY_DIR}/generated)
  foreach(source ${ARGN})
    get_filename_component(absolute ${source} ABSOLUTE)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${absolute})
    get_filename_component(stem ${absolute} NAME_WE)
    set(header ${generated_root}/${relative}.h)
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -DSOURCE=${absolute} -DHEADER=${header} -DNAME=${stem}
              -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_form.cmake
      DEPENDS ${absolute} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_form.cmake
      COMMENT "Form description ${relative}")
    target_sources(${target} PRIVATE ${header})
  endforeach()
  target_include_directories(${target} PRIVATE ${generated_root})
endfunction()
