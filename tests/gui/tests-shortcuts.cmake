# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# A fresh process that reads or saves standard shortcuts.
add_executable(velstandardshortcut_helper ${VELCONFIG_TEST_SOURCE_DIR}/velstandardshortcut_helper.cpp)
target_link_libraries(velstandardshortcut_helper PRIVATE VelConfigGui)

velconfig_add_test(velstandardshortcut SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velstandardshortcut.cpp
    LIBS VelConfigGui GUI)
velconfig_add_test(velstandardactions SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velstandardactions.cpp
    LIBS VelConfigGui GUI)
foreach(_test tst_velstandardshortcut tst_velstandardactions)
    add_dependencies(${_test} velstandardshortcut_helper)
    target_compile_definitions(${_test} PRIVATE
        VELSTANDARDSHORTCUT_HELPER="$<TARGET_FILE:velstandardshortcut_helper>")
endforeach()
