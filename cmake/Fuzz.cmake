# Fuzz targets of readers that take input from outside (files, sockets, peers). libFuzzer comes
# with clang and the rest of the build is gcc: the target and the sources it reads through are
# compiled with clang (instrumented), and linked against the gcc-built platform archive for the
# rest (the archive's own copies of those sources are then not pulled in). Left out in sanitizer
# builds, whose platform archive carries gcc's sanitizer runtime.
#
#   tolvera_fuzz_target(NAME <name> SOURCES <files...> [WITH_HOST] [LINKS <static targets...>]
#                       [SHARED <library targets...>] [SEEDS <dirs...>] [SECONDS <n>] [LABEL <label>])
#
# SOURCES are paths from the repository root; LINKS are archives of ours linked before the
# platform's; SHARED are our shared libraries (REDEDU.DLL...), which need WITH_HOST as the host does. WITH_HOST links VBRUN300.DLL and runs with the
# programs' folder as TOLVERA_HOME (for targets that load control modules). Each target gets a
# test <name> that runs it for SECONDS (30) over its seed directories with
# tests/support/run_fuzz.sh (the inputs kept in corpus/<name>/ first, a printed seed) and fails on
# any crash.
find_program(TOLVERA_CLANGXX NAMES clang++-14 clang++)

function(tolvera_fuzz_target)
  cmake_parse_arguments(ARG "WITH_HOST" "NAME;SECONDS;LABEL" "SOURCES;SEEDS;LINKS;SHARED" ${ARGN})
  if(NOT TOLVERA_CLANGXX OR TOLVERA_SANITIZE)
    message(STATUS "Fuzz target ${ARG_NAME} left out (needs clang++ and a build without sanitizers)")
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()
  set(sources)
  foreach(source ${ARG_SOURCES})
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
  endforeach()
  set(platform_link $<TARGET_FILE:platform>)
  set(host_link)
  set(host_depends)
  if(ARG_WITH_HOST)
    # The host and the modules take the platform from the program: all of it, exported.
    set(platform_link -Wl,--whole-archive $<TARGET_FILE:platform> -Wl,--no-whole-archive)
    set(host_link $<TARGET_FILE:vbrun300> -Wl,-rpath,$<TARGET_FILE_DIR:vbrun300>)
    set(host_depends vbrun300 zized)
  endif()
  set(archives)
  foreach(target ${ARG_LINKS})
    list(APPEND archives $<TARGET_FILE:${target}>)
  endforeach()
  foreach(target ${ARG_SHARED})
    list(APPEND host_link $<TARGET_FILE:${target}>)
  endforeach()
  set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME})
  add_custom_command(OUTPUT ${fuzzer}
    COMMAND ${TOLVERA_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address -Wno-return-type-c-linkage
            -Wno-invalid-constexpr -I${PROJECT_SOURCE_DIR} -I${PROJECT_BINARY_DIR}/generated ${sources}
            -rdynamic ${archives} ${platform_link} ${host_link}
            ${TOLVERA_PLATFORM_SYSTEM_LIBRARIES} -o ${fuzzer}
    DEPENDS ${sources} platform ${host_depends} ${ARG_LINKS} ${ARG_SHARED}
    COMMENT "Building the fuzz target ${ARG_NAME} with clang"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${ARG_NAME}_build ALL DEPENDS ${fuzzer})
  set(seed_dirs)
  foreach(dir ${ARG_SEEDS})
    list(APPEND seed_dirs ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endforeach()
  add_test(NAME ${ARG_NAME}
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/run_fuzz.sh ${fuzzer} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${ARG_NAME}
            ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}-run ${ARG_SECONDS} 16384 ${seed_dirs})
  set(labels fuzz)
  if(ARG_LABEL)
    list(APPEND labels ${ARG_LABEL})
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS "${labels}" TIMEOUT 300)
  if(ARG_WITH_HOST)
    set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "TOLVERA_HOME=${CMAKE_BINARY_DIR}/bin")
  endif()
endfunction()
