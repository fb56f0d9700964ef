# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Configuration skeletons: items, the core skeleton, property and signalling items.
foreach(_skeleton_test velcoreconfigskeleton velconfigskeletonitem velpropertyskeletonitem
        velconfigcompilersignallingitem)
    if(EXISTS ${VELCONFIG_TEST_SOURCE_DIR}/tst_${_skeleton_test}.cpp)
        velconfig_add_test(${_skeleton_test}
            SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_${_skeleton_test}.cpp LIBS VelConfigCore)
    endif()
endforeach()
