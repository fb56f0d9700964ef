# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# velconf_update run as a process: the operations on before/after files,
# immutable targets, broken update files, concurrent runs, and the whole
# road from VelConfig::checkUpdate().
if(TARGET velconf_update)
    velconfig_add_test(velconfupdate SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfupdate.cpp LIBS VelConfigCore)
    # The store tests' helper holds a configuration's lock file.
    target_compile_definitions(tst_velconfupdate PRIVATE VELCONF_UPDATE_TOOL="$<TARGET_FILE:velconf_update>"
        VELCONFIG_WRITER_HELPER="$<TARGET_FILE:velconfigwriter_helper>")
    add_dependencies(tst_velconfupdate velconf_update velconfigwriter_helper)
endif()
