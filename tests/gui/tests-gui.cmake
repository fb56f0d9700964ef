# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Colours and fonts, GUI skeleton items, session configuration, the
# translation catalogue and the schema loader.

velconfig_add_test(velconfiggroupguihooks
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfiggroupguihooks.cpp LIBS VelConfigGui GUI)

# Linked against the core library only (Qt's GUI module just for the types):
# the colour and font hooks are missing there.
velconfig_add_test(velconfiggroupnogui
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfiggroupnogui.cpp LIBS VelConfigCore Qt6::Gui)

velconfig_add_test(velconfigskeleton
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigskeleton.cpp LIBS VelConfigGui GUI)

velconfig_add_test(velconfigloader
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigloader.cpp LIBS VelConfigGui GUI)

# Session configuration and translation catalogue; the helper ends with
# unsynced session changes.
add_executable(velconfiggui_helper ${VELCONFIG_TEST_SOURCE_DIR}/velconfiggui_helper.cpp)
target_link_libraries(velconfiggui_helper PRIVATE VelConfigGui)
velconfig_add_test(velconfiggui
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfiggui.cpp LIBS VelConfigGuiPrivate GUI)
# A catalogue that translates one text to "Marker", placed by the test into
# the locale directories whose lookup order it checks.
set(_marker_qm ${CMAKE_CURRENT_BINARY_DIR}/velconfig6_qt_marker.qm)
add_custom_command(OUTPUT ${_marker_qm}
    COMMAND Qt6::lrelease -silent ${VELCONFIG_TEST_DATA_DIR}/translations/velconfig6_qt_marker.ts -qm ${_marker_qm}
    DEPENDS ${VELCONFIG_TEST_DATA_DIR}/translations/velconfig6_qt_marker.ts Qt6::lrelease
    VERBATIM)
add_custom_target(velconfiggui_marker_catalogue DEPENDS ${_marker_qm})
# Links the core only and loads the GUI library later, from another thread.
add_executable(velconfiggui_lateload_helper ${VELCONFIG_TEST_SOURCE_DIR}/velconfiggui_lateload_helper.cpp)
target_link_libraries(velconfiggui_lateload_helper PRIVATE VelConfigCore)
target_compile_definitions(velconfiggui_lateload_helper PRIVATE VELCONFIGGUI_LIBRARY="$<TARGET_FILE:VelConfigGui>")
add_dependencies(velconfiggui_lateload_helper VelConfigGui)
add_dependencies(tst_velconfiggui velconfiggui_helper velconfiggui_lateload_helper VelConfigGui_translations
    velconfiggui_marker_catalogue)
target_compile_definitions(tst_velconfiggui PRIVATE
    VELCONFIGGUI_HELPER="$<TARGET_FILE:velconfiggui_helper>"
    VELCONFIGGUI_LATELOAD_HELPER="$<TARGET_FILE:velconfiggui_lateload_helper>"
    VELCONFIGGUI_MARKER_QM="${_marker_qm}")
