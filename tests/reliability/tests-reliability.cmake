# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Reliability: crash safety, full disks, concurrent writers, hostile input.
add_executable(reliability_writer ${VELCONFIG_TEST_SOURCE_DIR}/reliability_writer.cpp)
target_link_libraries(reliability_writer PRIVATE VelConfigCore)

foreach(_name crashsafety fulldisk concurrentwriters hostileinput)
    velconfig_add_test(${_name} SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_${_name}.cpp LIBS VelConfigCore)
    target_compile_definitions(tst_${_name} PRIVATE RELIABILITY_WRITER_PATH="$<TARGET_FILE:reliability_writer>")
    add_dependencies(tst_${_name} reliability_writer)
endforeach()
