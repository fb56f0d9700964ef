# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

velconfig_add_test(velauthorized SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velauthorized.cpp LIBS VelConfigCore)
