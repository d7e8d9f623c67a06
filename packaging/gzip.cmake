# Compresses IN into OUT the way Debian wants documentation: best compression, no name or time
# stored, so the package's bytes depend only on the sources. Run as cmake -DIN=... -DOUT=... -P.
execute_process(COMMAND gzip -n -9 -c "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "gzip of ${IN} failed: ${status}")
endif()
