# Converts a UTF-8 text file with LF line ends into Windows-1251 with CR LF, the form
# the system writes its text files in.  Usage: cmake -DIN=... -DOUT=... -P this file.
execute_process(COMMAND iconv -f UTF-8 -t WINDOWS-1251 ${IN}
                OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_VARIABLE message)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Cannot convert ${IN} to Windows-1251: ${message}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUT} "${text}")
