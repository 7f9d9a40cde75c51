# `glidebar --help` ends by naming the user guide beside the module, and
# that file is a PDF whose first page renders.
# cmake -DCLI=glidebar -DGUIDE=Glidebar.pdf -DPDFTOPPM=pdftoppm -DOUT=prefix -P GuideTest.cmake
execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "glidebar --help ended with ${status}")
endif()
string(REGEX MATCH "[^\n]*\n$" last "${help}")
if(NOT last STREQUAL "The user guide: ${GUIDE}\n")
  message(FATAL_ERROR "glidebar --help ends with '${last}', not the guide ${GUIDE}")
endif()

file(REMOVE "${OUT}.png")
execute_process(COMMAND "${PDFTOPPM}" -png -singlefile -r 30 "${GUIDE}" "${OUT}"
  RESULT_VARIABLE status ERROR_VARIABLE error)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pdftoppm cannot render ${GUIDE}: ${error}")
endif()
file(READ "${OUT}.png" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "pdftoppm wrote no PNG for the first page of ${GUIDE}")
endif()
