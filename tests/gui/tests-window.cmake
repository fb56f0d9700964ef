# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Window geometry: VelWindowConfig and VelWindowStateSaver.

velconfig_add_test(velwindowconfig GUI
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velwindowconfig.cpp
            ${VELCONFIG_TEST_SOURCE_DIR}/velwindowtestscreens.h
    LIBS VelConfigGui)

# The same checks under other screen arrangements of the offscreen platform
# (the default one is a single unnamed screen).
get_test_property(velwindowconfig ENVIRONMENT _velwindow_env)
foreach(_screens two single)
    add_test(NAME velwindowconfig-${_screens} COMMAND tst_velwindowconfig)
    set_tests_properties(velwindowconfig-${_screens} PROPERTIES
        ENVIRONMENT "${_velwindow_env};VELTEST_SCREENS=${_screens}" TIMEOUT 300)
endforeach()

# The saver with windows, a widget (Qt Widgets only for the test) and, on a
# real X server, a full round trip through the file.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
velconfig_add_test(velwindowstatesaver GUI
    SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_velwindowstatesaver.cpp
    LIBS VelConfigGui Qt6::Widgets)
get_test_property(velwindowstatesaver ENVIRONMENT _velsaver_env)
find_program(VELCONFIG_XVFB_RUN xvfb-run)
if(VELCONFIG_XVFB_RUN)
    add_test(NAME velwindowstatesaver-xvfb
        COMMAND ${VELCONFIG_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                $<TARGET_FILE:tst_velwindowstatesaver> realWindowRoundTrip)
    list(FILTER _velsaver_env EXCLUDE REGEX "^QT_QPA_PLATFORM=")
    set_tests_properties(velwindowstatesaver-xvfb PROPERTIES
        ENVIRONMENT "${_velsaver_env};QT_QPA_PLATFORM=xcb" TIMEOUT 300)
else()
    # Without an X server the round trip skips itself.
    add_test(NAME velwindowstatesaver-xvfb COMMAND tst_velwindowstatesaver realWindowRoundTrip)
    set_tests_properties(velwindowstatesaver-xvfb PROPERTIES ENVIRONMENT "${_velsaver_env}" TIMEOUT 300)
endif()
