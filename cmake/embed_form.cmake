# Writes HEADER defining frm::NAME as the text of SOURCE (run by tolvera_form_descriptions).
file(READ ${SOURCE} text)
string(FIND "${text}" ")tolvera_frm\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${SOURCE} holds the raw-string delimiter )tolvera_frm\"")
endif()
file(WRITE ${HEADER}.tmp "// Generated from ${SOURCE}; edit that file.\n#pragma once\n\n#include <string_view>\n\nnamespace frm {\ninline constexpr std::string_view ${NAME} = R\"tolvera_frm(${text})tolvera_frm\";\n}\n")
file(RENAME ${HEADER}.tmp ${HEADER})
