# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later
#
# Runs Doxygen for the docs target and fails with its warnings, one per
# line as FILE:LINE: text, so an undocumented symbol is named with its place.
# First it checks that the installed headers use /** */ doc comments only.
#   cmake -DDOXYGEN=... -DDOXYFILE=... -DOUTPUT=... [-DHEADERS=list] -P run-doxygen.cmake
# One doc-comment style in the installed headers: /** ... */, never /// or //!.
set(_style "")
if(HEADERS)
    file(STRINGS "${HEADERS}" _headers)
    foreach(_header IN LISTS _headers)
        file(STRINGS "${_header}" _lines)
        set(_number 0)
        foreach(_line IN LISTS _lines)
            math(EXPR _number "${_number} + 1")
            if(_line MATCHES "^[ \t]*//[/!]")
                string(APPEND _style "${_header}:${_number}: a /// or //! comment; write doc comments as /** ... */\n")
            endif()
        endforeach()
    endforeach()
endif()
if(NOT _style STREQUAL "")
    message(FATAL_ERROR "Public headers use one doc-comment style, /** ... */:\n${_style}")
endif()

file(REMOVE_RECURSE "${OUTPUT}/html")
file(MAKE_DIRECTORY "${OUTPUT}")
file(REMOVE "${OUTPUT}/warnings.log")
execute_process(COMMAND "${DOXYGEN}" "${DOXYFILE}" RESULT_VARIABLE _result)
set(_warnings "")
if(EXISTS "${OUTPUT}/warnings.log")
    file(READ "${OUTPUT}/warnings.log" _warnings)
endif()
if(NOT _result EQUAL 0 OR NOT _warnings STREQUAL "")
    message(FATAL_ERROR "The reference documentation has warnings:\n${_warnings}\n"
        "Every public class, function, enum, enumerator, typedef and macro of an installed header "
        "needs a /** ... */ comment (a group of overloads can share one with @{ and @}); "
        "pages come from doc/*.md. Run: cmake --build <build dir> --target docs")
endif()
message(STATUS "Reference documentation: ${OUTPUT}/html/index.html")
