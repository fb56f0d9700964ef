# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# The configuration object, its writing and locking, shared configurations.

# A second process for the tests: writer, lock holder, main configuration.
add_executable(velconfigwriter_helper ${VELCONFIG_TEST_SOURCE_DIR}/velconfigwriter_helper.cpp)
target_link_libraries(velconfigwriter_helper PRIVATE VelConfigCorePrivate)

foreach(_storeconfig_test velconfig velconfigsync velconfiglocale velsharedconfig)
    velconfig_add_test(${_storeconfig_test}
        SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_${_storeconfig_test}.cpp LIBS VelConfigCorePrivate)
    add_dependencies(tst_${_storeconfig_test} velconfigwriter_helper)
    target_compile_definitions(tst_${_storeconfig_test} PRIVATE
        VELCONFIG_WRITER_HELPER="$<TARGET_FILE:velconfigwriter_helper>")
endforeach()

# The built-in default file of the cascade tests, ":/velconfig/cascaderc".
qt_add_resources(tst_velconfig "storeconfig_defaults"
    PREFIX "/velconfig"
    BASE ${VELCONFIG_TEST_DATA_DIR}/storeconfig
    FILES ${VELCONFIG_TEST_DATA_DIR}/storeconfig/cascaderc)

# Recorded sessions replayed against the store, compared byte for byte.
velconfig_add_test(storedifferential SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_storedifferential.cpp LIBS VelConfigCore)

# The lock file and the commit of new contents (links, leftovers).
foreach(_storewrite_test velconfiglockfile velconfigsave)
    velconfig_add_test(${_storewrite_test}
        SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_${_storewrite_test}.cpp LIBS VelConfigCorePrivate)
endforeach()
