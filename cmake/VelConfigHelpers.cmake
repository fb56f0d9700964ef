# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Helpers used inside the VelConfig build.

# velconfig_setup_library(<target> <component>
#     PUBLIC_HEADERS <headers...> [PRIVATE_INCLUDE_DIRS <dirs...>]
#     PKGCONFIG_REQUIRES <modules>)
# Sets up a shared library of the project: export header, include
# directories for the build and install trees, the imported alias
# VelConfig::<component>, install rules and a pkg-config file.
#
# In the build tree, consumers see only the installed headers: each public
# header gets a one-line forwarding header in <binary dir>/include, and that
# directory (with the export header) is the library's public include
# directory. The library's own folders (PRIVATE_INCLUDE_DIRS, by default the
# current source directory) are private to it; tests, benchmarks and tools
# that need private headers link the interface target <target>Private.
function(velconfig_setup_library target component)
    cmake_parse_arguments(ARG "" "" "PUBLIC_HEADERS;PRIVATE_INCLUDE_DIRS;PKGCONFIG_REQUIRES" ${ARGN})
    string(TOUPPER ${target} _upper)
    string(TOLOWER ${target} _lower)
    if(NOT ARG_PRIVATE_INCLUDE_DIRS)
        set(ARG_PRIVATE_INCLUDE_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(_public_dir ${CMAKE_CURRENT_BINARY_DIR}/include)
    generate_export_header(${target}
        BASE_NAME ${target}
        EXPORT_MACRO_NAME ${_upper}_EXPORT
        EXPORT_FILE_NAME ${_public_dir}/${_lower}_export.h)
    foreach(_header IN LISTS ARG_PUBLIC_HEADERS)
        get_filename_component(_absolute ${_header} ABSOLUTE)
        get_filename_component(_name ${_header} NAME)
        file(CONFIGURE OUTPUT ${_public_dir}/${_name}
            CONTENT "#include \"${_absolute}\"\n" @ONLY)
    endforeach()
    target_include_directories(${target}
        PUBLIC
            $<BUILD_INTERFACE:${_public_dir}>
            $<INSTALL_INTERFACE:${VELCONFIG_INSTALL_INCLUDEDIR}/${target}>
        PRIVATE
            ${ARG_PRIVATE_INCLUDE_DIRS})

    # Private headers for the project's own tests, benchmarks and tools;
    # never installed or exported.
    add_library(${target}Private INTERFACE)
    target_include_directories(${target}Private INTERFACE ${ARG_PRIVATE_INCLUDE_DIRS})
    target_link_libraries(${target}Private INTERFACE ${target})

    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        EXPORT_NAME ${component})
    if(VELCONFIG_RELATIVE_RPATH)
        # The project's libraries are installed side by side.
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
    add_library(VelConfig::${component} ALIAS ${target})

    install(TARGETS ${target} EXPORT VelConfig${component}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(EXPORT VelConfig${component}Targets
        NAMESPACE VelConfig::
        DESTINATION ${VELCONFIG_INSTALL_CMAKEDIR})
    # The reference documentation is generated from these.
    foreach(_header IN LISTS ARG_PUBLIC_HEADERS)
        get_filename_component(_absolute ${_header} ABSOLUTE)
        set_property(GLOBAL APPEND PROPERTY VELCONFIG_PUBLIC_HEADERS ${_absolute})
    endforeach()
    install(FILES ${ARG_PUBLIC_HEADERS} ${_public_dir}/${_lower}_export.h
        DESTINATION ${VELCONFIG_INSTALL_INCLUDEDIR}/${target})

    # The .pc file finds the prefix from its own place, so the prefix can move.
    file(RELATIVE_PATH PC_PCDIR_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
    string(REGEX REPLACE "/$" "" PC_PCDIR_TO_PREFIX "${PC_PCDIR_TO_PREFIX}")
    set(PC_NAME ${target})
    set(PC_REQUIRES "${ARG_PKGCONFIG_REQUIRES}")
    set(PC_VERSION "${PROJECT_VERSION}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/velconfig.pc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${target}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
