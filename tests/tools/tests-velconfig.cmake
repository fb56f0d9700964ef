# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The velconfig command-line tool, run as a process.
if(TARGET velconfig)
    velconfig_add_test(velconfigtool SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigtool.cpp LIBS Qt6::Core)
    target_compile_definitions(tst_velconfigtool PRIVATE VELCONFIG_TOOL_PATH="$<TARGET_FILE:velconfig>"
        VELCONFIG_COMPLETION_PATH="${PROJECT_SOURCE_DIR}/tools/velconfig/velconfig.bash-completion")
    add_dependencies(tst_velconfigtool velconfig)
endif()
