# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# QML: the property map and the module orvo.config (imported from the build
# tree's import directory).

velconfig_add_test(velconfigpropertymap GUI
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigpropertymap.cpp
    LIBS VelConfigQml)

velconfig_add_test(velconfigqmlmodule GUI
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigqmlmodule.cpp
    LIBS VelConfigQml)
target_compile_definitions(tst_velconfigqmlmodule PRIVATE
    VELCONFIG_QML_IMPORT_DIR="${VELCONFIG_QML_BUILD_IMPORT_DIR}")
# The module directory (qmldir, type info, plug-in) must be complete.
add_dependencies(tst_velconfigqmlmodule VelConfigQmlPlugin)

# A plain QML engine (not linked against VelConfig) importing the module,
# first from the build tree, then from an installed prefix.
add_executable(qmlimporthost ${VELCONFIG_TEST_SOURCE_DIR}/qmlimporthost.cpp)
target_link_libraries(qmlimporthost PRIVATE Qt6::Quick)
add_dependencies(qmlimporthost VelConfigQmlPlugin)
# The same isolated environment as the test programs, each with its own home.
function(velconfig_qml_env out name)
    get_test_property(velconfigqmlmodule ENVIRONMENT _env)
    string(REPLACE "/testhome/velconfigqmlmodule" "/testhome/${name}" _env "${_env}")
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/testhome/${name})
    set(${out} "${_env}" PARENT_SCOPE)
endfunction()

add_test(NAME qmlimport-buildtree
    COMMAND qmlimporthost ${VELCONFIG_QML_BUILD_IMPORT_DIR}
            ${VELCONFIG_TEST_SOURCE_DIR}/data/importcheck.qml ${PROJECT_BINARY_DIR}/)
add_test(NAME qmlimport-installed
    COMMAND ${VELCONFIG_TEST_SOURCE_DIR}/installed-import.sh ${PROJECT_BINARY_DIR}
            $<TARGET_FILE:qmlimporthost> ${VELCONFIG_TEST_SOURCE_DIR}/data/importcheck.qml
            ${VELCONFIG_INSTALL_QMLDIR})
foreach(_test qmlimport-buildtree qmlimport-installed)
    velconfig_qml_env(_velqml_env ${_test})
    set_tests_properties(${_test} PROPERTIES ENVIRONMENT "${_velqml_env}" TIMEOUT 300)
endforeach()

# The QML demo starts on a real X server and renders its window.
if(TARGET velconfig-qmldemo AND VELCONFIG_XVFB_RUN)
    add_test(NAME qmldemo-screenshot
        COMMAND ${VELCONFIG_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                $<TARGET_FILE:velconfig-qmldemo> --screenshot ${CMAKE_CURRENT_BINARY_DIR}/qmldemo.png)
    velconfig_qml_env(_velqml_env qmldemo-screenshot)
    list(FILTER _velqml_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    set_tests_properties(qmldemo-screenshot PROPERTIES
        ENVIRONMENT "${_velqml_env};QT_QPA_PLATFORM=xcb" TIMEOUT 300)
endif()

# The hand-written type description against the module's registration.
velconfig_add_test(velconfigqmltypes GUI
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigqmltypes.cpp
    LIBS VelConfigQmlPrivate)
target_compile_definitions(tst_velconfigqmltypes PRIVATE VELCONFIG_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
