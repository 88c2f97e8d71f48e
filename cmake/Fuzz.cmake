# Fuzz runs of readers that take input from outside (files, sockets, peers). libFuzzer comes
# with clang and the rest of the build is gcc: the target and the sources it reads through are
# compiled with clang (instrumented), and linked against the gcc-built platform archive for the
# rest (the archive's own copies of those sources are then not pulled in). Left out in sanitizer
# builds, whose platform archive carries gcc's sanitizer runtime.
#
#   tolvera_fuzz_target(NAME <name> SOURCES <files...>
#                       [SEEDS <dirs...>] [SEED_SOURCES <files...> [SEED_LINKS <targets...>]]
#                       [WITH_HOST] [LINKS <targets or link arguments...>] [SHARED <library targets...>]
#                       [DEPENDS <files or targets...>] [SECONDS <n>] [MAX_LEN <bytes>] [LABELS <labels...>])
#
# SOURCES are paths from the repository root. The seeds come two ways, and a run may have both:
# SEEDS are folders of seed inputs beside the CMakeLists.txt; SEED_SOURCES build the program
# <name>_fuzz_seeds (linked with SEED_LINKS), which writes well-formed inputs into the folder it
# is given. LINKS are archives of ours linked before the platform's (a name that is no target is
# passed to the linker as it stands); SHARED are our shared libraries (REDEDU.DLL...), which need
# WITH_HOST as the host does. WITH_HOST links VBRUN300.DLL, exports the whole platform to it and
# runs with the programs' folder as TOLVERA_HOME (for targets that load control modules).
#
# The fuzzer is <name>_fuzzer; its test <name>_fuzz runs tests/support/run_fuzz.sh: the inputs
# kept in corpus/<name>/ beside the CMakeLists.txt first, then SECONDS (30) of fuzzing over the
# seeds with a printed seed number, inputs up to MAX_LEN (16384) bytes; it fails on any crash,
# and a crashing input lands in corpus/<name>/.
find_program(TOLVERA_CLANGXX NAMES clang++-14 clang++)

function(tolvera_fuzz_target)
  cmake_parse_arguments(ARG "WITH_HOST" "NAME;SECONDS;MAX_LEN"
                        "SOURCES;SEEDS;SEED_SOURCES;SEED_LINKS;LINKS;SHARED;DEPENDS;LABELS" ${ARGN})
  if(NOT TOLVERA_CLANGXX OR TOLVERA_SANITIZE)
    message(STATUS "Fuzz target ${ARG_NAME} left out (needs clang++ and a build without sanitizers)")
    return()
  endif()
  if(NOT ARG_SECONDS)
    set(ARG_SECONDS 30)
  endif()
  if(NOT ARG_MAX_LEN)
    set(ARG_MAX_LEN 16384)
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
  set(link_depends)
  foreach(link ${ARG_LINKS})
    if(TARGET ${link})
      list(APPEND archives $<TARGET_FILE:${link}>)
      list(APPEND link_depends ${link})
    else()
      list(APPEND archives ${link})
    endif()
  endforeach()
  foreach(target ${ARG_SHARED})
    list(APPEND host_link $<TARGET_FILE:${target}>)
  endforeach()
  set(fuzzer ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_fuzzer)
  add_custom_command(OUTPUT ${fuzzer}
    COMMAND ${TOLVERA_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address -Wno-return-type-c-linkage
            -Wno-invalid-constexpr -I${PROJECT_SOURCE_DIR} -I${PROJECT_BINARY_DIR}/generated ${sources}
            -rdynamic ${archives} ${platform_link} ${host_link}
            ${TOLVERA_PLATFORM_SYSTEM_LIBRARIES} -o ${fuzzer}
    DEPENDS ${sources} ${ARG_DEPENDS} platform ${host_depends} ${link_depends} ${ARG_SHARED}
    COMMENT "Building the fuzz target ${ARG_NAME} with clang"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${ARG_NAME}_fuzzer_build ALL DEPENDS ${fuzzer})

  set(seeds)
  foreach(dir ${ARG_SEEDS})
    list(APPEND seeds ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
  endforeach()
  if(ARG_SEED_SOURCES)
    tolvera_program(${ARG_NAME}_fuzz_seeds ${ARG_NAME}_fuzz_seeds SOURCES ${ARG_SEED_SOURCES} LINKS ${ARG_SEED_LINKS})
    list(APPEND seeds $<TARGET_FILE:${ARG_NAME}_fuzz_seeds>)
  endif()
  add_test(NAME ${ARG_NAME}_fuzz
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/run_fuzz.sh ${fuzzer} ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${ARG_NAME}
            ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_run ${ARG_SECONDS} ${ARG_MAX_LEN} ${seeds})
  set_tests_properties(${ARG_NAME}_fuzz PROPERTIES LABELS "fuzz;${ARG_LABELS}" TIMEOUT 300)
  if(ARG_WITH_HOST)
    set_tests_properties(${ARG_NAME}_fuzz PROPERTIES ENVIRONMENT "TOLVERA_HOME=${CMAKE_BINARY_DIR}/bin")
  endif()
endfunction()
