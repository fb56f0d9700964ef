# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The translation catalogue "velconfig6_qt" of the libraries.
#
# One velconfig6_qt_<language>.ts per language. Each is compiled with
# lrelease into <prefix>/share/locale/<language>/LC_MESSAGES/velconfig6_qt.qm,
# the place where the GUI library looks for it at startup. In the build tree
# the catalogues go to ${PROJECT_BINARY_DIR}/share/locale/ (tests point a
# data directory there). The target VelConfigGui_lupdate refreshes the .ts
# files from the sources of all libraries.

find_package(Qt6 ${Qt6_VERSION} REQUIRED COMPONENTS LinguistTools)

file(GLOB VELCONFIG_TS_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/velconfig6_qt_*.ts)
set(VELCONFIG_LOCALE_BUILD_DIR ${PROJECT_BINARY_DIR}/share/locale)

set(_velconfig_qm_files)
foreach(_ts IN LISTS VELCONFIG_TS_FILES)
    get_filename_component(_name ${_ts} NAME_WE)
    string(REGEX REPLACE "^velconfig6_qt_" "" _language ${_name})
    set(_dir ${VELCONFIG_LOCALE_BUILD_DIR}/${_language}/LC_MESSAGES)
    set(_qm ${_dir}/velconfig6_qt.qm)
    add_custom_command(OUTPUT ${_qm}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
        COMMAND Qt6::lrelease -silent ${_ts} -qm ${_qm}
        DEPENDS ${_ts} Qt6::lrelease
        COMMENT "Compiling the ${_language} catalogue of VelConfig"
        VERBATIM)
    list(APPEND _velconfig_qm_files ${_qm})
    install(FILES ${_qm} DESTINATION ${CMAKE_INSTALL_DATADIR}/locale/${_language}/LC_MESSAGES)
endforeach()

add_custom_target(VelConfigGui_translations ALL DEPENDS ${_velconfig_qm_files})
add_dependencies(VelConfigGui VelConfigGui_translations)

# The sources of the core and GUI libraries (the QML library has no texts)
# and of veldialog.
set(_velconfig_tr_sources)
foreach(_library VelConfigCore VelConfigGui)
    get_target_property(_library_sources ${_library} SOURCES)
    get_target_property(_library_dir ${_library} SOURCE_DIR)
    list(FILTER _library_sources INCLUDE REGEX "\\.cpp$")
    list(TRANSFORM _library_sources PREPEND ${_library_dir}/)
    list(APPEND _velconfig_tr_sources ${_library_sources})
endforeach()
# The message box program speaks through the same catalogue.
list(APPEND _velconfig_tr_sources ${PROJECT_SOURCE_DIR}/tools/veldialog/veldialogbox.cpp)
qt_add_lupdate(VelConfigGui
    TS_FILES ${VELCONFIG_TS_FILES}
    SOURCES ${_velconfig_tr_sources}
    OPTIONS -no-obsolete -locations none)

# Last resort of the catalogue lookup when the data directories of the
# environment do not include the installation's.
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/../velconfigguitranslations.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS VELCONFIG_INSTALL_DATADIR="${CMAKE_INSTALL_FULL_DATADIR}")
