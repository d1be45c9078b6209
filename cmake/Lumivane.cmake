# Helpers shared by every folder: libraries, tests and benchmarks.

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC ON)

function(lumivane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# lumivane_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library lumivane_<name> whose headers are included as "<folder>/file.h"
# relative to src/.
function(lumivane_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(lumivane_${name} STATIC ${L_SOURCES})
  target_include_directories(lumivane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(lumivane_${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  lumivane_warnings(lumivane_${name})
endfunction()

# Tests, tools and benchmarks run from inside the build tree, away from the
# picture helper: they may fall back to the build tree's helper, which the
# program itself never does.
function(lumivane_use_build_tree_helper target)
  target_link_libraries(${target} PRIVATE lumivane_build_tree_picture_helper)
endfunction()

# Real camera and phone pictures that some tests also read, in a folder
# beside the source tree; those tests skip when it is not there.
get_filename_component(LUMIVANE_DEFAULT_TESTDATA_DIR "${PROJECT_SOURCE_DIR}/../shared/testdata" ABSOLUTE)
set(LUMIVANE_TESTDATA_DIR "${LUMIVANE_DEFAULT_TESTDATA_DIR}" CACHE PATH
  "Folder of the real pictures some tests read when it exists")

# lumivane_add_test(<name> LABEL <module> SOURCES ... [LIBS ...] [QT] [SANITIZE] [ENV ...] [ARGS ...] [TIMEOUT s])
# One executable and one ctest entry per test file. QT gives the test a
# QApplication (offscreen) around the GoogleTest main.
function(lumivane_add_test name)
  cmake_parse_arguments(T "QT;NO_MAIN;SANITIZE" "LABEL;TIMEOUT" "SOURCES;LIBS;ENV;ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(T_QT)
    target_link_libraries(${name} PRIVATE lumivane_test_qtmain GTest::gtest GTest::gmock ${T_LIBS})
  elseif(T_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${T_LIBS})
  endif()
  target_compile_definitions(${name} PRIVATE
    LUMIVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUMIVANE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    LUMIVANE_TESTDATA_DIR="${LUMIVANE_TESTDATA_DIR}")
  lumivane_warnings(${name})
  lumivane_use_build_tree_helper(${name})
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  # SANITIZE: scripts/test also builds the test with AddressSanitizer and
  # UBSan and runs it there (label "sanitize"); this target builds them all.
  if(T_SANITIZE)
    list(APPEND T_LABEL sanitize)
    if(NOT TARGET lumivane_sanitized_tests)
      add_custom_target(lumivane_sanitized_tests)
    endif()
    add_dependencies(lumivane_sanitized_tests ${name})
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${T_LABEL}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;${T_ENV}")
endfunction()

# lumivane_add_bench(<name> SOURCES ... [LIBS ...])
# A Google Benchmark program; ctest also runs it once at a tiny minimum time
# so it keeps building and running.
function(lumivane_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_LIBS})
  target_compile_definitions(${name} PRIVATE
    LUMIVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    LUMIVANE_BINARY_DIR="${PROJECT_BINARY_DIR}")
  lumivane_warnings(${name})
  lumivane_use_build_tree_helper(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  set_property(GLOBAL APPEND PROPERTY LUMIVANE_BENCHES ${name})
  if(LUMIVANE_TESTS)
    add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001)
    set_tests_properties(${name}_smoke PROPERTIES LABELS "bench" TIMEOUT 600
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LUMIVANE_BENCH_SMOKE=1")
  endif()
endfunction()

# Copies the program's data files next to the executable.
function(lumivane_copy_program_data target)
  file(GLOB lng_files ${PROJECT_SOURCE_DIR}/resources/lang/*.lng)
  foreach(f ${PROJECT_SOURCE_DIR}/resources/back4.jpg ${lng_files})
    get_filename_component(n ${f} NAME)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} $<TARGET_FILE_DIR:${target}>/${n})
  endforeach()
endfunction()
