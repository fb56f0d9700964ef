# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# CMake functions for applications that use VelConfig.

# velconfig_add_config_sources(<target> <schema.xml> <options.cfg>)
#
# Runs velconfig_compiler on the schema at build time and adds the generated
# header and source (named by the options' File=, or the lower-case class
# name) to <target>, with their directory on the target's include path.
# The target must link VelConfig::Core (VelConfig::Gui for BaseClass=gui)
# and have AUTOMOC on, since the generated class is a QObject.
function(velconfig_add_config_sources target schema options)
    get_filename_component(_schema "${schema}" ABSOLUTE)
    get_filename_component(_options "${options}" ABSOLUTE)
    set(_base "")
    file(STRINGS "${_options}" _lines)
    foreach(_line IN LISTS _lines)
        if(_line MATCHES "^[ \t]*File[ \t]*=[ \t]*([^ \t]+)")
            set(_base "${CMAKE_MATCH_1}")
        elseif(_line MATCHES "^[ \t]*ClassName[ \t]*=[ \t]*([^ \t]+)" AND NOT _base)
            string(TOLOWER "${CMAKE_MATCH_1}" _classbase)
        endif()
    endforeach()
    if(NOT _base)
        set(_base "${_classbase}")
    endif()
    if(NOT _base)
        message(FATAL_ERROR "velconfig_add_config_sources: ${options} names no File or ClassName")
    endif()
    set(_outdir "${CMAKE_CURRENT_BINARY_DIR}/velconfig_generated/${target}")
    set(_header "${_outdir}/${_base}.h")
    set(_source "${_outdir}/${_base}.cpp")
    add_custom_command(
        OUTPUT "${_header}" "${_source}"
        COMMAND VelConfig::velconfig_compiler "${_schema}" "${_options}" --output-dir "${_outdir}"
        DEPENDS "${_schema}" "${_options}" VelConfig::velconfig_compiler
        COMMENT "Generating ${_base}.h and ${_base}.cpp from ${schema}"
        VERBATIM)
    set_source_files_properties("${_header}" "${_source}" PROPERTIES GENERATED TRUE SKIP_AUTOUIC ON SKIP_AUTORCC ON)
    target_sources(${target} PRIVATE "${_header}" "${_source}")
    target_include_directories(${target} PRIVATE "${_outdir}")
endfunction()

# velconfig_install_update_files(<file.upd>... [DESTINATION <dir>])
#
# Installs settings migration files into <datadir>/velconf_update (or the
# DESTINATION given, relative to the install prefix), the folder that
# velconf_update searches in the generic data locations. The program then
# calls VelConfig::checkUpdate(<id>, "<file.upd>") at startup; the format of
# the files is described in the reference ("velconf_update").
function(velconfig_install_update_files)
    cmake_parse_arguments(ARG "" "DESTINATION" "" ${ARGN})
    if(NOT ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "velconfig_install_update_files: no update files given")
    endif()
    if(NOT ARG_DESTINATION)
        include(GNUInstallDirs)
        set(ARG_DESTINATION "${CMAKE_INSTALL_DATADIR}/velconf_update")
    endif()
    foreach(_file IN LISTS ARG_UNPARSED_ARGUMENTS)
        # The tool only looks at files named *.upd.
        if(NOT _file MATCHES "\\.upd$")
            message(FATAL_ERROR "velconfig_install_update_files: ${_file} does not end in .upd")
        endif()
    endforeach()
    install(FILES ${ARG_UNPARSED_ARGUMENTS} DESTINATION "${ARG_DESTINATION}")
endfunction()
