# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

velconfig_add_test(entrymap SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_entrymap.cpp LIBS VelConfigCorePrivate)
velconfig_add_test(iniparser SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_iniparser.cpp LIBS VelConfigCorePrivate)
velconfig_add_test(iniwriter SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_iniwriter.cpp LIBS VelConfigCorePrivate)
velconfig_add_test(dollarexpansion SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_dollarexpansion.cpp LIBS VelConfigCorePrivate)
