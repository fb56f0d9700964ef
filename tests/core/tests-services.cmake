# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

velconfig_add_test(velemailsettings SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velemailsettings.cpp LIBS VelConfigCore)

# The watcher's file watching is tested against a real second process.
add_executable(velconfigwatcher_writer ${VELCONFIG_TEST_SOURCE_DIR}/velconfigwatcher_writer.cpp)
target_link_libraries(velconfigwatcher_writer PRIVATE VelConfigCore)
velconfig_add_test(velconfigwatcher SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigwatcher.cpp LIBS VelConfigCorePrivate)
add_dependencies(tst_velconfigwatcher velconfigwatcher_writer)
target_compile_definitions(tst_velconfigwatcher PRIVATE
    VELCONFIGWATCHER_WRITER="$<TARGET_FILE:velconfigwatcher_writer>")
