velconfig_add_test(veldesktopfile SOURCES ${VELCONFIG_TEST_SOURCE_DIR}/tst_veldesktopfile.cpp LIBS VelConfigCore)
