# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

velconfig_add_test(velconfiggroup SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfiggroup.cpp LIBS VelConfigCore)
# Links QtGui only to make colour values; the GUI library stays out.
velconfig_add_test(velconfigconversion SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velconfigconversion.cpp
    LIBS VelConfigCore Qt6::Gui)
