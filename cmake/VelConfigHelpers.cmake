# Helpers used inside the VelConfig build.

# velconfig_add_library(<target> <component> <export-macro-base>)
# Sets up a shared library of the project: export header, include
# directories for the build and install trees, the imported alias
# VelConfig::<component>, install rules and a pkg-config file.
function(velconfig_setup_library target component)
    cmake_parse_arguments(ARG "" "" "PUBLIC_HEADERS;PKGCONFIG_REQUIRES" ${ARGN})
    string(TOUPPER ${target} _upper)
    string(TOLOWER ${target} _lower)
    generate_export_header(${target}
        BASE_NAME ${target}
        EXPORT_MACRO_NAME ${_upper}_EXPORT
        EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${_lower}_export.h)
    target_include_directories(${target}
        PUBLIC
            $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>
            $<BUILD_INTERFACE:${CMAKE_CURRENT_BINARY_DIR}>
            $<INSTALL_INTERFACE:${VELCONFIG_INSTALL_INCLUDEDIR}/${target}>)
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        EXPORT_NAME ${component})
    add_library(VelConfig::${component} ALIAS ${target})

    install(TARGETS ${target} EXPORT VelConfig${component}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(EXPORT VelConfig${component}Targets
        NAMESPACE VelConfig::
        DESTINATION ${VELCONFIG_INSTALL_CMAKEDIR})
    install(FILES ${ARG_PUBLIC_HEADERS} ${CMAKE_CURRENT_BINARY_DIR}/${_lower}_export.h
        DESTINATION ${VELCONFIG_INSTALL_INCLUDEDIR}/${target})

    set(PC_NAME ${target})
    set(PC_REQUIRES "${ARG_PKGCONFIG_REQUIRES}")
    set(PC_VERSION "${PROJECT_VERSION}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/velconfig.pc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${target}.pc @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endfunction()
