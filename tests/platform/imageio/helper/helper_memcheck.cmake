# The picture helper under valgrind's memcheck, on small files of each of its
# formats and on the damaged ones it refuses: its decoders hand memory to
# and from C libraries that the sanitizer builds cannot see into.
if(NOT VALGRIND)
  message(FATAL_ERROR "valgrind is missing (scripts/setup installs it)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(inputs
  "wmf|${CORPUS}/wmf/placeable.wmf"
  "wmf|${CORPUS}/wmf/bare.wmf"
  "wmf|${CORPUS}/wmf/states.wmf"
  "wmf|${CORPUS}/wmf/text.wmf"
  "wmf|${CORPUS}/wmf/bitmaps.wmf"
  "emf|${CORPUS}/emf/runs.emf"
  "jxr|${CORPUS}/jxr/rgb.jxr"
  "jxr|${CORPUS}/jxr/rgba.jxr")
# The good files must still draw there: the processor clock allows for
# valgrind's slowness.
set(drawn ${inputs})
# Files made to hurt it: a failure after jxrlib ended its own contexts,
# directories it would assert on, coordinates past any integer. Drawings
# made to cost seconds are left out: they would run a minute there before
# the clock stopped them, and their records are drawn by the text files.
file(GLOB hostile ${HOSTILE}/jxr-*.jxr ${HOSTILE}/wmf-*.wmf)
list(FILTER hostile EXCLUDE REGEX "wmf-huge-glyphs")
foreach(input IN LISTS hostile)
  get_filename_component(name ${input} NAME)
  string(REGEX MATCH "^[a-z]+" kind ${name})
  list(APPEND inputs "${kind}|${input}")
endforeach()
# Regression inputs start with the loader's format byte.
foreach(name jpegxr-contexts-left-by-a-failed-decode jpegxr-orientation-past-eight
             emf-description-offset-without-length)
  execute_process(COMMAND tail -c +2 ${REGRESSIONS}/${name} OUTPUT_FILE ${WORK}/${name})
  string(REGEX MATCH "^[a-z]+" kind ${name})
  string(REPLACE "jpegxr" "jxr" kind ${kind})
  list(APPEND inputs "${kind}|${WORK}/${name}")
endforeach()
foreach(entry IN LISTS inputs)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 format)
  list(GET parts 1 input)
  execute_process(COMMAND ${VALGRIND} -q --error-exitcode=9
    --suppressions=${CMAKE_CURRENT_LIST_DIR}/helper_memcheck.supp ${HELPER} ${format} 100 100000000000
    INPUT_FILE ${input} OUTPUT_FILE ${WORK}/reply ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR errors MATCHES "Invalid|uninitialised|Mismatched")
    message(FATAL_ERROR "${format} ${input}: exit status ${status}\n${errors}")
  endif()
  list(FIND drawn "${entry}" good)
  if(good GREATER -1)
    # The reply's `ok` field.
    file(READ ${WORK}/reply ok OFFSET 8 LIMIT 4 HEX)
    if(NOT ok STREQUAL "01000000")
      message(FATAL_ERROR "${format} ${input}: no picture")
    endif()
  endif()
endforeach()
