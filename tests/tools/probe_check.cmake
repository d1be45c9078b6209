file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# A truncated JPEG, an empty file named as a PNG and a truncated metafile.
execute_process(COMMAND head -c 300 ${SAMPLES}/01-dusk.jpg OUTPUT_FILE ${WORK}/truncated.jpg)
file(WRITE ${WORK}/empty.png "")
execute_process(COMMAND head -c 40 ${CORPUS}/wmf/placeable.wmf OUTPUT_FILE ${WORK}/truncated.wmf)

# The formats without a bundled sample, from the fuzzers' seed files: a WMF,
# an EMF, a JPEG XR file under each of its names, an uncompressed and a
# DXT1 DDS; each with the format the probe names.
set(formats
  "${CORPUS}/wmf/placeable.wmf|drawing.wmf|WMF"
  "${CORPUS}/emf/runs.emf|drawing.emf|EMF"
  "${CORPUS}/jxr/rgb.jxr|photo.wdp|JPEGXR"
  "${CORPUS}/jxr/rgb.jxr|photo.jxr|JPEGXR"
  "${CORPUS}/jxr/rgb.jxr|photo.hdp|JPEGXR"
  "${CORPUS}/dds/rgb24.dds|uncompressed.dds|DDS"
  "${CORPUS}/dds/dxt1.dds|dxt1.dds|DDS")
set(others)
foreach(entry IN LISTS formats)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 name)
  file(COPY_FILE ${source} ${WORK}/${name})
  list(APPEND others ${WORK}/${name})
endforeach()

file(GLOB samples ${SAMPLES}/*.*)
list(FILTER samples EXCLUDE REGEX "\\.md$")
set(bad truncated.jpg empty.png truncated.wmf)
execute_process(COMMAND ${PROBE} ${samples} ${others} ${WORK}/truncated.jpg ${WORK}/empty.png ${WORK}/truncated.wmf
  RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "exit status ${status}, expected 1 with bad files:\n${out}")
endif()
foreach(sample IN LISTS samples)
  string(REGEX MATCH "${sample}\t[1-9][0-9]* x [1-9][0-9]*\t[A-Z0-9]+" line "${out}")
  if(NOT line)
    message(FATAL_ERROR "no size and format for ${sample}:\n${out}")
  endif()
endforeach()
foreach(entry IN LISTS formats)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 1 name)
  list(GET parts 2 format)
  string(REGEX MATCH "${WORK}/${name}\t12 x 6\t${format}\n" line "${out}")
  if(NOT line)
    message(FATAL_ERROR "no 12 x 6 ${format} for ${name}:\n${out}")
  endif()
endforeach()
foreach(name IN LISTS bad)
  string(REGEX MATCH "${WORK}/${name}\terror: [^\n]+" line "${out}")
  if(NOT line)
    message(FATAL_ERROR "no error for ${name}:\n${out}")
  endif()
endforeach()
