# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# veldialog: its arguments, the box on the offscreen platform, and the
# program itself with the build tree's catalogue.
if(TARGET veldialog)
    velconfig_add_test(veldialog SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_veldialog.cpp LIBS veldialogbox GUI)
    target_compile_definitions(tst_veldialog PRIVATE VELDIALOG_PATH="$<TARGET_FILE:veldialog>")
    add_dependencies(tst_veldialog veldialog VelConfigGui_translations)
endif()
